#pragma once
// The primitive meshes, generated once on first use and shared by every renderer that shows them.
// Sizes (object space, centred on the origin unless said otherwise):
//   Box       1 x 1 x 1
//   Plane     1 x 1 in X and Z, at y = 0, facing +Y (one-sided)
//   Quad      1 x 1 in X and Y, at z = 0, facing -Z (towards a camera looking along +Z; one-sided)
//   Cylinder  radius 0.5, height 1, axis Y, capped
//   Sphere    radius 0.5
//   Capsule   radius 0.5, height 2 (hemispheres included), axis Y
//   Cone      base radius 0.5 at y = -0.5, apex at y = +0.5, capped
// The round ones carry two simpler levels of detail, drawn when they are small on screen.

#include <memory>
#include <string_view>

#include "host/render/Mesh.h"

namespace mm::render {

enum class PrimitiveType { Box, Plane, Quad, Cylinder, Sphere, Capsule, Cone, Count };

class Primitives {
public:
    // The shared mesh of a primitive (created on the first call, kept for the rest of the run).
    static std::shared_ptr<const Mesh> Get(PrimitiveType type);
    static std::string_view Name(PrimitiveType type);

    // Tessellation: segments around the Y axis and rings from pole to pole of a sphere.
    static constexpr int RoundSegments = 20;
    static constexpr int SphereRings = 14;
};

}  // namespace mm::render
