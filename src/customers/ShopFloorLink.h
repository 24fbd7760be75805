#pragma once
// The customers' view of the shop floor on the game's managers: the door, the queue and the payment
// progress of ShopManager, the racks of RackManager, the player's state. The counter's part (laying goods
// down, the hurry-up bell) goes to the checkout through hooks it sets.

#include <functional>

#include "customers/NpcShopFloor.h"

namespace mm {

class ProductItem;

class ShopFloorLink final : public NpcShopFloor {
public:
    // The link the game installs (NpcManager does, when nothing else is installed).
    static ShopFloorLink& Main();

    // Set by the checkout: lays a product on the counter; rings the counter's bell.
    static inline std::function<void(ProductItem* product, bool theLastOne)> addProductsToArea;
    static inline std::function<void()> playNpcAnnoyanceAudio;

    // Where the basket and bag templates are when the shop has none of its own.
    static constexpr const char* BasketKey = "ItemPrefabs/Others/Basket";
    static constexpr const char* BagKey = "ItemPrefabs/Others/Bag";

    bool ShopExists() const override;
    glm::vec3 GetDoorPos() const override;
    GameObject* NewBasketModel() override;
    GameObject* NewBagModel() override;
    bool AddToCashList(Npc_InShop* npc) override;
    int GetIndex(const Npc_InShop* npc) const override;
    void LeaveCashList(Npc_InShop* npc) override;
    glm::vec3 GetPaymentPosition(int index) const override;
    glm::quat GetPaymentRotation(int index) const override;
    int GetPaymentState() const override;
    void RemoveFromCashList() override;
    void OnSettlementReset() override;
    void AddProductsToArea(const NpcGoods& product, bool theLastOne) override;
    void PlayNpcAnnoyanceAudio() override;
    bool PlayerAtRegister() const override;
    bool HasGoodsInShop() const override;
    Handle<Component> GetRandomRack() override;
    glm::vec3 GetSetPos(Component* shelf) const override;
    int FirstGoodsId(Component* shelf) const override;
    int HasCount(Component* shelf) const override;
    std::vector<NpcGoods> TakeGoods(Component* shelf, int n) override;
    std::string ShelfLogName(Component* shelf) const override;

    // A product model of an item for a restored basket, priced at today's selling price (nullptr when the
    // item has no model).
    static GameObject* ProductModel(int itemId);
};

}  // namespace mm
