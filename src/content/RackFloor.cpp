#include "content/RackFloor.h"

#include <string>

#include "content/ModelKit.h"
#include "content/ShopBuilding.h"
#include "host/GameObject.h"
#include "host/Transform.h"
#include "host/physics/BoxCollider.h"
#include "host/physics/LayerMask.h"
#include "shopfloor/RackManager.h"

namespace mm::content {
namespace {

// Racks stand on the shop floor ("CanSetArea") and never over a wall ("NoSetArea"): the probes of a carried
// rack look for both. A wall's scale is its size, so a unit box collider fits it.
void MarkRackAreas(GameObject* plot) {
    GameObject* shop = plot->FindChild(ShopBuilding::AssetName);
    if (!shop) return;
    if (GameObject* floor = shop->FindChild(ShopBuilding::FloorName)) floor->SetLayer(LayerMask::CanSetArea);
    for (int i = 0; i < shop->childCount(); ++i) {
        GameObject* part = shop->child(i);
        const std::string& name = part->name();
        const bool partition = name.rfind("PartitionWall.", 0) == 0;
        const bool outer = name == "Shop.Wall.Back" || name == "Shop.Wall.Left" || name == "Shop.Wall.Right";
        if (!partition && !outer) continue;
        if (!part->GetComponent<BoxCollider>()) part->AddComponent<BoxCollider>();
        part->SetLayer(LayerMask::NoSetArea);
    }
}

}  // namespace

void RackFloor::Build(GameObject* plot) {
    ModelKit::Group(SpawnPointName, plot, SpawnPoint);
    GameObject* fruit = ModelKit::Group(FruitPlaceName, plot, FruitPlace);
    GameObject* dry = ModelKit::Group(DryPlaceName, plot, DryPlace);
    MarkRackAreas(plot);

    // The registry's racks live under its object, at the world origin like the plot.
    GameObject* registry = GameObject::Create(ManagerName);
    auto* manager = registry->AddComponent<RackManager>();
    manager->defaultFuritRackTF = fruit->transform();
    manager->defaultDryRackTF = dry->transform();
}

}  // namespace mm::content
