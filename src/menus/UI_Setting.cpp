/*
 * Connects the settings widgets to the systems that own the values: audio manager, debug console,
 * locale system and player. UIInit finds the widgets and wires their changes outward, while
 * OnEnable and ShowUI copy the current values back in silently, so that reading a value does not
 * count as the player changing it. A widget the layout lacks leaves an empty handle and is
 * skipped. The locale name and version are written at the end of UIInit and again whenever the
 * selected locale changes while the listener is registered.
 */
#include "menus/UI_Setting.h"

#include "data/GameDefine.h"
#include "framework/AudioManager.h"
#include "framework/GameTool.h"
#include "framework/LocalizationManager.h"
#include "host/GameObject.h"
#include "host/l10n/LocalizationSystem.h"
#include "host/ui/Button.h"
#include "host/ui/Slider.h"
#include "host/ui/Text.h"
#include "host/ui/Toggle.h"
#include "menus/DebugConsole.h"
#include "platform/AppConfig.h"
#include "shopfloor/PBehaviour.h"

namespace mm {
namespace {

template <class T>
T* Find(const GameObject* root, const char* name) {
    return GameTool::TryFindTheChildComponent<T>(root, name);
}

// Looked up at each use instead of being kept, so the slider and toggle listeners need no pointer
// that could go stale; they test the result for null.
AudioManager* Audio() {
    return AudioManager::Instance();
}

}  // namespace

// Both bounds scale with the default: a default of 2 would give a range of 0.4 to 10.
float UI_Setting::SensitivityMin() {
    return GameDefine::defaultSensitivity * SensitivityMinFactor;
}

float UI_Setting::SensitivityMax() {
    return GameDefine::defaultSensitivity * SensitivityMaxFactor;
}

// --- BaseUI ---

void UI_Setting::InitUiInfo() {
    BaseUI::InitUiInfo();
    uiId = E_UiId::Setting;
    uiType->uiRootType = E_UIRootType::置顶;
}

void UI_Setting::UIInit() {
    GameObject* root = gameObject();
    s_Audio.Reset(Find<ui::Slider>(root, AudioSliderName));
    s_Music.Reset(Find<ui::Slider>(root, MusicSliderName));
    s_Fx.Reset(Find<ui::Slider>(root, FxSliderName));
    s_Faster.Reset(Find<ui::Slider>(root, SensitivitySliderName));
    tog_Music.Reset(Find<ui::Toggle>(root, MusicToggleName));
    tog_Fx.Reset(Find<ui::Toggle>(root, FxToggleName));
    tog_Debug.Reset(Find<ui::Toggle>(root, DebugToggleName));
    t_Locale.Reset(Find<ui::Text>(root, LocaleTextName));
    t_Version.Reset(Find<ui::Text>(root, VersionTextName));

    // Volumes and switches: the audio manager limits, applies and saves them.
    if (ui::Slider* s = s_Audio.Get()) {
        // The range is set before the listener is added, so a value moved by the new range is not
        // passed to the audio manager as a player's choice. The other two volume sliders keep the
        // same order.
        s->SetRange(0.0f, 1.0f);
        s->onValueChanged.AddListener([](float v) {
            if (AudioManager* audio = Audio()) audio->SetVolumeValue(v);
        });
    }
    if (ui::Slider* s = s_Music.Get()) {
        s->SetRange(0.0f, 1.0f);
        s->onValueChanged.AddListener([](float v) {
            if (AudioManager* audio = Audio()) audio->SetMusicValue(v);
        });
    }
    if (ui::Slider* s = s_Fx.Get()) {
        s->SetRange(0.0f, 1.0f);
        s->onValueChanged.AddListener([](float v) {
            if (AudioManager* audio = Audio()) audio->SetEffectValue(v);
        });
    }
    if (ui::Toggle* t = tog_Music.Get())
        t->onValueChanged.AddListener([](bool on) {
            if (AudioManager* audio = Audio()) audio->SetOpenMusic(on);
        });
    if (ui::Toggle* t = tog_Fx.Get())
        t->onValueChanged.AddListener([](bool on) {
            if (AudioManager* audio = Audio()) audio->SetOpenFx(on);
        });

    if (auto* back = Find<ui::Button>(root, BackButtonName)) {
        // A handle is captured because the button could raise its click after the screen is gone.
        // The volume and switch listeners capture nothing and need no such check.
        const Handle<UI_Setting> self(this);
        back->onClick.AddListener([self] {
            if (UI_Setting* screen = self.Get()) screen->HideThis();
        });
    }
    if (ui::Toggle* t = tog_Debug.Get()) {
        // Takes the console's state before the listener exists, and silently, so opening the
        // settings does not switch the console.
        t->SetIsOnWithoutNotify(DebugConsole::IsShown());
        t->onValueChanged.AddListener([](bool on) { DebugConsole::SetShown(on); });
    }
    // Only the range is set here. The value and the listener need the player, who may not exist
    // yet, so ShowUI supplies both.
    if (ui::Slider* s = s_Faster.Get()) s->SetRange(SensitivityMin(), SensitivityMax());

    // The language arrows: every localised text follows the selection at once.
    if (auto* next = Find<ui::Button>(root, NextLocaleButtonName))
        next->onClick.AddListener([] {
            if (LocalizationManager* l10n = LocalizationManager::Instance()) l10n->NextLocale();
        });
    if (auto* last = Find<ui::Button>(root, LastLocaleButtonName))
        last->onClick.AddListener([] {
            if (LocalizationManager* l10n = LocalizationManager::Instance()) l10n->LastLocale();
        });
    BaseUI::UIInit();
    ShowLocaleName();
    ShowVersion();
}

void UI_Setting::AddMessageListener() {
    const Handle<UI_Setting> self(this);
    // The returned id is the only way to take this lambda out again, so it is kept until
    // RemoveMessageListener runs.
    localeListener =
        l10n::LocalizationSystem::Get().AddSelectedLocaleChangedListener([self](const l10n::Locale&) {
            if (UI_Setting* screen = self.Get()) {
                screen->ShowLocaleName();
                screen->ShowVersion();
            }
        });
}

void UI_Setting::RemoveMessageListener() {
    // A negative id means nothing is registered. Resetting it below makes a repeated call harmless
    // and keeps an old id from being removed twice.
    if (localeListener < 0) return;
    l10n::LocalizationSystem::Get().RemoveSelectedLocaleChangedListener(localeListener);
    localeListener = -1;
}

void UI_Setting::OnEnable() {
    ReadAudio();
    // Read again at each enable, as the console may have been switched by other means since
    // UIInit.
    if (ui::Toggle* t = tog_Debug.Get()) t->SetIsOnWithoutNotify(DebugConsole::IsShown());
}

void UI_Setting::ShowUI() {
    BaseUI::ShowUI();
    PBehaviour* player = GameDefine::p_Control.Get();
    ui::Slider* slider = s_Faster.Get();
    // Without a player or slider nothing is bound and sensitivityBound stays false, so a later
    // show tries again.
    if (!player || !slider) return;
    // Done on every show, also when already bound. A notifying set would send the value, possibly
    // limited by the slider's range, back to the player.
    slider->SetValueWithoutNotify(player->Sensitivity());
    // A listener set by the layout wins; the player is bound once.
    if (sensitivityBound || slider->onValueChanged.listenerCount() > 0) return;
    sensitivityBound = true;
    // The player is looked up at each change, so the single binding goes on working if p_Control
    // later points to another player.
    slider->onValueChanged.AddListener([](float v) {
        if (PBehaviour* p = GameDefine::p_Control.Get()) p->Sensitivity(v);
    });
}

// --- helpers ---

void UI_Setting::ReadAudio() const {
    // Without an audio manager the widgets keep the values they have.
    const AudioManager* audio = Audio();
    if (!audio) return;
    if (ui::Slider* s = s_Audio.Get()) s->SetValueWithoutNotify(audio->AudioValue());
    if (ui::Slider* s = s_Music.Get()) s->SetValueWithoutNotify(audio->MusicValue());
    if (ui::Slider* s = s_Fx.Get()) s->SetValueWithoutNotify(audio->EffectValue());
    if (ui::Toggle* t = tog_Music.Get()) t->SetIsOnWithoutNotify(audio->IsOpenMusicAudio());
    if (ui::Toggle* t = tog_Fx.Get()) t->SetIsOnWithoutNotify(audio->IsOpenFxAudio());
}

// Prefers the display name and falls back to the plain name when that is empty; with no locale
// selected the text is cleared.
void UI_Setting::ShowLocaleName() const {
    ui::Text* text = t_Locale.Get();
    if (!text) return;
    const l10n::Locale* locale = l10n::LocalizationSystem::Get().SelectedLocale();
    text->SetText(locale ? (locale->displayName.empty() ? locale->name : locale->displayName) : "");
}

// The version is passed as an argument to the localised text, which is why a locale change calls
// this again. If the key has no text, version 1.2 would show as "V1.2".
void UI_Setting::ShowVersion() const {
    ui::Text* text = t_Version.Get();
    if (!text) return;
    const std::string version = AppConfig::VERSION();
    const l10n::TextArg args[] = {version};
    text->SetText(LocalizationManager::GetGameString(VersionKey, args).value_or("V" + version));
}

}  // namespace mm
