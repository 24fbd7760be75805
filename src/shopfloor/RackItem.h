#pragma once
// A rack: shop furniture with shelf layers ("内容" holds them), restored from and saved to its record under
// its own rack id. It can be moved (BaseMovableItem); until its first placement it is a delivered rack lying
// on the floor with a grab handle.

#include <functional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "data/E_GoodsType.h"
#include "data/RackItemData.h"
#include "host/Object.h"
#include "shopfloor/BaseMovableItem.h"
#include "shopfloor/StorageType.h"

namespace mm {

class PBehaviour;
class RackGoods;
class RackLayout;
class RackManager;

class RackItem : public BaseMovableItem {
public:
    static constexpr const char* ContentsName = "内容";
    static constexpr const char* AnalyticsEvent = "Rack";
    // An unplaced rack restored farther than this from the spawn point is brought back to it.
    static constexpr float MaxSpawnDistance = 20.0f;
    // A restored unplaced rack starts this high above its saved place and falls.
    static constexpr float RestoreLift = 0.5f;
    static constexpr float CheckOutlineWidth = 2.0f;
    static constexpr int MaxLayerLooks = 20;

    Handle<RackManager> myManager;
    RackItemData myData;
    Handle<GameObject> layoutRootObj;
    std::vector<Handle<RackLayout>> layoutScripts;
    MovableItemState debugState = MovableItemState::未放置;
    std::string myName;
    // Sprite key of the rack's image.
    std::string myLogo;
    Handle<RackGoods> rackGoods;
    int hasAllGoodsCount = 0;
    bool hasReportOnInit = false;

    // --- queries ---
    bool HasGoods() const { return hasAllGoodsCount > 0; }
    int RackGoodsID() const { return myData.RackGoodsID; }
    // The rack's item type (a rack type of the item table).
    E_GoodsType RackGoodsType() const;
    const std::string& RackName() const { return myName; }
    const std::string& RackLogo() const { return myLogo; }
    // The storage class of the first layer; none without layers.
    StorageType RackType() const;
    // Where customers stand: the standing area, or the rack itself without one.
    glm::vec3 StandingPos() const;

    // --- set-up and saving ---
    void InitForRackItemData(const RackItemData& data, RackManager* manager, bool isLoad);
    bool SwitchPlaceMode(MovableItemState newState, bool cancelHandle, bool needSave) override;
    // Writes the record (and with needSaveKey registers the rack and saves the list); answers the rack id.
    std::string SaveData(bool needSaveKey);
    void UpdateAllGoodsCount(int delta);
    // A layer holding goods, starting from a random one; none when the rack is empty.
    RackLayout* GetHasGoodsRackLayout();
    void SetName(const std::string& text);

    // --- moving ---
    // Picks the rack up: moving (saving), the standing areas shown, the rack given to the player.
    void PickUp(PBehaviour* player);

    void Awake() override;

private:
    void SetUpLayers(bool restore);
    void ReportAnalytics(bool isLoad);
};

}  // namespace mm
