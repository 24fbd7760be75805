#pragma once
// The debug overlay of the windowed build: the edges of every collider and the walkable surface, drawn over
// the scene as unlit meshes (one per colour) that are rebuilt a few times a second.

#include <cstdint>
#include <map>
#include <tuple>

#include "host/Component.h"
#include "host/GameObject.h"

namespace mm::render {

class DebugOverlay final : public Component {
public:
    // Creates the overlay object (it survives scene changes) and switches both debug sources on.
    static DebugOverlay* Enable();

    void LateUpdate() override;
    // Rebuilds the meshes from the current colliders and walkable surface.
    void Rebuild();

    // Frames between two rebuilds.
    static constexpr int RebuildEveryFrames = 15;
    // Width of a drawn collider edge, in metres.
    static constexpr float LineWidth = 0.025f;
    // How far the walkable surface is drawn above itself, so that it is not hidden by the floor.
    static constexpr float SurfaceLift = 0.03f;

    // Triangles drawn in the last rebuild (lines count two each).
    int drawnTriangles() const { return drawnTriangles_; }

private:
    using ColourKey = std::tuple<int, int, int, int>;
    GameObject* Layer(const ColourKey& key, bool surface);

    std::map<std::pair<ColourKey, bool>, Handle<GameObject>> layers_;
    int framesUntilRebuild_ = 0;
    int drawnTriangles_ = 0;
};

}  // namespace mm::render
