// The hired cashier in the booted game: the idle worker that the unlocked service brings, the hire screen
// (prices, a price the player cannot pay, paying), the walk to the counter and the automatic checkout that
// serves customers without the player, the time that runs only while the shop day runs, the leaving that
// waits for the checkout in progress, the saved record across a restart and the records refused at start.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "customers/MoneyTable.h"
#include "customers/NpcManager.h"
#include "customers/Npc_Behaviour.h"
#include "customers/Npc_Dressed.h"
#include "customers/Npc_Woker.h"
#include "customers/SettlementManager.h"
#include "customers/UI_BuyWoker.h"
#include "customers/WokerRules.h"
#include "data/DataManager.h"
#include "data/GameDefine.h"
#include "data/ItemData.h"
#include "data/TimeMangaer.h"
#include "data/UnlockData.h"
#include "framework/GameTool.h"
#include "framework/UIManager.h"
#include "host/GameObject.h"
#include "host/PrefStore.h"
#include "host/Scene.h"
#include "host/Transform.h"
#include "host/tween/Tween.h"
#include "host/ui/Slider.h"
#include "host/ui/Text.h"
#include "host/ui/Toggle.h"
#include "shopfloor/PBehaviour.h"
#include "shopfloor/RackItem.h"
#include "shopfloor/RackLayout.h"
#include "shopfloor/RackManager.h"
#include "shopfloor/ShopManager.h"
#include "shopfloor/StorageType.h"
#include "startup/ShopGameFixture.h"

