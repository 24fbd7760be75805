#pragma once
// The screen manager: registers every screen of the main canvas once during the ordered loading, shows and
// hides screens by id, applies each screen's show mode and keeps a stack of at most five groups of panels
// hidden by a show, so that ReturnBeforeUI can bring them back. A manager on the singleton host.

#include <cstddef>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "framework/BaseUI.h"
#include "framework/ComponentSingleton.h"
#include "framework/E_UiId.h"
#include "framework/ILoadDataOnLoadingScene.h"
#include "host/Object.h"
#include "host/Routine.h"

namespace mm {

class GameObject;
class Transform;

class UIManager final : public ComponentSingleton<UIManager>, public ILoadDataOnLoadingScene {
public:
    static constexpr const char* ManagerName = "UIManager";
    static constexpr const char* KeepAboveUIRootName = "KeepAboveUIRoot";
    static constexpr const char* NormalUIRootName = "NormalUIRoot";
    // Groups of hidden panels remembered at most; a group arriving at a full stack is not remembered.
    static constexpr std::size_t MaxGroupBeforeUI = 5;

    // --- start-up ---
    // Remembers the main canvas (kept across scene changes) and finds its two roots among its descendants.
    void InitUIManager(GameObject* canvas);
    // Registers every screen under the canvas, one per frame, then hides them all.
    Routine LoadDataAsync() override;
    std::string GetScriptsName() const override { return ManagerName; }

    // --- showing and hiding ---
    // Shows a screen (nothing when it is shown already) and remembers the panels its show mode hid.
    void ShowUI(E_UiId uiId);
    // Hides one shown screen; always logs.
    void HideSingleUI(E_UiId uiId);
    // Hides the normal panels, or every shown screen with isHideAboveUI; with needSaveBeforUI the hidden
    // ids are pushed as one group.
    void HideAllUI(bool isHideAboveUI, bool needSaveBeforUI);
    // Shows the newest remembered group again; on an empty stack HUD and ScreenControl, with a warning.
    void ReturnBeforeUI();

    // --- state ---
    // The registered screen of uiId, or nullptr.
    BaseUI* GetUI(E_UiId uiId) const;
    bool IsShown(E_UiId uiId) const;
    // The shown screens' ids, in the order they were shown.
    std::vector<E_UiId> ShownUIs() const;
    // Every registered id, in id order.
    std::vector<E_UiId> RegisteredUIs() const;
    // The remembered groups, oldest first (the back is the top of the stack).
    const std::vector<std::vector<E_UiId>>& QueGroupBeforeUI() const { return queGroupBeforeUI; }
    GameObject* Canvas() const { return canvas.Get(); }
    Transform* KeepAboveUIRoot() const { return keepAboveUIRoot.Get(); }
    Transform* NormalUIRoot() const { return normalUIRoot.Get(); }

private:
    // The inner show; remember decides whether hidden panels are pushed as a group.
    void ShowUI(E_UiId uiId, bool remember);
    // Puts a screen under its root, filling it.
    void PlaceUnderRoot(BaseUI* ui) const;
    // Registers a screen; a repeated id logs an error and the new screen replaces the old one.
    void Register(BaseUI* ui);
    // A screen loaded from UiScreenPaths (GameDefine::dicPath) for an id without a registered screen, or
    // nullptr (logged).
    BaseUI* LoadUIFromPath(E_UiId uiId);

    std::map<E_UiId, Handle<BaseUI>> dicAllUI;
    // Shown screens in the order they were shown.
    std::vector<std::pair<E_UiId, Handle<BaseUI>>> dicShowUI;
    std::vector<std::vector<E_UiId>> queGroupBeforeUI;
    Handle<GameObject> canvas;
    Handle<Transform> keepAboveUIRoot;
    Handle<Transform> normalUIRoot;
};

}  // namespace mm
