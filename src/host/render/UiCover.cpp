/*
 * Rectangle arithmetic for drawing a quad as the parts a later opaque shape leaves visible.
 * SolidCore finds the area such a shape surely fills, and CutOut takes a hole out of a quad by way
 * of Overlap. FromCorners turns crossed corners into zero sizes, which Empty then catches.
 */
#include "host/render/UiCover.h"

#include <algorithm>

namespace mm::render {
namespace {

bool Empty(const ui::Rect& r) {
    // Negated tests, so that a NaN size counts as empty too.
    return !(r.width > 0.0f) || !(r.height > 0.0f);
}

ui::Rect FromCorners(float x0, float y0, float x1, float y1) {
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

}  // namespace

ui::Rect SolidCore(const ui::Rect& rect, float cornerRadius, float edge) {
    const float r = std::clamp(cornerRadius, 0.0f, 0.5f * std::min(rect.width, rect.height));
    // The bars of the cross: full height between the corners' columns, full width between their rows.
    const ui::Rect tall =
        FromCorners(rect.xMin() + r + edge, rect.yMin() + edge, rect.xMax() - r - edge, rect.yMax() - edge);
    const ui::Rect wide =
        FromCorners(rect.xMin() + edge, rect.yMin() + r + edge, rect.xMax() - edge, rect.yMax() - r - edge);
    // For a 100 x 40 rectangle with radius 10 and edge 1, tall is 78 x 38 = 2964 and wide is 98 x
    // 18 = 1764, so tall wins.
    const ui::Rect& best = tall.width * tall.height >= wide.width * wide.height ? tall : wide;
    return Empty(best) ? ui::Rect{rect.x, rect.y, 0.0f, 0.0f} : best;
}

ui::Rect Overlap(const ui::Rect& a, const ui::Rect& b) {
    const ui::Rect o = FromCorners(std::max(a.xMin(), b.xMin()), std::max(a.yMin(), b.yMin()),
                                   std::min(a.xMax(), b.xMax()), std::min(a.yMax(), b.yMax()));
    return Empty(o) ? ui::Rect{a.x, a.y, 0.0f, 0.0f} : o;
}

int CutOut(const ui::Rect& rect, const ui::Rect& hole, std::array<ui::Rect, 4>& out) {
    const ui::Rect h = Overlap(rect, hole);
    if (Empty(h)) {
        out[0] = rect;
        return 1;
    }
    int n = 0;
    auto add = [&](const ui::Rect& r) {
        if (!Empty(r)) out[static_cast<std::size_t>(n++)] = r;
    };
    // With rect 0..10 by 0..10 and h 2..8 by 3..10, the band above is empty and skipped: three
    // pieces, and out[3] is left untouched.
    add(FromCorners(rect.xMin(), rect.yMin(), rect.xMax(), h.yMin()));
    add(FromCorners(rect.xMin(), h.yMax(), rect.xMax(), rect.yMax()));
    add(FromCorners(rect.xMin(), h.yMin(), h.xMin(), h.yMax()));
    add(FromCorners(h.xMax(), h.yMin(), rect.xMax(), h.yMax()));
    return n;
}

}  // namespace mm::render
