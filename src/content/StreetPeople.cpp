#include "content/StreetPeople.h"

#include <string>
#include <vector>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>

#include "content/Characters.h"
#include "content/ShopBuilding.h"
#include "content/Street.h"
#include "customers/NpcManager.h"
#include "host/GameObject.h"
#include "host/Transform.h"
#include "host/assets/ContentRegistry.h"
#include "host/nav/NavSurfaceSource.h"

namespace mm::content {
namespace {

constexpr float DoorX = ShopBuilding::DoorCenterX;
// Along the shop's front, between the front and the trees.
constexpr float FrontWalkZ = -1.3f;
// Along the kerb on the shop's side, beyond the trees.
constexpr float KerbWalkZ = -3.3f;
// The far pavement, both ways (the bus shelter stands behind them).
constexpr float FarWalkZ = -13.1f;
constexpr float FarHouseWalkZ = -13.9f;
constexpr float LineEndX = 42.0f;
constexpr float EntranceDepth = 3.0f;
constexpr float EntranceSlab = 0.1f;

void Line(GameObject* manager, const std::string& name, const std::vector<glm::vec3>& points) {
    GameObject* line = GameObject::Create(name, manager);
    for (std::size_t i = 0; i < points.size(); ++i) {
        GameObject* w = GameObject::Create("Point" + std::to_string(i), line);
        w->transform()->SetPosition(points[i]);
    }
}

}  // namespace

GameObject* StreetPeople::Build(GameObject* parent) {
    Characters::Register();
    GameObject* manager = GameObject::Create(ManagerName, parent);
    // Line00 passes the door: waypoint 2 on its left, 3 on its right.
    Line(manager, NpcManager::HomeLine,
         {{-LineEndX, 0, FrontWalkZ}, {-14.0f, 0, FrontWalkZ}, {DoorX - 1.6f, 0, FrontWalkZ},
          {DoorX + 1.6f, 0, FrontWalkZ}, {18.0f, 0, FrontWalkZ}, {LineEndX, 0, FrontWalkZ}});
    Line(manager, "Line01",
         {{LineEndX, 0, KerbWalkZ}, {12.0f, 0, KerbWalkZ}, {0.0f, 0, KerbWalkZ}, {-LineEndX, 0, KerbWalkZ}});
    Line(manager, "Line02",
         {{-LineEndX, 0, FarWalkZ}, {-10.0f, 0, FarWalkZ}, {10.0f, 0, FarWalkZ}, {LineEndX, 0, FarWalkZ}});
    Line(manager, "Line03", {{LineEndX, 0, FarHouseWalkZ}, {0.0f, 0, FarHouseWalkZ}, {-LineEndX, 0, FarHouseWalkZ}});
    // Over the zebra crossing in front of the door, from the far pavement to the shop's side.
    Line(manager, "Line04",
         {{-LineEndX, 0, FarWalkZ}, {DoorX - 0.6f, 0, FarWalkZ}, {DoorX - 0.6f, 0, Street::ShopPavementZ + 0.6f},
          {DoorX + 4.0f, 0, KerbWalkZ + 0.9f}, {LineEndX, 0, KerbWalkZ + 0.9f}});

    // The pavement in front of the door is walkable, joined to the shop's floor through the door only.
    GameObject* entrance = GameObject::Create(EntranceName, parent);
    entrance->transform()->SetPosition({DoorX, -EntranceSlab * 0.5f, -EntranceDepth * 0.5f});
    auto* source = entrance->AddComponent<NavSurfaceSource>();
    source->SetSize({ShopBuilding::DoorWidth, EntranceSlab, EntranceDepth});

    // The manager reads its lines when it is added.
    auto* npc = manager->AddComponent<NpcManager>();
    npc->CustomerSpawnPoint = {{DoorX, 0.0f, -1.6f}, {DoorX - 0.25f, 0.0f, -2.3f}, {DoorX + 0.25f, 0.0f, -2.3f}};
    npc->WokerSpawnPoint = {DoorX - 1.0f, 0.0f, 2.0f};
    // The worker is turned about once made: standing here it faces into the shop.
    npc->WokerSpawnRotation = glm::angleAxis(glm::pi<float>(), glm::vec3(0.0f, 1.0f, 0.0f));
    npc->restorePosition = {DoorX, 0.0f, 1.2f};
    npc->walkMan = ContentRegistry::MakePrefab(Characters::ManKey);
    npc->walkWoMan = ContentRegistry::MakePrefab(Characters::WomanKey);
    npc->maxCount = PasserByCount;
    return manager;
}

}  // namespace mm::content
