/*
 * Carries a screen from creation to destruction: settings at Awake, listeners in UIInit, then
 * repeated shows and hides, and listener removal in OnDestroy. ShowUI and HideUI switch the object
 * first, then run the sound hook, raise OnUIStateChange and report to analytics. Derived screens
 * hook into these steps through the virtual methods.
 */
#include "framework/BaseUI.h"

#include "framework/AudioManager.h"
#include "framework/E_MessageType.h"
#include "framework/EventDispatcher.h"
#include "framework/GameTool.h"
#include "framework/UIManager.h"
#include "host/GameObject.h"
#include "platform/AnalyticsVocabulary.h"
#include "platform/KVItems.h"
#include "platform/TavroSdk.h"

namespace mm {
namespace {

// Catching the mismatch here lets ShowUI and HideUI go on to their analytics report even when a
// listener was registered with other argument types.
void RaiseStateChange(bool shown, BaseUI* ui) {
    try {
        EventDispatcher::TriggerEvent<bool, BaseUI*>(E_MessageType::OnUIStateChange, shown, ui);
    } catch (const EventTypeMismatch& e) {
        GameTool::LogError(std::string_view(e.what()));
    }
}

}  // namespace

void BaseUI::Awake() {
    InitUiOnAwake();
}

void BaseUI::InitUiInfo() {
    // Settings already given through SetUIType are kept; only a screen without any gets the
    // defaults.
    if (!uiType) uiType = UIType{};
}

void BaseUI::InitUiOnAwake() {
    InitUiInfo();
}

void BaseUI::UIInit() {
    AddMessageListener();
    isInit = true;
}

void BaseUI::ShowUI() {
    gameObject()->SetActive(true);
    PlayAudioOnShow();
    RaiseStateChange(true, this);
    ReportUIShowHideState(true);
}

void BaseUI::ReportUIShowHideState(bool show) {
    if (!needReport) return;
    TavroSdk& sdk = TavroSdk::Instance();
    if (!sdk.HasSdk()) return;
    namespace a = analytics;
    const std::pair<int, int> days = reportDays ? reportDays() : std::pair<int, int>{0, 0};
    sdk.Track(a::event::UI,
              KVItems{{a::key::scene, UiIdName(uiId)},
                      {a::key::ui_action, std::string(show ? a::value::show : a::value::hide)},
                      {a::key::game_day, days.first},
                      {a::key::life_day, days.second}},
              EventLevel::Level_0);
}

void BaseUI::HideThis() {
    if (UIManager* manager = UIManager::Instance()) manager->HideSingleUI(uiId);
}

void BaseUI::HideUI() {
    gameObject()->SetActive(false);
    PlayAudioOnHide();
    // Runs before the event is raised, so listeners hear of the hide after the screen has saved.
    Save();
    StopAllRoutines();
    RaiseStateChange(false, this);
    ReportUIShowHideState(false);
}

void BaseUI::PlayFxAudio(const std::string& fxName) {
    if (AudioManager* audio = AudioManager::Instance()) audio->PlayFXAudio(fxName);
}

void BaseUI::OnDestroy() {
    RemoveMessageListener();
}

}  // namespace mm
