/*
 * Gives each widget a level from the earlier ones it overlaps, comparing each pair, then sorts by
 * level, texture, clipping and original place.
 */
#include "host/render/UiBatchOrder.h"

#include <algorithm>

namespace mm::render {

void OrderUiPieces(std::vector<UiPiece>& pieces) {
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        UiPiece& p = pieces[i];
        p.level = 0;
        p.index = static_cast<int>(i);
        for (std::size_t j = 0; j < i; ++j) {
            const UiPiece& q = pieces[j];
            // Strict tests: rectangles that merely touch count as overlapping.
            if (q.screen.x > p.screen.z || q.screen.z < p.screen.x || q.screen.y > p.screen.w ||
                q.screen.w < p.screen.y)
                continue;
            // The level of q is already final, since j < i.
            p.level = std::max(p.level, q.level + (q.SameBatch(p) ? 0 : 1));
        }
    }
    // A total order, so that std::sort (which needs no buffer) gives one answer.
    std::sort(pieces.begin(), pieces.end(), [](const UiPiece& a, const UiPiece& b) {
        if (a.level != b.level) return a.level < b.level;
        if (a.texture != b.texture) return a.texture < b.texture;
        if (a.clipped != b.clipped) return b.clipped;
        // Overlapping pieces on one level share texture and clip, so the index alone keeps their
        // order.
        return a.index < b.index;
    });
}

}  // namespace mm::render
