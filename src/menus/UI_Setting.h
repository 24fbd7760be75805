#pragma once
// The settings screen (Setting, kept on top): the overall, music and effect volumes, the music and effect
// switches, the look sensitivity, the language arrows and the debug console switch. Volumes and switches go
// to the audio manager, which saves them under its keys; the language arrows select the next or previous
// locale, and every localised text follows at once.

#include <string>

#include "framework/BaseUI.h"
#include "host/Object.h"

namespace mm {

namespace ui {
class Button;
class Slider;
class Text;
class Toggle;
}  // namespace ui

class UI_Setting final : public BaseUI {
public:
    // --- layout names ---
    static constexpr const char* AudioSliderName = "音量.slider";
    static constexpr const char* MusicSliderName = "音乐.slider";
    static constexpr const char* FxSliderName = "音效.slider";
    static constexpr const char* SensitivitySliderName = "灵敏度.slider";
    static constexpr const char* MusicToggleName = "音乐.tog";
    static constexpr const char* FxToggleName = "音效.tog";
    static constexpr const char* DebugToggleName = "debug.tog";
    static constexpr const char* BackButtonName = "返回.btn";
    static constexpr const char* NextLocaleButtonName = "Right.btn";
    static constexpr const char* LastLocaleButtonName = "Left.btn";
    // Shows the selected locale's own name ("English", "繁體中文").
    static constexpr const char* LocaleTextName = "语言.text";
    static constexpr const char* VersionTextName = "版本.text";
    static constexpr const char* VersionKey = "ui.设置.版本";

    // The look sensitivity ranges from a fifth to five times the default.
    static constexpr float SensitivityMinFactor = 0.2f;
    static constexpr float SensitivityMaxFactor = 5.0f;
    static float SensitivityMin();
    static float SensitivityMax();

    // --- BaseUI ---
    void InitUiInfo() override;
    void UIInit() override;
    void ShowUI() override;
    void OnEnable() override;
    void AddMessageListener() override;
    void RemoveMessageListener() override;

    // --- widgets (nullptr when the layout has none) ---
    ui::Slider* AudioSlider() const { return s_Audio.Get(); }
    ui::Slider* MusicSlider() const { return s_Music.Get(); }
    ui::Slider* FxSlider() const { return s_Fx.Get(); }
    ui::Slider* SensitivitySlider() const { return s_Faster.Get(); }
    ui::Toggle* DebugToggle() const { return tog_Debug.Get(); }

private:
    // The widgets take the audio manager's current values without raising their listeners.
    void ReadAudio() const;
    void ShowLocaleName() const;
    void ShowVersion() const;

    Handle<ui::Slider> s_Audio;
    Handle<ui::Slider> s_Music;
    Handle<ui::Slider> s_Fx;
    Handle<ui::Slider> s_Faster;
    Handle<ui::Toggle> tog_Music;
    Handle<ui::Toggle> tog_Fx;
    Handle<ui::Toggle> tog_Debug;
    Handle<ui::Text> t_Locale;
    Handle<ui::Text> t_Version;
    int localeListener = -1;
    // The sensitivity slider is bound to the player on the first show that finds one.
    bool sensitivityBound = false;
};

}  // namespace mm
