/*
 * Adds the spawn point under the plot, then creates a parentless registry object whose manager
 * gets its two starter rack places by name lookup in the plot.
 */
#include "content/RackFloor.h"

#include "content/ModelKit.h"
#include "content/ShopFurniture.h"
#include "framework/GameTool.h"
#include "host/GameObject.h"
#include "host/Transform.h"
#include "shopfloor/RackManager.h"

namespace mm::content {

void RackFloor::Build(GameObject* plot) {
    ModelKit::Group(SpawnPointName, plot, SpawnPoint);
    // The registry's racks live under its object, at the world origin.
    GameObject* registry = GameObject::Create(ManagerName);
    auto* manager = registry->AddComponent<RackManager>();
    // Both places are found by name, so renaming either furniture object means changing its
    // ShopFurniture constant too.
    manager->defaultFuritRackTF = GameTool::FindTheChild(plot, ShopFurniture::DefaultFuritRackName);
    manager->defaultDryRackTF = GameTool::FindTheChild(plot, ShopFurniture::DefaultDryRackName);
}

}  // namespace mm::content
