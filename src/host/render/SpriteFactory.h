#pragma once
// Sprites made in code for a touch UI with rounded panels, named "Builtin/...":
//   Builtin/White         plain white (a coloured rectangle with a texture slot)
//   Builtin/Circle        antialiased disc
//   Builtin/Ring          antialiased ring
//   Builtin/RoundedPanel  rounded rectangle, nine-slice borders at the corner radius
//   Builtin/SoftShadow    blurred rounded rectangle for drop shadows, nine-slice
//   Builtin/VerticalFade  white, opaque at the bottom fading out at the top
//   Builtin/BlobShadow    soft round spot, opaque in the middle (contact shadows under objects)

#include <string_view>

#include <glm/vec4.hpp>

#include "host/render/Bitmap.h"

namespace mm::render {

class SpriteFactory {
public:
    static bool IsBuiltin(std::string_view key) { return key.starts_with("Builtin/"); }
    // Draws the named sprite; false for an unknown name.
    static bool Make(std::string_view key, Bitmap& out, glm::vec4& border);

    // A white rounded rectangle with antialiased edges (alpha carries the shape).
    static Bitmap RoundedRect(int width, int height, float radius, float blur = 0.0f);
    static Bitmap Circle(int size, float ringThickness = 0.0f);
};

}  // namespace mm::render
