/*
 * Passes the player's looks and presses on to the unplaced rack behind myLord, and does nothing
 * once that handle is empty. Nav mesh carving stays off from RackGoodsInit until OnDestroy turns
 * it on again.
 */
#include "shopfloor/RackGoods.h"

#include "host/GameObject.h"
#include "host/nav/NavMeshObstacle.h"
#include "shopfloor/RackItem.h"

namespace mm {

void RackGoods::RackGoodsInit(RackItem* rack, const std::string& name, const std::string& logo) {
    myLord = rack;
    myName = name;
    myLogo = logo;
    myType = E_ItemType::货架;
    SetCarving(false);
}

void RackGoods::SetCarving(bool on) {
    // The search takes in inactive children too, so an obstacle under a hidden part of the rack is
    // found; a rack without one is left alone.
    if (NavMeshObstacle* obstacle = gameObject()->GetComponentInChildren<NavMeshObstacle>(true))
        obstacle->SetCarving(on);
}

void RackGoods::OnHandleByPlayer(PBehaviour* player) {
    if (RackItem* rack = myLord.Get()) rack->PickUp(player);
}

void RackGoods::OnLongPressHandleByPlayer(PBehaviour* player) {
    OnHandleByPlayer(player);
}

void RackGoods::OnLookMe(PBehaviour* /*player*/) {
    if (RackItem* rack = myLord.Get()) rack->LightUp();
}

void RackGoods::OnNotLookMe(PBehaviour* /*player*/) {
    if (RackItem* rack = myLord.Get()) rack->LightDown();
}

void RackGoods::HightInit(Transform* /*meshTransform*/) {}
void RackGoods::EyelineColliderInit(bool /*isTrigger*/) {}

void RackGoods::OnDestroy() {
    // The handle goes when the rack is placed: from then on customers must walk round it.
    SetCarving(true);
    BaseItem::OnDestroy();
}

}  // namespace mm
