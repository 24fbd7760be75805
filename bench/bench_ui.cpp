// Frame costs of the widget tree and the tween service: layout and hit tests on a tree of about 2,000
// widgets, and 1,000 running tweens.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "host/Engine.h"
#include "host/GameObject.h"
#include "host/Input.h"
#include "host/Transform.h"
#include "host/tween/Tween.h"
#include "host/ui/Canvas.h"
#include "host/ui/CanvasScaler.h"
#include "host/ui/HorizontalLayoutGroup.h"
#include "host/ui/Image.h"
#include "host/ui/LayoutElement.h"
#include "host/ui/RectTransform.h"
#include "host/ui/Text.h"
#include "host/ui/UiSystem.h"
#include "host/ui/VerticalLayoutGroup.h"

namespace {

constexpr float Frame = 1.0f / 60.0f;
constexpr int Panels = 10;
constexpr int RowsPerPanel = 50;

struct WidgetTree {
    std::vector<mm::ui::Text*> counts;
    int widgets = 0;
};

// Ten columns of 50 rows; each row lays out an icon, a name and a count: 2,010 widgets.
WidgetTree BuildTree() {
    WidgetTree tree;
    mm::Input::SetScreenSize({1920.0f, 1080.0f});
    mm::GameObject* root = mm::GameObject::Create("Canvas");
    root->AddComponent<mm::ui::Canvas>();
    root->AddComponent<mm::ui::CanvasScaler>()->SetReferenceResolution({1920.0f, 1080.0f});
    for (int p = 0; p < Panels; ++p) {
        mm::GameObject* panel = mm::GameObject::Create("Panel" + std::to_string(p), root);
        panel->AddComponent<mm::ui::RectTransform>()->Place({0, 1}, {p * 190.0f, 0}, {180.0f, 1080.0f});
        panel->AddComponent<mm::ui::Image>();
        auto* column = panel->AddComponent<mm::ui::VerticalLayoutGroup>();
        column->SetSpacing(2.0f);
        column->SetChildControlSize(true, false);
        ++tree.widgets;
        for (int r = 0; r < RowsPerPanel; ++r) {
            mm::GameObject* row = mm::GameObject::Create("Row", panel);
            row->AddComponent<mm::ui::RectTransform>()->SetSizeDelta({180.0f, 20.0f});
            row->AddComponent<mm::ui::Image>();
            auto* line = row->AddComponent<mm::ui::HorizontalLayoutGroup>();
            line->SetSpacing(4.0f);
            line->SetChildControlSize(true, true);
            ++tree.widgets;
            mm::GameObject* icon = mm::GameObject::Create("Icon", row);
            icon->AddComponent<mm::ui::Image>();
            icon->AddComponent<mm::ui::LayoutElement>()->SetPreferredSize(20.0f, 20.0f);
            mm::GameObject* name = mm::GameObject::Create("Name", row);
            name->AddComponent<mm::ui::Text>()->SetText("Apples");
            mm::GameObject* count = mm::GameObject::Create("Count", row);
            auto* text = count->AddComponent<mm::ui::Text>();
            text->SetText("0");
            tree.counts.push_back(text);
            tree.widgets += 3;
        }
    }
    return tree;
}

// A frame in which nothing changed: validate the tree, then hit-test one touch.
void BM_WidgetTree2000_LayoutAndHitTest_Unchanged(benchmark::State& state) {
    mm::Engine engine;
    WidgetTree tree = BuildTree();
    mm::ui::UiSystem& ui = mm::ui::UiSystem::Get();
    engine.Step(Frame);
    mm::ui::UiSystem::Hit hit;
    for (auto _ : state) {
        ui.RefreshIfChanged();
        benchmark::DoNotOptimize(ui.Raycast({1000.0f, 500.0f}, hit));
    }
    state.counters["widgets"] = tree.widgets;
}
BENCHMARK(BM_WidgetTree2000_LayoutAndHitTest_Unchanged)->Unit(benchmark::kMicrosecond);

// A frame in which one count text changes: its row and column lay out again, then one hit test.
void BM_WidgetTree2000_LayoutAndHitTest_OneTextChanged(benchmark::State& state) {
    mm::Engine engine;
    WidgetTree tree = BuildTree();
    mm::ui::UiSystem& ui = mm::ui::UiSystem::Get();
    engine.Step(Frame);
    mm::ui::UiSystem::Hit hit;
    int n = 0;
    for (auto _ : state) {
        tree.counts[static_cast<std::size_t>(n % tree.counts.size())]->SetText(std::to_string(n));
        ++n;
        ui.RefreshIfChanged();
        benchmark::DoNotOptimize(ui.Raycast({1000.0f, 500.0f}, hit));
    }
    state.counters["widgets"] = tree.widgets;
}
BENCHMARK(BM_WidgetTree2000_LayoutAndHitTest_OneTextChanged)->Unit(benchmark::kMicrosecond);

// A frame after the tree's order changed (a panel brought to the front): the whole tree is walked again
// (draw order, links, rectangles), layouts that did not change are kept; then one hit test.
void BM_WidgetTree2000_LayoutAndHitTest_OrderChanged(benchmark::State& state) {
    mm::Engine engine;
    WidgetTree tree = BuildTree();
    mm::ui::UiSystem& ui = mm::ui::UiSystem::Get();
    engine.Step(Frame);
    mm::GameObject* canvas = mm::GameObject::Find("Canvas");
    mm::ui::UiSystem::Hit hit;
    for (auto _ : state) {
        canvas->child(0)->transform()->SetAsLastSibling();
        ui.RefreshIfChanged();
        benchmark::DoNotOptimize(ui.Raycast({1000.0f, 500.0f}, hit));
    }
    state.counters["widgets"] = tree.widgets;
}
BENCHMARK(BM_WidgetTree2000_LayoutAndHitTest_OrderChanged)->Unit(benchmark::kMicrosecond);

// The first layout of the whole tree (every group runs).
void BM_WidgetTree2000_FullLayout(benchmark::State& state) {
    mm::Engine engine;
    WidgetTree tree = BuildTree();
    mm::ui::UiSystem& ui = mm::ui::UiSystem::Get();
    engine.Step(Frame);
    for (auto _ : state) {
        mm::ui::UiSystem::InvalidateAllLayouts();
        ui.Refresh();
    }
    state.counters["widgets"] = tree.widgets;
}
BENCHMARK(BM_WidgetTree2000_FullLayout)->Unit(benchmark::kMicrosecond);

// One engine frame with 1,000 endless yoyo tweens on 1,000 objects (the frame's other work is empty).
void BM_Frame1000Tweens(benchmark::State& state) {
    mm::Engine engine;
    engine.SetSimulatedTime(true);
    for (int i = 0; i < 1000; ++i) {
        mm::Transform* t = mm::GameObject::Create("t")->transform();
        mm::Tween::LocalMove(t, {1.0f, 2.0f, 3.0f}, 0.5f + 0.001f * static_cast<float>(i))
            .SetEase(mm::Ease::InOutSine)
            .SetLoops(-1, mm::LoopType::Yoyo);
    }
    engine.Step(Frame);
    for (auto _ : state)
        engine.Step(Frame);
}
BENCHMARK(BM_Frame1000Tweens)->Unit(benchmark::kMicrosecond);

// The same frame without tweens, to tell the tweens' share.
void BM_Frame1000ObjectsNoTweens(benchmark::State& state) {
    mm::Engine engine;
    engine.SetSimulatedTime(true);
    for (int i = 0; i < 1000; ++i)
        mm::GameObject::Create("t");
    engine.Step(Frame);
    for (auto _ : state)
        engine.Step(Frame);
}
BENCHMARK(BM_Frame1000ObjectsNoTweens)->Unit(benchmark::kMicrosecond);

}  // namespace
