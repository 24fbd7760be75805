#pragma once
// The real game, headless and in-process, booted to the shop scene with its rack registry; a restart keeps
// the preference store as a killed and restarted program finds it. Goods are the product models of the
// content, with their product record, as a box hands them to a shelf.

#include <string>

#include "boot/GameBoot.h"
#include "data/E_ItemKeyWord.h"
#include "data/ItemData.h"
#include "framework/ResPath.h"
#include "framework/ResourcesManager.h"
#include "host/Engine.h"
#include "host/GameObject.h"
#include "host/PrefStore.h"
#include "shopfloor/ProductItem.h"
#include "shopfloor/RackItem.h"
#include "shopfloor/RackLayout.h"
#include "shopfloor/RackManager.h"
#include "shopfloor/StorageType.h"
#include "startup/StartupFixture.h"
#include "support/TutorialDone.h"

namespace mm::test {

class RackGameFixture : public StartupFixture {
protected:
    static constexpr int Apple = 0;
    static constexpr int Banana = 1;
    static constexpr int Cola = 7;
    static constexpr int IceCreamBar = 21;
    static constexpr int ProduceRackId = 43;
    static constexpr int DryRackId = 45;
    static constexpr int StorageRackId = 50;

    // Boots and waits for the registry's racks (the starter racks on a fresh save).
    void BootToShop(std::size_t racks = 2) {
        Boot();
        ASSERT_TRUE(StepUntil(
            [&] { return InShopScene() && RackManager::Instance() && Manager()->allRacks.size() >= racks; }));
        Step(2);
    }
    // Stops the program as a kill would (the store keeps what was flushed) and starts it again.
    void Restart(std::size_t racks) {
        PrefStore::Get().Flush();
        engine.reset();
        ResetGameState();
        engine = std::make_unique<Engine>();
        engine->SetSimulatedTime(true);
        engine->clock().UseFixed(FixedUnixTime + 60.0);
        engine->clock().SetUtcOffset(0);
        test::StartWithTutorialDone();
        boot::GameBoot::Register(*engine);
        BootToShop(racks);
    }

    static RackManager* Manager() { return RackManager::Instance(); }
    static RackItem* Rack(std::size_t i) { return Manager()->allRacks.at(i).Get(); }
    static RackLayout* Layer(std::size_t rack, std::size_t layer) {
        return Rack(rack)->layoutScripts.at(layer).Get();
    }
    static RackItem* RackOfItem(int itemId) {
        for (const auto& r : Manager()->allRacks)
            if (r && r->RackGoodsID() == itemId) return r.Get();
        return nullptr;
    }
    // One goods object of item id, with its product record, lying loose in the scene.
    static GameObject* Goods(int id) {
        const std::string key = ResPath::ItemPrefabs + ItemData::ReadInfo(id, E_ItemKeyWord::prefabsname);
        GameObject* g = ResourcesManager::Instance()->LoadAsset(key, false);
        EXPECT_NE(g, nullptr) << key;
        if (!g) return nullptr;
        auto* product = g->GetOrAddComponent<ProductItem>();
        product->id = id;
        E_GoodsType type = E_GoodsType::Null;
        ItemData::ReadType(id, type);
        product->type = GoodsStorageType(type);
        return g;
    }
    // Stocks n goods of id onto a layer one at a time, as a box does; answers how many it took.
    static int Stock(RackLayout* layer, int id, int n) {
        int taken = 0;
        for (int i = 0; i < n; ++i) {
            GameObject* g = Goods(id);
            if (layer->ReceiveGoods(g)) {
                ++taken;
            } else {
                GameObject::Destroy(g);
            }
        }
        return taken;
    }
    static std::optional<RackItemData> Record(const RackItem* rack) {
        return RackItemData::FromJson(GameTool::GetString(rack->myData.RackID));
    }
    static std::vector<std::string> SavedIds() {
        return RackManager::ParseIdList(GameTool::GetString(RackManager::SAVE_DATA_KEY_NAME));
    }
};

}  // namespace mm::test
