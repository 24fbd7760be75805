// Copying a live object with its subtree: settings, activity, references inside and outside the copy, and
// the moment the copy wakes.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/ObjectCloner.h"
#include "host/ui/Button.h"
#include "host/ui/CanvasGroup.h"
#include "host/ui/HorizontalLayoutGroup.h"
#include "host/ui/LayoutElement.h"
#include "host/ui/Text.h"
#include "host/ui/Toggle.h"
#include "host/ui/ToggleGroup.h"
#include "ui/UiFixture.h"

namespace mm::test {
namespace {

// Records what it saw when it woke, and points at a sibling and an object elsewhere.
class Probe final : public Component {
public:
    int value = 0;
    // The two handles cover both cases of remapping: label points into the copied tree, elsewhere
    // points out of it.
    Handle<ui::Text> label;
    Handle<GameObject> elsewhere;
    bool sawLabelAtAwake = false;
    // Shared by all probes and outliving each test, so SetUp has to empty it.
    static inline std::vector<std::string> woke;
    void Awake() override {
        // The search includes inactive objects, so it fails only if the label does not exist yet.
        // That tells whether the subtree was complete when Awake ran.
        sawLabelAtAwake = gameObject()->GetComponentInChildren<ui::Text>(true) != nullptr;
        woke.push_back(gameObject()->name());
    }
};

class Cloning : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        Probe::woke.clear();
        // Registration takes two functions: the first copies plain settings, the second gets a map
        // from originals to copies and translates handles. Remap gives the counterpart for an
        // object inside the copied tree and returns a handle to anything else as it was.
        ObjectCloner::Register<Probe>([](const Probe& from, Probe& to) { to.value = from.value; },
                                      [](const Probe& from, Probe& to, const ObjectCloner::Map& map) {
                                          to.label = map.Remap(from.label);
                                          to.elsewhere = map.Remap(from.elsewhere);
                                      });
    }

    // A row: a panel with a label, a hidden badge and a button, plus a probe.
    GameObject* Row(GameObject* outside) {
        GameObject* row = Panel("Row", nullptr, {10, 20}, {300, 80});
        row->GetComponent<ui::Image>()->SetColor({0.2f, 0.4f, 0.6f, 1.0f});
        row->GetComponent<ui::Image>()->SetCornerRadius(12.0f);
        row->AddComponent<ui::CanvasGroup>()->SetAlpha(0.5f);
        GameObject* labelObject = Widget("Label", row, {5, 5}, {200, 40});
        auto* label = labelObject->AddComponent<ui::Text>();
        label->SetText("<color=red>Apple</color>");
        label->SetRichText(true);
        label->SetFontSize(31.0f);
        GameObject* badge = Panel("Badge", row, {250, 5}, {30, 30});
        // Hidden on its own while its parent is shown, so the copy has to carry over each object's
        // activity, not just the root's.
        badge->SetActive(false);
        GameObject* buttonObject = Panel("Button", row, {220, 40}, {60, 30});
        auto* button = buttonObject->AddComponent<ui::Button>();
        button->SetTargetGraphic(buttonObject->GetComponent<ui::Image>());
        // Added after the label exists, as its handle needs the label and its Awake looks for it.
        // The caller may pass null for outside.
        auto* probe = row->AddComponent<Probe>();
        probe->value = 7;
        probe->label = label;
        probe->elsewhere = outside;
        return row;
    }
};

TEST_F(Cloning, ACopyHasTheSettingsAndTreeOfItsOriginal) {
    GameObject* outside = Widget("Outside", nullptr, {0, 0}, {10, 10});
    GameObject* row = Row(outside);
    GameObject* list = Widget("List", nullptr, {0, 300}, {400, 300});
    GameObject* copy = ObjectCloner::Instantiate(row, list);
    ASSERT_NE(copy, nullptr);
    // Only the root's name gets the suffix; the children keep theirs, which is why FindChild works
    // with the same names below.
    EXPECT_EQ(copy->name(), "Row(Clone)");
    EXPECT_EQ(copy->parent(), list);
    // The position relative to the parent is kept, not the place on the screen: the row's (10, 20)
    // now counts from the list.
    EXPECT_EQ(RectOf(copy)->anchoredPosition(), RectOf(row)->anchoredPosition());
    EXPECT_EQ(RectOf(copy)->sizeDelta(), glm::vec2(300, 80));
    EXPECT_EQ(copy->GetComponent<ui::Image>()->color(), glm::vec4(0.2f, 0.4f, 0.6f, 1.0f));
    EXPECT_FLOAT_EQ(copy->GetComponent<ui::Image>()->cornerRadius(), 12.0f);
    EXPECT_FLOAT_EQ(copy->GetComponent<ui::CanvasGroup>()->alpha(), 0.5f);
    const ui::Text* label = copy->FindChild("Label")->GetComponent<ui::Text>();
    EXPECT_EQ(label->text(), "<color=red>Apple</color>");
    EXPECT_TRUE(label->richText());
    // The text with its tags is copied as set, and the plain text without them has to follow from
    // it in the copy as well.
    EXPECT_EQ(label->plainText(), "Apple");
    EXPECT_FLOAT_EQ(label->fontSize(), 31.0f);
    EXPECT_FALSE(copy->FindChild("Badge")->activeSelf());
    EXPECT_TRUE(copy->FindChild("Button")->activeSelf());
    // Editing the copy leaves the original alone.
    copy->FindChild("Label")->GetComponent<ui::Text>()->SetText("Pear");
    EXPECT_EQ(row->FindChild("Label")->GetComponent<ui::Text>()->text(), "<color=red>Apple</color>");
}

