// The settings screen in the booted game: opened from the HUD's gear, its sliders and switches driving the
// audio manager and its saved keys, the look sensitivity bound to the player within its range, the language
// arrows switching every text at once, the debug console switch.

#include <gtest/gtest.h>

#include <string>

#include "data/GameDefine.h"
#include "framework/AudioManager.h"
#include "framework/LocalizationManager.h"
#include "host/audio/AudioSource.h"
#include "host/ui/RectTransform.h"
#include "host/ui/Slider.h"
#include "host/ui/Toggle.h"
#include "hud/HudFixture.h"
#include "menus/DebugConsole.h"
#include "menus/UI_Setting.h"
#include "shopfloor/PBehaviour.h"

namespace mm {
namespace {

class SettingScreenTest : public test::HudFixture {
protected:
    void SetUp() override {
        HudFixture::SetUp();
        BootToShop();
        ASSERT_TRUE(Press(Hud(), UI_Hud::SettingButtonName));
        ASSERT_TRUE(Shown(E_UiId::Setting));
    }
    void TearDown() override {
        DebugConsole::SetShown(false);
        HudFixture::TearDown();
    }
    static UI_Setting* Settings() { return Screen<UI_Setting>(E_UiId::Setting); }
    static AudioManager& Audio() { return *AudioManager::Instance(); }
    // Drags a slider's handle to the given share of its track.
    void SetSliderByFinger(ui::Slider* slider, float share) {
        GameObject* track = slider->gameObject();
        ui::UiTestKit::ScreenCenter(track);  // brings the layout up to date
        const ui::Rect rect = track->GetComponent<ui::RectTransform>()->ScreenRect();
        kit->PressAt({rect.xMin() + rect.width * share, rect.center().y});
        kit->Release();
    }
};

TEST_F(SettingScreenTest, VolumesAndSwitchesGoToTheAudioManagerAndItsKeys) {
    UI_Setting* s = Settings();
    // The sliders opened on the manager's values (1 for a new player).
    EXPECT_FLOAT_EQ(s->AudioSlider()->value(), Audio().AudioValue());
    EXPECT_FLOAT_EQ(s->MusicSlider()->value(), Audio().MusicValue());

    struct Case {
        ui::Slider* slider;
        const char* key;
        float (AudioManager::*read)() const;
    };
    const Case cases[] = {
        {s->AudioSlider(), AudioManager::AudioVolumeKey, &AudioManager::AudioValue},
        {s->MusicSlider(), AudioManager::MusicVolumeKey, &AudioManager::MusicValue},
        {s->FxSlider(), AudioManager::FxVolumeKey, &AudioManager::EffectValue},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        ASSERT_NE(c.slider, nullptr);
        EXPECT_FLOAT_EQ(c.slider->minValue(), 0.0f);
        EXPECT_FLOAT_EQ(c.slider->maxValue(), 1.0f);
        SetSliderByFinger(c.slider, 0.25f);
        EXPECT_NEAR((Audio().*c.read)(), 0.25f, 0.03f);
        EXPECT_NEAR(GameTool::GetFloat(c.key, -1.0f), (Audio().*c.read)(), 1e-6f);
    }

    struct Switch {
        const char* name;
        const char* key;
        bool (AudioManager::*read)() const;
    };
    for (const Switch& w :
         {Switch{UI_Setting::MusicToggleName, AudioManager::IsOpenMusicKey, &AudioManager::IsOpenMusicAudio},
          Switch{UI_Setting::FxToggleName, AudioManager::IsOpenFxKey, &AudioManager::IsOpenFxAudio}}) {
        SCOPED_TRACE(w.name);
        ASSERT_TRUE((Audio().*w.read)());
        ASSERT_TRUE(Press(s, w.name));
        EXPECT_FALSE((Audio().*w.read)());
        EXPECT_EQ(GameTool::GetString(w.key, ""), "False");
        ASSERT_TRUE(Press(s, w.name));
        EXPECT_TRUE((Audio().*w.read)());
        EXPECT_EQ(GameTool::GetString(w.key, ""), "True");
    }

    // Switched off, the music pauses; on again, it goes on.
    ASSERT_TRUE(Press(s, UI_Setting::MusicToggleName));
    EXPECT_FALSE(Audio().MusicSource()->isPlaying());
    ASSERT_TRUE(Press(s, UI_Setting::MusicToggleName));
    EXPECT_TRUE(Audio().MusicSource()->isPlaying());

    // Closed and opened again, the widgets show what the manager holds.
    Audio().SetVolumeValue(0.6f);
    ASSERT_TRUE(Press(s, UI_Setting::BackButtonName));
    EXPECT_FALSE(Shown(E_UiId::Setting));
    ASSERT_TRUE(Press(Hud(), UI_Hud::SettingButtonName));
    EXPECT_FLOAT_EQ(s->AudioSlider()->value(), 0.6f);
}

TEST_F(SettingScreenTest, TheSensitivitySliderSpansAFifthToFiveTimesTheDefaultAndSetsThePlayer) {
    ui::Slider* slider = Settings()->SensitivitySlider();
    PBehaviour* player = GameDefine::p_Control.Get();
    ASSERT_NE(player, nullptr);
    EXPECT_FLOAT_EQ(slider->minValue(), 0.04f);
    EXPECT_FLOAT_EQ(slider->maxValue(), 1.0f);
    EXPECT_FLOAT_EQ(slider->value(), player->Sensitivity());

    SetSliderByFinger(slider, 0.99f);
    EXPECT_NEAR(player->Sensitivity(), 1.0f, 0.03f);
    SetSliderByFinger(slider, 0.01f);
    EXPECT_NEAR(player->Sensitivity(), 0.04f, 0.03f);
    EXPECT_FLOAT_EQ(player->Sensitivity(), slider->value());

    // A sensitivity changed elsewhere shows on the next opening; one binding only.
    player->Sensitivity(0.5f);
    ASSERT_TRUE(Press(Settings(), UI_Setting::BackButtonName));
    ASSERT_TRUE(Press(Hud(), UI_Hud::SettingButtonName));
    EXPECT_FLOAT_EQ(slider->value(), 0.5f);
    EXPECT_EQ(slider->onValueChanged.listenerCount(), 1);
}

TEST_F(SettingScreenTest, TheLanguageArrowsWrapAroundTheLocalesAndEveryTextFollowsAtOnce) {
    UI_Setting* s = Settings();
    // The HUD's new-day prompt and its day count (a text with an argument) stay shown under the settings.
    const auto prompt = [] {
        Transform* card = GameTool::FindTheChild(Hud()->gameObject(), "DayStart");
        return card ? ui::UiTestKit::TextOf(GameTool::FindTheChild(card->gameObject(), "Title")->gameObject())
                    : "";
    };
    ASSERT_EQ(TextOf(s, UI_Setting::LocaleTextName), "English");
    ASSERT_EQ(prompt(), "A new day begins");
    ASSERT_EQ(TextOf(Hud(), UI_Hud::DayTextName), "Day 1");
    ASSERT_EQ(TextOf(s, "Title"), "Settings");

    struct Step {
        const char* button;
        const char* locale;
        const char* shown;
        const char* title;
        const char* prompt;
        const char* day;
        const char* volume;
    };
    // English is the last locale: the right arrow wraps to the first, the left arrow back past it.
    const Step steps[] = {
        {UI_Setting::NextLocaleButtonName, "zh-Hans", "简体中文", "设置", "新的一天开始了", "第1天", "音量"},
        {UI_Setting::NextLocaleButtonName, "zh-Hant", "繁體中文", "設定", "新的一天開始了", "第1天", "音量"},
        {UI_Setting::LastLocaleButtonName, "zh-Hans", "简体中文", "设置", "新的一天开始了", "第1天", "音量"},
        {UI_Setting::LastLocaleButtonName, "en", "English", "Settings", "A new day begins", "Day 1",
         "Volume"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.locale);
        ASSERT_TRUE(Press(s, step.button));
        EXPECT_EQ(GameTool::GetString(LocalizationManager::UseLanguageNameKey, ""), step.locale);
        EXPECT_EQ(TextOf(s, UI_Setting::LocaleTextName), step.shown);
        EXPECT_EQ(TextOf(s, "Title"), step.title);
        EXPECT_EQ(prompt(), step.prompt);
        EXPECT_EQ(TextOf(Hud(), UI_Hud::DayTextName), step.day);
        EXPECT_EQ(ui::UiTestKit::TextOf(Widget(s, "音量")), step.volume);
    }
}

TEST_F(SettingScreenTest, TheDebugSwitchShowsAndHidesTheConsole) {
    UI_Setting* s = Settings();
    EXPECT_FALSE(s->DebugToggle()->isOn());
    ASSERT_TRUE(Press(s, UI_Setting::DebugToggleName));
    EXPECT_TRUE(DebugConsole::IsShown());
    ASSERT_NE(DebugConsole::Current(), nullptr);
    EXPECT_TRUE(DebugConsole::Current()->IsListening());

    ASSERT_TRUE(Press(s, UI_Setting::DebugToggleName));
    EXPECT_FALSE(DebugConsole::IsShown());
    EXPECT_FALSE(DebugConsole::Current()->IsListening());

    // Closed from its own button, the switch reads off on the next opening.
    ASSERT_TRUE(Press(s, UI_Setting::DebugToggleName));
    ASSERT_TRUE(Press(s, UI_Setting::BackButtonName));
    Transform* close =
        GameTool::FindTheChild(DebugConsole::Current()->gameObject(), DebugConsole::CloseButtonName);
    ASSERT_NE(close, nullptr);
    ASSERT_TRUE(kit->Click(close->gameObject()));
    EXPECT_FALSE(DebugConsole::IsShown());
    ASSERT_TRUE(Press(Hud(), UI_Hud::SettingButtonName));
    EXPECT_FALSE(s->DebugToggle()->isOn());
}

}  // namespace
}  // namespace mm
