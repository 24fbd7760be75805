#pragma once
// The booted game with the tutorial at a saved step: the save holds "TUTORIAL_STEP" = the given text (or
// nothing, a first launch) before the game starts.

#include <optional>
#include <string>

#include "boot/GameBoot.h"
#include "data/GameDefine.h"
#include "framework/GameTool.h"
#include "framework/UIManager.h"
#include "host/GameObject.h"
#include "hud/HudFixture.h"
#include "progression/NormalTutorialMenu.h"
#include "progression/TutorialManager.h"
#include "progression/UI_Tutorial.h"
#include "shopfloor/PBehaviour.h"

namespace mm::test {

class TutorialFixture : public HudFixture {
protected:
    using S = E_TutorialState;

    void TearDown() override {
        GameDefine::isFirstTimeGame = false;
        HudFixture::TearDown();
    }

    // Boots with the saved step text (none: a first launch) and steps until the shop scene's HUD shows and
    // the tutorial process has taken its first turn.
    void BootAt(const std::optional<std::string>& saved) {
        if (saved) GameTool::SetString(TutorialManager::SAVE_DATA_KEYWORD, *saved);
        ASSERT_TRUE(boot::GameBoot::Boot(*engine));
        ASSERT_TRUE(StepUntil([] {
            const UIManager* screens = UIManager::Instance();
            return screens && screens->IsShown(E_UiId::HUD) && GameDefine::p_Control.Get();
        }));
        // Step 13 has no routine of its own: the process shows the screen at each turn.
        ASSERT_TRUE(StepUntil([] {
            return !Tutorial().InTuorialState() || Tutorial().StepRoutineRunning() ||
                   (Tutorial().TutorialStep() == S::等待关闭商店 && Shown(E_UiId::Tutorial));
        }));
        Step(2);
    }

    static TutorialManager& Tutorial() { return *TutorialManager::Instance(); }
    static std::string SavedStep() {
        return GameTool::GetString(TutorialManager::SAVE_DATA_KEYWORD, "<none>");
    }
    static UI_Tutorial* Overlay() { return Screen<UI_Tutorial>(E_UiId::Tutorial); }
    // The step menu of a step, shown or not.
    static NormalTutorialMenu* MenuOf(S step) {
        UI_Tutorial* overlay = Overlay();
        if (!overlay) return nullptr;
        for (int i = 0; i < overlay->gameObject()->childCount(); ++i) {
            auto* menu = overlay->gameObject()->child(i)->GetComponent<NormalTutorialMenu>();
            if (menu && menu->ShowInTutorialState() == step) return menu;
        }
        return nullptr;
    }
    static PBehaviour& Player() { return *GameDefine::p_Control.Get(); }
    static GameObject* Named(const char* name) { return GameObject::Find(name); }
};

}  // namespace mm::test