TEST_F(Cloning, ReferencesIntoTheCopiedTreePointAtTheCopiesAndOthersStay) {
    GameObject* outside = Widget("Outside", nullptr, {0, 0}, {10, 10});
    GameObject* row = Row(outside);
    GameObject* copy = ObjectCloner::Instantiate(row, canvasObject);
    const Probe* probe = copy->GetComponent<Probe>();
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->value, 7);
    EXPECT_EQ(probe->label.Get(), copy->FindChild("Label")->GetComponent<ui::Text>());
    EXPECT_EQ(probe->elsewhere.Get(), outside);
    GameObject* button = copy->FindChild("Button");
    // The target graphic was set to the original button's image; it must now be the image on the
    // copied button.
    EXPECT_EQ(button->GetComponent<ui::Button>()->targetGraphic(), button->GetComponent<ui::Image>());
    // The copy is a working button of its own: a click reaches only the copy's listeners.
    int originalClicks = 0, copyClicks = 0;
    row->FindChild("Button")->GetComponent<ui::Button>()->onClick.AddListener([&] { ++originalClicks; });
    button->GetComponent<ui::Button>()->onClick.AddListener([&] { ++copyClicks; });
    // The copy starts with the row's own position, (10, 20), so it is moved up to keep the two
    // buttons apart before the click.
    RectOf(copy)->SetAnchoredPosition({10, 400});
    kit->Step();
    ASSERT_TRUE(kit->Click(button));
    EXPECT_EQ(copyClicks, 1);
    EXPECT_EQ(originalClicks, 0);
}

TEST_F(Cloning, TheCopyWakesOnceWholeAndAHiddenOriginalGivesAHiddenCopy) {
    GameObject* row = Row(nullptr);
    ObjectCloner::Instantiate(row, nullptr);
    // One entry is from the original, woken while Row built it, and one from the copy. The copy
    // already has its final name at that moment, so the name is set before Awake.
    ASSERT_EQ(Probe::woke.size(), 2u);
    EXPECT_EQ(Probe::woke[1], "Row(Clone)");
    const Probe* probe = GameObject::Find("Row(Clone)")->GetComponent<Probe>();
    EXPECT_TRUE(probe->sawLabelAtAwake);

    row->SetActive(false);
    Probe::woke.clear();
    GameObject* hidden = ObjectCloner::Instantiate(row, nullptr);
    EXPECT_FALSE(hidden->activeSelf());
    // A copy of an inactive object does not wake when it is made; its Awake waits for the first
    // activation and then runs once.
    EXPECT_TRUE(Probe::woke.empty());
    hidden->SetActive(true);
    EXPECT_EQ(Probe::woke.size(), 1u);
    // A null original gives null instead of a copy.
    EXPECT_EQ(ObjectCloner::Instantiate(nullptr, nullptr), nullptr);
}

TEST_F(Cloning, ACopiedToggleJoinsTheGroupItsOriginalIsIn) {
    GameObject* groupObject = Widget("Group", nullptr, {0, 0}, {600, 100});
    auto* group = groupObject->AddComponent<ui::ToggleGroup>();
    GameObject* first = Panel("First", groupObject, {0, 0}, {100, 100});
    GameObject* check = Panel("Check", first, {10, 10}, {20, 20});
    auto* toggle = first->AddComponent<ui::Toggle>();
    // The check mark lies inside the copied tree and the group outside it, so the copy must get
    // its own check mark but share the group.
    toggle->SetGraphic(check->GetComponent<ui::Image>());
    toggle->SetGroup(group);
    toggle->SetIsOn(true);
    GameObject* second = ObjectCloner::Instantiate(first, groupObject);
    // Both would lie at (0, 0); moved to x = 200, the copy no longer overlaps the 100 wide
    // original.
    RectOf(second)->SetAnchoredPosition({200, 0});
    auto* copy = second->GetComponent<ui::Toggle>();
    EXPECT_EQ(copy->graphic(), second->FindChild("Check")->GetComponent<ui::Image>());
    EXPECT_EQ(copy->group(), group);
    kit->Step();
    ASSERT_TRUE(kit->Click(second));
    EXPECT_TRUE(copy->isOn());
    // Turning the copy on switches the original off, which shows that the copy is a working member
    // of the group and not just holding a pointer to it.
    EXPECT_FALSE(toggle->isOn());
}

