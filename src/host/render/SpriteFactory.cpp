/*
 * Computes white sprites whose shape lies in the alpha channel. For the discs and rounded
 * rectangles each pixel's centre is turned into a signed distance from the edge, and that distance
 * into alpha; the other sprites use simple ramps. Make picks the recipe by name and also returns
 * the nine-slice border.
 */
#include "host/render/SpriteFactory.h"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

namespace mm::render {
namespace {

constexpr int CircleSize = 128;
constexpr float RingThickness = 12.0f;
constexpr int PanelSize = 64;
constexpr float PanelRadius = 24.0f;
constexpr int ShadowSize = 96;
constexpr float ShadowRadius = 24.0f;
constexpr float ShadowBlur = 14.0f;
constexpr int FadeHeight = 64;
constexpr int BlobSize = 64;

std::uint8_t ToByte(float v) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

void SetWhite(Bitmap& b, int x, int y, float alpha) {
    std::uint8_t* p = b.at(x, y);
    // White even where alpha is 0, so filtered edges do not pick up a dark fringe.
    p[0] = p[1] = p[2] = 255;
    p[3] = ToByte(alpha);
}

// Signed distance from a point to a rounded rectangle centred on the origin (negative inside).
float RoundedBoxDistance(glm::vec2 p, glm::vec2 halfSize, float radius) {
    // Point (31.5, 0.5) in a box of half size 32 with radius 24 gives q = (23.5, -7.5), so the
    // distance is 23.5 - 24 = -0.5, just inside.
    const glm::vec2 q = glm::abs(p) - halfSize + glm::vec2(radius);
    return glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

}  // namespace

Bitmap SpriteFactory::RoundedRect(int width, int height, float radius, float blur) {
    Bitmap b(width, height);
    const glm::vec2 half(width * 0.5f, height * 0.5f);
    // Shrunk by the blur, because the fade reaches that far outside the edge and has to end within
    // the bitmap.
    const glm::vec2 inner = half - glm::vec2(blur);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const glm::vec2 p(x + 0.5f - half.x, y + 0.5f - half.y);
            const float d = RoundedBoxDistance(p, inner, std::max(radius - blur, 0.0f));
            // Without blur the edge is one pixel wide: distance -0.5 is opaque, 0 is half and 0.5
            // is clear. ToByte clamps the rest. smoothstep is undefined for equal edges, hence the
            // separate case.
            const float alpha = blur > 0.0f ? 1.0f - glm::smoothstep(-blur, blur, d) : 0.5f - d;
            SetWhite(b, x, y, alpha);
        }
    return b;
}

Bitmap SpriteFactory::Circle(int size, float ringThickness) {
    Bitmap b(size, size);
    // One pixel short of the border, which leaves room for the soft edge.
    const float r = size * 0.5f - 1.0f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float d = glm::length(glm::vec2(x + 0.5f - size * 0.5f, y + 0.5f - size * 0.5f)) - r;
            float alpha = 0.5f - d;
            // Adds an inner edge where d is -ringThickness: at size 128 and thickness 12 the ring
            // runs from radius 51 to 63.
            if (ringThickness > 0.0f) alpha = std::min(alpha, 0.5f + d + ringThickness);
            SetWhite(b, x, y, alpha);
        }
    return b;
}

bool SpriteFactory::Make(std::string_view key, Bitmap& out, glm::vec4& border) {
    border = glm::vec4(0.0f);
    if (key == "Builtin/White") {
        out = Bitmap(4, 4);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
                SetWhite(out, x, y, 1.0f);
        return true;
    }
    if (key == "Builtin/Circle") {
        out = Circle(CircleSize);
        return true;
    }
    if (key == "Builtin/Ring") {
        out = Circle(CircleSize, RingThickness);
        return true;
    }
    if (key == "Builtin/RoundedPanel") {
        out = RoundedRect(PanelSize, PanelSize, PanelRadius);
        border = glm::vec4(PanelRadius);
        return true;
    }
    if (key == "Builtin/SoftShadow") {
        out = RoundedRect(ShadowSize, ShadowSize, ShadowRadius, ShadowBlur);
        // 24 + 14 = 38 on each side leaves 96 - 76 = 20 pixels in the middle to stretch.
        border = glm::vec4(ShadowRadius + ShadowBlur);
        return true;
    }
    if (key == "Builtin/BlobShadow") {
        out = Bitmap(BlobSize, BlobSize);
        for (int y = 0; y < BlobSize; ++y)
            for (int x = 0; x < BlobSize; ++x) {
                const float d = glm::length(glm::vec2(x + 0.5f, y + 0.5f) / (BlobSize * 0.5f) - 1.0f);
                const float a = 1.0f - glm::smoothstep(0.2f, 1.0f, d);
                // Squaring makes the fall-off gentler towards the rim: 0.5 becomes 0.25.
                SetWhite(out, x, y, a * a);
            }
        return true;
    }
    if (key == "Builtin/VerticalFade") {
        out = Bitmap(4, FadeHeight);
        for (int y = 0; y < FadeHeight; ++y)
            for (int x = 0; x < 4; ++x)
                SetWhite(out, x, y, static_cast<float>(y) / (FadeHeight - 1));
        return true;
    }
    return false;
}

}  // namespace mm::render
