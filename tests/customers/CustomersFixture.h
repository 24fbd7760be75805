/*
 * Runs customers and their spawner against one shared TestShopFloor. SetUp installs it as the
 * floor customers talk to and hands the spawner callbacks that read the same object, so both see
 * the same goods. A test first adds shelves and any saved records, then calls BuildManager, then
 * advances time with Step or StepUntil while it changes `open`, prices or the payment state.
 * TearDown detaches the floor and the callbacks again, because both point into the fixture.
 */
#pragma once
// A small shop world for the customers: the real item and licence tables, the singleton host with the
// routine host and the game clock, a walkable floor, street lines, character templates with the parts the
// customers look for, and a shop floor with a four-place queue, a door, shelves of products and the
// checkout's progress that a test moves by hand (standing in for the counter until the shop's managers are
// wired in).

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "customers/NpcManager.h"
#include "customers/NpcShopFloor.h"
#include "customers/Npc_Behaviour.h"
#include "customers/Npc_Dressed.h"
#include "customers/Npc_InShop.h"
#include "customers/Npc_Wandering.h"
#include "data/DataController.h"
#include "data/ExcelData.h"
#include "data/TimeMangaer.h"
#include "data/UnlockData.h"
#include "framework/ComponentSingleton.h"
#include "framework/GameTool.h"
#include "framework/RoutineController.h"
#include "host/GameObject.h"
#include "host/Log.h"
#include "host/Random.h"
#include "host/Scene.h"
#include "host/Transform.h"
#include "host/anim/Animator.h"
#include "host/assets/PrefabAsset.h"
#include "host/nav/NavSurfaceSource.h"
#include "host/nav/NavSystem.h"
#include "host/physics/BoxCollider.h"
#include "host/physics/RigidBody.h"
#include "support/EngineFixture.h"
#include "support/GameState.h"

namespace mm::test {

// A shelf: products in slot order, each with its item id and the price of the moment.
class TestShelf final : public Component {
public:
    int itemId = 0;
    float price = 1.0f;
    // Slots may hold empty handles, as when a test destroys a product, so HasCount and TakeGoods
    // test each handle instead of trusting the vector's size.
    std::vector<Handle<GameObject>> products;
    // The item id goes into each product's name, so itemId must be set first, as AddShelf does.
    // Products stand 0.1 apart: the third is at x = 0.2.
    void Stock(int count) {
        for (int i = 0; i < count; ++i) {
            GameObject* p = GameObject::Create("Product" + std::to_string(itemId), gameObject());
            p->transform()->SetLocalPosition({0.1f * i, 1.0f, 0.0f});
            products.emplace_back(p);
        }
    }
};

class TestShopFloor final : public NpcShopFloor {
public:
    bool exists = true;
    glm::vec3 door{0.0f, 0.0f, -3.0f};
    std::vector<Npc_InShop*> queue;
    // Nothing in this class advances it. A test assigns the steps, and OnSettlementReset puts it
    // back to 0.
    int paymentState = 0;
    bool playerAtRegister = false;
    int annoyances = 0;
    std::vector<NpcGoods> counter;
    std::vector<Handle<TestShelf>> shelves;

