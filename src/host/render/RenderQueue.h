#pragma once
// One camera's draw list for a frame: the renderers inside the view (frustum and layer mask), grouped into
// instanced batches. Opaque batches go front to back by distance band (the nearest point of each bounding
// sphere, or of the box for large renderers; bands that double in depth); inside a band the small renderers
// by material, then mesh, then the large ones nearest first. What is near fills the depth buffer first and
// what it hides is never shaded; transparent renderers follow back to front,
// neighbours of one material and mesh merged. No GL here: the GL scene pass draws what this produces.
//
// From inside a closed room (Interior) what lies wholly outside it is kept only when it shows in the part of
// the screen the room's openings cover; such batches are marked to be clipped to that part.

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "host/render/Bounds.h"
#include "host/render/Material.h"
#include "host/render/Mesh.h"

namespace mm::render {

class Interior;
class LightBakeCache;
class MeshRenderer;
struct BakedLight;

// Per-instance data as the vertex shader reads it.
struct InstanceData {
    glm::mat4 model{1.0f};
    glm::vec4 color{1.0f};
};

struct DrawBatch {
    std::shared_ptr<const Mesh> mesh;
    std::shared_ptr<Material> material;
    int firstInstance = 0;
    int instanceCount = 0;
    // The largest bounding radius among the instances (world units).
    float largestRadius = 0.0f;
    // How far from the eye the farthest instance reaches (world units, along the view).
    float farthest = 0.0f;
    // Outside the room the eye is in: drawn clipped to the screen rectangle of the room's openings.
    bool throughOpening = false;
    // The lamp light baked for its one instance (or, when `dark`, for instances no lamp reaches); nullptr
    // for the lamps lit live.
    const BakedLight* baked = nullptr;
};

// A rectangle of normalised device coordinates (x and y from -1 to 1); empty when min exceeds max.
struct ScreenRect {
    float minX = 1.0f, minY = 1.0f, maxX = -1.0f, maxY = -1.0f;
    bool empty() const { return minX > maxX || minY > maxY; }
    static ScreenRect Full() { return {-1.0f, -1.0f, 1.0f, 1.0f}; }
};

struct RenderView {
    glm::mat4 viewProjection{1.0f};
    glm::vec3 position{0.0f};
    glm::vec3 forward{0.0f, 0.0f, 1.0f};
    std::uint32_t cullingMask = 0xFFFFFFFFu;
    // Screen pixels per world unit at distance 1 along the view (viewport height / (2 tan(fov / 2)));
    // picks meshes' levels of detail. 0 always draws the full meshes.
    float pixelsPerUnit = 0.0f;
    // The closed rooms of the scene (nullptr: none).
    const std::vector<Interior*>* interiors = nullptr;
    // Baked lamp light for what stands still (nullptr: all lit live).
    LightBakeCache* bakes = nullptr;
};

class RenderQueue {
public:
    // The first distance band ends this far from the eye (metres); each next one is twice as deep.
    static constexpr float FirstBandDepth = 3.0f;
    // The band of a renderer whose bounding sphere comes this close to the eye (0 for touching it).
    static int DistanceBand(float nearestDepth);

    void Build(const std::vector<MeshRenderer*>& renderers, const RenderView& view);

    const std::vector<InstanceData>& instances() const { return instances_; }
    const std::vector<DrawBatch>& opaqueBatches() const { return opaque_; }
    const std::vector<DrawBatch>& transparentBatches() const { return transparent_; }
    int visibleCount() const { return static_cast<int>(instances_.size()); }
    int culledCount() const { return culled_; }
    // True when the eye stands inside a closed room: what lies outside it shows only within openingRect().
    bool insideInterior() const { return inside_ != nullptr; }
    const ScreenRect& openingRect() const { return openingRect_; }

    // The screen rectangle of a world-space box (its eight corners through the view-projection), clamped to
    // the screen; the full screen when a corner lies behind the eye, empty when all of them do.
    static ScreenRect ProjectBox(const Bounds& box, const glm::mat4& boxToClip);
    // The axis-aligned box around `box` after the transform `m` (centre and extents, conservative).
    static Bounds TransformBox(const Bounds& box, const glm::mat4& m);

private:
    struct Item {
        int band;
        bool large;     // placed by the nearest point of its box
        float nearest;  // distance to its nearest point (box or sphere)
        std::uint64_t material;
        std::uint64_t mesh;
        float depth;
        const MeshRenderer* renderer;
        const std::shared_ptr<const Mesh>* drawn;  // the renderer's mesh or one of its levels of detail
        float radius;
        bool throughOpening;
        // A large surface of the room the eye is in (its floor, walls, ceiling): drawn after the room's
        // contents, which stand in front of it.
        bool shell;
        const BakedLight* baked;
    };
    void Emit(const std::vector<Item>& items, std::vector<DrawBatch>& out);
    // Finds the room the eye is in and where its openings lie on screen.
    void EnterInterior(const RenderView& view);
    // For a renderer while the eye is inside a room: 0 drawn as usual, 1 drawn through an opening, -1 not
    // seen at all.
    int InteriorVisibility(const MeshRenderer& r) const;

    std::vector<Item> opaqueItems_;
    std::vector<Item> transparentItems_;
    std::vector<InstanceData> instances_;
    std::vector<DrawBatch> opaque_;
    std::vector<DrawBatch> transparent_;
    int culled_ = 0;
    const Interior* inside_ = nullptr;
    glm::mat4 roomToClip_{1.0f};
    glm::mat4 worldToRoom_{1.0f};
    ScreenRect openingRect_;
    // The screen rectangle of each of the room's openings this frame.
    std::vector<ScreenRect> openingRects_;
};

}  // namespace mm::render
