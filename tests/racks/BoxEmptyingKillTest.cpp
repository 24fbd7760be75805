// Kills the game with SIGKILL while crates of apples are being emptied onto the produce rack, then restarts
// it on the same save. A goods that leaves a box is on a shelf: after every restart the boxes and the shelves
// together hold what they held at one moment of the last two seconds before the kill (or since the last
// holding the store had written, when writing fell behind), never a goods twice or none. The worker is this
// test program itself, running the disabled worker test in a child process.

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdlib>
#include <fstream>
#include <random>
#include <thread>
#include <utility>
#include <vector>

#include "data/DataManager.h"
#include "host/Engine.h"
#include "host/PrefStore.h"
#include "racks/KillMoment.h"
#include "racks/RackGameFixture.h"
#include "shopfloor/MyBox.h"
#include "shopfloor/ShopManager.h"
#include "support/FileStore.h"
#include "support/TutorialDone.h"

namespace mm::test {
namespace {

constexpr const char* DirVariable = "MINIMART_BOX_EMPTYING_KILL_DIR";
constexpr int Kills = 20;
constexpr int CratesAtOnce = 3;

// Goods in boxes, goods on the produce rack's shelves.
using Holding = std::pair<int, int>;

class BoxEmptyingKill : public RackGameFixture {
protected:
    static std::vector<MyBox*> Boxes() {
        std::vector<MyBox*> boxes;
        if (ShopManager* shop = ShopManager::Instance())
            for (const Handle<GameObject>& h : shop->caseList)
                if (GameObject* g = h.Get()) boxes.push_back(g->GetComponent<MyBox>());
        return boxes;
    }
    // Boots and waits until every saved box is built again.
    void BootWithBoxes() {
        BootToShop();
        const auto saved = static_cast<std::size_t>(GameTool::GetInt(DataManager::CaseDataCountKey, 0));
        ASSERT_TRUE(StepUntil([&] { return Boxes().size() >= saved; }, 60.0)) << saved << " boxes saved";
        Step(2);
    }
    static Holding Held() {
        Holding h{0, 0};
        for (const MyBox* box : Boxes())
            h.first += box->hasCount;
        for (const auto& layer : Rack(0)->layoutScripts)
            h.second += layer->GoodsCount();
        return h;
    }
};

// The worker: empties crates of apples onto the produce rack one goods per 0.2 s, as a held function button
// does; a full shelf is sold off a little, an empty crate is thrown away and new crates are delivered.
// After every frame that changed what the boxes and shelves hold, or after which the store had written every
// change, it journals (steady ms, boxes, shelves, 1 when that holding is on disk else 0).
TEST_F(BoxEmptyingKill, DISABLED_Worker) {
    const char* dirText = std::getenv(DirVariable);
    ASSERT_NE(dirText, nullptr);
    const fs::path dir(dirText);
    OpenFileStore(dir);
    BootWithBoxes();
    std::ofstream journal(dir / "journal.txt", std::ios::app);
    std::mt19937 rng(static_cast<unsigned>(::getpid()));
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    ShopManager* shop = ShopManager::Instance();
    Holding last{-1, -1};
    bool lastOnDisk = false;
    // One frame, journaled when it changed what the boxes and shelves hold or when the store has just caught
    // up with it.
    auto frame = [&] {
        Step();
        const Holding now = Held();
        const bool onDisk = PrefStore::Get().PendingChanges() == 0;
        if (now != last || (onDisk && !lastOnDisk)) {
            journal << WallMillis() << ' ' << now.first << ' ' << now.second << ' ' << (onDisk ? 1 : 0)
                    << '\n'
                    << std::flush;
            last = now;
        }
        lastOnDisk = onDisk;
    };
    for (;;) {
        std::vector<MyBox*> boxes = Boxes();
        std::erase_if(boxes, [](const MyBox* b) { return b->hasCount <= 0; });
        if (boxes.empty()) {
            // Every crate is empty: away with them, and a new delivery.
            for (MyBox* box : Boxes()) {
                shop->DeleteCaseData(box->gameObject());
                GameObject::Destroy(box->gameObject());
            }
            for (int i = 0; i < CratesAtOnce; ++i)
                shop->BoxGenerateByID(Apple);
            for (int f = 0; f < 600 && static_cast<int>(Boxes().size()) < CratesAtOnce; ++f)
                frame();
        } else {
            MyBox* box = boxes[static_cast<std::size_t>(pick(static_cast<int>(boxes.size())))];
            RackLayout* layer = Layer(0, static_cast<std::size_t>(pick(4)));
            if (layer->GoodsCount() >= layer->maxContainers) {
                for (ProductItem* p : layer->TakeGoods(1 + pick(6)))
                    GameObject::Destroy(p->gameObject());
            } else {
                box->targetStorage = layer;
                // Held for a while: a goods every 0.2 s until the box is empty or the shelf full.
                for (int f = 0; f < 10 + pick(60) && box->hasCount > 0; ++f) {
                    box->UpGoods();
                    frame();
                }
                box->targetStorage = nullptr;
            }
        }
        for (int f = 0, n = 1 + pick(4); f < n; ++f)
            frame();
    }
}

TEST_F(BoxEmptyingKill, TwentyKillsWhileABoxIsEmptiedLoseNoGoodsAndMakeNone) {
    const fs::path dir = dataDir / "kill";
    fs::create_directories(dir);
    std::mt19937 rng(20261224u);
    int killsWhileWorking = 0;
    for (int kill = 0; kill < Kills; ++kill) {
        SCOPED_TRACE(kill);
        const std::int64_t killedAt = RunWorkerUntilKilled(
            "BoxEmptyingKill.DISABLED_Worker", DirVariable, dir, kill, rng, std::chrono::milliseconds(3000),
            std::chrono::milliseconds(3000), KillTiming::FromJournal);
        ASSERT_GE(killedAt, 0);

        // What the boxes and shelves held during the last two seconds before the kill, and just before them;
        // and every holding from the last one the store had on disk on. On a loaded machine a write can come
        // later than two seconds after a change; it never leaves a holding older than the last one written.
        std::vector<Holding> recent;
        std::vector<Holding> journaled;
        std::size_t lastOnDisk = 0;
        Holding before{-1, -1};
        std::ifstream journal(dir / "journal.txt");
        std::int64_t at = 0;
        int onDisk = 0;
        Holding h;
        while (journal >> at >> h.first >> h.second >> onDisk) {
            if (onDisk == 1) lastOnDisk = journaled.size();
            journaled.push_back(h);
            if (at < killedAt - RecentSaveMillis)
                before = h;
            else
                recent.push_back(h);
        }
        if (before.first >= 0) recent.push_back(before);
        if (!journaled.empty())
            recent.insert(recent.end(), journaled.begin() + static_cast<std::ptrdiff_t>(lastOnDisk),
                          journaled.end());

        OpenFileStore(dir);
        ResetGameState();
        BootWithBoxes();
        const Holding restored = Held();
        for (const MyBox* box : Boxes()) {
            EXPECT_GE(box->hasCount, 0);
            EXPECT_LE(box->hasCount, 16);
            EXPECT_EQ(box->Holder()->childCount(), box->hasCount);
        }
        for (const auto& layer : Rack(0)->layoutScripts) {
            EXPECT_LE(layer->GoodsCount(), layer->maxContainers);
            EXPECT_EQ(layer->gameObject()->childCount(), layer->GoodsCount());
        }
        // Nothing journaled yet (killed while booting): the save is what the previous round left, which the
        // previous round checked.
        if (!journaled.empty()) {
            // The kill may fall between a frame's save and its journal line: one goods more on a shelf and
            // one fewer in a box than the last line says, a sale of up to six taken off, or a crate
            // delivered.
            const Holding last = journaled.back();
            const bool movedOne = restored.first == last.first - 1 && restored.second == last.second + 1;
            const bool sold = restored.first == last.first && restored.second < last.second &&
                              restored.second >= last.second - 6;
            const bool delivered = restored.second == last.second && restored.first > last.first &&
                                   (restored.first - last.first) % 16 == 0;
            const bool inRecent = std::find(recent.begin(), recent.end(), restored) != recent.end();
            EXPECT_TRUE(inRecent || movedOne || sold || delivered)
                << "restored " << restored.first << " in boxes and " << restored.second
                << " on shelves; the last two seconds and the holdings since the last one on disk were "
                << ::testing::PrintToString(recent) << "; the journal ended with "
                << ::testing::PrintToString(std::vector<Holding>(
                       journaled.end() -
                           static_cast<std::ptrdiff_t>(std::min<std::size_t>(journaled.size(), 8)),
                       journaled.end()))
                << " (the last on disk: line " << lastOnDisk + 1 << " of " << journaled.size() << ")";
        }
        // Goods moved in this round before the kill: boxes and shelves changed at least twice.
        if (journaled.size() > 2) ++killsWhileWorking;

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
    // Most kills fell while goods were on the move, not during start-ups.
    EXPECT_GE(killsWhileWorking, Kills / 2);
}

}  // namespace
}  // namespace mm::test
