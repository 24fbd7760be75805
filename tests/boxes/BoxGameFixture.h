#pragma once
// The real game booted headless in-process to the shop scene, with helpers for the boxes' tests: the shop,
// its boxes, the saved box list, and a restart that keeps the preference store (a new engine, the game's
// static state reset, booted again on the same saved data).

#include <string>
#include <vector>

#include "content/BoxModels.h"
#include "data/CaseData.h"
#include "data/DataManager.h"
#include "framework/GameTool.h"
#include "host/Engine.h"
#include "host/PrefStore.h"
#include "shopfloor/MyBox.h"
#include "shopfloor/ShopManager.h"
#include "startup/StartupFixture.h"
#include "support/TutorialDone.h"

namespace mm::test {

class BoxGameFixture : public StartupFixture {
protected:
    void SetUp() override {
        StartupFixture::SetUp();
        GameTool::needDebugLogShow = true;
    }
    void TearDown() override {
        StartupFixture::TearDown();
    }

    // Boots to the shop scene and waits until the shop has started.
    void BootToShop() {
        Boot();
        ASSERT_TRUE(StepUntil([&] { return InShopScene() && ShopManager::Instance() != nullptr; }));
        GameTool::needDebugLogShow = true;
    }
    // Quits and starts again on the same saved data.
    void Restart() {
        engine.reset();
        ResetGameState();
        engine = std::make_unique<Engine>();
        engine->SetSimulatedTime(true);
        engine->clock().UseFixed(FixedUnixTime);
        engine->clock().SetUtcOffset(0);
        test::StartWithTutorialDone();
        boot::GameBoot::Register(*engine);
        BootToShop();
    }

    static ShopManager* Shop() { return ShopManager::Instance(); }
    static std::vector<MyBox*> Boxes() {
        std::vector<MyBox*> boxes;
        if (ShopManager* shop = Shop())
            for (const Handle<GameObject>& h : shop->caseList)
                if (GameObject* g = h.Get()) boxes.push_back(g->GetComponent<MyBox>());
        return boxes;
    }
    // The saved box list as the store holds it now (without consuming it).
    static std::vector<CaseData> SavedBoxes() {
        std::vector<CaseData> out;
        const int count = GameTool::GetInt(DataManager::CaseDataCountKey, 0);
        for (int i = 0; i < count; ++i) {
            const std::string key = DataManager::CaseDataPrefix + std::to_string(i);
            if (auto data = CaseData::FromJson(GameTool::GetString(key))) out.push_back(*data);
        }
        return out;
    }
    static void SaveBoxes(const std::vector<CaseData>& boxes) { DataManager::SaveCaseDataList(boxes); }
    bool WaitForBoxes(std::size_t n, double seconds = 20.0) {
        return StepUntil([&] { return Boxes().size() >= n; }, seconds);
    }
};

}  // namespace mm::test
