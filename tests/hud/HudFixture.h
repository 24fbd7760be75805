#pragma once
// The real game booted headless to the shop scene with the heads-up display shown (the startup fixture's
// set-up: fresh data folder, English tables, the recording platform implementation), plus the HUD's hooks
// reset and a finger to press widgets with.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "customers/UI_DailySettle.h"
#include "data/DataManager.h"
#include "data/TimeMangaer.h"
#include "framework/UIManager.h"
#include "host/Input.h"
#include "host/ui/Text.h"
#include "host/ui/UiTestKit.h"
#include "menus/UI_Hud.h"
#include "platform/RemoteController.h"
#include "progression/UI_LevelUp.h"
#include "startup/StartupFixture.h"

namespace mm::test {

class HudFixture : public StartupFixture {
protected:
    static constexpr glm::vec2 Landscape{1280.0f, 720.0f};

    void SetUp() override {
        StartupFixture::SetUp();
        ResetHooks();
        RemoteController::ResetForTests();
        Input::Clear();
        Input::SetScreenSize(Landscape);
        kit = std::make_unique<ui::UiTestKit>(*engine);
    }
    void TearDown() override {
        kit.reset();
        ResetHooks();
        Input::Clear();
        StartupFixture::TearDown();
    }
    static void ResetHooks() {
        UI_Hud::inShopNpcCount = nullptr;
        UI_Hud::isPlayerSettling = nullptr;
        UI_Hud::tutorialStep = nullptr;
        UI_Hud::hasQueuedDeliveries = nullptr;
    }

    // Boots the game and steps until the HUD shows in the shop scene.
    void BootToShop() {
        Boot();
        ASSERT_TRUE(StepUntil([] {
            const UIManager* screens = UIManager::Instance();
            return screens && screens->IsShown(E_UiId::HUD);
        }));
        Step(2);
        ASSERT_NE(Hud(), nullptr);
    }

    static UI_Hud* Hud() { return Screen<UI_Hud>(E_UiId::HUD); }
    static UI_DailySettle* Settle() { return Screen<UI_DailySettle>(E_UiId::DailyCounter); }
    static UI_LevelUp* LevelUp() { return Screen<UI_LevelUp>(E_UiId::LevelUp); }
    template <class T>
    static T* Screen(E_UiId id) {
        const UIManager* screens = UIManager::Instance();
        return screens ? dynamic_cast<T*>(screens->GetUI(id)) : nullptr;
    }
    static bool Shown(E_UiId id) { return UIManager::Instance() && UIManager::Instance()->IsShown(id); }
    static TimeMangaer& Clock() { return *TimeMangaer::Instance(); }

    // A widget of a screen by name (inactive included).
    static GameObject* Widget(const BaseUI* screen, std::string_view name) {
        Transform* t = GameTool::FindTheChild(screen->gameObject(), name);
        return t ? t->gameObject() : nullptr;
    }
    static std::string TextOf(const BaseUI* screen, std::string_view name) {
        GameObject* w = Widget(screen, name);
        return w ? ui::UiTestKit::TextOf(w) : "<missing>";
    }
    static bool Active(const BaseUI* screen, std::string_view name) {
        GameObject* w = Widget(screen, name);
        return w && w->activeInHierarchy();
    }
    // Presses a widget as a finger would; false when it cannot be reached.
    bool Press(const BaseUI* screen, std::string_view name) { return kit->Click(Widget(screen, name)); }

    // Opens the shop day and runs the clock to 21:00 fast (the day's 300 seconds at 60x).
    void RunTheDayToItsEnd() {
        Clock().DayStart();
        Clock().SetTimeScale(60.0f);
        ASSERT_TRUE(StepUntil([] { return TimeMangaer::Instance()->IsNight(); }, 30.0));
        Clock().SetTimeScale(1.0f);
        Step();
    }

    std::unique_ptr<ui::UiTestKit> kit;
};

}  // namespace mm::test
