/*
 * Drives a press button with simulated touches and direct calls and checks which events it raises
 * and in what order. The fixture puts the button on a canvas and has each listener append a word
 * to one list, so a whole press is compared as a sequence. A short press ends in a click, a long
 * one replaces the click, and a drag ends the press with neither. Two small neighbours are covered
 * as well: the canvas match for a screen shape and a widget that follows the finger.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "host/GameObject.h"
#include "host/Input.h"
#include "host/ui/Canvas.h"
#include "host/ui/CanvasScaler.h"
#include "host/ui/Image.h"
#include "host/ui/RectTransform.h"
#include "host/ui/UiTestKit.h"
#include "shopfloor/BGWidget.h"
#include "shopfloor/Drag.h"
#include "shopfloor/MQButton.h"
#include "support/EngineFixture.h"

namespace mm {
namespace {

// A 200 px button on a canvas at one pixel per unit, recording its events in order.
class MQButtonTest : public test::EngineFixture {
protected:
    // The engine comes first, as the objects and the kit need it. The listeners are added before
    // any touch, so the recorded list starts with the first press.
    void SetUp() override {
        EngineFixture::SetUp();
        Input::Clear();
        Input::SetScreenSize({1280.0f, 720.0f});
        GameObject* canvas = GameObject::Create("Canvas");
        canvas->AddComponent<ui::Canvas>();
        canvas->AddComponent<ui::CanvasScaler>()->SetScaleMode(ui::ScaleMode::ConstantPixelSize);
        widget = GameObject::Create("Button", canvas);
        widget->AddComponent<ui::RectTransform>()->Place({0.0f, 0.0f}, {500.0f, 300.0f}, {200.0f, 200.0f});
        widget->AddComponent<ui::Image>();
        button = widget->AddComponent<MQButton>();
        button->OnClick.AddListener([this] { events.push_back("click"); });
        button->OnDown.AddListener([this] { events.push_back("down"); });
        button->OnUp.AddListener([this] { events.push_back("up"); });
        button->OnLongPress.AddListener([this] { events.push_back("long"); });
        button->OnCancelLongPress.AddListener([this] { events.push_back("cancel"); });
        // Progress and pressing come again and again during a press, so they are kept as a last
        // value and a count and stay out of the ordered list.
        button->OnLongPressProgress.AddListener([this](float p) { lastProgress = p; });
        button->OnPressing.AddListener([this] { ++pressingFrames; });
        kit = std::make_unique<ui::UiTestKit>(*engine);
        Step(2);
    }
    void TearDown() override {
        kit.reset();
        Input::Clear();
        EngineFixture::TearDown();
    }

    GameObject* widget = nullptr;
    MQButton* button = nullptr;
    std::unique_ptr<ui::UiTestKit> kit;
    std::vector<std::string> events;
    float lastProgress = 0.0f;
    int pressingFrames = 0;
};

TEST_F(MQButtonTest, AShortPressClicksWithItsProgressShownUntilTheRelease) {
    // Shorter than the long press time, so the release cancels the long press first, then reports
    // up and click. Progress is about 0.6 after 0.6 s, which puts a full long press at about one
    // second.
    kit->Hold(widget, 0.6f);
    EXPECT_EQ(events, (std::vector<std::string>{"down", "cancel", "up", "click"}));
    EXPECT_NEAR(lastProgress, 0.6f, 0.05f);
    EXPECT_GT(pressingFrames, 30);
    EXPECT_FALSE(button->IsPressed);
    EXPECT_FALSE(button->IsPressing);
}

TEST_F(MQButtonTest, HoldingPastTheLongPressTimeLongPressesAndNeverClicks) {
    kit->Hold(widget, 1.5f);
    EXPECT_EQ(events, (std::vector<std::string>{"down", "long"}));
    EXPECT_TRUE(button->IsLongPressed);
    // -1 marks that no press is being timed any more, so the long press cannot fire a second time
    // during the same hold.
    EXPECT_FLOAT_EQ(button->startPress, -1.0f);
    // OnPressing goes on after the long press, until the release.
    EXPECT_GT(pressingFrames, 80);
}

TEST_F(MQButtonTest, ADisabledButtonIgnoresTouches) {
    button->IsDisabled = true;
    kit->Hold(widget, 1.5f);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(pressingFrames, 0);
}

TEST_F(MQButtonTest, AFingerThatSlidesWhilePressingStillEndsThePress) {
    const glm::vec2 centre = ui::UiTestKit::ScreenCenter(widget);
    kit->PressAt(centre);
    // The button reaches 100 px from its centre, so 40 and 60 px to the side are still on it. The
    // press must end because of the drag, not because the finger left the button.
    kit->MoveTo(centre + glm::vec2(40.0f, 0.0f));  // past the drag threshold, still on the button
    kit->MoveTo(centre + glm::vec2(60.0f, 0.0f));
    kit->Release();
    // Waits longer than a long press takes: a press that was still being timed after the release
    // would raise "long" here.
    kit->StepSeconds(1.5f);
    const int afterRelease = pressingFrames;
    kit->Step(10);
    EXPECT_FALSE(button->IsPressing);
    EXPECT_FALSE(button->IsPressed);
    // An unchanged count over ten more frames shows that OnPressing has stopped as well.
    EXPECT_EQ(pressingFrames, afterRelease);
    EXPECT_EQ(std::count(events.begin(), events.end(), "long"), 0);
    EXPECT_EQ(std::count(events.begin(), events.end(), "click"), 0);  // a drag never clicks
}

TEST_F(MQButtonTest, ThePressedLookFollowsTheAnimationType) {
    // The look is applied inside PressDown and PressUp, so it can be checked without stepping a
    // frame. Each type is tried with a full press and release, so nothing of the first look
    // remains for the second.
    button->animationType = ButtonAnimationType::Scale;
    button->PressDown();
    EXPECT_FLOAT_EQ(widget->transform()->localScale().x, 0.95f);
    button->PressUp();
    EXPECT_FLOAT_EQ(widget->transform()->localScale().x, 1.0f);

    button->animationType = ButtonAnimationType::Color;
    button->PressDown();
    EXPECT_EQ(widget->GetComponent<ui::Image>()->color(), button->DownColor);
    button->PressUp();
    EXPECT_EQ(widget->GetComponent<ui::Image>()->color(), button->UpColor);
}

TEST_F(MQButtonTest, KeysDriveItAsAFingerWould) {
    button->PressDown();
    StepSeconds(0.3);
    button->PressUp();
    // PressUp alone does not click: a caller working with keys has to call Click after it, and the
    // list then holds exactly one click.
    button->Click();
    EXPECT_EQ(events, (std::vector<std::string>{"down", "cancel", "up", "click"}));
}

TEST(BGWidget, ScreensTwiceAsWideAsTallMatchHalfWay) {
    struct Case {
        glm::vec2 screen;
        float match;
    };
    // The limit is a width of twice the height, and it is inclusive: 2160 / 1080 = 2 gives 0.5,
    // while 2159 gives 1. A height of zero gives 1 and must be handled apart, because no ratio
    // exists for it.
    for (const Case c : {Case{{1920.0f, 1080.0f}, 1.0f}, Case{{2400.0f, 1080.0f}, 0.5f},
                         Case{{2160.0f, 1080.0f}, 0.5f}, Case{{2159.0f, 1080.0f}, 1.0f},
                         Case{{1280.0f, 0.0f}, 1.0f}})
        EXPECT_FLOAT_EQ(BGWidget::MatchFor(c.screen), c.match) << c.screen.x << "x" << c.screen.y;
}

TEST_F(MQButtonTest, DragMovesItsWidgetWithTheFinger) {
    GameObject* canvas = widget->parent();
    GameObject* card = GameObject::Create("Card", canvas);
    card->AddComponent<ui::RectTransform>()->Place({0.0f, 0.0f}, {900.0f, 300.0f}, {100.0f, 100.0f});
    card->AddComponent<ui::Image>();
    card->AddComponent<Drag>();
    Step();
    const glm::vec2 before = card->GetComponent<ui::RectTransform>()->anchoredPosition();
    // The canvas has one pixel per unit, so moving the finger by 60 and -30 px must move the
    // anchored position by the same numbers, within one unit.
    kit->Drag(card, {60.0f, -30.0f});
    const glm::vec2 after = card->GetComponent<ui::RectTransform>()->anchoredPosition();
    EXPECT_NEAR(after.x - before.x, 60.0f, 1.0f);
    EXPECT_NEAR(after.y - before.y, -30.0f, 1.0f);
}

}  // namespace
}  // namespace mm
