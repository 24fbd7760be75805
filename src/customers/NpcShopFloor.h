#pragma once
// What a customer needs from the shop floor: the door, the checkout queue of four places and the checkout's
// progress, the racks' goods, the counter, and the carried models. The shop floor implements it over its
// managers and installs it with Install(); customers do nothing while none is installed.

#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "host/Component.h"
#include "host/Object.h"

namespace mm {

class GameObject;
class Npc_InShop;

// A product a customer took: its model, item id and the price it had when taken.
struct NpcGoods {
    Handle<GameObject> model;
    int id = -1;
    float price = 0.0f;
};

class NpcShopFloor {
public:
    static constexpr int QueuePlaces = 4;

    virtual ~NpcShopFloor() = default;
    static NpcShopFloor* Current() { return current_; }
    static void Install(NpcShopFloor* floor) { current_ = floor; }

    // --- the shop ---
    virtual bool ShopExists() const = 0;
    virtual glm::vec3 GetDoorPos() const = 0;
    // Fresh copies of the basket and bag templates (nullptr while the shop does not exist).
    virtual GameObject* NewBasketModel() = 0;
    virtual GameObject* NewBagModel() = 0;

    // --- the checkout queue ---
    // False when four customers are queued already.
    virtual bool AddToCashList(Npc_InShop* npc) = 0;
    // The customer's place (0 at the counter), -1 when not queued.
    virtual int GetIndex(const Npc_InShop* npc) const = 0;
    // Takes the customer out of the queue wherever it stands; the rest move up.
    virtual void LeaveCashList(Npc_InShop* npc) = 0;
    virtual glm::vec3 GetPaymentPosition(int index) const = 0;
    virtual glm::quat GetPaymentRotation(int index) const = 0;
    // 0 reset, 2 last product scanned, 1 settlement started, 3 cash or card shown, 4 completed.
    virtual int GetPaymentState() const = 0;
    virtual void RemoveFromCashList() = 0;
    virtual void OnSettlementReset() = 0;
    // Lays a product on the counter.
    virtual void AddProductsToArea(const NpcGoods& product, bool theLastOne) = 0;
    virtual void PlayNpcAnnoyanceAudio() = 0;
    // Whether the player stands at the register or takes a payment.
    virtual bool PlayerAtRegister() const = 0;

    // --- racks ---
    virtual bool HasGoodsInShop() const = 0;
    // A shelf holding goods, drawn at random (an empty handle when none).
    virtual Handle<Component> GetRandomRack() = 0;
    virtual glm::vec3 GetSetPos(Component* shelf) const = 0;
    // The item id of the shelf's first product, -1 when empty.
    virtual int FirstGoodsId(Component* shelf) const = 0;
    virtual int HasCount(Component* shelf) const = 0;
    // Takes up to n products, first slots first, each priced at the current selling price.
    virtual std::vector<NpcGoods> TakeGoods(Component* shelf, int n) = 0;
    virtual std::string ShelfLogName(Component* shelf) const = 0;

private:
    static inline NpcShopFloor* current_ = nullptr;
};

}  // namespace mm