// Every widget of `copy` has its counterpart's settings in `original` (the two trees match) and sits where
// it does, shifted by `shift` on the screen.
void ExpectSamePlaces(GameObject* original, GameObject* copy, glm::vec2 shift) {
    // Traces pile up through the recursion, so a failure deep in the tree prints the path of names
    // leading to it.
    SCOPED_TRACE(original->name());
    // ASSERT leaves this call only, and has to come before the loop: it keeps the loop from asking
    // the copy for a child it does not have.
    ASSERT_EQ(original->childCount(), copy->childCount());
    const ui::RectTransform* a = original->GetComponent<ui::RectTransform>();
    const ui::RectTransform* b = copy->GetComponent<ui::RectTransform>();
    // Both have a rectangle or neither has; b is used below on the strength of this check.
    ASSERT_EQ(a == nullptr, b == nullptr);
    if (a) {
        const ui::Rect ra = a->ScreenRect();
        const ui::Rect rb = b->ScreenRect();
        // Screen places may differ by the shift, the same at every depth, while sizes may not. The
        // settings further down are compared exactly, since a different parent must not alter
        // them.
        EXPECT_NEAR(ra.x + shift.x, rb.x, 1e-3f);
        EXPECT_NEAR(ra.y + shift.y, rb.y, 1e-3f);
        EXPECT_NEAR(ra.width, rb.width, 1e-3f);
        EXPECT_NEAR(ra.height, rb.height, 1e-3f);
        EXPECT_EQ(a->anchorMin(), b->anchorMin());
        EXPECT_EQ(a->anchorMax(), b->anchorMax());
        EXPECT_EQ(a->pivot(), b->pivot());
        EXPECT_EQ(a->anchoredPosition(), b->anchoredPosition());
        EXPECT_EQ(a->sizeDelta(), b->sizeDelta());
    }
    for (int i = 0; i < original->childCount(); ++i)
        ExpectSamePlaces(original->child(i), copy->child(i), shift);
}

TEST_F(Cloning, ACopiedTreeIsLaidOutAsItsOriginal) {
    GameObject* list = Widget("List", nullptr, {100, 100}, {600, 400});
    GameObject* row = Row(nullptr);
    // Passing false keeps the row's local placement, so it lands at (110, 120) on the screen, its
    // (10, 20) counted from the list's corner.
    row->SetParent(list, false);
    // Stretched parts with offsets and pivots, a group laying out its chips, and a label moved by code
    // (as a tween moves it) that the rectangle has not read yet.
    GameObject* info = Widget("Info", row, {}, {});
    ui::RectTransform* ir = RectOf(info);
    ir->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    ir->SetPivot({0.0f, 1.0f});
    // With the anchors on the parent's corners, the offsets are insets: in the 300 x 80 row this
    // spans x from 40 to 240 and y from 8 to 76.
    ir->SetOffsetMin({40.0f, 8.0f});
    ir->SetOffsetMax({-60.0f, -4.0f});
    auto* chips = info->AddComponent<ui::HorizontalLayoutGroup>();
    chips->SetSpacing(6.0f);
    chips->SetChildControlSize(true, true);
    // The chips are created without a size; the group controls it, starting from a preferred 40 x
    // 20 each.
    for (const char* name : {"A", "B", "C"})
        Panel(name, info, {}, {})->AddComponent<ui::LayoutElement>()->SetPreferredSize(30.0f + 10.0f, 20.0f);
    // Lays out the chips before the copy is made. The label is moved only after this frame, so its
    // new position is still pending when Instantiate runs.
    Step();
    GameObject* label = row->FindChild("Label");
    label->transform()->SetLocalPosition(label->transform()->localPosition() + glm::vec3(25.0f, -5.0f, 0.0f));

    GameObject* copy = ObjectCloner::Instantiate(row, list);
    Step();
    // Same parent and same settings, so the copy lies exactly over the original.
    ExpectSamePlaces(row, copy, {0.0f, 0.0f});
    // The list's 100, the row's 10, the label's 5 and the 25 it was moved by: 140. Without the
    // pending move it would be 115.
    EXPECT_NEAR(RectOf(copy->FindChild("Label"))->ScreenRect().x, 100.0f + 10.0f + 5.0f + 25.0f, 1e-3f);
    // Into a list of another size and pivot, in the middle of the screen: placed in that list as the original
    // is in its own (its lower-left corner is at 390, 60).
    GameObject* other = Widget("Other", nullptr, {0, 0}, {500, 600}, {0.5f, 0.5f});
    GameObject* moved = ObjectCloner::Instantiate(row, other);
    Step();
    // The shift is the distance between the two lists' lower-left corners: 390 - 100 = 290 and 60
    // - 100 = -40.
    ExpectSamePlaces(row, moved, {290.0f, -40.0f});
}

}  // namespace
}  // namespace mm::test
