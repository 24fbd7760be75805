// Pointer events: clicks, drags, leaving, the topmost target, bubbling, several fingers, canvas groups.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/ui/Button.h"
#include "host/ui/CanvasGroup.h"
#include "host/ui/EventSystem.h"
#include "host/ui/PointerHandlers.h"
#include "ui/UiFixture.h"

namespace mm::test {
namespace {

// Records every pointer event it receives as "<name>:<event>".
class Recorder : public Component,
                 public ui::IPointerDownHandler,
                 public ui::IPointerUpHandler,
                 public ui::IPointerClickHandler,
                 public ui::IPointerEnterHandler,
                 public ui::IPointerExitHandler,
                 public ui::IBeginDragHandler,
                 public ui::IDragHandler,
                 public ui::IEndDragHandler {
public:
    // The log belongs to the caller and must outlive the recorder, which only keeps the pointer.
    explicit Recorder(std::vector<std::string>* log) : log_(log) {}
    void OnPointerDown(ui::PointerEventData&) override { Add("down"); }
    void OnPointerUp(ui::PointerEventData&) override { Add("up"); }
    void OnPointerClick(ui::PointerEventData&) override { Add("click"); }
    void OnPointerEnter(ui::PointerEventData&) override { Add("enter"); }
    void OnPointerExit(ui::PointerEventData&) override { Add("exit"); }
    void OnBeginDrag(ui::PointerEventData&) override { Add("begindrag"); }
    void OnDrag(ui::PointerEventData& e) override {
        Add("drag");
        // Summing the deltas gives the total movement, however many moves it was split into.
        dragged += e.delta;
    }
    void OnEndDrag(ui::PointerEventData&) override { Add("enddrag"); }
    glm::vec2 dragged{0.0f};

private:
    void Add(const char* what) { log_->push_back(name() + ":" + what); }
    std::vector<std::string>* log_;
};

class PointerEvents : public UiFixture {
protected:
    // A button of 200 x 100 at (100, 100) that counts its clicks.
    ui::Button* MakeButton(const std::string& name, glm::vec2 pos, int* clicks,
                           GameObject* parent = nullptr) {
        GameObject* g = Panel(name, parent, pos, {200, 100});
        auto* b = g->AddComponent<ui::Button>();
        // The pointer is captured by value, so the counter it points to has to live as long as the
        // button can be clicked.
        b->onClick.AddListener([clicks] { ++*clicks; });
        return b;
    }
    // One log for all recorders of a test, so it shows the order of events across objects as well
    // as within one.
    std::vector<std::string> log;
};

TEST_F(PointerEvents, PressAndReleaseOnAButtonClicksOnce) {
    int clicks = 0;
    ui::Button* b = MakeButton("b", {100, 100}, &clicks);
    Step();
    kit->Press(b->gameObject());
    // The press alone does not click; the click comes with the release.
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(b->isPressed());
    kit->Release();
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(b->isPressed());
    EXPECT_TRUE(kit->Click(b->gameObject()));
    EXPECT_EQ(clicks, 2);
}

TEST_F(PointerEvents, SmallMovesStillClickButADragDoesNot) {
    int clicks = 0;
    ui::Button* b = MakeButton("b", {100, 100}, &clicks);
    const glm::vec2 c = kit->ScreenCenter(b->gameObject());
    // Within the drag threshold.
    kit->PressAt(c);
    // Two pixels short of the threshold, so no drag begins and the release still counts as a
    // click.
    kit->MoveTo(c + glm::vec2(ui::EventSystem::DefaultDragThreshold - 2, 0));
    kit->Release();
    EXPECT_EQ(clicks, 1);
    // Beyond it, released on the button again.
    kit->Drag(b->gameObject(), {40, 0});
    kit->PressAt(c);
    // Going past the threshold begins a drag, and coming back does not undo it: the release is
    // over the button, yet the count stays at 1.
    kit->MoveTo(c + glm::vec2(40, 0));
    kit->MoveTo(c);
    kit->Release();
    EXPECT_EQ(clicks, 1);
}

TEST_F(PointerEvents, PressLeaveReleaseDoesNotClickAndReportsTheExit) {
    GameObject* g = Panel("target", nullptr, {100, 100}, {200, 100});
    g->AddComponent<Recorder>(&log);
    const glm::vec2 c = kit->ScreenCenter(g);
    kit->PressAt(c);
    // One long move both leaves the panel and passes the drag threshold, so exit, begindrag and
    // drag all come from it. The panel keeps receiving drag and up although the pointer is
    // elsewhere, because the press began on it.
    kit->MoveTo({900, 600});
    kit->Release();
    // The exit comes with the move that leaves, before the release; no click.
    EXPECT_EQ(log, (std::vector<std::string>{"target:enter", "target:down", "target:exit", "target:begindrag",
                                             "target:drag", "target:up", "target:enddrag"}));
}

TEST_F(PointerEvents, EventsGoToTheTopmostTargetAndBubbleToTheNearestHandler) {
    // Behind: a panel that handles everything. In front: a plain image whose parent handles the events.
    GameObject* back = Panel("back", nullptr, {0, 0}, {600, 600});
    back->AddComponent<Recorder>(&log);
    GameObject* holder = Widget("holder", nullptr, {100, 100}, {200, 200});
    holder->AddComponent<Recorder>(&log);
    GameObject* face = Panel("face", holder, {0, 0}, {200, 200});
    // The image has no handler, so the events climb to its parent. The panel behind lies under the
    // same point but gets nothing.
    kit->Click(face);
    EXPECT_EQ(log, (std::vector<std::string>{"holder:enter", "holder:down", "holder:up", "holder:click",
                                             "holder:exit"}));

    // A later sibling is drawn on top and takes the touch; moving it first hands the touch back.
    log.clear();
    holder->transform()->SetAsFirstSibling();
    Step();
    EXPECT_FALSE(kit->IsHittable(face));
    kit->PressAt(kit->ScreenCenter(face));
    kit->Release();
    ASSERT_FALSE(log.empty());
    // Entry 0 is the enter event that precedes the press, so the press is at index 1.
    EXPECT_EQ(log[1], "back:down");

    // A canvas of a higher sort order lies above the whole first canvas.
    log.clear();
    GameObject* overlay = GameObject::Create("Overlay");
    overlay->AddComponent<ui::Canvas>()->SetSortingOrder(10);
    // Placed over both the panel and the holder, so that only the canvas's sort order decides who
    // gets the touch.
    GameObject* top = Panel("top", overlay, {150, 150}, {50, 50});
    top->AddComponent<Recorder>(&log);
    kit->Click(top);
    EXPECT_EQ(log[1], "top:down");
}

TEST_F(PointerEvents, CanvasGroupsLetTouchesThroughOrSwitchButtonsOff) {
    int backClicks = 0, frontClicks = 0;
    MakeButton("back", {100, 100}, &backClicks);
    GameObject* shield = Widget("shield", nullptr, {0, 0}, {1280, 720});
    auto* group = shield->AddComponent<ui::CanvasGroup>();
    ui::Button* front = MakeButton("front", {100, 100}, &frontClicks, shield);
    kit->Click(front->gameObject());
    EXPECT_EQ(frontClicks, 1);

    // A group that is not interactable still takes the touch: the front button ignores it, and the
    // one behind does not get it either.
    group->SetInteractable(false);
    kit->Click(front->gameObject());
    EXPECT_EQ(frontClicks, 1);
    EXPECT_EQ(backClicks, 0);

    group->SetBlocksRaycasts(false);
    // The group now lets touches pass, so the press is aimed at a point, the centre of both
    // buttons, and not at the front button.
    kit->PressAt({200, 150});
    kit->Release();
    EXPECT_EQ(backClicks, 1);
    EXPECT_EQ(frontClicks, 1);
}

TEST_F(PointerEvents, TwoFingersHoldAndClickTwoButtonsAtOnce) {
    int leftClicks = 0, rightClicks = 0;
    ui::Button* left = MakeButton("left", {100, 100}, &leftClicks);
    ui::Button* right = MakeButton("right", {900, 100}, &rightClicks);
    kit->Press(left->gameObject(), 0);
    kit->Press(right->gameObject(), 1);
    EXPECT_TRUE(left->isPressed());
    EXPECT_TRUE(right->isPressed());
    auto& events = ui::EventSystem::Get();
    EXPECT_TRUE(events.IsPointerOverGameObject(0));
    EXPECT_TRUE(events.IsPointerOverGameObject(1));
    // The first finger drags away; the second still clicks.
    kit->MoveTo({700, 500}, 0);
    // The two queries differ here: one asks where the finger is now, the other where its press
    // began, and that answer survives the move to (700, 500), which is outside both buttons.
    EXPECT_FALSE(events.IsPointerOverGameObject(0));
    EXPECT_TRUE(events.PressBeganOverGameObject(0));
    // The fingers are lifted in the other order than they went down, so each release has to be
    // matched to its press by pointer id.
    kit->Release(1);
    kit->Release(0);
    EXPECT_EQ(leftClicks, 0);
    EXPECT_EQ(rightClicks, 1);
    EXPECT_FALSE(events.IsPointerOverGameObject(0));
}

TEST_F(PointerEvents, DragDeliversTheMovementToTheDragHandler) {
    GameObject* g = Panel("pad", nullptr, {0, 0}, {400, 400});
    auto* rec = g->AddComponent<Recorder>(&log);
    kit->Drag(g, {60, -30}, 3);
    // The deltas add up to the whole drag; the distance covered before the threshold is not lost.
    EXPECT_NEAR(rec->dragged.x, 60, 1e-4f);
    EXPECT_NEAR(rec->dragged.y, -30, 1e-4f);
    EXPECT_EQ(std::count(log.begin(), log.end(), "pad:begindrag"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "pad:enddrag"), 1);
    // The drag ends at (260, 170), still on the pad, so it is the drag and not leaving the pad
    // that prevents the click.
    EXPECT_EQ(std::count(log.begin(), log.end(), "pad:click"), 0);
}

TEST_F(PointerEvents, NonTargetsAndHiddenWidgetsAreNotHit) {
    int clicks = 0;
    ui::Button* b = MakeButton("b", {100, 100}, &clicks);
    // The image is what makes the button hittable; with it switched off as a target, the click
    // finds nothing and reports false.
    b->gameObject()->GetComponent<ui::Image>()->SetRaycastTarget(false);
    EXPECT_FALSE(kit->Click(b->gameObject()));
    b->gameObject()->GetComponent<ui::Image>()->SetRaycastTarget(true);
    b->gameObject()->SetActive(false);
    EXPECT_FALSE(kit->IsHittable(b->gameObject()));
    b->gameObject()->SetActive(true);
    // Back in view and hittable, but the button itself now refuses the click.
    b->SetInteractable(false);
    kit->Click(b->gameObject());
    EXPECT_EQ(clicks, 0);
}

TEST_F(PointerEvents, LosingFocusReleasesHeldButtonsWithoutAClick) {
    int clicks = 0;
    ui::Button* b = MakeButton("b", {100, 100}, &clicks);
    kit->Press(b->gameObject());
    EXPECT_TRUE(b->isPressed());
    // Drops the held touch without a release. The event system notices in the next frame, lets go
    // of the button and forgets the pointer, so its data reads as null.
    Input::Clear();
    Step();
    EXPECT_FALSE(b->isPressed());
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(ui::EventSystem::Get().pointer(0), nullptr);
}

TEST_F(PointerEvents, DestroyingThePressedButtonEndsThePressQuietly) {
    int clicks = 0;
    ui::Button* b = MakeButton("b", {100, 100}, &clicks);
    kit->Press(b->gameObject());
    // The button goes while the finger is still down, so the later release has to cope with a
    // press whose target no longer exists.
    GameObject::Destroy(b->gameObject());
    Step();
    kit->Release();
    EXPECT_EQ(clicks, 0);
}

}  // namespace
}  // namespace mm::test
