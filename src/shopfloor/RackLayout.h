#pragma once
// One shelf layer of a rack: it holds goods of one product only, up to that product's box size, and only
// goods of its storage class. Goods take ordered slots from the layer's arranger; the layer's price label
// shows the product while it holds any.

#include <string>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "data/RackLayoutData.h"
#include "host/Object.h"
#include "shopfloor/BaseItem.h"
#include "shopfloor/StorageType.h"

namespace mm {

class GameObject;
class GoodsLabel;
class ObjectAligner;
class ProductItem;
class RackItem;

class RackLayout : public BaseItem {
public:
    static constexpr const char* EmptyWordKey = "item.state.empty";
    static constexpr const char* StockSound = "将纸箱里的商品上架到货柜上";
    static constexpr int DefaultCapacity = 12;
    // Stocking: goods glide to their slot, hopping this high on the way.
    static constexpr float StockSeconds = 0.5f;
    static constexpr float StockHop = 0.35f;
    static constexpr float StockSoundNear = 1.0f;
    static constexpr float StockSoundFar = 7.0f;

    // --- the layer ---
    Handle<RackItem> myLord;
    StorageType thisCargoType = StorageType::无;
    Handle<ObjectAligner> itemPosManager;
    glm::vec3 spacing{0.01f, 0.01f, 0.01f};
    int oneRowCount = -1;
    Handle<GoodsLabel> goodsLabel;
    std::string str_DefaultStorageRackName = "Empty";
    RackLayoutData includedGoodsInfo{-1, 0};
    bool canUsed = true;
    int maxContainers = DefaultCapacity;
    glm::vec4 goodOutLineColor{0.0f, 1.0f, 0.0f, 1.0f};
    glm::vec4 badOutLineColor{1.0f, 0.0f, 0.0f, 1.0f};
    bool hasInit = true;

    // --- set-up ---
    void DataInit(RackItem* rack);
    // Back to empty: no goods id, the rack's name with the empty word, the label hidden.
    void ResetRackInfo();
    void SetName(const std::string& text) override;

    // --- the item contract: the layer stands for its rack, lights it and hands it to the player ---
    void Awake() override;
    void HightInit(Transform* meshTransform) override;
    void EyelineColliderInit(bool isTrigger) override;
    void OnLookMe(PBehaviour* player) override;
    void OnNotLookMe(PBehaviour* player) override;
    // A long press picks the whole rack up.
    void OnLongPressHandleByPlayer(PBehaviour* player) override;
    void LightUp() override;
    void LightDown() override;
    void CancelKeepLight() override;
    void SetHightLightShow(const glm::vec4& color, float width, bool needContinue, bool needOn,
                           bool needSet) override;

    // --- stocking ---
    // Whether goods of goodsID and class `type` fit here; colours the rack's outline green or red.
    bool CanIn(int goodsID, StorageType type);
    // Takes one goods object (with its product record) onto the layer; false when it does not fit.
    bool ReceiveGoods(GameObject* goods);
    // Recreates saved goods: at most the capacity, counted as they are made.
    void AddGoods(int goodsID, int count);

    // --- customers ---
    // Up to count goods, in child order, with their price refreshed; left on the layer.
    std::vector<ProductItem*> GetGoodsInfo(int count);
    // The same goods, taken off the layer (the caller moves them away).
    std::vector<ProductItem*> TakeGoods(int count);
    // Where a customer stands to take goods.
    glm::vec3 GetSetPos() const;

    // --- queries ---
    bool GetHasGoods() const { return hasCount > 0; }
    int GoodsCount() const { return hasCount; }
    // The goods id while the layer holds goods; otherwise clears the layer's record and answers -1.
    int GoodsType();
    // (goods id, count), storing the count.
    RackLayoutData GoodsInfo();
    StorageType ThisCargoType() const { return thisCargoType; }
    std::string RackName() const;

protected:
    Object* HandleStandIn() override;

private:
    // Reads the product's name, image and box size and shows the label: once, when goods first arrive on an
    // empty layer.
    void RecordGoodsInfo();
    void SetGoodsId(int goodsID);
    bool CreateAligner();
};

}  // namespace mm
