#pragma once
// The base of every screen: a component on the screen's root object under the main canvas, identified by
// an E_UiId. Screens are shown and hidden only through UIManager, which calls ShowUI and HideUI; a screen
// derived from BaseUI overrides InitUiInfo to set its id, show mode, root and report flag (calling the base
// first), and AddMessageListener / RemoveMessageListener for its event-bus registrations.

#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "framework/E_UiId.h"
#include "framework/UIType.h"
#include "host/Component.h"

namespace mm {

class BaseUI : public Component {
public:
    // --- identity and settings ---
    E_UiId UiID() const { return uiId; }
    // The screen's settings; the defaults until InitUiInfo has run.
    UIType GetUIType() const { return uiType.value_or(UIType{}); }
    bool HasUIType() const { return uiType.has_value(); }
    // Normal panels (not kept on top) are the ones show modes act on.
    bool IsNeedDealWithUI() const { return GetUIType().uiRootType != E_UIRootType::置顶; }
    bool IsInit() const { return isInit; }
    // Shows and hides are reported to analytics.
    bool NeedReport() const { return needReport; }

    // Settings given by the canvas data before registration (screens may override them in InitUiInfo).
    void SetUiId(E_UiId id) { uiId = id; }
    void SetUIType(const UIType& type) { uiType = type; }
    void SetNeedReport(bool value) { needReport = value; }

    // --- virtual operations, in slot order ---
    // Creation hook: InitUiOnAwake.
    void Awake() override;
    // Creates the default UIType when the screen has none.
    virtual void InitUiInfo();
    // InitUiInfo.
    virtual void InitUiOnAwake();
    // AddMessageListener, then marks the screen initialised.
    virtual void UIInit();
    // Activates the screen, PlayAudioOnShow, raises OnUIStateChange (true, this), reports the show.
    virtual void ShowUI();
    // Sends the analytics event "UI" when needReport is set and the platform facade has an implementation.
    virtual void ReportUIShowHideState(bool show);
    // Asks the manager to hide this screen by its id.
    virtual void HideThis();
    // Deactivates the screen, PlayAudioOnHide, Save, stops its routines, raises OnUIStateChange (false,
    // this), reports the hide.
    virtual void HideUI();
    virtual void Save() {}
    // Plays a sound effect through the audio manager.
    virtual void PlayFxAudio(const std::string& fxName);
    virtual void PlayAudioOnShow() {}
    virtual void PlayAudioOnHide() {}
    // Destruction hook: RemoveMessageListener.
    void OnDestroy() override;
    virtual void AddMessageListener() {}
    virtual void RemoveMessageListener() {}

    // --- analytics ---
    // The clock's (game day, days played) sent as "game_day" and "life_day" with the screen reports. The
    // clock lives above the framework, so the layer that owns it installs this; without it both are 0.
    static inline std::function<std::pair<int, int>()> reportDays;

protected:
    E_UiId uiId = E_UiId::NullUI;
    std::optional<UIType> uiType;
    bool isInit = false;
    bool needReport = false;
};

}  // namespace mm
