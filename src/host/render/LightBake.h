#pragma once
// Lamp light baked once for what stands still. The lamps' diffuse light on a large surface costs a loop
// over every lamp for every pixel; for a flat-faced mesh that has not moved, the same sum is worked out
// once into a light texture (lightmap) laid over its faces, and the shader only looks it up. The sun and
// the ambient stay live (per vertex, as for every lit object): the clock dims them through the day.
//
// LampSet: the lamps of a world as the bake sees them. BakeLamps: one mesh at one pose into a
// BakedLight. LightBakeCache: per renderer, the bake that fits its current mesh and pose and the current
// lamps; a renderer that moves loses its bake and is drawn live until it has stood still again.

#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "host/render/Mesh.h"

namespace mm::render {

class MeshRenderer;
class RenderWorld;

// The enabled point lights with some intensity: position xyz and range w; colour x intensity.
struct LampSet {
    static constexpr int Capacity = 16;
    int count = 0;
    std::array<glm::vec4, Capacity> posRange{};
    std::array<glm::vec3, Capacity> color{};

    static LampSet Gather(const RenderWorld& world);
    bool operator==(const LampSet& other) const;
    // True when no lamp's range reaches the sphere (centre xyz, radius w).
    bool Misses(const glm::vec4& sphere) const;
};

// The lamps' diffuse light at a world point with a unit normal: the scene shader's per-pixel sum
// (wrapped diffuse, fading with the square of 1 - distance / range).
glm::vec3 LampLight(const LampSet& lamps, const glm::vec3& point, const glm::vec3& normal);

// A mesh's vertices split per flat face group (chart), each with its place in the light texture.
struct BakedVertex {
    glm::vec3 position{0.0f};
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    glm::vec2 uv{0.0f};
    glm::vec2 lightUv{0.0f};
};

struct BakedLight {
    // No lamp reaches the surface: it is drawn with its own mesh and no lamp light at all.
    bool dark = false;
    std::vector<BakedVertex> vertices;  // in the mesh's own space
    std::vector<std::uint32_t> indices;
    int width = 0;
    int height = 0;
    std::vector<glm::vec3> texels;  // lamp light, row by row from the bottom (texture coordinate v = 0)
    // Its flat faces in the world: unit normal xyz, plane offset w (points p with dot(normal, p) = w).
    std::vector<glm::vec4> faces;
    // The longest triangle edge in the world (metres).
    float longestEdge = 0.0f;
    // Unique per bake for the run; the GPU copy is keyed by it.
    std::uint64_t id = 0;

    // The texel nearest to a light texture coordinate (tests and tools).
    glm::vec3 TexelAt(const glm::vec2& lightUv) const;
    // Bilinear sample, as the GPU filters the texture.
    glm::vec3 Sample(const glm::vec2& lightUv) const;
    // Whether a light arriving from `toLight` (unit) can put a highlight on a face the eye sees: a face
    // turned from the light has none, and one turned from the eye is never drawn (back faces are culled).
    // True when the faces are not known.
    bool MayShine(const glm::vec3& eye, const glm::vec3& toLight) const;
};

// Texel spacing on the surface (metres): a face a lamp hangs close to gets down to half of it (the pools
// under the ceiling vary over about half a metre), one the lamps are far from up to two and a half times
// it; bilinear filtering then keeps the light within a colour level of the per-pixel sum.
constexpr float BakeTexelMetres = 0.1f;

// Bakes the lamps onto a mesh at a pose. nullptr when the mesh cannot be baked: its faces are not flat
// (smooth normals) or it has too many of them. A mesh no lamp reaches comes back `dark`.
std::shared_ptr<const BakedLight> BakeLamps(const Mesh& mesh, const glm::mat4& model, const LampSet& lamps,
                                            float texelMetres = BakeTexelMetres);

class LightBakeCache {
public:
    // Frames a renderer must keep its pose before it is baked (again): what is being carried or dragged
    // stays live.
    static constexpr int StillFrames = 20;
    // Surfaces smaller than this (bounding radius, metres) have their lamps per vertex and are not baked.
    static constexpr float MinRadius = 1.0f;

    // Starts a frame: the current lamps (a change drops every bake).
    void BeginFrame(const RenderWorld& world);
    void BeginFrame(const LampSet& lamps);
    // The bake to draw a renderer with this frame, or nullptr to draw it live. `sphere` is its world
    // bounding sphere. Only opaque lit renderers of MinRadius or more are considered.
    const BakedLight* For(const MeshRenderer& r, const glm::vec4& sphere);
    // Forgets renderers not asked about for a while (destroyed or long out of view).
    void Sweep();

    const LampSet& lamps() const { return lamps_; }
    std::size_t size() const { return entries_.size(); }
    // Bakes made since the start (tests, statistics).
    int bakesMade() const { return bakesMade_; }

private:
    struct Entry {
        std::uint64_t mesh = 0;
        glm::mat4 model{0.0f};
        int still = 0;
        bool failed = false;  // the mesh cannot be baked: not tried again at this pose
        std::uint64_t lastFrame = 0;
        std::shared_ptr<const BakedLight> baked;
    };

    LampSet lamps_;
    std::uint64_t frame_ = 0;
    int bakesMade_ = 0;
    int bakesThisFrame_ = 0;
    std::unordered_map<const MeshRenderer*, Entry> entries_;
};

}  // namespace mm::render