    bool ShopExists() const override { return exists; }
    glm::vec3 GetDoorPos() const override { return door; }
    GameObject* NewBasketModel() override {
        GameObject* basket = GameObject::Create("Basket");
        GameObject* body = GameObject::Create("Basket.Body", basket);
        GameObject::Create("Basket.Filling", body);
        return basket;
    }
    GameObject* NewBagModel() override { return GameObject::Create("Bag"); }
    // A full queue is left unchanged and answers false, so the customer has to ask again later. A
    // customer already queuing is not looked for here; callers add each one once.
    bool AddToCashList(Npc_InShop* npc) override {
        if (queue.size() >= QueuePlaces) return false;
        queue.push_back(npc);
        return true;
    }
    // The place is worked out from the current order on every call, so it shifts when someone
    // ahead goes: in {a, b, c}, c has 2, and 1 once a is removed. Outside the queue the answer is
    // -1.
    int GetIndex(const Npc_InShop* npc) const override {
        const auto it = std::find(queue.begin(), queue.end(), npc);
        return it == queue.end() ? -1 : static_cast<int>(it - queue.begin());
    }
    // Removes the customer from whatever place it holds and does nothing if it is absent, unlike
    // RemoveFromCashList, which drops whoever is at the front.
    void LeaveCashList(Npc_InShop* npc) override { queue.erase(std::remove(queue.begin(), queue.end(), npc), queue.end()); }
    // Places run along +z one unit apart: index 0 is at z = 2 and index 3 at z = 5. The -1 of
    // GetIndex is not filtered out here.
    glm::vec3 GetPaymentPosition(int index) const override { return {2.0f, 0.0f, 2.0f + 1.0f * index}; }
    glm::quat GetPaymentRotation(int) const override { return glm::quat(1.0f, 0.0f, 0.0f, 0.0f); }
    int GetPaymentState() const override { return paymentState; }
    void RemoveFromCashList() override {
        if (!queue.empty()) queue.erase(queue.begin());
    }
    void OnSettlementReset() override { paymentState = 0; }
    void AddProductsToArea(const NpcGoods& product, bool) override { counter.push_back(product); }
    void PlayNpcAnnoyanceAudio() override { ++annoyances; }
    bool PlayerAtRegister() const override { return playerAtRegister; }
    bool HasGoodsInShop() const override { return GoodsCount() > 0; }
    // Serves both HasGoodsInShop and the spawner's goodsCount callback, so customers and spawner
    // cannot disagree about whether the shop is empty. Shelves whose handle is empty are skipped.
    int GoodsCount() const {
        int n = 0;
        for (const auto& s : shelves)
            if (s) n += HasCount(s.Get());
        return n;
    }
    Handle<Component> GetRandomRack() override {
        std::vector<TestShelf*> stocked;
        for (const auto& s : shelves)
            if (s && HasCount(s.Get()) > 0) stocked.push_back(s.Get());
        // Returning before the draw avoids indexing an empty list. The draw below passes the size
        // as upper bound and relies on Range leaving that bound out.
        if (stocked.empty()) return {};
        return Handle<Component>(stocked[static_cast<std::size_t>(Random::Range(0, static_cast<int>(stocked.size())))]);
    }
    glm::vec3 GetSetPos(Component* shelf) const override {
        // The offset is along world axes, whatever the shelf's rotation: a shelf at (3, 0, 4) is
        // visited at (3, 0, 3.2).
        return shelf->transform()->Position() + glm::vec3(0.0f, 0.0f, -0.8f);
    }
    int FirstGoodsId(Component* shelf) const override { return HasCount(shelf) > 0 ? Shelf(shelf)->itemId : -1; }
    int HasCount(Component* shelf) const override {
        int n = 0;
        for (const auto& p : Shelf(shelf)->products)
            if (p) ++n;
        return n;
    }
    // Takes up to n products from the front and may return fewer. With slots {empty, A, B} and n =
    // 1 it skips the empty one, hands over A and leaves {B}. The price is copied into each item,
    // so a later change on the shelf does not reach goods already taken.
    std::vector<NpcGoods> TakeGoods(Component* shelf, int n) override {
        std::vector<NpcGoods> out;
        TestShelf* s = Shelf(shelf);
        for (auto& p : s->products) {
            if (static_cast<int>(out.size()) >= n) break;
            if (!p) continue;
            NpcGoods g;
            g.model = p;
            g.id = s->itemId;
            g.price = s->price;
            out.push_back(g);
            // Only empties the slot; erasing here would invalidate the loop's iterators. The erase
            // after the loop removes these slots together with those that were empty before.
            p.Reset();
        }
        s->products.erase(std::remove_if(s->products.begin(), s->products.end(), [](const auto& h) { return !h; }),
                          s->products.end());
        return out;
    }
    std::string ShelfLogName(Component* shelf) const override { return shelf->gameObject()->name(); }

private:
    // Unchecked cast: the component must be a TestShelf, which holds for what GetRandomRack hands
    // out.
    static TestShelf* Shelf(Component* c) { return static_cast<TestShelf*>(c); }
};

class CustomersFixture : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        ResetGameState();
        // A fixed seed makes the random draws repeat from run to run.
        Random::Seed(2121);
        LoadTable("LicenceCfg.csv", DataController::Instance().dicLicence);
        LoadTable("ItemCfg.csv", DataController::Instance().dicItem);
        UnlockData::LoadData();
        // The listener captures this fixture, so its id is kept for TearDown to remove it. Errors
        // logged before this point are not collected.
        logId = Log::AddListener([this](LogLevel level, std::string_view text) {
            if (level == LogLevel::Error) errors.emplace_back(text);
        });
        GameObject* host = GameObject::Create(SingletonHostName);
        host->AddComponent<RoutineController>();
        host->AddComponent<TimeMangaer>();
        GameObject* floor = GameObject::Create("Floor");
        // Half the 0.1 thickness below zero puts the top at y = 0. The floor reaches 8 units each
        // way, which covers the street lines, while a point such as (40, 0, 40) lies off it.
        floor->transform()->SetPosition({0.0f, -0.05f, 0.0f});
        floor->AddComponent<NavSurfaceSource>()->SetSize({16.0f, 0.1f, 16.0f});
        NpcShopFloor::Install(&shop);
        // The callbacks read the fixture's fields at each call, so a test can open or close the
        // shop midway.
        NpcManager::shop.shopExists = [this] { return shop.exists; };
        NpcManager::shop.isOpen = [this] { return open; };
        NpcManager::shop.goodsCount = [this] { return shop.GoodsCount(); };
        NpcManager::shop.productModel = [](int id) { return GameObject::Create("Product" + std::to_string(id)); };
    }

    void TearDown() override {
        Log::RemoveListener(logId);
        // Floor and callbacks go before the engine is torn down, so nothing that runs during that
        // reaches them. The game state is reset last, to leave nothing for the next test.
        NpcShopFloor::Install(nullptr);
        NpcManager::shop = {};
        EngineFixture::TearDown();
        ResetGameState();
    }

    static void LoadTable(const char* file, ExcelTable& table) {
        std::ifstream in(std::filesystem::path(MINIMART_ASSET_DIR) / "Cfg" / file);
        std::stringstream text;
        text << in.rdbuf();
        std::string error;
        // ASSERT needs a function returning void, and its failure leaves only LoadTable: SetUp
        // carries on with the next step.
        ASSERT_TRUE(ExcelData::Parse(text.str(), table, [](LogLevel, const std::string&) {}, error)) << error;
    }

    // A character: body, dress, walker, a model with an animator and the two hands.
    static GameObject* BuildCharacter(bool man) {
        GameObject* root = GameObject::Create(man ? "Man" : "Woman");
        auto* body = root->AddComponent<RigidBody>();
        body->SetKinematic(true);
        body->SetUseGravity(false);
        GameObject* model = GameObject::Create("模型", root);
        model->AddComponent<Animator>();
        GameObject::Create("Hand.L", model);
        GameObject::Create("Hand.R", model);
        auto* dressed = root->AddComponent<Npc_Dressed>();
        for (int i = 0; i < 3; ++i)
            dressed->myHeair.emplace_back(GameObject::Create("Hair" + std::to_string(i), model));
        for (int i = 0; i < 2; ++i)
            dressed->myHumanType.emplace_back(GameObject::Create("Body" + std::to_string(i), model));
        root->AddComponent<Npc_Wandering>();
        root->AddComponent<Npc_Behaviour>()->man = man;
        return root;
    }

    // The manager with its lines: Line00 along z = -6 with the door between its waypoints 2 and 3.
    NpcManager* BuildManager(int passersBy = 0) {
        GameObject* m = GameObject::Create("NpcManager");
        // Waypoints are children in the order given, so that order is the line's direction. The
        // lines are built before the manager component is added to their parent.
        auto line = [m](const char* name, std::vector<glm::vec3> points) {
            GameObject* l = GameObject::Create(name, m);
            for (const glm::vec3& p : points)
                GameObject::Create("P", l)->transform()->SetPosition(p);
        };
        line("Line00", {{-7, 0, -6}, {-4, 0, -6}, {-1, 0, -6}, {1, 0, -6}, {4, 0, -6}, {7, 0, -6}});
        line("Line01", {{7, 0, -7}, {0, 0, -7}, {-7, 0, -7}});
        line("Line02", {{-7, 0, 7}, {7, 0, 7}});
        auto* npc = m->AddComponent<NpcManager>();
        npc->CustomerSpawnPoint = {{0.0f, 0.0f, -4.0f}};
        npc->restorePosition = {0.0f, 0.0f, 1.0f};
        npc->walkMan = std::make_shared<PrefabAsset>("Man", [](GameObject*) { return BuildCharacter(true); });
        npc->walkWoMan = std::make_shared<PrefabAsset>("Woman", [](GameObject*) { return BuildCharacter(false); });
        npc->maxCount = passersBy;
        return npc;
    }

    TestShelf* AddShelf(const glm::vec3& at, int itemId, float price, int count) {
        GameObject* g = GameObject::Create("Shelf" + std::to_string(itemId));
        g->transform()->SetPosition(at);
        auto* s = g->AddComponent<TestShelf>();
        // Set before Stock, which names the products after the item.
        s->itemId = itemId;
        s->price = price;
        s->Stock(count);
        shop.shelves.emplace_back(s);
        return s;
    }

    // Searches the scene instead of asking the manager, which lets tests check InShopNpcCount
    // against what really exists. The order follows the scene's roots, not the queue, and the
    // pointers are good only until a customer is destroyed.
    std::vector<Npc_InShop*> LiveCustomers() const {
        std::vector<Npc_InShop*> out;
        const Scene& scene = engine->activeScene();
        for (int i = 0; i < scene.rootCount(); ++i)
            for (Npc_InShop* c : scene.root(i)->GetComponentsInChildren<Npc_InShop>(true))
                out.push_back(c);
        return out;
    }

    // Steps until cond holds or the seconds run out; answers whether it held.
    template <class F>
    bool StepUntil(F cond, double seconds) {
        // Counts 60 steps to the second, so 10.0 allows 600. The condition is tested before each
        // step and once after the last, so one that already holds costs no step.
        for (int i = 0; i < static_cast<int>(seconds * 60.0); ++i) {
            if (cond()) return true;
            Step();
        }
        return cond();
    }

    TestShopFloor shop;
    bool open = false;
    std::vector<std::string> errors;
    int logId = -1;
};

}  // namespace mm::test
