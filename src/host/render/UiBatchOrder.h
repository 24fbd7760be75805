#pragma once
// The order world-space widgets are drawn in, for as few draw calls as the picture allows: each widget (one
// texture, one clip) goes after every earlier widget it overlaps on screen, on the same level when they
// share a texture and clip (one draw keeps their order), a level later when they do not. Widgets are then
// drawn level by level, grouped by texture inside a level: thirty price labels of background, logo and price
// take a draw per texture instead of three per label, and any two that overlap keep their order.

#include <cstdint>
#include <vector>

#include <glm/vec4.hpp>

#include "host/ui/Rect.h"

namespace mm::render {

struct UiPiece {
    std::uint32_t texture = 0;
    bool clipped = false;
    ui::Rect clip{};
    int first = 0;  // the widget's vertices
    int count = 0;
    glm::vec4 screen{0.0f};  // min x, min y, max x, max y on screen (any units)
    int level = 0;
    int index = 0;  // the widget's place in the original order

    bool SameBatch(const UiPiece& o) const {
        return texture == o.texture && clipped == o.clipped && (!clipped || clip == o.clip);
    }
};

// Sets each piece's level and sorts the pieces into drawing order (no allocation).
void OrderUiPieces(std::vector<UiPiece>& pieces);

}  // namespace mm::render
