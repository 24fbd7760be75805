#pragma once
// Shows a mesh with a material at its object's pose. A per-renderer colour multiplies into the material's,
// so objects that differ only in colour still share one material and one draw call.

#include <memory>

#include <glm/vec4.hpp>

#include "host/Component.h"
#include "host/render/Material.h"
#include "host/render/Mesh.h"
#include "host/render/Primitives.h"

namespace mm::render {

class RenderWorld;

class MeshRenderer final : public Component {
public:
    MeshRenderer() = default;
    explicit MeshRenderer(PrimitiveType primitive, std::shared_ptr<Material> material = nullptr);
    MeshRenderer(std::shared_ptr<const Mesh> mesh, std::shared_ptr<Material> material);

    // --- what is drawn ---
    const std::shared_ptr<const Mesh>& mesh() const { return mesh_; }
    void SetMesh(std::shared_ptr<const Mesh> mesh) { mesh_ = std::move(mesh); }
    void SetPrimitive(PrimitiveType type) { mesh_ = Primitives::Get(type); }
    // Never null: a renderer without a material of its own draws with the shared default (white).
    const std::shared_ptr<Material>& material() const;
    void SetMaterial(std::shared_ptr<Material> material) { material_ = std::move(material); }
    const glm::vec4& color() const { return color_; }
    void SetColor(const glm::vec4& c) { color_ = c; }

    // --- where ---
    // World-space bounding sphere: centre in xyz, radius in w (follows the transform; cached per move).
    glm::vec4 WorldSphere() const;

    static const std::shared_ptr<Material>& DefaultMaterial();

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class RenderWorld;

    std::shared_ptr<const Mesh> mesh_;
    std::shared_ptr<Material> material_;
    glm::vec4 color_{1.0f};
    int slot_ = -1;  // index in the render world's list while enabled
    mutable unsigned sphereVersion_ = 0;
    mutable const Mesh* sphereMesh_ = nullptr;
    mutable glm::vec4 sphere_{0.0f};
};

}  // namespace mm::render
