#pragma once
// The grab handle of a delivered rack that has not been placed yet: pressing it picks the rack up.

#include <string>

#include "host/Object.h"
#include "shopfloor/BaseItem.h"

namespace mm {

class RackItem;

class RackGoods : public BaseItem {
public:
    Handle<RackItem> myLord;

    // Takes the rack, its name and image; customers walk through an unplaced rack's obstacle.
    void RackGoodsInit(RackItem* rack, const std::string& name, const std::string& logo);

    // --- the item contract: short and long press alike pick the rack up; looking lights the rack ---
    void OnHandleByPlayer(PBehaviour* player) override;
    void OnLongPressHandleByPlayer(PBehaviour* player) override;
    void OnLookMe(PBehaviour* player) override;
    void OnNotLookMe(PBehaviour* player) override;
    // No outline or collider of its own: the rack's serve.
    void HightInit(Transform* meshTransform) override;
    void EyelineColliderInit(bool isTrigger) override;

    void OnDestroy() override;

private:
    void SetCarving(bool on);
};

}  // namespace mm