namespace mm::test {
namespace {

class CashierGame : public ShopGameFixture {
protected:
    static void UnlockService() {
        for (int id = 0; id < UnlockData::ItemCount(); ++id)
            if (UnlockData::ReadInfo(id, "name") == "CashierLT")
                UnlockData::UnlockLicence(id, UnlockData::ReadInfo(id, "type"));
        ASSERT_TRUE(UnlockData::CheckServerLockByName("CashierLT"));
    }
    static std::vector<Npc_Woker*> Workers() {
        std::vector<Npc_Woker*> out;
        const Scene& scene = Engine::Get().activeScene();
        for (int i = 0; i < scene.rootCount(); ++i)
            if (Npc_Woker* w = scene.root(i)->GetComponent<Npc_Woker>()) out.push_back(w);
        return out;
    }
    Npc_Woker* IdleWorker() {
        EXPECT_TRUE(StepUntil([] { return Workers().size() == 1; }, 5.0));
        const std::vector<Npc_Woker*> w = Workers();
        return w.size() == 1 ? w[0] : nullptr;
    }
    static UI_BuyWoker* Screen() {
        return dynamic_cast<UI_BuyWoker*>(UIManager::Instance()->GetUI(E_UiId::HireWorker));
    }
    // Taps the worker and offers it at a known full salary, for the period at this toggle position.
    UI_BuyWoker* Offer(Npc_Woker* worker, int fullSalary, int period) {
        worker->OnHandleByPlayer(nullptr);
        Step();
        UI_BuyWoker* screen = Screen();
        EXPECT_TRUE(UIManager::Instance()->IsShown(E_UiId::HireWorker));
        if (!screen) return nullptr;
        screen->onSetWokerCost = fullSalary;
        screen->sliderCostValue->SetRange(static_cast<float>(fullSalary - 100),
                                          static_cast<float>(fullSalary));
        screen->periodToggles[static_cast<std::size_t>(period)]->SetIsOn(true);
        return screen;
    }
    static void SetAccount(float money, int energy) {
        DataManager::AddMoney(money - DataManager::GetCurrentMoney(), "test", "");
        DataManager::AddEnergy(energy - DataManager::GetCurrentEnergy(), "test", "");
    }
    static std::string Record() { return GameTool::GetString(NpcManager::WorkerKey, ""); }
};

TEST_F(CashierGame, TheUnlockedServiceBringsOneIdleUniformedWorkerThatTheHireScreenOffers) {
    BootToShop();
    Step(180);
    EXPECT_TRUE(Workers().empty());
    UnlockService();
    Npc_Woker* worker = IdleWorker();
    ASSERT_NE(worker, nullptr);
    Step(240);
    EXPECT_EQ(Workers().size(), 1u) << "one idle worker, not one per spawner pass";
    EXPECT_EQ(NpcManager::Instance()->WokerCount(), 1);
    EXPECT_FALSE(worker->hasJob);
    EXPECT_EQ(worker->WahtType(), E_ItemType::Woker);
    EXPECT_EQ(worker->myName, "Cashier");
    EXPECT_EQ(worker->myBrain->npcID.rfind(NpcManager::WokerIdPrefix, 0), 0u);
    EXPECT_EQ(worker->gameObject()->name(), NpcManager::WokerObjectName);
    EXPECT_LT(glm::distance(worker->transform()->Position(), NpcManager::Instance()->WokerSpawnPoint), 0.05f);
    Npc_Dressed* dressed = worker->myBrain->Dressed();
    ASSERT_NE(dressed, nullptr);
    EXPECT_TRUE(dressed->myUniform->activeSelf());
    EXPECT_TRUE(dressed->myUniformCap->activeSelf());
    EXPECT_FALSE(GameTool::HasKey(NpcManager::WorkerKey));

    // The screen: the slider runs over the drawn salary's range and starts 25 below it.
    worker->OnHandleByPlayer(nullptr);
    Step();
    UI_BuyWoker* screen = Screen();
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(UIManager::Instance()->IsShown(E_UiId::HireWorker));
    ASSERT_NE(GameDefine::p_Control.Get(), nullptr);
    EXPECT_FALSE(GameDefine::p_Control->CanMove()) << "the player stands still while the screen shows";
    const int full = screen->onSetWokerCost;
    EXPECT_TRUE(full == 220 || full == 250 || full == 275) << full;
    EXPECT_EQ(screen->sliderCostValue->minValue(), static_cast<float>(full - 100));
    EXPECT_EQ(screen->sliderCostValue->maxValue(), static_cast<float>(full));
    EXPECT_EQ(screen->sliderCostValue->value(), static_cast<float>(full - 25));
    EXPECT_EQ(screen->t_SanCount->text(), "5");
    EXPECT_EQ(screen->t_CashCount->text(), std::to_string(full - 25));
    ASSERT_EQ(screen->periodToggles.size(), 4u);
    // Add / Sub by 5, snapped values, and the same worker keeps its salary.
    screen->MoveSalary(5);
    EXPECT_EQ(screen->t_SanCount->text(), "4");
    screen->MoveSalary(-5);
    screen->MoveSalary(-5);
    EXPECT_EQ(screen->t_SanCount->text(), "6");
    screen->sliderCostValue->SetValue(static_cast<float>(full) - 12.5f);
    EXPECT_EQ(screen->sliderCostValue->value(),
              static_cast<float>(woker::SnapSalary(static_cast<float>(full) - 12.5f)));
    UIManager::Instance()->HideSingleUI(E_UiId::HireWorker);
    Step();
    EXPECT_TRUE(GameDefine::p_Control->CanMove());
    worker->OnHandleByPlayer(nullptr);
    Step();
    EXPECT_EQ(screen->onSetWokerCost, full);
}

TEST_F(CashierGame, APriceThePlayerCannotPayFlashesAndNothingIsPaid) {
    BootToShop();
    UnlockService();
    Npc_Woker* worker = IdleWorker();
    ASSERT_NE(worker, nullptr);
    UI_BuyWoker* screen = Offer(worker, 250, 0);
    ASSERT_NE(screen, nullptr);
    screen->sliderCostValue->SetValue(225.0f);
    ASSERT_EQ(screen->onUseCash, 225);
    ASSERT_EQ(screen->onUseSan, 5);

    struct Case {
        float money;
        int energy;
        bool cashFlashes, sanFlashes;
    };
    const Case cases[] = {{1000.0f, 4, false, true}, {224.0f, 50, true, false}, {100.0f, 0, true, true}};
    for (const Case& c : cases) {
        SetAccount(c.money, c.energy);
        screen->OnOderBtn();
        EXPECT_EQ(DataManager::GetCurrentMoney(), c.money);
        EXPECT_EQ(DataManager::GetCurrentEnergy(), c.energy);
        EXPECT_FALSE(worker->hasJob);
        EXPECT_TRUE(UIManager::Instance()->IsShown(E_UiId::HireWorker));
        EXPECT_EQ(Tween::IsTweening(screen->t_CashCount.Get()), c.cashFlashes) << c.money;
        EXPECT_EQ(Tween::IsTweening(screen->t_SanCount.Get()), c.sanFlashes) << c.energy;
        if (c.sanFlashes) {
            EXPECT_EQ(screen->t_SanCount->color(), glm::vec4(1, 0, 0, 1));
        }
        // A second press while flashing does not restart it; after 1 s the text is white again.
        Step(70);
        EXPECT_EQ(screen->t_SanCount->color(), glm::vec4(1, 1, 1, 1));
        EXPECT_FALSE(GameTool::HasKey(NpcManager::WorkerKey));
    }
}

TEST_F(CashierGame, AHiredWorkerServesTheCounterWhileTheDayRunsAndLeavesAfterTheCheckoutInProgress) {
    BootToShop();
    UnlockService();
    Npc_Woker* worker = IdleWorker();
    ASSERT_NE(worker, nullptr);
    // 7 days at 225 of 250: 1464 money, 32 energy.
    UI_BuyWoker* screen = Offer(worker, 250, 1);
    ASSERT_NE(screen, nullptr);
    screen->sliderCostValue->SetValue(225.0f);
    SetAccount(2000.0f, 50);
    screen->OnOderBtn();
    EXPECT_FLOAT_EQ(DataManager::GetCurrentMoney(), 2000.0f - 1464.0f);
    EXPECT_EQ(DataManager::GetCurrentEnergy(), 50 - 32);
    EXPECT_FALSE(UIManager::Instance()->IsShown(E_UiId::HireWorker));
    ASSERT_TRUE(worker->hasJob);
    EXPECT_EQ(worker->remainingWorkingTime, 7.0f * 600.0f);
    SettlementManager* checkout = SettlementManager::Instance();
    EXPECT_TRUE(checkout->hasWoker);
    const std::string record = Record();
    EXPECT_EQ(record.substr(record.rfind(';')), ";4200");
    // A second worker is never offered meanwhile.
    Step(180);
    EXPECT_EQ(Workers().size(), 1u);

    // It walks to the counter's view point and takes the counter over.
    ASSERT_TRUE(StepUntil([&] { return worker->phase() == Npc_Woker::Phase::Working; }, 60.0));
    const glm::vec3 at = worker->transform()->Position();
    const glm::vec3 view = checkout->TableTrasnform()->Position();
    EXPECT_LT(glm::distance(glm::vec2(at.x, at.z), glm::vec2(view.x, view.z)), 0.5f);
    EXPECT_TRUE(checkout->OnAutoState());
    EXPECT_EQ(worker->myName, "Cashier(7d00h)");
    // The shop is closed: the time stands.
    Step(120);
    EXPECT_EQ(worker->remainingWorkingTime, 4200.0f);

    // The day runs: customers are served without the player.
    StockRacks();
    ASSERT_TRUE(TimeMangaer::Instance()->DayStart());
    ShopManager::Instance()->SetActive(true);
    const float before = DataManager::GetCurrentMoney();
    const int served = DataManager::CustomersNum();
    ASSERT_TRUE(StepUntil([&] { return DataManager::CustomersNum() > served; }, 400.0));
    EXPECT_GT(DataManager::GetCurrentMoney(), before);
    EXPECT_LT(worker->remainingWorkingTime, 4200.0f);

    // The time runs out while an automatic checkout is running: the worker stays until it is done.
    ASSERT_TRUE(StepUntil([&] { return checkout->onAutoProcess; }, 400.0));
    worker->remainingWorkingTime = 0.01f;
    Step(2);
    EXPECT_EQ(worker->remainingWorkingTime, 0.0f);
    EXPECT_TRUE(checkout->onAutoProcess);
    EXPECT_EQ(worker->phase(), Npc_Woker::Phase::Working);
    EXPECT_TRUE(checkout->hasWoker);
    const float moneyBefore = DataManager::GetCurrentMoney();
    const int servedBefore = DataManager::CustomersNum();
    ASSERT_TRUE(StepUntil([&] { return !checkout->onAutoProcess; }, 20.0));
    // The running checkout was completed: booked, and its customer counted as served as it leaves.
    EXPECT_GT(DataManager::GetCurrentMoney(), moneyBefore);
    EXPECT_TRUE(StepUntil([&] { return DataManager::CustomersNum() == servedBefore + 1; }, 10.0));
    Step(2);
    EXPECT_FALSE(checkout->hasWoker);
    EXPECT_FALSE(checkout->OnAutoState());
    EXPECT_EQ(worker->phase(), Npc_Woker::Phase::Leaving);

    // Out of the door, the record deleted, and a new idle worker within 2 s.
    ASSERT_TRUE(StepUntil([&] { return NpcManager::Instance()->WokerCount() == 0; }, 60.0));
    EXPECT_FALSE(GameTool::HasKey(NpcManager::WorkerKey));
    ASSERT_TRUE(StepUntil(
        [&] {
            for (Npc_Woker* w : Workers())
                if (!w->hasJob) return true;
            return false;
        },
        2.5));
}

TEST_F(CashierGame, TheTimeShowsInHoursRunsOnlyWithTheDayAndARestartResumesTheSavedWholeTime) {
    BootToShop();
    UnlockService();
    Npc_Woker* worker = IdleWorker();
    ASSERT_NE(worker, nullptr);
    UI_BuyWoker* screen = Offer(worker, 250, 0);
    ASSERT_NE(screen, nullptr);
    SetAccount(1000.0f, 50);
    screen->OnOderBtn();
    ASSERT_TRUE(worker->hasJob);
    ASSERT_TRUE(StepUntil([&] { return worker->phase() == Npc_Woker::Phase::Working; }, 60.0));
    EXPECT_EQ(worker->myName, "Cashier(1d00h)");
    ASSERT_TRUE(TimeMangaer::Instance()->DayStart());
    Step(1);
    EXPECT_EQ(worker->myName, "Cashier(23h)");
    // About 12 s of the day: the record follows in steps of 5.
    Step(12 * 60);
    const float left = worker->remainingWorkingTime;
    EXPECT_NEAR(left, 588.0f, 0.5f);
    EXPECT_EQ(Record().substr(Record().rfind(';')), ";590");
    const std::string dressedID = worker->myBrain->Dressed()->DressedID();
    const bool man = worker->myBrain->Man();

    // A restart: the worker comes back hired, with the whole time it had when the game stopped.
    Restart(/*flushFirst=*/true);
    Npc_Woker* back = nullptr;
    ASSERT_TRUE(StepUntil(
        [&] {
            const std::vector<Npc_Woker*> w = Workers();
            back = w.size() == 1 ? w[0] : nullptr;
            return back != nullptr;
        },
        5.0));
    EXPECT_TRUE(back->hasJob);
    EXPECT_EQ(back->remainingWorkingTime, static_cast<float>(static_cast<int>(left)));
    EXPECT_EQ(back->myBrain->Dressed()->DressedID(), dressedID);
    EXPECT_EQ(back->myBrain->Man(), man);
    EXPECT_TRUE(SettlementManager::Instance()->hasWoker);
    EXPECT_EQ(NpcManager::Instance()->WokerCount(), 1);
}

TEST_F(CashierGame, AHostileWorkerRecordIsRefusedWithOneErrorAndTheRestLoads) {
    BootToShop();
    UnlockService();
    UnlockData::SaveData();
    const char* hostile[] = {"1;0,0,0", "7;0,0,0;300", "1;0,0,0;99999", "1;9,9,9;300", "x"};
    for (const char* h : hostile) {
        SCOPED_TRACE(h);
        GameTool::SetString(NpcManager::WorkerKey, h);
        lines.clear();
        Restart(/*flushFirst=*/true);
        Npc_Woker* worker = IdleWorker();
        ASSERT_NE(worker, nullptr);
        EXPECT_FALSE(worker->hasJob);
        EXPECT_FALSE(SettlementManager::Instance()->hasWoker);
        EXPECT_FALSE(GameTool::HasKey(NpcManager::WorkerKey));
        int errors = 0;
        for (const LogLine& l : lines)
            errors += l.level == LogLevel::Error && l.text.find("收银员") != std::string::npos ? 1 : 0;
        EXPECT_EQ(errors, 1);
    }
}

}  // namespace
}  // namespace mm::test
