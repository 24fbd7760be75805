/*
 * Shows, hides and brings back UI screens by id. InitUIManager has to run before LoadDataAsync,
 * which walks the canvas it stored and fills dicAllUI. ShowUI takes a screen from there or loads
 * its prefab, lets the show mode hide open screens through HideAllUI, then appends it to
 * dicShowUI. HideAllUI can push the ids it hid onto queGroupBeforeUI, from which ReturnBeforeUI
 * shows them again. Handles in both tables may outlive their screens, so an empty one counts as no
 * screen.
 */
#include "framework/UIManager.h"

#include <algorithm>

#include "framework/GameTool.h"
#include "framework/ResourcesManager.h"
#include "framework/UiScreenPaths.h"
#include "host/GameObject.h"
#include "host/Transform.h"
#include "host/assets/PrefabAsset.h"
#include "host/ui/RectTransform.h"

namespace mm {
namespace {

constexpr int DividerLength = 50;

const char* RootTypeName(E_UIRootType type) {
    switch (type) {
        case E_UIRootType::置顶:
            return "置顶";
        case E_UIRootType::普通窗口:
            return "普通窗口";
    }
    return "?";
}

// Pre-order depth-first search below root (root itself excluded), inactive objects included.
Transform* FindDescendant(const GameObject* root, std::string_view name) {
    for (int i = 0; i < root->childCount(); ++i) {
        const GameObject* child = root->child(i);
        if (child->name() == name) return child->transform();
        if (Transform* found = FindDescendant(child, name)) return found;
    }
    return nullptr;
}

}  // namespace

// --- start-up ---

void UIManager::InitUIManager(GameObject* mainCanvas) {
    GameTool::LogDivider(DividerLength);
    GameTool::Log("UIManager: Init");
    canvas.Reset(mainCanvas);
    // Both roots are cleared before the null check, so a call without a canvas leaves no roots
    // from an earlier call behind.
    keepAboveUIRoot.Reset();
    normalUIRoot.Reset();
    if (!mainCanvas) {
        GameTool::LogError("UIManager：没有传入Canvas");
        return;
    }
    if (!mainCanvas->parent()) GameObject::DontDestroyOnLoad(mainCanvas);
    keepAboveUIRoot.Reset(FindDescendant(mainCanvas, KeepAboveUIRootName));
    if (!keepAboveUIRoot) GameTool::LogError("未在所有子节点中找到KeepAboveUIRoot");
    normalUIRoot.Reset(FindDescendant(mainCanvas, NormalUIRootName));
    if (!normalUIRoot) GameTool::LogError("未在所有子节点中找到NormalUIRoot");
}

// Takes handles to the screens first, since the wait after each one lets other code run and
// destroy some of them. Twenty screens need twenty frames. Without a canvas the list is empty and
// the routine still ends with isAllInit set.
Routine UIManager::LoadDataAsync() {
    GameTool::LogDivider(DividerLength);
    GameTool::Log("UI管理窗体加载初始化【加载场景异步执行】");
    std::vector<Handle<BaseUI>> screens;
    if (GameObject* root = canvas.Get()) {
        root->SetActive(true);
        for (BaseUI* ui : root->GetComponentsInChildren<BaseUI>(true))
            screens.emplace_back(ui);
    } else {
        GameTool::LogError("UIManager：没有Canvas，无法加载窗体");
    }
    for (const Handle<BaseUI>& handle : screens) {
        BaseUI* ui = handle.Get();
        // A screen destroyed while the earlier ones were loading is gone.
        if (!ui) continue;
        GameTool::Log("UIManager：On Loading ======> Obj:【" + ui->gameObject()->name() + "】ID:【" +
                      UiIdName(ui->UiID()) + "】位置：【" + RootTypeName(ui->GetUIType().uiRootType) + "】");
        ui->InitUiInfo();
        ui->UIInit();
        ui->gameObject()->SetActive(false);
        PlaceUnderRoot(ui);
        Register(ui);
        co_await WaitFrame{};
    }
    // The loop switches the objects off without touching dicShowUI, so this call only reaches
    // screens opened through ShowUI before or during the loading; the normal ones among them are
    // hidden and remembered as a group.
    HideAllUI(false, true);
    isAllInit = true;
    GameTool::Log("UI控制：全部窗体加载完成，共" + std::to_string(dicAllUI.size()) + "个窗体被读取");
    GameTool::LogDivider(DividerLength);
}

// --- showing and hiding ---

void UIManager::ShowUI(E_UiId uiId) {
    ShowUI(uiId, true);
}

// Hiding by show mode comes before the screen enters dicShowUI, as it could otherwise hide itself.
// A screen for which IsNeedDealWithUI is false hides nothing, whatever its mode.
void UIManager::ShowUI(E_UiId uiId, bool remember) {
    if (IsShown(uiId)) return;
    BaseUI* ui = GetUI(uiId);
    if (!ui) ui = LoadUIFromPath(uiId);
    if (!ui) return;
    if (ui->IsNeedDealWithUI() && !dicShowUI.empty()) {
        switch (ui->GetUIType().showMode) {
            case E_ShowUIMode::隐藏其它:
                HideAllUI(false, remember);
                break;
            case E_ShowUIMode::隐藏全部:
                HideAllUI(true, remember);
                break;
            case E_ShowUIMode::不处理:
                break;
        }
    }
    // Listed before its own ShowUI runs, so code called from there finds it shown and a nested
    // request for the same id returns at once.
    dicShowUI.emplace_back(uiId, Handle<BaseUI>(ui));
    ui->ShowUI();
    GameTool::Log("显示UI：" + UiIdName(uiId));
}

void UIManager::HideSingleUI(E_UiId uiId) {
    const auto it = std::find_if(dicShowUI.begin(), dicShowUI.end(),
                                 [uiId](const auto& entry) { return entry.first == uiId; });
    if (it != dicShowUI.end()) {
        // Taken out before its hide runs, so that listeners of the hide already see it hidden.
        const Handle<BaseUI> ui = it->second;
        dicShowUI.erase(it);
        if (BaseUI* shown = ui.Get()) shown->HideUI();
    }
    GameTool::Log("隐藏单个UI：" + UiIdName(uiId));
}

void UIManager::HideAllUI(bool isHideAboveUI, bool needSaveBeforUI) {
    std::vector<std::pair<E_UiId, Handle<BaseUI>>> hidden;
    std::vector<std::pair<E_UiId, Handle<BaseUI>>> kept;
    for (const auto& entry : dicShowUI) {
        const BaseUI* ui = entry.second.Get();
        const bool hide = isHideAboveUI || !ui || ui->IsNeedDealWithUI();
        (hide ? hidden : kept).push_back(entry);
    }
    // The shortened list is in place before the first HideUI call, and the loop below runs over a
    // local list, so a hide that shows or hides further screens cannot break the iteration.
    // Entries of destroyed screens went to the hidden part and disappear here.
    dicShowUI = std::move(kept);
    std::vector<E_UiId> ids;
    for (const auto& [id, handle] : hidden) {
        BaseUI* ui = handle.Get();
        if (!ui) continue;
        ids.push_back(id);
        ui->HideUI();
    }
    if (ids.empty() || !needSaveBeforUI) return;
    queGroupBeforeUI.push_back(std::move(ids));
    // With five groups stored, a sixth is pushed and at once popped from the same end, so the five
    // older ones stay.
    if (queGroupBeforeUI.size() > MaxGroupBeforeUI) queGroupBeforeUI.pop_back();
}

void UIManager::ReturnBeforeUI() {
    if (!queGroupBeforeUI.empty()) {
        // The group leaves the stack before its screens are shown, and remember is false: a panel
        // that these shows hide is not pushed, so the next return goes one step further back
        // instead of to the panel just left.
        const std::vector<E_UiId> group = std::move(queGroupBeforeUI.back());
        queGroupBeforeUI.pop_back();
        for (const E_UiId id : group)
            ShowUI(id, false);
        return;
    }
    ShowUI(E_UiId::HUD, false);
    ShowUI(E_UiId::ScreenControl, false);
    GameTool::LogWarning("无可返回的UI,默认显示HUD界面");
}

// --- state ---

BaseUI* UIManager::GetUI(E_UiId uiId) const {
    // A registered screen that has since been destroyed also gives nullptr, which makes ShowUI
    // load it by path.
    const auto it = dicAllUI.find(uiId);
    return it == dicAllUI.end() ? nullptr : it->second.Get();
}

bool UIManager::IsShown(E_UiId uiId) const {
    return std::any_of(dicShowUI.begin(), dicShowUI.end(),
                       [uiId](const auto& entry) { return entry.first == uiId && entry.second; });
}

std::vector<E_UiId> UIManager::ShownUIs() const {
    std::vector<E_UiId> ids;
    for (const auto& [id, handle] : dicShowUI)
        if (handle) ids.push_back(id);
    return ids;
}

std::vector<E_UiId> UIManager::RegisteredUIs() const {
    std::vector<E_UiId> ids;
    for (const auto& [id, handle] : dicAllUI)
        if (handle) ids.push_back(id);
    return ids;
}

// --- registration ---

void UIManager::PlaceUnderRoot(BaseUI* ui) const {
    Transform* root = ui->IsNeedDealWithUI() ? normalUIRoot.Get() : keepAboveUIRoot.Get();
    Transform* t = ui->transform();
    // Without its root (logged at initialisation) the screen stays where it is.
    if (root) t->SetParent(root, false);
    t->SetLocalPosition(glm::vec3(0.0f));
    t->SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    t->SetLocalScale(glm::vec3(1.0f));
    if (auto* rect = ui->gameObject()->GetComponent<ui::RectTransform>()) {
        rect->SetSizeDelta(glm::vec2(0.0f));
        rect->SetAnchoredPosition(glm::vec2(0.0f));
    }
}

void UIManager::Register(BaseUI* ui) {
    Handle<BaseUI>& slot = dicAllUI[ui->UiID()];
    // Registering the same object again, or an id whose screen was destroyed, passes without an
    // error; in every case the slot ends up with the screen given.
    if (slot && slot.Get() != ui) GameTool::LogError("UIManager: Error, need add ui already be loaded");
    slot.Reset(ui);
}

BaseUI* UIManager::LoadUIFromPath(E_UiId uiId) {
    const auto pathIt = UiScreenPaths::paths.find(uiId);
    const std::string path = pathIt == UiScreenPaths::paths.end() ? std::string() : pathIt->second;
    const std::string failure =
        "在路径" + path + "下面加载不到窗体,请查看该路径下面是否有窗体" + UiIdName(uiId) + "的预制体";
    // An id without a path leaves resources null, which carries through asset and instance to the
    // failure branch below.
    ResourcesManager* resources = path.empty() ? nullptr : ResourcesManager::Instance();
    const std::shared_ptr<PrefabAsset> asset =
        resources ? resources->LoadResources<PrefabAsset>(path, false) : nullptr;
    GameObject* instance = asset ? asset->Instantiate(canvas.Get()) : nullptr;
    if (!instance) {
        GameTool::LogError(failure);
        return nullptr;
    }
    instance->SetActive(true);
    BaseUI* ui = instance->GetComponent<BaseUI>();
    if (!ui) {
        GameTool::LogError(failure);
        GameObject::Destroy(instance);
        return nullptr;
    }
    // A screen created at its first show has not been through registration: give it the same set-up.
    if (!ui->IsInit()) {
        ui->InitUiInfo();
        ui->UIInit();
    }
    PlaceUnderRoot(ui);
    Register(ui);
    return ui;
}

}  // namespace mm
