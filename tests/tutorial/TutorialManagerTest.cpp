// The tutorial's rules in the booted game: loading the saved step, the step setter, marking targets.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <variant>

#include <glm/geometric.hpp>

#include "framework/LayoutNames.h"
#include "host/Transform.h"
#include "progression/TutorialManager.h"
#include "shopfloor/BaseItem.h"
#include "tutorial/TutorialFixture.h"

namespace mm::test {
namespace {

// Boots the game at saved tutorial steps and checks what the manager does with them through its
// own state, its log lines, its tracked events and the marks it sets on objects in the shop.
// BootAt runs first in each case, so the tutorial has already had its first turn when the checks
// start. Loading and step requests are driven by tables. Marking is checked twice: once by direct
// calls with the tutorial ended, and once through the routine of a step.
class TutorialManagerTest : public TutorialFixture {};

// One boot of the load table. The loaded step and the saved text are held apart because they can
// differ: a save of "6" resumes at step 5, yet the text stays "6".
struct LoadCase {
    std::optional<std::string> saved;
    int step;  // 0: the tutorial has ended
    std::string savedAfter;
    bool firstTime;
    bool boxToCome;
    const char* error;
};

TEST_F(TutorialManagerTest, LoadsTheSavedStep) {
    // An absent save is written as "1" during the boot, while text that is no step ("abc") or out
    // of range ("99") also starts step 1 but stays in the save as it was.
    const LoadCase cases[] = {
        {std::nullopt, 1, "1", true, true, nullptr},
        {"1", 1, "1", false, true, nullptr},
        {"4", 4, "4", false, true, nullptr},
        {"6", 5, "6", false, false, nullptr},
        {"10", 9, "10", false, false, nullptr},
        {"12", 11, "12", false, false, nullptr},
        {"13", 13, "13", false, false, nullptr},
        {"20", 0, "20", false, false, nullptr},
        {"abc", 1, "abc", true, true, "无法解析教程步骤: abc, 设置为默认值: 介绍游戏"},
        {"99", 1, "99", true, true, "无法解析教程步骤: 99, 设置为默认值: 介绍游戏"},
    };
    for (const LoadCase& c : cases) {
        SCOPED_TRACE(c.saved.value_or("(absent)"));
        // The test framework has already run SetUp once, so each row ends the previous game before
        // it builds its own. TearDown also resets isFirstTimeGame; without that, the true left by
        // the first row would reach the "1" row, which expects false.
        TearDown();
        SetUp();
        // Cleared after SetUp and before the boot, so the exact counts below cover this row's boot
        // alone.
        lines.clear();
        BootAt(c.saved);
        if (c.step == 0) {
            EXPECT_FALSE(Tutorial().InTuorialState());
            EXPECT_EQ(CountLines("教程控制：自此，引导已经全部完成"), 1);
            EXPECT_FALSE(Shown(E_UiId::Tutorial));
        } else {
            EXPECT_TRUE(Tutorial().InTuorialState());
            EXPECT_EQ(static_cast<int>(Tutorial().TutorialStep()), c.step);
            EXPECT_TRUE(Tutorial().StepRoutineRunning() || c.step == 13);
            EXPECT_TRUE(Shown(E_UiId::Tutorial));
        }
        EXPECT_EQ(SavedStep(), c.savedAfter);
        EXPECT_EQ(GameDefine::isFirstTimeGame, c.firstTime);
        EXPECT_EQ(Tutorial().CanGetNewBoxOfGoods(), c.boxToCome);
        if (c.error) {
            EXPECT_EQ(CountLines(c.error), 1);
        }
        // The log line is narrower than the flag: "abc" and "99" set isFirstTimeGame too, but only
        // a missing save logs a first entry.
        EXPECT_EQ(CountLines("第一次进入游戏开始教程"), c.saved ? 0 : 1);
    }
}

TEST_F(TutorialManagerTest, TheSetterTakesTheNextStepOrSixteenFromAnywhere) {
    BootAt("14");
    struct Request {
        int step;
        bool accepted;
        int after;
    };
    // The rows share one boot, and each starts from the step the row before it left. 17 is
    // accepted because 16 came before it, and the last 16 is a step back from 17, so reordering
    // the rows changes the expected results.
    const Request requests[] = {
        {16, true, 16},                                    // the goods arrived at 14: 15 is skipped
        {12, false, 16},                                   // goods added to the cart late in the tutorial
        {18, false, 16}, {17, true, 17},  {16, true, 16},  // accepted from any step
        {0, false, 16},  {21, false, 16},
    };
    for (const Request& r : requests) {
        SCOPED_TRACE(r.step);
        // The log and the tracked events pile up over the rows, so each row compares against
        // counts taken just before its request.
        const int before = static_cast<int>(Tutorial().TutorialStep());
        const std::size_t guides = Tracked(TutorialManager::GuideEvent).size();
        const int refusals = CountLines("教程控制：不允许跳步进行");
        EXPECT_EQ(Tutorial().SetTutorialStep(static_cast<S>(r.step)), r.accepted);
        EXPECT_EQ(static_cast<int>(Tutorial().TutorialStep()), r.after);
        EXPECT_EQ(CountLines("教程控制：不允许跳步进行"), refusals + (r.accepted ? 0 : 1));
        const auto tracked = Tracked(TutorialManager::GuideEvent);
        // Fatal on purpose: the code below reads the last event, which needs a list that is not
        // empty.
        ASSERT_EQ(tracked.size(), guides + (r.accepted ? 1 : 0));
        if (!r.accepted) continue;
        const KVItems& items = tracked.back().items;
        ASSERT_TRUE(Has(items, "step"));
        // The event carries the step being left, not the one entered: the first row goes from 14
        // to 16 and records 14.
        EXPECT_EQ(std::get<int>(*items.Find("step")), before);
        EXPECT_TRUE(Has(items, "game_day"));
        EXPECT_TRUE(Has(items, "life_day"));
        // A lower bound, because the table enters step 16 twice and the log keeps the line from
        // the first time.
        EXPECT_EQ(CountLines("教程控制：Next步骤->" + TutorialStateName(static_cast<S>(r.after))) >= 1, true);
    }
    // The step is saved when its routine moves on.
    ASSERT_TRUE(StepUntil([] { return SavedStep() == "16"; }, 2.0));
}

TEST_F(TutorialManagerTest, MarkingKeepsTheOutlineAndUsesTheArrowHeightOnce) {
    // A save of "20" loads as an ended tutorial, so the marks below come from the test's own calls
    // and not from a step.
    BootAt("20");
    GameObject* trash = Named(GameDefine::TutorialObjName[1].data());
    GameObject* counter = Named(GameDefine::TutorialObjName[3].data());
    ASSERT_NE(trash, nullptr);
    ASSERT_NE(counter, nullptr);
    BaseItem* trashItem = trash->GetComponentInChildren<BaseItem>(true);
    ASSERT_NE(trashItem, nullptr);
    GameObject* arrow = Tutorial().ArrowObject();
    ASSERT_NE(arrow, nullptr);
    EXPECT_FALSE(arrow->activeSelf());

    // The height must be set before the target, because marking uses it up: the arrow goes 2 above
    // the trash, the offset falls back to 0, and the counter marked later gets no lift.
    Tutorial().SetArrowOffsetY(2.0f);
    Tutorial().OnFindTheTarget(trash);
    EXPECT_EQ(Tutorial().LookTarget(), trash);
    EXPECT_TRUE(arrow->activeSelf());
    EXPECT_LT(
        glm::distance(arrow->transform()->Position(), trash->transform()->Position() + glm::vec3(0, 2, 0)),
        1e-4f);
    EXPECT_FLOAT_EQ(Tutorial().ArrowOffsetY(), 0.0f);
    EXPECT_TRUE(trashItem->needKeepLight);
    StepSeconds(2.0);  // longer than an outline lasts after a look: the kept one stays
    EXPECT_TRUE(trashItem->IsLightOn());

    // A new target without a new height: the arrow at the target's own position; the old mark is gone.
    Tutorial().OnFindTheTarget(counter);
    EXPECT_FALSE(trashItem->needKeepLight);
    EXPECT_LT(glm::distance(arrow->transform()->Position(), counter->transform()->Position()), 1e-4f);

    Tutorial().SetTargetMarkOff();
    EXPECT_FALSE(arrow->activeSelf());
    // Taking the mark off hides the arrow but does not forget the target.
    EXPECT_EQ(Tutorial().LookTarget(), counter);

    // Nothing to outline: no outline and no arrow.
    Tutorial().OnFindTheTarget(Tutorial().CamGroupRoot()->child(0));
    EXPECT_FALSE(arrow->activeSelf());
    // Null is a valid target and clears the one held.
    Tutorial().OnFindTheTarget(nullptr);
    EXPECT_EQ(Tutorial().LookTarget(), nullptr);
}

TEST_F(TutorialManagerTest, AStepRoutineMarksItsTargetFoundByName) {
    // Here the step's routine sets the target and the 0.3 lift itself. BootAt returns only after
    // that routine has started, so no further stepping is needed before the checks.
    BootAt("7");
    GameObject* trash = Named(GameDefine::TutorialObjName[1].data());
    ASSERT_NE(trash, nullptr);
    EXPECT_EQ(Tutorial().LookTarget(), trash);
    EXPECT_LT(glm::distance(Tutorial().ArrowObject()->transform()->Position(),
                            trash->transform()->Position() + glm::vec3(0.0f, 0.3f, 0.0f)),
              1e-4f);
    EXPECT_EQ(CountLines("已设置玩家视角注视：垃圾桶"), 1);
    EXPECT_EQ(Tutorial().SuperMarketRoot(), Named(LayoutNames::SupermarketPosition));
}

}  // namespace
}  // namespace mm::test
