/*
 * Loads the shop building into its street place on start, or logs an error when the place or the
 * resource manager is absent.
 */
#include "shopfloor/CityManager.h"

#include "framework/GameTool.h"
#include "framework/ResPath.h"
#include "framework/ResourcesManager.h"
#include "host/GameObject.h"
#include "host/Transform.h"

namespace mm {

void CityManager::Start() {
    Transform* place = superMarketPos.Get();
    ResourcesManager* resources = ResourcesManager::Instance();
    if (!place || !resources) {
        GameTool::LogError("城市管理：超市位置或资源管理为空");
        return;
    }
    GameObject* building =
        resources->LoadAsset(ResPath::BuildingsPrefabs + SuperMarketName, place->gameObject(), false);
    // Local zero puts the building exactly on its parent's origin.
    if (building) building->transform()->SetLocalPosition(glm::vec3(0.0f));
}

}  // namespace mm
