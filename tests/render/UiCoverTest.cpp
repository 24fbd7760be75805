/*
 * Checks the rectangle arithmetic of SolidCore, which finds a fully covered rectangle within a
 * rounded one, and of CutOut, which splits a rectangle into up to four pieces around a hole. Both
 * are run over tables of named cases, and the name is printed when a case fails.
 */
#include <gtest/gtest.h>

#include <array>

#include "host/render/UiCover.h"

namespace mm::render {
namespace {

float Area(const ui::Rect& r) {
    return r.width * r.height;
}

TEST(UiCover, TheSolidCoreIsTheLargerBarOfTheCrossInsideTheRim) {
    struct Case {
        const char* what;
        ui::Rect rect;
        float radius;
        float edge;
        ui::Rect core;
    };
    // For the wide card the two bars are 160 x 100 = 16000 and 200 x 60 = 12000, so the first
    // wins. The pill's radius of 100 is limited to half its height, 20. A circle's corners use up
    // the full width and height, so both bars vanish.
    const Case cases[] = {
        {"square corners: the whole rectangle", {10, 20, 100, 40}, 0.0f, 0.0f, {10, 20, 100, 40}},
        {"with a rim", {10, 20, 100, 40}, 0.0f, 1.0f, {11, 21, 98, 38}},
        {"a wide card: the bar between the corners' columns",
         {0, 0, 200, 100},
         20.0f,
         0.0f,
         {20, 0, 160, 100}},
        {"a tall card: the bar between the corners' rows", {0, 0, 100, 200}, 20.0f, 0.0f, {0, 20, 100, 160}},
        {"a pill: the radius is half the height", {0, 0, 200, 40}, 100.0f, 0.0f, {20, 0, 160, 40}},
        {"a circle: nothing is left", {0, 0, 40, 40}, 20.0f, 1.0f, {0, 0, 0, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SolidCore(c.rect, c.radius, c.edge), c.core) << c.what;
}

TEST(UiCover, CuttingOutAHoleLeavesTheRestExactlyOnce) {
    struct Case {
        const char* what;
        ui::Rect hole;
        int pieces;
    };
    const ui::Rect rect{0, 0, 100, 50};
    const Case cases[] = {
        {"apart", {200, 0, 10, 10}, 1},
        {"inside", {20, 10, 40, 20}, 4},
        {"across the top", {10, 40, 20, 30}, 3},
        {"over a corner", {90, 40, 30, 30}, 2},
        {"over all of it", {-10, -10, 200, 100}, 0},
    };
    for (const Case& c : cases) {
        std::array<ui::Rect, 4> out{};
        const int n = CutOut(rect, c.hole, out);
        ASSERT_EQ(n, c.pieces) << c.what;
        // Pieces that stay inside the rectangle, avoid the hole and do not overlap each other
        // cover the rest exactly once if their areas add up. For the hole inside: 5000 - 800 =
        // 4200.
        float area = 0.0f;
        for (int i = 0; i < n; ++i) {
            const ui::Rect& p = out[static_cast<std::size_t>(i)];
            area += Area(p);
            // Testing the area lets a piece share an edge with the hole.
            EXPECT_EQ(Area(Overlap(p, c.hole)), 0.0f) << c.what << ": a piece reaches into the hole";
            EXPECT_EQ(Overlap(p, rect), p) << c.what << ": a piece reaches out of the rectangle";
            for (int j = 0; j < i; ++j)
                EXPECT_EQ(Area(Overlap(p, out[static_cast<std::size_t>(j)])), 0.0f) << c.what;
        }
        EXPECT_FLOAT_EQ(area, Area(rect) - Area(Overlap(rect, c.hole))) << c.what;
    }
    std::array<ui::Rect, 4> out{};
    ASSERT_EQ(CutOut(rect, ui::Rect{}, out), 1) << "no hole";
    EXPECT_EQ(out[0], rect);
}

}  // namespace
}  // namespace mm::render
