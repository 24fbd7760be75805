#pragma once
// The booted game with the shop computer open: its licence and services pages, plus the account values the
// pages read set directly (money, energy, level) and the tutorial's answers recorded.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/DataManager.h"
#include "data/UnlockData.h"
#include "framework/GameTool.h"
#include "host/ui/Toggle.h"
#include "hud/HudFixture.h"
#include "menus/LicenceGrid.h"
#include "menus/MenuLience.h"
#include "menus/MenuServer.h"
#include "menus/ServerGrid.h"
#include "menus/UI_Shop.h"
#include "shopfloor/TutorialLink.h"

namespace mm::test {

class ComputerFixture : public HudFixture {
protected:
    void SetUp() override {
        HudFixture::SetUp();
        BootToShop();
    }
    void TearDown() override {
        TutorialLink::Reset();
        HudFixture::TearDown();
    }

    static UI_Shop* Shop() { return Screen<UI_Shop>(E_UiId::Shop); }
    // Opens the shop computer on a page and lets its rows settle.
    void OpenPage(int page) {
        UIManager::Instance()->ShowUI(E_UiId::Shop);
        Step();
        ASSERT_NE(Shop(), nullptr);
        Shop()->SwitchPage(page);
        Settle();
    }
    // Waits for the screen's and the rows' fade-ins, as a player would before tapping a row.
    void Settle() { StepSeconds(1.5); }
    // Shows the licence type tab at index and waits for its rows.
    void ShowTab(int index) {
        Licences()->FunctionToggles()[static_cast<std::size_t>(index)].Get()->SetIsOn(true);
        Settle();
    }
    static MenuLience* Licences() {
        return Shop() ? dynamic_cast<MenuLience*>(Shop()->Page(UI_Shop::PageLicence)) : nullptr;
    }
    static MenuServer* Services() {
        return Shop() ? dynamic_cast<MenuServer*>(Shop()->Page(UI_Shop::PageServer)) : nullptr;
    }

    static void SetMoney(float money) {
        DataManager::AddMoney(money - DataManager::GetCurrentMoney(), "test", "");
    }
    static void SetEnergy(int energy) {
        DataManager::AddEnergy(energy - DataManager::GetCurrentEnergy(), "test", "");
    }
    static void SetLevel(int level) {
        GameTool::SetInt(DataManager::CurrentLevelKey, level);
        DataManager::TriggerEventToUI();
    }

    // Presses a row's buy button as a finger would.
    bool PressBuy(const Component* row) {
        Transform* buy = GameTool::FindTheChild(row->gameObject(), LicenceGrid::BuyButtonName);
        return buy && kit->Click(buy->gameObject());
    }
    static bool ShownChild(const Component* row, const char* name) {
        Transform* t = GameTool::FindTheChild(row->gameObject(), name);
        return t && t->gameObject()->activeInHierarchy();
    }

    // The tutorial at a step, recording the steps it is asked for.
    void TutorialAt(int step) {
        tutorialStep = step;
        TutorialLink::InTuorialState = [] { return true; };
        TutorialLink::TutorialStep = [this] { return tutorialStep; };
        TutorialLink::CheckInWahtState = [this](int state) { return state == tutorialStep; };
        TutorialLink::SetTutorialStep = [this](int step) { askedSteps.push_back(step); };
    }
    int tutorialStep = 0;
    std::vector<int> askedSteps;
};

}  // namespace mm::test
