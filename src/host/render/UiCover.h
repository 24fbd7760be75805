#pragma once
// What of the screen overlay need not be drawn: a pixel that a later widget paints fully opaque shows
// nothing of what was drawn there before, so an earlier quad (a card's shadow under its face) is drawn as
// the parts around that widget's solid middle. Plain arithmetic on axis-aligned rectangles, no GL.

#include <array>

#include "host/ui/Rect.h"

namespace mm::render {

// The rectangle a rounded rectangle surely paints at full alpha: the larger of the two bars of its cross
// (the corners are rounded away), inset by `edge` on every side for the antialiased rim. Empty (zero
// size) when nothing is left.
ui::Rect SolidCore(const ui::Rect& rect, float cornerRadius, float edge);

// The overlap of two rectangles; zero size when they do not overlap.
ui::Rect Overlap(const ui::Rect& a, const ui::Rect& b);

// `rect` without `hole`: up to four rectangles (a band below, one above, then left and right between
// them), written to `out`; returns how many. `rect` itself when they do not overlap; none when `hole`
// covers it.
int CutOut(const ui::Rect& rect, const ui::Rect& hole, std::array<ui::Rect, 4>& out);

}  // namespace mm::render
