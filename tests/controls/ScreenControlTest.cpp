/*
 * Drives the on-screen controls the way a player would, with clicks, holds, keys and stick drags,
 * and checks what the screen shows and what reaches the items. SetUp builds the real screen on a
 * canvas, and Start adds a player tied to its stick and shows it, so tests about sight or movement
 * call Start first. Recording items note each call as a letter, and the tests read that string to
 * tell a click from a long press. Changes of sight or player state are read after stepping the
 * engine, while direct calls and the placement event are checked at once.
 */
#include <gtest/gtest.h>

#include <memory>

#include "content/ScreenControlScreen.h"
#include "framework/EventDispatcher.h"
#include "framework/GameTool.h"
#include "host/GameObject.h"
#include "host/Input.h"
#include "host/ui/Canvas.h"
#include "host/ui/CanvasScaler.h"
#include "host/ui/Image.h"
#include "host/ui/RectTransform.h"
#include "host/ui/Text.h"
#include "host/ui/UiTestKit.h"
#include "host/ui/VirtualJoystick.h"
#include "shopfloor/MQButton.h"
#include "shopfloor/ShopfloorFixture.h"
#include "shopfloor/TutorialLink.h"
#include "shopfloor/UI_ScreenControl.h"

namespace mm {
namespace {

using test::RecordingItem;
using S = UI_ScreenControl;

// The real control screen on a landscape canvas, a player looking along +Z and items to look at.
class ScreenControlTest : public test::ShopfloorFixture {
protected:
    // The base fixture comes first because the kit is made from its engine. The screen is
    // initialised here and not in Start, since the layout test reads it without a player.
    void SetUp() override {
        ShopfloorFixture::SetUp();
        GameObject* canvas = GameObject::Create("Canvas");
        canvas->AddComponent<ui::RectTransform>();
        canvas->AddComponent<ui::Canvas>();
        auto* scaler = canvas->AddComponent<ui::CanvasScaler>();
        scaler->SetScaleMode(ui::ScaleMode::ScaleWithScreenSize);
        scaler->SetReferenceResolution({1920.0f, 1080.0f});
        scaler->SetMatchWidthOrHeight(0.5f);
        GameObject* root = content::ScreenControlScreen::Build(canvas);
        screen = root->GetComponent<UI_ScreenControl>();
        screen->UIInit();
        kit = std::make_unique<ui::UiTestKit>(*engine);
    }
    void TearDown() override {
        // The kit was built on the engine, so it goes before the base fixture is torn down.
        kit.reset();
        ShopfloorFixture::TearDown();
    }
    // The player (its movement started by the screen's stick) and the screen shown.
    PBehaviour* Start() {
        // The stick is handed to the movement before the screen is shown, and two frames then let
        // sight and buttons settle. A test that calls this in a loop has to destroy the returned
        // player itself.
        PBehaviour* p = MakePlayer();
        p->MyLeg()->Init(screen->Joystick());
        screen->ShowUI();
        Step(2);
        return p;
    }
    GameObject* Part(const char* name) const {
        Transform* t = GameTool::FindTheChild(screen->gameObject(), name);
        return t ? t->gameObject() : nullptr;
    }
    // Tests the whole parent chain, so a part under a hidden panel counts as hidden. A missing
    // part also counts as hidden, so a renamed one would satisfy an EXPECT_FALSE; the layout test
    // below catches that.
    bool Shown(const char* name) const {
        const GameObject* g = Part(name);
        return g && g->activeInHierarchy();
    }
    GameObject* Function() const { return screen->FunctionButton()->gameObject(); }
    // Looks only at the first two children, since the third is the tutorial hand and no icon.
    // Gives -1 when neither is on.
    int ShownIcon() const {
        for (int i = 0; i < 2; ++i)
            if (Function()->child(i)->activeSelf()) return i;
        return -1;
    }
    // The info panel is read by child order: 0 is the image, 1 the name and 2 the count.
    // Reordering the layout breaks these tests.
    std::string InfoName() const { return ui::UiTestKit::TextOf(Part(S::InfoName)->child(1)); }

