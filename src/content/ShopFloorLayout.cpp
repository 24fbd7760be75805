#include "content/ShopFloorLayout.h"

#include <string>

#include "content/ModelKit.h"
#include "content/Palette.h"
#include "content/ShopBuilding.h"
#include "host/GameObject.h"
#include "host/Transform.h"
#include "host/physics/BoxCollider.h"
#include "host/render/MeshRenderer.h"
#include "shopfloor/ShopManager.h"
#include "shopfloor/TrashCan.h"

namespace mm::content {
namespace {

using render::PrimitiveType;
namespace pal = palette;

constexpr float BinDiameter = 0.56f;
constexpr float BinHeight = 0.78f;

glm::vec4 Shade(const glm::vec4& c, float f) {
    return {c.r * f, c.g * f, c.b * f, c.a};
}

void SetUpWalls(GameObject* building, ShopManager* manager) {
    manager->standingWalls.resize(ShopBuilding::PartitionWallCount);
    for (int i = 0; i < ShopBuilding::PartitionWallCount; ++i) {
        GameObject* wall = building->FindChild(ShopBuilding::PartitionWallName(i));
        if (!wall) continue;
        // Solid, so that nobody walks through a wall still standing.
        if (!wall->GetComponent<BoxCollider>()) wall->AddComponent<BoxCollider>();
        if (i == 0) manager->wallPrefab.Reset(wall);
        manager->standingWalls[static_cast<std::size_t>(i)].Reset(wall);
    }
}

void SetUpQueue(GameObject* shop, ShopManager* manager) {
    for (int i = 0; i < ShopManager::QueuePlaces; ++i) {
        // Turned to face the counter at the front of the line (-Z).
        GameObject* spot = ModelKit::Group("PaymentPos." + std::to_string(i), shop, glm::vec3(0.0f),
                                           {0.0f, 180.0f, 0.0f});
        spot->transform()->SetPosition(ShopFloorLayout::FirstQueueSpot +
                                       ShopFloorLayout::QueueStep * static_cast<float>(i));
        manager->paymentList.emplace_back(spot->transform());
    }
}

}  // namespace

GameObject* ShopFloorLayout::BuildTrashCan(GameObject* parent, const glm::vec3& at) {
    const ModelKit::Materials& kit = ModelKit::Shared();
    GameObject* bin = ModelKit::Group(TrashCanName, parent, at);
    bin->AddComponent<BoxCollider>(glm::vec3(BinDiameter, BinHeight, BinDiameter),
                                   glm::vec3(0.0f, BinHeight * 0.5f, 0.0f));
    GameObject* body = ModelKit::Part("Body", bin, PrimitiveType::Cylinder, kit.satin,
                                      {0.0f, BinHeight * 0.45f, 0.0f}, {BinDiameter, BinHeight * 0.9f, BinDiameter},
                                      pal::Teal);
    (void)body;
    ModelKit::Part("Band", bin, PrimitiveType::Cylinder, kit.satin, {0.0f, BinHeight * 0.62f, 0.0f},
                   {BinDiameter + 0.01f, 0.08f, BinDiameter + 0.01f}, pal::Cream);
    ModelKit::Part("Rim", bin, PrimitiveType::Cylinder, kit.glossy, {0.0f, BinHeight * 0.91f, 0.0f},
                   {BinDiameter + 0.04f, 0.04f, BinDiameter + 0.04f}, pal::DeepTeal);
    ModelKit::Part("Mouth", bin, PrimitiveType::Cylinder, kit.matte, {0.0f, BinHeight * 0.93f, 0.0f},
                   {BinDiameter - 0.06f, 0.01f, BinDiameter - 0.06f}, pal::Ink);
    // A recycling mark on the band: three arrows round a circle.
    for (int i = 0; i < 3; ++i)
        ModelKit::Part("Mark", bin, PrimitiveType::Box, kit.matte,
                       {0.0f, BinHeight * 0.62f, -(BinDiameter * 0.5f + 0.008f)}, {0.06f, 0.014f, 0.004f},
                       pal::Leaf, {0.0f, 0.0f, 60.0f * static_cast<float>(i)});
    ModelKit::Part("Pedal", bin, PrimitiveType::Box, kit.glossy, {0.0f, 0.03f, -(BinDiameter * 0.5f + 0.05f)},
                   {0.16f, 0.03f, 0.1f}, Shade(pal::Metal, 1.2f));
    ModelKit::Shadow(bin, glm::vec3(0.0f), {BinDiameter + 0.3f, BinDiameter + 0.3f}, 0.4f);
    ModelKit::Group(TrashCan::EnterPosName, bin, {0.0f, BinHeight * 0.9f, 0.0f});
    bin->AddComponent<TrashCan>();
    return bin;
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
    BuildTrashCan(building ? building : plot, TrashCanPosition);
}

}  // namespace mm::content
