// The scroll view: drag, fling, edges, the wheel, and a drag over a button that must not click.

#include <gtest/gtest.h>

#include "host/Input.h"
#include "host/ui/Button.h"
#include "host/ui/EventSystem.h"
#include "host/ui/RectMask2D.h"
#include "host/ui/ScrollRect.h"
#include "ui/UiFixture.h"

namespace mm::test {
namespace {

class ScrollView : public UiFixture {
protected:
    // A 400 x 300 viewport at (100, 100) over a column of `rows` rows of 100 units each, top aligned.
    void Build(int rows) {
        view = Panel("View", nullptr, {100, 100}, {400, 300});
        view->AddComponent<ui::RectMask2D>();
        GameObject* list = GameObject::Create("List", view);
        listRect = list->AddComponent<ui::RectTransform>();
        listRect->SetAnchors({0, 1}, {1, 1});
        listRect->SetPivot({0.5f, 1});
        listRect->SetSizeDelta({0, 100.0f * static_cast<float>(rows)});
        for (int i = 0; i < rows; ++i) {
            GameObject* row = Panel("Row" + std::to_string(i), list, {0, -100.0f * static_cast<float>(i)},
                                    {400, 100}, {0, 1});
            RectOf(row)->SetPivot({0, 1});
            auto* button = row->AddComponent<ui::Button>();
            button->onClick.AddListener([this, i] { clicked = i; });
        }
        scroll = view->AddComponent<ui::ScrollRect>();
        scroll->SetContent(listRect);
        kit->Step();
    }
    float Offset() const { return listRect->anchoredPosition().y; }

    GameObject* view = nullptr;
    ui::RectTransform* listRect = nullptr;
    ui::ScrollRect* scroll = nullptr;
    int clicked = -1;
};

TEST_F(ScrollView, DragMovesTheContentWithTheFingerAndStopsAtBothEnds) {
    Build(10);  // 1000 units of rows in 300: 700 to scroll
    kit->Drag(view, {0, 250}, 10);
    EXPECT_NEAR(Offset(), 250.0f - ui::EventSystem::DefaultDragThreshold, 12.0f);
    EXPECT_FALSE(scroll->dragging());
    scroll->StopMovement();
    kit->Drag(view, {0, 2000}, 10);
    scroll->StopMovement();
    EXPECT_NEAR(Offset(), 700.0f, 1e-3f);
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 0.0f);
    kit->Drag(view, {0, -3000}, 10);
    EXPECT_NEAR(Offset(), 0.0f, 1e-3f);
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1.0f);
}

TEST_F(ScrollView, AFlingGlidesOnAndSlowsDownUntilItStops) {
    Build(30);
    kit->Drag(view, {0, 200}, 3);
    const float released = Offset();
    ASSERT_GT(scroll->velocity().y, 0.0f);
    kit->Step(10);
    const float after = Offset();
    EXPECT_GT(after, released);
    const float speed = scroll->velocity().y;
    kit->StepSeconds(1.0f);
    EXPECT_LT(scroll->velocity().y, speed);
    kit->StepSeconds(8.0f);
    EXPECT_EQ(scroll->velocity(), glm::vec2(0.0f));
    // Without inertia the content stops where the finger let go.
    scroll->SetVerticalNormalizedPosition(1.0f);
    scroll->inertia = false;
    kit->Drag(view, {0, 200}, 3);
    const float stopped = Offset();
    kit->Step(10);
    EXPECT_FLOAT_EQ(Offset(), stopped);
}

TEST_F(ScrollView, ContentShorterThanTheViewportStaysAtTheTop) {
    Build(2);
    kit->Drag(view, {0, 150}, 6);
    kit->Step(30);
    EXPECT_NEAR(Offset(), 0.0f, 1e-3f);
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1.0f);
}

TEST_F(ScrollView, TheMouseWheelScrollsWhatLiesUnderThePointer) {
    Build(10);
    Input::MouseMove(ui::UiTestKit::ScreenCenter(view));
    Input::MouseWheel({0, -2});  // towards the user: further down the list
    kit->Step();
    EXPECT_NEAR(Offset(), 2.0f * scroll->scrollSensitivity, 1e-3f);
    Input::MouseWheel({0, 5});
    kit->Step();
    EXPECT_NEAR(Offset(), 0.0f, 1e-3f);
    // Outside the viewport the wheel does nothing.
    Input::MouseMove({1000, 650});
    Input::MouseWheel({0, -2});
    kit->Step();
    EXPECT_NEAR(Offset(), 0.0f, 1e-3f);
}

TEST_F(ScrollView, ATapOnARowClicksItAndADragOverItDoesNot) {
    Build(10);
    ASSERT_TRUE(kit->Click(ui::UiTestKit::Find("Canvas/View/List/Row1")));
    EXPECT_EQ(clicked, 1);
    clicked = -1;
    kit->Drag(ui::UiTestKit::Find("Canvas/View/List/Row1"), {0, 120}, 6);
    EXPECT_EQ(clicked, -1);
    EXPECT_GT(Offset(), 0.0f);
    // A row scrolled out of the viewport is clipped away and cannot be touched.
    scroll->SetVerticalNormalizedPosition(0.0f);
    kit->Step();
    EXPECT_FALSE(ui::UiTestKit::IsHittable(ui::UiTestKit::Find("Canvas/View/List/Row0")));
}

}  // namespace
}  // namespace mm::test