    UI_ScreenControl* screen = nullptr;
    std::unique_ptr<ui::UiTestKit> kit;
};

TEST_F(ScreenControlTest, EveryPartOfTheLayoutIsFoundByItsName) {
    for (const char* name : {S::ContentName, S::JoystickName, S::LookAreaName, S::FunctionName, S::JumpName,
                             S::BoxPanelName, S::BoxSwitchName, S::BoxPlaceModeName, S::PlaceModeName,
                             S::TurnLeftName, S::TurnRightName, S::CancelPlaceName, S::InfoName, S::InfoLogoName,
                             S::AimAreaName, S::CrosshairName, S::ShopName, S::ProgressName, S::SellName,
                             S::SellOkName, S::SellPanelName, S::TutorialHandName, S::ShopTutorialHandName})
        EXPECT_NE(Part(name), nullptr) << name;
    EXPECT_NE(screen->Joystick(), nullptr);
    EXPECT_NE(screen->Progress(), nullptr);
    EXPECT_EQ(screen->UiID(), E_UiId::ScreenControl);
}

TEST_F(ScreenControlTest, ShowingAnIconHidesTheOthersButLeavesTheLastChildAlone) {
    Start();
    GameObject* f = Function();
    ASSERT_EQ(f->childCount(), 3);
    // Switched on first, so that a ShowIcon that hid all the children would be caught.
    f->child(2)->SetActive(true);  // the tutorial hand
    screen->ShowIcon(1);
    EXPECT_FALSE(f->child(0)->activeSelf());
    EXPECT_TRUE(f->child(1)->activeSelf());
    EXPECT_TRUE(f->child(2)->activeSelf());
    screen->ShowIcon(0);
    EXPECT_TRUE(f->child(0)->activeSelf());
    EXPECT_FALSE(f->child(1)->activeSelf());
}

TEST_F(ScreenControlTest, TheFunctionButtonFollowsWhatIsHeldAndWhatIsInSight) {
    struct Case {
        E_PlayerState state;
        E_ItemType inSight;  // Null: nothing in sight
        bool functionShown;
        int icon;
        bool infoShown;
    };
    // What is held changes the answer for the same target: 垃圾桶 gives no button with 空手 but does
    // with 手拿容器. With nothing in sight, 手拿容器 still shows the button, now with icon 1. Where
    // functionShown is false, the icon value is not compared.
    const Case cases[] = {
        {E_PlayerState::空手, E_ItemType::订货电脑, true, 0, true},
        {E_PlayerState::空手, E_ItemType::垃圾桶, false, 0, true},
        {E_PlayerState::空手, E_ItemType::Null, false, -1, false},
        {E_PlayerState::手拿容器, E_ItemType::容器, false, 0, true},
        {E_PlayerState::手拿容器, E_ItemType::运营标志, false, 0, true},
        {E_PlayerState::手拿容器, E_ItemType::垃圾桶, true, 0, true},
        {E_PlayerState::手拿容器, E_ItemType::Null, true, 1, false},
    };
    for (const Case& c : cases) {
        PBehaviour* p = Start();
        RecordingItem* item = nullptr;
        if (c.inSight != E_ItemType::Null) {
            item = MakeItem("Item", 3.0f);
            item->WahtType(c.inSight);
        }
        // The state is set directly, without a real pick-up, and the frames that follow let the
        // screen notice it.
        p->currentState = c.state;
        Step(2);
        const std::string label = ItemTypeName(c.inSight) + " / " + std::to_string(static_cast<int>(c.state));
        EXPECT_EQ(Function()->activeSelf(), c.functionShown) << label;
        if (c.functionShown) {
            EXPECT_EQ(ShownIcon(), c.icon) << label;
        }
        EXPECT_EQ(Shown(S::InfoName), c.infoShown) << label;
        if (c.infoShown) {
            EXPECT_EQ(InfoName(), "Item") << label;
        }
        GameObject::Destroy(p->gameObject());
        if (item) GameObject::Destroy(item->gameObject());
        // Lets the destruction go through before the next case puts its own item in the same
        // place.
        Step();
    }
}

TEST_F(ScreenControlTest, AtTheCounterTheInfoPanelGoes) {
    PBehaviour* p = Start();
    MakeItem("Item", 3.0f);
    Step(2);
    ASSERT_TRUE(Shown(S::InfoName));
    // The item stays in front of the player, so only the change of state can have hidden the
    // panel.
    p->EnterMakeMoneyState();
    Step(2);
    EXPECT_FALSE(Shown(S::InfoName));
    EXPECT_EQ(screen->CurrentPlayerState(), E_PlayerState::收银);
}

TEST_F(ScreenControlTest, TheInfoPanelShowsACountOnlyAboveZeroAndNoCountForEmpty) {
    Start();
    GameObject* count = Part(S::InfoName)->child(2);
    screen->SetInfo(3, "Cola", "");
    EXPECT_TRUE(Shown(S::InfoName));
    EXPECT_TRUE(count->activeSelf());
    EXPECT_NE(ui::UiTestKit::TextOf(count).find('3'), std::string::npos);
    EXPECT_FALSE(Part(S::InfoName)->child(0)->activeSelf());  // no image, no logo
    // The name "Empty" suppresses both the count of 3 and the image, even though an image path is
    // given.
    screen->SetInfo(3, "Empty", "Builtin/Circle");
    EXPECT_FALSE(count->activeSelf());
    EXPECT_FALSE(Part(S::InfoName)->child(0)->activeSelf());
    // A count of 0 hides only the number; the image stays.
    screen->SetInfo(0, "Cola", "Builtin/Circle");
    EXPECT_FALSE(count->activeSelf());
    EXPECT_TRUE(Part(S::InfoName)->child(0)->activeSelf());
    screen->SetInfo(2, "", "");
    EXPECT_FALSE(Shown(S::InfoName));
}

TEST_F(ScreenControlTest, ALongPressRingFillsOnlyForABoxOrARackInSightWithEmptyHands) {
    for (const E_ItemType type : {E_ItemType::容器, E_ItemType::订货电脑}) {
        PBehaviour* p = Start();
        RecordingItem* item = MakeItem("Item", 3.0f);
        item->WahtType(type);
        Step(2);
        ASSERT_TRUE(Function()->activeInHierarchy());
        kit->Press(Function());
        kit->StepSeconds(0.6f);
        // Read before the release, which empties the ring. A fill of about 0.6 after 0.6 s means
        // that a full ring takes about one second.
        const float fill = screen->Progress()->fillAmount();
        kit->Release();
        if (type == E_ItemType::容器) {
            EXPECT_NEAR(fill, 0.6f, 0.05f);
        } else {
            EXPECT_FLOAT_EQ(fill, 0.0f);
        }
        EXPECT_FLOAT_EQ(screen->Progress()->fillAmount(), 0.0f);  // released: the ring empties
        EXPECT_EQ(item->calls, "LH");                             // 0.6 s is a click
        GameObject::Destroy(p->gameObject());
        GameObject::Destroy(item->gameObject());
        Step();
    }
}

TEST_F(ScreenControlTest, HoldingWithABoxOnAShelfStocksEveryFrameAndNeverPicksTheRack) {
    PBehaviour* p = Start();
    RecordingItem* shelf = MakeItem("Shelf", 3.0f);
    shelf->WahtType(E_ItemType::货架);
    RecordingItem* box = MakeItem("Box", 1.0f, 4.0f);
    box->WahtType(E_ItemType::容器);
    ASSERT_TRUE(p->TakeTheBox(box));
    Step(2);
    ASSERT_TRUE(Function()->activeInHierarchy());
    // The hold outlasts the one-second ring, so a long press on the shelf would have shown up as
    // P. At about 60 frames a second it gives some 90 frames, and more than 60 H calls on the box
    // rule out a single call per press.
    kit->Hold(Function(), 1.5f);
    EXPECT_GT(std::count(box->calls.begin(), box->calls.end(), 'H'), 60);
    EXPECT_EQ(shelf->calls.find('P'), std::string::npos);
    EXPECT_EQ(shelf->calls.find('H'), std::string::npos);
}

TEST_F(ScreenControlTest, TheDesktopKeysAndMouseWorkTheSameControls) {
    PBehaviour* p = Start();
    RecordingItem* item = MakeItem("Item", 3.0f);
    Step(2);
    // E: a short press handles the item, a long one long-presses it.
    Input::KeyDown(Key::E);
    // 0.2 s is well under the one-second long press and the 1.3 s below is over it, so the two
    // holds record H and then P. The steps after each release keep the presses apart.
    StepSeconds(0.2);
    Input::KeyUp(Key::E);
    Step(2);
    Input::KeyDown(Key::E);
    StepSeconds(1.3);
    Input::KeyUp(Key::E);
    Step(2);
    EXPECT_EQ(item->calls, "LHP");
    // The left button pressed in the view is the function button too.
    const glm::vec2 inView{700.0f, 500.0f};
    Input::MouseMove(inView);
    Input::MouseButtonDown(MouseButton::Left);
    // The mouse button and the touch are sent together at one point and released together, so they
    // stand for a single press.
    Input::TouchDown(0, inView);
    Step(3);
    Input::MouseButtonUp(MouseButton::Left);
    Input::TouchUp(0, inView);
    Step(2);
    EXPECT_EQ(item->calls, "LHPH");
    // Space jumps.
    ASSERT_TRUE(p->canJump);
    Input::KeyDown(Key::Space);
    Step();
    Input::KeyUp(Key::Space);
    Step();
    // canJump was true just before the key, so its turning false shows that the jump began.
    EXPECT_FALSE(p->canJump);
}

TEST_F(ScreenControlTest, ThePlacementPanelFollowsThePlacementStateAndTheSellControlsStayHidden) {
    Start();
    EXPECT_FALSE(Shown(S::PlaceModeName));
    // The panel answers the event itself, so no frame is stepped before the check.
    EventDispatcher::TriggerEvent(E_MessageType::PlaceItemStateSwitch, true);
    EXPECT_TRUE(Shown(S::PlaceModeName));
    EventDispatcher::TriggerEvent(E_MessageType::PlaceItemStateSwitch, false);
    EXPECT_FALSE(Shown(S::PlaceModeName));
    EXPECT_FALSE(Shown(S::SellName));
    EXPECT_FALSE(Shown(S::SellPanelName));
}

TEST_F(ScreenControlTest, TheScreensStickWalksThePlayer) {
    PBehaviour* p = Start();
    const glm::vec2 centre = ui::UiTestKit::ScreenCenter(screen->Joystick()->gameObject());
    kit->PressAt(centre, 3);
    kit->MoveTo(centre + glm::vec2(0.0f, 200.0f), 3);
    // Taken once the stick is already pushed, so only the second of holding counts. The player
    // looks along +Z, so an upward push must raise z, here by more than 4 units.
    const float z0 = p->transform()->Position().z;
    kit->StepSeconds(1.0f);
    kit->Release(3);
    EXPECT_GT(p->transform()->Position().z - z0, 4.0f);
}

// The tutorial's rule: looking only at step 3, walking only at step 4, and from the box on both again (a
// walk that ended far from the box, and every later target, need the stick and the look area).
TEST_F(ScreenControlTest, TheTutorialRuleGivesBackTheStickAndTheLookAreaFromTheBoxOn) {
    int step = 3;
    TutorialLink::InTuorialState = [] { return true; };
    // Captures step by reference, so the loop moves the tutorial on just by assigning to it.
    TutorialLink::TutorialStep = [&step] { return step; };
    Start();
    struct Row {
        int step;
        bool look;
        bool stick;
    };
    // Of these steps only 4 hides the look area; the stick is expected in every row.
    const Row rows[] = {{3, true, true}, {4, false, true}, {5, true, true}, {6, true, true}, {9, true, true}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.step);
        step = r.step;
        StepSeconds(0.6);
        EXPECT_EQ(Shown(S::LookAreaName), r.look);
        EXPECT_EQ(Shown(S::JoystickName), r.stick);
    }
    // The hooks are shared by the whole program and one refers to the local step, so they must be
    // cleared before the test returns. An ASSERT added above would leave early and skip this.
    TutorialLink::Reset();
}

}  // namespace
}  // namespace mm
