/*
 * Creates the shop object inside a building that already stands and hands ShopManager references
 * to parts of it: the partition walls, the door and new queue spots. Building and furniture are
 * found by name, so both must exist before Build runs; a part that is not found is skipped.
 * FloorObjects comes last, when the manager's walls, door and queue are filled in.
 */
#include "content/ShopFloorLayout.h"

#include <string>

#include "content/FloorObjects.h"
#include "content/ModelKit.h"
#include "content/ShopBuilding.h"
#include "content/ShopFurniture.h"
#include "shopfloor/BaseItem.h"
#include "host/GameObject.h"
#include "host/Transform.h"
#include "host/physics/BoxCollider.h"
#include "shopfloor/ShopManager.h"
#include "shopfloor/TrashCan.h"

namespace mm::content {
namespace {


void SetUpWalls(GameObject* building, ShopManager* manager) {
    // Sized up front so that wall i keeps slot i; a wall that is not found leaves its slot empty.
    manager->standingWalls.resize(ShopBuilding::PartitionWallCount);
    for (int i = 0; i < ShopBuilding::PartitionWallCount; ++i) {
        GameObject* wall = building->FindChild(ShopBuilding::PartitionWallName(i));
        if (!wall) continue;
        // Solid, so that nobody walks through a wall still standing.
        if (!wall->GetComponent<BoxCollider>()) wall->AddComponent<BoxCollider>();
        // Wall 0 is both the wallPrefab and the entry in slot 0.
        if (i == 0) manager->wallPrefab.Reset(wall);
        manager->standingWalls[static_cast<std::size_t>(i)].Reset(wall);
    }
}

void SetUpQueue(GameObject* shop, ShopManager* manager) {
    for (int i = 0; i < ShopManager::QueuePlaces; ++i) {
        // Turned to face the counter (-X).
        GameObject* spot = ModelKit::Group("PaymentPos." + std::to_string(i), shop, glm::vec3(0.0f),
                                           {0.0f, -90.0f, 0.0f});
        // Set after parenting, through SetPosition, so ShopOrigin's offset is not added; spot 2
        // gets z = 2.9 + 2 x 0.9 = 4.7.
        spot->transform()->SetPosition(ShopFloorLayout::FirstQueueSpot +
                                       ShopFloorLayout::QueueStep * static_cast<float>(i));
        manager->paymentList.emplace_back(spot->transform());
    }
}

}  // namespace

void ShopFloorLayout::GiveTrashCanItsBehaviour() {
    GameObject* can = GameObject::Find(ShopFurniture::TrashCanName);
    // A can that already has its TrashCan is left alone, so repeated calls change nothing.
    if (!can || can->GetComponent<TrashCan>()) return;
    // Removed at once, before TrashCan is added, so the two never sit on the can together.
    if (BaseItem* plain = can->GetComponent<BaseItem>()) GameObject::DestroyImmediate(plain);
    can->AddComponent<TrashCan>();
}

void ShopFloorLayout::Build(GameObject* plot) {
    GameObject* building = plot ? plot->FindChild(ShopBuilding::AssetName) : nullptr;
    GameObject* shop = GameObject::Create(ShopObjectName, building ? building : plot);
    shop->transform()->SetLocalPosition(ShopOrigin);
    // Start (and with it the saved boxes and the walls) runs once the scene is built.
    auto* manager = shop->AddComponent<ShopManager>();
    if (building) {
        SetUpWalls(building, manager);
        if (GameObject* front = building->FindChild(ShopBuilding::FrontName)) {
            if (GameObject* door = front->FindChild(ShopBuilding::DoorName)) manager->doorTransform.Reset(door->transform());
        }
    }
    SetUpQueue(shop, manager);
    GiveTrashCanItsBehaviour();
    FloorObjects::Build(building, manager);
}

}  // namespace mm::content
