#include "shopfloor/RackGoods.h"

#include "host/GameObject.h"
#include "host/nav/NavMeshObstacle.h"
#include "shopfloor/RackItem.h"

namespace mm {

void RackGoods::RackGoodsInit(RackItem* rack, const std::string& name, const std::string& logo) {
    myLord = rack;
    myName = name;
    myLogo = logo;
    SetCarving(false);
}

void RackGoods::SetCarving(bool on) {
    if (NavMeshObstacle* obstacle = gameObject()->GetComponentInChildren<NavMeshObstacle>(true))
        obstacle->SetCarving(on);
}

void RackGoods::Press() {
    if (RackItem* rack = myLord.Get()) rack->PickUp();
}

void RackGoods::OnDestroy() {
    // The handle goes when the rack is placed: from then on customers must walk round it.
    SetCarving(true);
}

}  // namespace mm
