// Kills the game with SIGKILL while it stocks shelves and moves racks, then restarts it on the same save.
// The worker is this test program itself, running the disabled worker test in a child process.

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <random>
#include <thread>

#include "host/Engine.h"
#include "host/Random.h"
#include "racks/KillMoment.h"
#include "racks/RackGameFixture.h"
#include "support/FileStore.h"
#include "support/TutorialDone.h"

namespace mm::test {
namespace {

constexpr const char* DirVariable = "MINIMART_RACK_KILL_DIR";
constexpr int Kills = 20;

class RackKill : public RackGameFixture {
protected:
    int TotalOnShelves() const {
        int total = 0;
        for (const auto& r : Manager()->allRacks)
            for (const auto& layer : r->layoutScripts)
                total += layer->GoodsCount();
        return total;
    }
};

// The worker: stocks, takes and moves for as long as it lives, and writes the shop's goods total after
// every change (steady milliseconds, total) to the journal.
TEST_F(RackKill, DISABLED_Worker) {
    const char* dirText = std::getenv(DirVariable);
    ASSERT_NE(dirText, nullptr);
    const fs::path dir(dirText);
    OpenFileStore(dir);
    BootToShop();
    std::ofstream journal(dir / "journal.txt", std::ios::app);
    // What the restart brought back, before any change of this round.
    journal << WallMillis() << ' ' << TotalOnShelves() << '\n' << std::flush;
    std::mt19937 rng(static_cast<unsigned>(::getpid()));
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    const int fruit[] = {Apple, Banana};
    const int dry[] = {Cola, 5};
    for (;;) {
        const int action = pick(10);
        if (action < 6) {
            const std::size_t rack = static_cast<std::size_t>(pick(2));
            RackLayout* layer = Layer(rack, static_cast<std::size_t>(pick(4)));
            Stock(layer, rack == 0 ? fruit[pick(2)] : dry[pick(2)], 1);
        } else if (action < 8) {
            RackLayout* layer = Layer(static_cast<std::size_t>(pick(2)), static_cast<std::size_t>(pick(4)));
            for (ProductItem* p : layer->TakeGoods(1 + pick(3)))
                GameObject::Destroy(p->gameObject());
        } else {
            RackItem* rack = Rack(1);
            rack->PickUp(nullptr);
            for (int f = 0; f < 20 + pick(40); ++f) {
                rack->transform()->SetPosition({4.2f + 0.1f * pick(30), 0.0f, 5.0f + 0.1f * pick(30)});
                if (pick(8) == 0) rack->SetPlaceRotate(pick(2) ? 90 : -90);
                Step();
            }
            if (!rack->TryPlace()) rack->CancelPlace();
            EventDispatcher::TriggerEvent(E_MessageType::PlaceItemStateSwitch, false);
        }
        Step(1 + pick(6));
        journal << WallMillis() << ' ' << TotalOnShelves() << '\n' << std::flush;
    }
}

TEST_F(RackKill, TwentyKillsWhileStockingAndMovingLeaveEveryRackWholeWithItsGoods) {
    const fs::path dir = dataDir / "kill";
    fs::create_directories(dir);
    std::mt19937 rng(20261224u);
    int previous = 0;  // goods on the shelves after the last restart (a new save has none)
    for (int kill = 0; kill < Kills; ++kill) {
        SCOPED_TRACE(kill);
        const std::int64_t killedAt = RunWorkerUntilKilled(
            "RackKill.DISABLED_Worker", DirVariable, dir, kill, rng, std::chrono::milliseconds(2500),
            std::chrono::milliseconds(2500), KillTiming::FromJournal);
        ASSERT_GE(killedAt, 0);

        // What the shop held during the last two seconds before the kill, and just before them.
        std::vector<int> recent;
        int before = 0;
        std::ifstream journal(dir / "journal.txt");
        std::int64_t at = 0;
        int total = 0;
        std::vector<int> journaled;
        while (journal >> at >> total) {
            journaled.push_back(total);
            if (at < killedAt - RecentSaveMillis)
                before = total;
            else
                recent.push_back(total);
        }
        recent.push_back(before);

        OpenFileStore(dir);
        ResetGameState();
        BootToShop();
        ASSERT_EQ(Manager()->allRacks.size(), 2u);
        int restored = 0;
        for (const auto& r : Manager()->allRacks) {
            const RackItem* rack = r.Get();
            EXPECT_EQ(rack->myState, MovableItemState::置立);
            const glm::vec3 p = rack->transform()->Position();
            EXPECT_FLOAT_EQ(p.y, 0.0f);
            EXPECT_GT(p.x, 0.0f);
            EXPECT_LT(p.x, 9.0f);
            EXPECT_GT(p.z, 0.0f);
            EXPECT_LT(p.z, 12.0f);
            const glm::vec3 f = rack->transform()->Rotation() * glm::vec3(0.0f, 0.0f, 1.0f);
            const float yaw = glm::degrees(std::atan2(f.x, f.z));
            EXPECT_NEAR(std::remainder(yaw, 90.0f), 0.0f, 0.5f) << yaw;
            for (const auto& layer : rack->layoutScripts) {
                EXPECT_LE(layer->GoodsCount(), layer->maxContainers);
                EXPECT_EQ(layer->gameObject()->childCount(), layer->GoodsCount());
                restored += layer->GoodsCount();
            }
        }
        EXPECT_EQ(Manager()->AllGoodsCount(), restored);
        if (journaled.empty()) {
            // Killed while starting, before the worker changed anything: the save is what the last round
            // left.
            EXPECT_EQ(restored, previous) << "killed while starting";
        } else {
            // The kill may fall between an action's save and its journal line: that action (one goods
            // stocked, or up to three taken) may show in the save already.
            const int last = journaled.back();
            const bool inFlight = restored <= last + 1 && restored >= last - 3;
            EXPECT_TRUE(inFlight || std::find(recent.begin(), recent.end(), restored) != recent.end())
                << "restored " << restored << " goods, the last two seconds held "
                << ::testing::PrintToString(recent);
        }
        previous = restored;

        // Back to a stopped program for the next round.
        PrefStore::Get().Close();
        engine.reset();
        ResetGameState();
        engine = std::make_unique<Engine>();
        engine->SetSimulatedTime(true);
        engine->clock().UseFixed(FixedUnixTime);
        test::StartWithTutorialDone();
        boot::GameBoot::Register(*engine);
    }
}

}  // namespace
}  // namespace mm::test
