/*
 * Keeps a process-wide list of screen builders and turns it into the main canvas. AddScreen and
 * its companions edit the list; Register hands Build to the content registry, so no object is
 * created until the prefab is built. Build then makes the inactive canvas, its two roots and the
 * screens in sorted order. Screens have to be added before that: a later AddScreen changes the
 * list, not a canvas that already exists.
 */
#include "content/MainCanvas.h"

#include <algorithm>
#include <utility>

#include "data/TimeMangaer.h"
#include "framework/BaseUI.h"
#include "framework/GameTool.h"
#include "framework/UIManager.h"
#include "host/GameObject.h"
#include "host/assets/ContentRegistry.h"
#include "host/ui/Canvas.h"
#include "host/ui/CanvasScaler.h"
#include "host/ui/RectTransform.h"

namespace mm::content {
namespace {

struct ScreenEntry {
    std::string name;
    E_UIRootType root;
    MainCanvas::ScreenBuilder builder;
    int drawOrder;
};

// Created on the first call, so a caller running during static initialisation still gets a
// constructed list. The reference is shared mutable state without a lock.
std::vector<ScreenEntry>& Screens() {
    static std::vector<ScreenEntry> screens;
    return screens;
}

// The screens in build order: ascending draw order, ties in the order they were added.
std::vector<const ScreenEntry*> BuildOrder() {
    // These point into the vector behind Screens() and hold until that list next changes. A
    // builder run from Build must therefore not add, remove or clear screens.
    std::vector<const ScreenEntry*> order;
    for (const ScreenEntry& e : Screens())
        order.push_back(&e);
    // Equal draw orders keep list order: A with 7, B with 6 and C with 7 come out as B, A, C.
    std::stable_sort(order.begin(), order.end(),
                     [](const ScreenEntry* a, const ScreenEntry* b) { return a->drawOrder < b->drawOrder; });
    return order;
}

GameObject* CreateRoot(const char* name, GameObject* canvas) {
    GameObject* root = GameObject::Create(name, canvas);
    root->AddComponent<ui::RectTransform>()->FillParent();
    return root;
}

}  // namespace

// --- screens ---

void MainCanvas::AddScreen(const std::string& name, E_UIRootType root, ScreenBuilder builder, int drawOrder) {
    std::vector<ScreenEntry>& screens = Screens();
    const auto it =
        std::find_if(screens.begin(), screens.end(), [&](const ScreenEntry& e) { return e.name == name; });
    // A replacement takes over the old entry's slot, so it keeps its place among ties unless its
    // drawOrder differs.
    ScreenEntry entry{name, root, std::move(builder), drawOrder};
    if (it != screens.end()) {
        *it = std::move(entry);
    } else {
        screens.push_back(std::move(entry));
    }
}

bool MainCanvas::RemoveScreen(const std::string& name) {
    std::vector<ScreenEntry>& screens = Screens();
    const auto it =
        std::find_if(screens.begin(), screens.end(), [&](const ScreenEntry& e) { return e.name == name; });
    if (it == screens.end()) return false;
    screens.erase(it);
    return true;
}

void MainCanvas::ClearScreens() {
    Screens().clear();
}

std::vector<std::string> MainCanvas::ScreenNames() {
    std::vector<std::string> names;
    for (const ScreenEntry* e : BuildOrder())
        names.push_back(e->name);
    return names;
}

// --- the asset ---

void MainCanvas::Register() {
    ContentRegistry::RegisterPrefab(AssetKey, [](GameObject* parent) { return Build(parent); });
    // The clock is looked up on each report, not captured here, so it may appear after
    // registration; without one the report is 0, 0.
    BaseUI::reportDays = [] {
        const TimeMangaer* clock = TimeMangaer::Instance();
        return clock ? std::pair{clock->GameDay(), clock->PlayDays()} : std::pair{0, 0};
    };
}

GameObject* MainCanvas::Build(GameObject* parent) {
    GameObject* canvas = GameObject::Create(RootName, parent);
    // Stored inactive: nothing below wakes up until the screen manager activates the canvas.
    canvas->SetActive(false);
    canvas->AddComponent<ui::RectTransform>();
    auto* uiCanvas = canvas->AddComponent<ui::Canvas>();
    uiCanvas->SetRenderMode(ui::RenderMode::ScreenSpaceOverlay);
    uiCanvas->SetSortingOrder(SortingOrder);
    auto* scaler = canvas->AddComponent<ui::CanvasScaler>();
    scaler->SetScaleMode(ui::ScaleMode::ScaleWithScreenSize);
    scaler->SetReferenceResolution(ReferenceResolution);
    scaler->SetMatchWidthOrHeight(MatchWidthOrHeight);

    // Later siblings draw on top: the kept-on-top screens over the normal panels.
    GameObject* normalRoot = CreateRoot(UIManager::NormalUIRootName, canvas);
    GameObject* keepAboveRoot = CreateRoot(UIManager::KeepAboveUIRootName, canvas);

    for (const ScreenEntry* entry : BuildOrder()) {
        GameObject* root = entry->root == E_UIRootType::置顶 ? keepAboveRoot : normalRoot;
        // Calling an empty std::function throws, so a missing builder becomes null and takes the
        // same logged skip as a builder that returned null.
        GameObject* screen = entry->builder ? entry->builder(root) : nullptr;
        if (!screen) {
            GameTool::LogError("主画布：窗体【" + entry->name + "】没有生成");
            continue;
        }
        // A missing script is logged but does not drop the screen, which is still stretched and
        // kept.
        if (!screen->GetComponent<BaseUI>())
            GameTool::LogError("主画布：窗体【" + entry->name + "】没有窗体脚本");
        screen->GetOrAddComponent<ui::RectTransform>()->FillParent();
    }
    return canvas;
}

}  // namespace mm::content
