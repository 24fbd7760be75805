/*
 * Drives the player object through simulated touches, keys, mouse buttons and direct calls, then
 * checks what it did to items, state, view and body. Most tests build a player with MakePlayer,
 * place items or walls along +Z, advance frames with Step or StepSeconds, and read the result from
 * the player, from its leg or from the call strings of a RecordingItem. Frames matter: input and
 * scene changes are checked after at least one step. Hooks, listeners and the SDK are shared
 * statics, so tests that set them either undo it themselves or rely on the fixture's resets.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "framework/EventDispatcher.h"
#include "host/GameObject.h"
#include "host/Input.h"
#include "host/ui/Canvas.h"
#include "host/ui/CanvasScaler.h"
#include "host/ui/Image.h"
#include "host/ui/RectTransform.h"
#include "host/ui/UiTestKit.h"
#include "host/ui/VirtualJoystick.h"
#include "platform/AppConfig.h"
#include "platform/TavroSdk.h"
#include "platform/TavroTestSdk.h"
#include "shopfloor/E_PlayerState.h"
#include "shopfloor/ShopfloorFixture.h"
#include "shopfloor/TargetFollow.h"

namespace mm {
namespace {

using test::RecordingItem;

class PlayerTest : public test::ShopfloorFixture {
protected:
    // An overlay canvas with a 200 px stick in the lower left (centre at 200, 200) and a button on the right.
    ui::VirtualJoystick* MakeStick() {
        GameObject* canvas = GameObject::Create("Canvas");
        canvas->AddComponent<ui::RectTransform>();
        canvas->AddComponent<ui::Canvas>()->SetRenderMode(ui::RenderMode::ScreenSpaceOverlay);
        canvas->AddComponent<ui::CanvasScaler>()->SetScaleMode(ui::ScaleMode::ConstantPixelSize);
        GameObject* stick = GameObject::Create("Stick", canvas);
        // Position plus half the size gives the centre: 100 + 200 / 2 = 200 on both axes. The
        // button likewise ends up centred at 1100, 200, on the side of the screen where look drags
        // are made.
        stick->AddComponent<ui::RectTransform>()->Place({0.0f, 0.0f}, {100.0f, 100.0f}, {200.0f, 200.0f});
        stick->AddComponent<ui::Image>();
        auto* joystick = stick->AddComponent<ui::VirtualJoystick>();
        joystick->SetDeadZone(0.0f);
        GameObject* button = GameObject::Create("Button", canvas);
        button->AddComponent<ui::RectTransform>()->Place({0.0f, 0.0f}, {1020.0f, 120.0f}, {160.0f, 160.0f});
        button->AddComponent<ui::Image>();
        Step();
        stickCentre = ui::UiTestKit::ScreenCenter(stick);
        buttonCentre = ui::UiTestKit::ScreenCenter(button);
        return joystick;
    }
    // Pulls the stick by a pixel offset from its centre and holds it there.
    void Pull(glm::vec2 offset) {
        // Finger 5 is kept apart from the ids 0 to 2 that the look tests use. Press and move get a
        // frame each, so the press is seen at the centre before the offset appears. The finger
        // stays down; a test that wants to pull again must lift it first.
        Input::TouchDown(5, stickCentre);
        Step();
        Input::TouchMove(5, stickCentre + offset);
        Step();
    }
    // Both centres are zero until MakeStick has run, so Pull is meaningful only after it.
    glm::vec2 stickCentre{0.0f};
    glm::vec2 buttonCentre{0.0f};
};

TEST_F(PlayerTest, TheGlobalReferenceIsThePlayerUntilItIsDestroyed) {
    PBehaviour* player = MakePlayer();
    EXPECT_EQ(GameDefine::p_Control.Get(), player);
    EXPECT_EQ(player->CurrentState(), E_PlayerState::空手);
    ASSERT_NE(player->MyHand(), nullptr);
    EXPECT_EQ(player->MyHand()->gameObject()->name(), "Hand");
    GameObject::Destroy(player->gameObject());
    Step();
    EXPECT_EQ(GameDefine::p_Control.Get(), nullptr);
}

TEST_F(PlayerTest, TheGazeTellsTheOldItemOnceBeforeTheNewOneIsLookedAt) {
    PBehaviour* player = MakePlayer();
    auto* near = MakeItem("Near", 2.0f);
    auto* far = MakeItem("Far", 6.0f);
    // Both boxes are 1 m deep and lie on the same ray, Near from 1.5 to 2.5 and Far from 5.5 to
    // 6.5. The nearer one takes the gaze, with one look per frame.
    Step(3);
    EXPECT_EQ(player->OnGazeWhat(), near);
    EXPECT_EQ(near->looks, 3);
    EXPECT_TRUE(near->IsLightOn());
    EXPECT_EQ(far->looks, 0);

    near->gameObject()->SetActive(false);  // the near item leaves: the far one comes into sight
    Step();
    // A single N shows that the departure is told once, in the same frame in which Far gets its L.
    EXPECT_EQ(near->calls, "LN");
    EXPECT_EQ(far->calls, "L");
    EXPECT_EQ(player->OnGazeWhat(), far);

    // At x = 5 the box spans 4.5 to 5.5, well off the ray along x = 0. The second frame would
    // expose a repeated N.
    far->gameObject()->transform()->SetPosition({5.0f, 1.7f, 6.0f});  // out of the ray
    Step(2);
    EXPECT_EQ(far->calls, "LN");
    EXPECT_FALSE(far->IsLightOn());
    EXPECT_EQ(player->OnGazeWhat(), nullptr);
}

// What can be sensed on an object in sight is worked out once per set of its components: an item added,
// switched off or on, or taken away on the object the gaze rests on changes the target in the next frame.
TEST_F(PlayerTest, TheGazeFollowsItemsAddedSwitchedOrTakenAwayOnTheObjectInSight) {
    PBehaviour* player = MakePlayer();
    GameObject* crate = MakeWall("Crate", {0.0f, PBehaviour::EyesLocalPosition.y, 3.0f}, {1, 1, 1});
    Step(2);
    ASSERT_EQ(player->OnGazeWhat(), nullptr) << "a plain box";
    RecordingItem* first = nullptr;
    RecordingItem* second = nullptr;
    // The target is a function because the item pointers are still null when the table is built;
    // it must be read after the change has run.
    struct Case {
        const char* what;
        std::function<void()> change;
        std::function<BaseItem*()> target;
    };
    // The cases build on each other: each starts from the components the previous one left, so
    // they cannot be reordered or run singly.
    const Case cases[] = {
        {"an item added", [&] { first = crate->AddComponent<RecordingItem>(); },
         [&]() -> BaseItem* { return first; }},
        {"a second one added after it", [&] { second = crate->AddComponent<RecordingItem>(); },
         [&]() -> BaseItem* { return first; }},
        {"the first switched off", [&] { first->SetEnabled(false); }, [&]() -> BaseItem* { return second; }},
        {"the second switched off too", [&] { second->SetEnabled(false); },
         []() -> BaseItem* { return nullptr; }},
        {"the first switched on again", [&] { first->SetEnabled(true); },
         [&]() -> BaseItem* { return first; }},
        {"the first taken away",
         [&] {
             // After this the first pointer dangles. That is harmless only because this is the
             // last case and its target reads the second item.
             GameObject::DestroyImmediate(first);
             second->SetEnabled(true);
         },
         [&]() -> BaseItem* { return second; }},
    };
    for (const Case& c : cases) {
        c.change();
        Step();
        EXPECT_EQ(player->OnGazeWhat(), c.target()) << c.what;
    }
}

TEST_F(PlayerTest, AWallBetweenThePlayerAndAnItemDoesNotHideIt) {
    PBehaviour* player = MakePlayer();
    // The wall fills z 1.4 to 1.6 and y 0 to 3, so it crosses the ray at eye height 1.7. It
    // carries no item, and the gaze goes on to the one behind.
    MakeWall("Wall", {0.0f, 1.5f, 1.5f}, {4.0f, 3.0f, 0.2f});
    auto* behind = MakeItem("Behind", 4.0f);
    Step();
    EXPECT_EQ(player->OnGazeWhat(), behind);
}

TEST_F(PlayerTest, OnlyTheFirstFiveHitsOfTheRayAreConsidered) {
    PBehaviour* player = MakePlayer();
    // The panes stand at z 1.0, 1.5, 2.0, 2.5 and 3.0 and use up all five hits, which leaves the
    // item at 6 m as the sixth.
    for (int i = 0; i < 5; ++i)
        MakeWall("Pane", {0.0f, 1.5f, 1.0f + 0.5f * static_cast<float>(i)}, {4.0f, 3.0f, 0.1f});
    MakeItem("TooFar", 6.0f);
    Step();
    EXPECT_EQ(player->OnGazeWhat(), nullptr);
}

TEST_F(PlayerTest, TheCounterStatesDropTheGazeAndIgnoreTheFunctionButton) {
    for (const E_PlayerState state : {E_PlayerState::收银, E_PlayerState::结算}) {
        PBehaviour* player = MakePlayer();
        auto* item = MakeItem("Item", 3.0f);
        Step();
        ASSERT_EQ(player->OnGazeWhat(), item);
        // The state is set directly rather than through EnterMakeMoneyState, so the loop tests the
        // effect of the state alone.
        player->currentState = state;
        Step();
        EXPECT_EQ(player->OnGazeWhat(), nullptr);
        EXPECT_FALSE(item->IsLightOn());
        player->HandleItem();
        player->LongPressHandleItem();
        // L and N come from the gaze; a missing H or P proves that neither press got through.
        EXPECT_EQ(item->calls, "LN");
        // Player and item are removed before the next round, which puts new ones in the same
        // places.
        GameObject::Destroy(player->gameObject());
        GameObject::Destroy(item->gameObject());
        Step();
    }
}

TEST_F(PlayerTest, PressesGoToTheHeldBoxFirstThenToTheItemInSight) {
    PBehaviour* player = MakePlayer();
    auto* item = MakeItem("Item", 3.0f);
    Step();
    player->HandleItem();
    player->LongPressHandleItem();
    EXPECT_EQ(item->calls, "LHP");

    // The box lies 3 m to the side, and no frame runs once it exists, so its string holds presses
    // only.
    auto* box = MakeItem("Box", 1.0f, 3.0f);
    ASSERT_TRUE(player->TakeTheBox(box));
    EXPECT_EQ(player->CurrentState(), E_PlayerState::手拿容器);
    EXPECT_EQ(box->transform()->Parent(), player->MyHand());
    player->HandleItem();
    player->LongPressHandleItem();
    // The long press reaches a held box as an ordinary one: HH, not HP. The item in sight gets
    // neither.
    EXPECT_EQ(box->calls, "HH");

    auto* second = MakeItem("Second", 1.0f, -3.0f);
    // With a box already in hand the second is refused, and dropping something that is not held
    // changes nothing.
    EXPECT_FALSE(player->TakeTheBox(second));
    EXPECT_EQ(player->OnTakeBox(), box);
    player->OnDropTheBox(second);
    EXPECT_EQ(player->CurrentState(), E_PlayerState::手拿容器);
    player->OnDropTheBox(box);
    EXPECT_EQ(player->CurrentState(), E_PlayerState::空手);
    EXPECT_EQ(player->OnTakeBox(), nullptr);
}

TEST_F(PlayerTest, JumpingTwiceWithinTheSleepTimeJumpsOnce) {
    PBehaviour* player = MakePlayer();
    StepSeconds(0.5);  // settle on the floor
    int jumps = 0;
    double lastTakeOff = -10.0;
    // A jump is judged by its effect on the body: vertical speed must gain more than 2 across the
    // one frame after the press. A refused press gives no such gain.
    auto jump = [&] {
        const float before = player->gameObject()->GetComponent<RigidBody>()->velocity().y;
        player->Jump();
        Step();
        if (player->gameObject()->GetComponent<RigidBody>()->velocity().y > before + 2.0f) {
            ++jumps;
            lastTakeOff = engine->time();
        }
    };
    jump();
    // The second press comes half a second after the first and is refused. With the further 1.2 s,
    // about 1.7 s have passed by the third press.
    StepSeconds(0.5);
    jump();
    EXPECT_EQ(jumps, 1);
    EXPECT_FALSE(player->canJump);
    StepSeconds(1.2);  // 1.5 s after the first jump
    EXPECT_TRUE(player->canJump);
    jump();
    EXPECT_EQ(jumps, 2);
    EXPECT_GT(lastTakeOff, 1.5);
}

TEST_F(PlayerTest, WalkingStopsAtAWallAndSlidesAlongIt) {
    ui::VirtualJoystick* stick = MakeStick();
    PBehaviour* player = MakePlayer({0.0f, 0.0f, 0.0f}, stick);
    MakeWall("Wall", {0.0f, 1.5f, 2.0f}, {6.0f, 3.0f, 0.12f});
    Step(10);
    Input::KeyDown(Key::W);
    StepSeconds(2.0);
    const glm::vec3 stopped = player->transform()->Position();
    // The wall's near face is at 2.0 - 0.06 = 1.94 and the body reaches 0.3 forward, so it should
    // stop near 1.64. Using 0.29 leaves a centimetre of tolerance. The lower bound of 1.0 proves
    // that it walked at all.
    EXPECT_LT(stopped.z, 2.0f - 0.06f - 0.29f);
    EXPECT_GT(stopped.z, 1.0f);
    // W stays down, so the player keeps pushing into the wall while D moves it sideways. The wall
    // ends at x = 3, and the short time keeps the slide from running past it.
    Input::KeyDown(Key::D);  // pressing into the wall and to the right slides along it
    StepSeconds(0.5);
    Input::KeyUp(Key::W);
    Input::KeyUp(Key::D);
    const glm::vec3 slid = player->transform()->Position();
    EXPECT_GT(slid.x, stopped.x + 1.0f);
    EXPECT_LT(slid.z, 2.0f - 0.06f - 0.29f);
}

TEST_F(PlayerTest, TheStickWalksAtFiveMetresASecond) {
    ui::VirtualJoystick* stick = MakeStick();
    PBehaviour* player = MakePlayer({0.0f, 0.0f, 0.0f}, stick);
    Step(10);
    // 100 px is half the stick's width and gives a full deflection of 1.
    Pull({0.0f, 100.0f});  // full forward
    ASSERT_NEAR(stick->vertical(), 1.0f, 1e-4f);
    // Read after Pull, so the frame in which the stick was moved is not counted in the
    // metre-per-second check.
    const float z0 = player->transform()->Position().z;
    StepSeconds(1.0);
    EXPECT_NEAR(player->transform()->Position().z - z0, 5.0f, 0.2f);
}

TEST_F(PlayerTest, APullAlongXEqualsMinusYIsNotReportedAsMovement) {
    ui::VirtualJoystick* stick = MakeStick();
    int step = 4;
    TutorialLink::InTuorialState = [] { return true; };
    // The hooks share the local step by reference, so the tutorial's progress can be read back
    // here without a manager.
    TutorialLink::TutorialStep = [&] { return step; };
    TutorialLink::SetTutorialStep = [&](int s) { step = s; };
    PBehaviour* player = MakePlayer({0.0f, 0.0f, 0.0f}, stick);
    Step();
    // The two parts cancel: 70 + -70 = 0. Two seconds of this add no tutorial time, whereas 1.1 s
    // of the 70, 70 pull below is enough to move from step 4 to 5.
    Pull({70.0f, -70.0f});
    StepSeconds(2.0);
    EXPECT_FLOAT_EQ(player->MyLeg()->tutorialTimeCount, 0.0f);
    EXPECT_EQ(step, 4);
    Input::TouchUp(5, stickCentre);
    Step(2);
    Pull({70.0f, 70.0f});
    StepSeconds(1.1);
    EXPECT_EQ(step, 5);
}

TEST_F(PlayerTest, ThePitchStopsAtFortyFiveDegreesEitherWay) {
    PBehaviour* player = MakePlayer();
    PMoveAndView* leg = player->MyLeg();
    for (const float drag : {400.0f, -400.0f}) {
        Input::TouchDown(1, {900.0f, 360.0f});
        Step();
        for (int i = 0; i < 10; ++i) {
            // Ten moves of 400 px go far beyond the limit. The second round starts from the first
            // one's 45 degrees, so it has to cross the whole range.
            Input::TouchMove(1, {900.0f, 360.0f + drag * static_cast<float>(i + 1)});
            Step();
        }
        EXPECT_FLOAT_EQ(leg->mouseLook.y, drag > 0.0f ? 45.0f : -45.0f);
        // mouseLook is the goal and the head eases towards it, hence the wait and the half-degree
        // tolerance.
        StepSeconds(1.0);
        const float headPitch = leg->HeadTrans()->LocalEulerAngles().x;
        // An angle of -45 may be read back as 315, and 315 - 360 = -45. The sign is then dropped
        // so that both rounds compare with 45.
        EXPECT_NEAR(std::fabs(headPitch > 180.0f ? headPitch - 360.0f : headPitch), 45.0f, 0.5f);
        Input::TouchUp(1, {900.0f, 360.0f});
        Step();
    }
}

TEST_F(PlayerTest, TheLookDragFollowsTheFingerThatStartedIt) {
    PBehaviour* player = MakePlayer();
    PMoveAndView* leg = player->MyLeg();
    // The starting finger has id 1 and the later one id 0, so choosing the lowest id instead of
    // the one that began the drag would fail here.
    Input::TouchDown(1, {900.0f, 360.0f});
    Step();
    Input::TouchMove(1, {910.0f, 360.0f});
    Step();
    EXPECT_FLOAT_EQ(leg->mouseLook.x, 10.0f * leg->sensitivity);

    // A second finger lands further right, ahead of nothing: the view does not jump to it.
    Input::TouchDown(0, {1200.0f, 600.0f});
    Step();
    Input::TouchMove(0, {1250.0f, 650.0f});
    Step();
    EXPECT_FLOAT_EQ(leg->mouseLook.x, 10.0f * leg->sensitivity);
    EXPECT_EQ(leg->FingerId(), 1);

    // The first finger lifts: the other one does not take over mid-touch.
    Input::TouchUp(1, {910.0f, 360.0f});
    Step();
    Input::TouchMove(0, {1100.0f, 500.0f});
    Step(2);
    // -1 means that no finger is steering. Finger 0 is still down and moving, but does not qualify
    // because its touch began during another drag.
    EXPECT_EQ(leg->FingerId(), -1);
    EXPECT_FLOAT_EQ(leg->mouseLook.x, 10.0f * leg->sensitivity);
}

TEST_F(PlayerTest, ATouchThatBeganOnAWidgetDoesNotTurnTheView) {
    MakeStick();  // also puts a button on the right
    PBehaviour* player = MakePlayer();
    PMoveAndView* leg = player->MyLeg();
    // The button must lie right of 0.4 x 1280 = 512, where a drag could otherwise turn the view;
    // if it did not, the test would pass for the wrong reason.
    ASSERT_GT(buttonCentre.x, 0.4f * Screen.x);
    Input::TouchDown(2, buttonCentre);
    Step();
    Input::TouchMove(2, buttonCentre + glm::vec2(80.0f, 60.0f));
    Step(2);
    EXPECT_FLOAT_EQ(leg->mouseLook.x, 0.0f);
    EXPECT_FLOAT_EQ(leg->mouseLook.y, 0.0f);
    EXPECT_EQ(leg->FingerId(), -1);
}

TEST_F(PlayerTest, TheRightMouseButtonTurnsTheViewTheLeftOneDoesNot) {
    PBehaviour* player = MakePlayer();
    PMoveAndView* leg = player->MyLeg();
    Input::MouseMove({900.0f, 360.0f});
    Input::MouseButtonDown(MouseButton::Left);
    // A touch accompanies the left button at the same points, and neither may turn the view.
    Input::TouchDown(0, {900.0f, 360.0f});
    Step();
    Input::MouseMove({950.0f, 360.0f});
    Input::TouchMove(0, {950.0f, 360.0f});
    Step();
    EXPECT_FLOAT_EQ(leg->mouseLook.x, 0.0f);
    Input::MouseButtonUp(MouseButton::Left);
    Input::TouchUp(0, {950.0f, 360.0f});
    Step();

    Input::MouseButtonDown(MouseButton::Right);
    Step();
    Input::MouseMove({1000.0f, 380.0f});
    Step();
    // The drag counts from where the right button went down, 950, 360: 1000 - 950 = 50 across and
    // 380 - 360 = 20 up.
    EXPECT_FLOAT_EQ(leg->mouseLook.x, 50.0f * leg->sensitivity);
    EXPECT_FLOAT_EQ(leg->mouseLook.y, 20.0f * leg->sensitivity);
}

TEST_F(PlayerTest, PlacingWithoutARackOnlyTellsThePlacementPanelToClose) {
    PBehaviour* player = MakePlayer();
    std::vector<bool> told;
    EventDispatcher::AddListener(E_MessageType::PlaceItemStateSwitch, this,
                                 [&](bool on) { told.push_back(on); });
    player->PlaceItem();
    player->CancelPlace();  // nothing held: nothing to cancel
    // The single false comes from PlaceItem; CancelPlace adds no message.
    EXPECT_EQ(told, std::vector<bool>{false});
    // The listener refers to the local vector, so it must go before the test returns.
    EventDispatcher::RemoveListener<bool>(E_MessageType::PlaceItemStateSwitch, this);
}

TEST_F(PlayerTest, APaymentAtTheCounterEntersSettlingUnlessACashierWorksIt) {
    PBehaviour* player = MakePlayer();
    player->EnterMakeMoneyState();
    EXPECT_EQ(player->CurrentState(), E_PlayerState::收银);
    EventDispatcher::TriggerEvent(E_MessageType::SwitchCounterUIPanel, 0);
    EXPECT_EQ(player->CurrentState(), E_PlayerState::收银);
    // While the hook answers true, the event with 1 leaves the state alone. The hook is static and
    // is cleared again, both for the manual case that follows and for later tests.
    PBehaviour::checkoutIsAutomatic = [] { return true; };
    EventDispatcher::TriggerEvent(E_MessageType::SwitchCounterUIPanel, 1);
    EXPECT_EQ(player->CurrentState(), E_PlayerState::收银);
    PBehaviour::checkoutIsAutomatic = nullptr;
    EventDispatcher::TriggerEvent(E_MessageType::SwitchCounterUIPanel, 2);
    EXPECT_EQ(player->CurrentState(), E_PlayerState::结算);
}

TEST_F(PlayerTest, LeavingTheCounterBringsTheEyesBackAndFreesThePlayer) {
    PBehaviour* player = MakePlayer();
    GameObject* view = GameObject::Create("CounterView");
    view->transform()->SetPosition({1.0f, 1.4f, 2.0f});
    view->transform()->SetEulerAngles({30.0f, 0.0f, 0.0f});
    player->EnterMakeMoneyState();
    bool arrived = false;
    player->MoveMyEyes(view->transform(), 0.5f, Ease::OutQuad, [&] { arrived = true; });
    EXPECT_FALSE(player->CanMove());
    // Slightly longer than the 0.5 s move, so the callback has run by now.
    StepSeconds(0.6);
    EXPECT_TRUE(arrived);
    EXPECT_NEAR(glm::distance(player->EyesCamera()->transform()->Position(), glm::vec3(1.0f, 1.4f, 2.0f)),
                0.0f, 1e-3f);
    player->QuitMakeMoneyMode();
    StepSeconds(1.6);
    EXPECT_EQ(player->CurrentState(), E_PlayerState::空手);
    EXPECT_TRUE(player->CanMove());
    EXPECT_NEAR(
        glm::distance(player->EyesCamera()->transform()->localPosition(), PBehaviour::EyesLocalPosition),
        0.0f, 1e-3f);
    // Physics must drive the body again, or the player could not walk after leaving the counter.
    EXPECT_FALSE(player->gameObject()->GetComponent<RigidBody>()->isKinematic());
}

TEST_F(PlayerTest, TheFirstMovementOfTheDayIsReportedOnce) {
    TavroTestSdk& sdk = TavroTestSdk::Install();
    ui::VirtualJoystick* stick = MakeStick();
    PBehaviour* player = MakePlayer({0.0f, 0.0f, 0.0f}, stick);
    // Set by hand so that the next movement counts as the first one of the day.
    player->MyLeg()->firstEnter = true;
    Step();
    Pull({0.0f, 80.0f});
    StepSeconds(0.5);
    Input::TouchUp(5, stickCentre);
    Step(2);
    // Released and pulled in another direction: a second movement, which must not add a second
    // event.
    Pull({80.0f, 0.0f});
    StepSeconds(0.5);
    const auto moves = sdk.TrackedNamed("Game");
    ASSERT_EQ(moves.size(), 1u);
    const KVItems::Value* action = moves[0].items.Find("game_action");
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(std::get<std::string>(*action), "move");
    EXPECT_TRUE(moves[0].items.Contains("game_day"));
    EXPECT_TRUE(moves[0].items.Contains("life_day"));
    EXPECT_FALSE(player->MyLeg()->firstEnter);
    // The asset override and the SDK outlive the test object, so both are put back here.
    AppConfig::OverrideAsset(std::nullopt);
    TavroSdk::Shutdown();
}

TEST_F(PlayerTest, TurningTheViewToAPointHandsControlBackFacingIt) {
    PBehaviour* player = MakePlayer();
    // Equal x and z give a yaw of 45 degrees. The point is 1 m below the eyes and about 5.66 m
    // away, a pitch of roughly 10 degrees down.
    const glm::vec3 target{4.0f, 0.7f, 4.0f};
    bool done = false;
    player->GoToLookAtPos(target, 0.5f, Ease::OutQuad, [&] { done = true; });
    EXPECT_FALSE(player->CanMove());
    StepSeconds(0.6);
    ASSERT_TRUE(done);
    EXPECT_TRUE(player->CanMove());
    EXPECT_FALSE(player->gameObject()->GetComponent<RigidBody>()->isKinematic());
    // The body took the yaw, the head the pitch; the view stays on the point afterwards.
    EXPECT_NEAR(player->transform()->EulerAngles().y, 45.0f, 0.5f);
    EXPECT_NEAR(player->MyLeg()->mouseLook.x, 45.0f, 0.5f);
    // Normal look control runs again during this second. If mouseLook had not taken over the new
    // angles, the view would drift off the point.
    StepSeconds(1.0);
    const glm::vec3 eye = player->EyesCamera()->transform()->Position();
    const glm::vec3 view = player->EyesCamera()->transform()->Forward();
    EXPECT_GT(glm::dot(glm::normalize(target - eye), view), 0.999f);
}

TEST_F(PlayerTest, AFollowerKeepsItsOffsetGlidingAtTheSmoothingRate) {
    GameObject* target = GameObject::Create("Target");
    GameObject* follower = GameObject::Create("Follower");
    follower->transform()->SetPosition({0.0f, 1.0f, -2.0f});
    auto* follow = follower->AddComponent<TargetFollow>();
    follow->SetTarget(target->transform());
    // The offset is taken from the positions in this first frame, so the target may move only
    // afterwards.
    Step();
    EXPECT_EQ(follow->offset, glm::vec3(0.0f, 1.0f, -2.0f));
    target->transform()->SetPosition({3.0f, 0.0f, 0.0f});
    Step();  // one step goes 5 x 1/60 of the way
    EXPECT_NEAR(follower->transform()->Position().x, 3.0f * 5.0f / 60.0f, 1e-4f);
    // Each step leaves 55/60 of the gap. After 180 steps the 3 m have shrunk to far less than the
    // millimetre allowed.
    StepSeconds(3.0);
    EXPECT_NEAR(glm::distance(follower->transform()->Position(), glm::vec3(3.0f, 1.0f, -2.0f)), 0.0f, 1e-3f);
}

}  // namespace
}  // namespace mm
