// Sliders, toggles and the virtual joystick driven by touches.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "host/ui/Button.h"
#include "host/ui/CanvasGroup.h"
#include "host/ui/Slider.h"
#include "host/ui/Toggle.h"
#include "host/ui/ToggleGroup.h"
#include "host/ui/VirtualJoystick.h"
#include "ui/UiFixture.h"

namespace mm::test {
namespace {

// Builds the slider that both slider tests use. The track covers x 100 to 500 on screen, so with a
// range of 0 to 100 each 4 pixels are worth 1, and the values expected below are worked out from
// that.
class Widgets : public UiFixture {
protected:
    // A 400 x 40 slider at (100, 100) with a fill area and a handle area spanning the track.
    ui::Slider* MakeSlider() {
        GameObject* root = Panel("slider", nullptr, {100, 100}, {400, 40});
        auto* slider = root->AddComponent<ui::Slider>();
        GameObject* fillArea = Widget("Fill Area", root, {}, {});
        RectOf(fillArea)->FillParent();
        GameObject* fill = Panel("Fill", fillArea, {}, {});
        RectOf(fill)->FillParent();
        GameObject* handleArea = Widget("Handle Slide Area", root, {}, {});
        RectOf(handleArea)->FillParent();
        GameObject* handle = Panel("Handle", handleArea, {}, {});
        RectOf(handle)->Place({0.5f, 0.5f}, {0, 0}, {20, 40});
        slider->SetFillRect(RectOf(fill));
        slider->SetHandleRect(RectOf(handle));
        return slider;
    }
};

// A button answers at once to every change of the canvas groups above it (the groups are walked again only
// after one), and its tint follows in the same frame.
TEST_F(Widgets, AButtonFollowsEveryChangeOfTheCanvasGroupsAboveItAtOnce) {
    // The button sits under outer and inner, while elsewhere is a sibling branch with a locked
    // group of its own, which must not matter until the button is moved into it.
    GameObject* outer = Widget("outer", nullptr, {0, 0}, {1280, 720});
    GameObject* inner = Widget("inner", outer, {0, 0}, {600, 400});
    GameObject* elsewhere = Widget("elsewhere", nullptr, {700, 0}, {500, 400});
    GameObject* buttonObject = Panel("button", inner, {100, 100}, {200, 80});
    auto* button = buttonObject->AddComponent<ui::Button>();
    auto* image = buttonObject->GetComponent<ui::Image>();
    Step();
    ASSERT_TRUE(button->IsInteractable());
    ui::CanvasGroup* outerGroup = nullptr;
    ui::CanvasGroup* innerGroup = nullptr;
    ui::CanvasGroup* lockedGroup = elsewhere->AddComponent<ui::CanvasGroup>();
    lockedGroup->SetInteractable(false);
    // The cases build on each other and must run in this order: each change starts from the state
    // the one before it left, and interactable is the answer expected after it.
    struct Case {
        const char* what;
        std::function<void()> change;
        bool interactable;
    };
    // The lambdas capture by reference because outerGroup and innerGroup are still null here; the
    // first two changes create the groups and the later ones use them.
    const Case cases[] = {
        {"a group switched off added above",
         [&] {
             outerGroup = outer->AddComponent<ui::CanvasGroup>();
             outerGroup->SetInteractable(false);
         },
         false},
        {"a nearer group that ignores the groups above",
         [&] {
             innerGroup = inner->AddComponent<ui::CanvasGroup>();
             innerGroup->SetIgnoreParentGroups(true);
         },
         true},
        {"it no longer ignores them", [&] { innerGroup->SetIgnoreParentGroups(false); }, false},
        {"the outer group switched on", [&] { outerGroup->SetInteractable(true); }, true},
        {"the nearer group switched off", [&] { innerGroup->SetInteractable(false); }, false},
        {"the nearer group disabled", [&] { innerGroup->SetEnabled(false); }, true},
        {"moved under a locked group", [&] { buttonObject->SetParent(elsewhere); }, false},
        {"the locked group destroyed", [&] { GameObject::DestroyImmediate(lockedGroup); }, true},
        {"moved back under the outer group, switched off",
         [&] {
             // Under inner the button would be interactable, since innerGroup is disabled and
             // outerGroup is on, so outerGroup is switched off as well to give the expected false.
             buttonObject->SetParent(inner);
             outerGroup->SetInteractable(false);
         },
         false},
        {"the outer group's object disabled and enabled again with the group on",
         [&] {
             // outerGroup is switched on while its object is inactive, so the button has to pick
             // up a change made while the group was out of play.
             outer->SetActive(false);
             outerGroup->SetInteractable(true);
             outer->SetActive(true);
         },
         true},
    };
    for (const Case& c : cases) {
        // The expected answers alternate, so the state before must be the opposite of the expected
        // one; without this check a change that did nothing could pass.
        ASSERT_EQ(button->IsInteractable(), !c.interactable) << c.what << ": the state before";
        c.change();
        EXPECT_EQ(button->IsInteractable(), c.interactable) << c.what;
        EXPECT_EQ(button->state(), c.interactable ? ui::SelectionState::Normal : ui::SelectionState::Disabled)
            << c.what;
        Step();
        const ui::ColorBlock& colours = button->colors();
        EXPECT_EQ(image->tint(), c.interactable ? colours.normal : colours.disabled) << c.what;
    }
}

TEST_F(Widgets, SliderWithWholeNumbersRoundsClampsAndReportsChangesOnce) {
    ui::Slider* s = MakeSlider();
    std::vector<float> seen;
    s->onValueChanged.AddListener([&](float v) { seen.push_back(v); });
    s->SetRange(0, 10);
    s->SetWholeNumbers(true);
    struct Case {
        float in, out;
    };
    // 3.4 gives 3, 3.6 gives 4, -2 is clamped to 0 and 12 to 10. 9.5 rounds to 10, which is
    // already the value, so five calls leave four entries in seen.
    for (const Case c : {Case{3.4f, 3}, Case{3.6f, 4}, Case{-2, 0}, Case{12, 10}, Case{9.5f, 10}}) {
        s->SetValue(c.in);
        EXPECT_EQ(s->value(), c.out) << c.in;
    }
    // 3.6 -> 4, -2 -> 0, 12 -> 10; 3.4 -> 3 and 9.5 -> 10 repeat or start values still count once each.
    EXPECT_EQ(seen, (std::vector<float>{3, 4, 0, 10}));
    // The value moves to 5, halfway through 0 to 10, but seen keeps its four entries.
    s->SetValueWithoutNotify(5);
    EXPECT_EQ(seen.size(), 4u);
    EXPECT_FLOAT_EQ(s->normalizedValue(), 0.5f);
}

TEST_F(Widgets, SliderFollowsAPressAndADragAlongItsTrack) {
    ui::Slider* s = MakeSlider();
    s->SetRange(0, 100);
    // A press at a quarter of the track jumps there; dragging to three quarters follows.
    kit->PressAt({200, 120});
    // (200 - 100) / 400 = 0.25 of the range.
    EXPECT_NEAR(s->value(), 25, 1e-3f);
    kit->MoveTo({205, 120});
    // A move of 5 pixels already counts: 105 / 400 is 26.25 percent.
    EXPECT_NEAR(s->value(), 26.25f, 1e-3f);
    kit->MoveTo({400, 130});
    EXPECT_NEAR(s->value(), 75, 1e-3f);
    kit->MoveTo({900, 130});
    // x = 900 lies past the right end of the track at 500, so the value stops at the maximum.
    EXPECT_NEAR(s->value(), 100, 1e-3f);
    kit->Release();
    // The fill reaches the value, the handle sits on it.
    EXPECT_NEAR(s->fillRect()->ScreenRect().width, 400, 1e-3f);
    s->SetValue(50);
    EXPECT_NEAR(s->fillRect()->ScreenRect().width, 200, 1e-3f);
    EXPECT_NEAR(s->handleRect()->ScreenCenter().x, 300, 1e-3f);
}

TEST_F(Widgets, TogglesFlipOnClickAndAGroupKeepsOneOn) {
    GameObject* groupObject = Widget("group", nullptr, {0, 0}, {600, 100});
    auto* group = groupObject->AddComponent<ui::ToggleGroup>();
    ui::Toggle* t[3];
    std::vector<int> changes(3, 0);
    for (int i = 0; i < 3; ++i) {
        GameObject* g = Panel("t" + std::to_string(i), groupObject, {i * 200.0f, 0}, {180, 100});
        t[i] = g->AddComponent<ui::Toggle>();
        GameObject* check = Panel("check", g, {10, 10}, {20, 20});
        t[i]->SetGraphic(check->GetComponent<ui::Image>());
        // i is captured by value because the loop variable moves on. The listener is attached
        // before SetGroup, so a change caused by joining the group would be counted too.
        t[i]->onValueChanged.AddListener([&changes, i](bool) { ++changes[i]; });
        t[i]->SetGroup(group);
    }
    kit->Click(t[0]->gameObject());
    EXPECT_TRUE(t[0]->isOn());
    EXPECT_TRUE(t[0]->graphic()->enabled());
    kit->Click(t[2]->gameObject());
    EXPECT_FALSE(t[0]->isOn());
    EXPECT_FALSE(t[0]->graphic()->enabled());
    EXPECT_TRUE(t[2]->isOn());
    // The only toggle on stays on unless the group allows none.
    kit->Click(t[2]->gameObject());
    EXPECT_TRUE(t[2]->isOn());
    group->SetAllowSwitchOff(true);
    kit->Click(t[2]->gameObject());
    EXPECT_FALSE(group->AnyTogglesOn());
    // t[0] goes on, then off when t[2] is clicked; t[2] goes on, ignores one click, then goes off.
    // The refused click raises no event.
    EXPECT_EQ(changes, (std::vector<int>{2, 0, 2}));
}

struct StickCase {
    glm::vec2 offset;  // from the centre, pixels (radius 100)
    glm::vec2 expected;
};

// The pull is the offset over the radius of 100; its length is limited to 1 and rescaled as
// (length - 0.2) / 0.8. For {10, 10} the length is about 0.14, below the dead zone, so the result
// is zero; {300, 400} has length 5, is cut to 1 and keeps its direction, {0.6, 0.8}.
TEST_F(Widgets, JoystickReportsThePullWithADeadZoneAndALimit) {
    GameObject* pad = Panel("Joystick", nullptr, {100, 100}, {200, 200});
    auto* stick = pad->AddComponent<ui::VirtualJoystick>();
    GameObject* handle = Panel("Handle", pad, {0, 0}, {60, 60}, {0.5f, 0.5f});
    // With pivot and anchor both at the centre, an anchoredPosition of zero means the handle rests
    // in the middle of the pad.
    RectOf(handle)->SetPivot({0.5f, 0.5f});
    stick->SetHandle(RectOf(handle));
    stick->SetDeadZone(0.2f);
    stick->SetHandleRange(0.5f);
    const glm::vec2 centre = kit->ScreenCenter(pad);
    const StickCase cases[] = {
        {{10, 10}, {0, 0}},          // inside the dead zone
        {{60, 0}, {0.5f, 0}},        // (0.6 - 0.2) / 0.8
        {{0, -100}, {0, -1}},        // at the rim
        {{300, 400}, {0.6f, 0.8f}},  // beyond the rim: clamped to length 1
        {{-100, 100}, {-0.70710678f, 0.70710678f}},
    };
    kit->PressAt(centre);
    EXPECT_TRUE(stick->IsHeld());
    for (const StickCase& c : cases) {
        kit->MoveTo(centre + c.offset);
        EXPECT_NEAR(stick->Direction().x, c.expected.x, 1e-4f) << c.offset.x << "," << c.offset.y;
        EXPECT_NEAR(stick->Direction().y, c.expected.y, 1e-4f) << c.offset.x << "," << c.offset.y;
    }
    // The handle moves half the radius at most.
    EXPECT_NEAR(glm::length(RectOf(handle)->anchoredPosition()), 50.0f, 1e-3f);
    kit->Release();
    EXPECT_EQ(stick->Direction(), glm::vec2(0.0f));
    EXPECT_EQ(RectOf(handle)->anchoredPosition(), glm::vec2(0.0f));
    EXPECT_FALSE(stick->IsHeld());
}

TEST_F(Widgets, JoystickKeepsItsFingerWhileASecondFingerPressesAButton) {
    GameObject* pad = Panel("Joystick", nullptr, {100, 100}, {200, 200});
    auto* stick = pad->AddComponent<ui::VirtualJoystick>();
    stick->SetDeadZone(0.0f);
    int clicks = 0;
    GameObject* jump = Panel("Jump", nullptr, {1000, 100}, {100, 100});
    jump->AddComponent<ui::Button>()->onClick.AddListener([&] { ++clicks; });
    const glm::vec2 centre = kit->ScreenCenter(pad);
    kit->PressAt(centre, 0);
    // A pull of 100 pixels over a radius of 100 gives a vertical() of 1, which must survive the
    // other fingers; the last argument tells the fingers apart.
    kit->MoveTo(centre + glm::vec2(0, 100), 0);
    kit->Click(jump, 1);
    EXPECT_EQ(clicks, 1);
    EXPECT_NEAR(stick->vertical(), 1.0f, 1e-4f);
    // A second finger on the joystick itself does not take it over.
    kit->PressAt(centre + glm::vec2(-50, 0), 2);
    EXPECT_NEAR(stick->vertical(), 1.0f, 1e-4f);
    // Only the finger that started the pull may let go of the stick, so it is still held after
    // finger 2 lifts.
    kit->Release(2);
    EXPECT_TRUE(stick->IsHeld());
    kit->Release(0);
    EXPECT_FALSE(stick->IsHeld());
}

}  // namespace
}  // namespace mm::test
