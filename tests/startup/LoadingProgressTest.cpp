// The loading screen's progress smoothing, as a table of the values shown frame after frame.

#include <gtest/gtest.h>

#include <vector>

#include "framework/LoadingUI.h"

namespace mm {
namespace {

TEST(LoadingProgress, SmoothingHalvesTheDistanceTruncatedAndSnapsToFullFromNinetyEight) {
    struct Case {
        const char* name;
        int from;
        int target;
        std::vector<int> shown;  // the values of the next frames
    };
    const Case cases[] = {
        // The half-step truncates, so the bar stops one short of the managers' tenth.
        {"towards the managers' tenth", 0, 10, {5, 7, 8, 9, 9, 9}},
        // 97 + 13 / 2 = 103 is 98 or more: shown as 100.
        {"towards a target past the end", 9, 110, {59, 84, 97, 100, 100}},
        {"at the target", 40, 40, {40, 40}},
        {"ahead of the target", 100, 10, {100}},
        {"one short of the snap", 94, 100, {97, 100}},
    };
    for (const Case& c : cases) {
        std::vector<int> shown;
        int value = c.from;
        for (std::size_t i = 0; i < c.shown.size(); ++i) {
            value = LoadingUI::SmoothProgress(value, c.target);
            shown.push_back(value);
        }
        EXPECT_EQ(shown, c.shown) << c.name;
    }
}

}  // namespace
}  // namespace mm
