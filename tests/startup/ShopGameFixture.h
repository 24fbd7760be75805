#pragma once
// The real game booted to the shop scene with its shop state and rack registry, for the tests that play
// with customers, the checkout and the cashier: booting, starting again on the same save, and shelves filled
// at once.

#include <limits>
#include <memory>

#include "boot/GameBoot.h"
#include "data/E_GoodsType.h"
#include "data/ItemData.h"
#include "host/Engine.h"
#include "host/PrefStore.h"
#include "shopfloor/RackItem.h"
#include "shopfloor/RackLayout.h"
#include "shopfloor/RackManager.h"
#include "shopfloor/ShopManager.h"
#include "shopfloor/StorageType.h"
#include "startup/StartupFixture.h"
#include "support/TutorialDone.h"

namespace mm::test {

class ShopGameFixture : public StartupFixture {
protected:
    void BootToShop() {
        Boot();
        ASSERT_TRUE(
            StepUntil([&] { return InShopScene() && ShopManager::Instance() && RackManager::Instance(); }));
    }
    // Stops the game and starts it again on the same save. Without `flushFirst` the store keeps only what it
    // had flushed, as a killed program leaves it; with it, what a normal quit writes.
    void Restart(bool flushFirst = false) {
        if (flushFirst) PrefStore::Get().Flush();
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
    // Fills every layer of up to `racks` racks with the first goods that fit it; answers the goods count.
    static int StockRacks(int racks = std::numeric_limits<int>::max()) {
        int stocked = 0;
        int done = 0;
        for (const Handle<RackItem>& h : RackManager::Instance()->allRacks) {
            RackItem* rack = h.Get();
            if (!rack || done >= racks) continue;
            ++done;
            for (const Handle<RackLayout>& l : rack->layoutScripts) {
                RackLayout* layer = l.Get();
                if (!layer) continue;
                for (int id = 0; id < ItemData::ItemCount(); ++id) {
                    E_GoodsType type{};
                    if (!ItemData::ReadType(id, type) || static_cast<int>(type) > 3) continue;
                    if (!layer->CanIn(id, GoodsStorageType(type))) continue;
                    layer->AddGoods(id, layer->maxContainers);
                    stocked += layer->hasCount;
                    break;
                }
            }
        }
        return stocked;
    }
};

}  // namespace mm::test
