#pragma once
// How a surface looks: base colour, an optional texture (an asset key the renderer resolves, tiled), an
// emissive colour (glows regardless of light; lamps and screens), transparency for ghost looks, and a
// little specular shine. Shared between renderers through std::shared_ptr; every renderer of one material
// and one mesh is drawn in one instanced call.

#include <cstdint>
#include <memory>
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace mm::render {

enum class BlendMode { Opaque, Transparent };

class Material {
public:
    explicit Material(std::string name, const glm::vec4& color = glm::vec4(1.0f));
    static std::shared_ptr<Material> Create(std::string name, const glm::vec4& color = glm::vec4(1.0f));

    const std::string& name() const { return name_; }
    // Unique per material for the run; orders draw batches.
    std::uint64_t id() const { return id_; }

    // --- colour and texture ---
    const glm::vec4& color() const { return color_; }
    void SetColor(const glm::vec4& c) { color_ = c; }
    // Texture asset key (see TextureLibrary); empty for none.
    const std::string& texture() const { return texture_; }
    void SetTexture(std::string key) { texture_ = std::move(key); }
    // Repeats of the texture across the mesh's 0..1 texture coordinates.
    const glm::vec2& tiling() const { return tiling_; }
    void SetTiling(const glm::vec2& t) { tiling_ = t; }

    // --- light ---
    // Light the surface gives off by itself: colour x intensity (0 for none).
    const glm::vec3& emission() const { return emission_; }
    void SetEmission(const glm::vec3& color, float intensity = 1.0f) { emission_ = color * intensity; }
    // Unlit surfaces show their colour as is (screens, signs).
    bool lit() const { return lit_; }
    void SetLit(bool on) { lit_ = on; }
    // Strength of the sun's highlight, 0..1 (0, matte, by default; a highlight costs per pixel).
    float specular() const { return specular_; }
    void SetSpecular(float s) { specular_ = s < 0.0f ? 0.0f : (s > 1.0f ? 1.0f : s); }

    // --- blending and faces ---
    // Transparent materials blend by their alpha (colour alpha x texture alpha x renderer colour alpha).
    BlendMode blendMode() const { return blend_; }
    void SetBlendMode(BlendMode m) { blend_ = m; }
    bool transparent() const { return blend_ == BlendMode::Transparent; }
    // Draws back faces too (thin sheets such as leaves, glass panes seen from inside).
    bool doubleSided() const { return doubleSided_; }
    void SetDoubleSided(bool on) { doubleSided_ = on; }

private:
    std::string name_;
    std::uint64_t id_;
    glm::vec4 color_;
    std::string texture_;
    glm::vec2 tiling_{1.0f};
    glm::vec3 emission_{0.0f};
    bool lit_ = true;
    float specular_ = 0.0f;
    BlendMode blend_ = BlendMode::Opaque;
    bool doubleSided_ = false;
};

}  // namespace mm::render
