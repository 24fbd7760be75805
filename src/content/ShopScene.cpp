/*
 * Puts the shop scene together: a callback registered with the engine sets the global look, then
 * creates the street, the plot with the building and its contents, two lights, the delivery point
 * and the player. Furniture hangs under the building and the building under the plot, so both move
 * with the plot. The spawn point and the player stand outside it, so their places add the same
 * shop origin by hand.
 */
#include "content/ShopScene.h"

#include <cmath>

#include "content/PlayerObject.h"
#include "content/RackFloor.h"
#include "content/ShopBuilding.h"
#include "content/ShopFloorLayout.h"
#include "content/ShopFurniture.h"
#include "content/Street.h"
#include "host/Engine.h"
#include "host/GameObject.h"
#include "host/Transform.h"
#include "host/render/Light.h"
#include "host/render/RenderSettings.h"
#include "progression/TutorialManager.h"

namespace mm::content {
namespace {

constexpr float RadiansToDegrees = 57.2957795f;

void ApplyLook() {
    render::RenderSettings& settings = render::RenderSettings::Current();
    settings.ambientSky = glm::vec3(0.72f, 0.76f, 0.84f);
    settings.ambientGround = glm::vec3(0.56f, 0.48f, 0.40f);
    settings.ambientIntensity = 0.12f;
    settings.fogColor = glm::vec3(0.90f, 0.88f, 0.84f);
    settings.fogDensity = 0.006f;
    settings.skyZenith = glm::vec3(0.40f, 0.62f, 0.90f);
    settings.skyHorizon = glm::vec3(0.95f, 0.89f, 0.80f);
    settings.skyGround = glm::vec3(0.58f, 0.55f, 0.50f);
}

// The sun over the shop's roof, shining on the fronts across the road, and a cool fill from the other side.
void BuildCityLights() {
    GameObject* sun = GameObject::Create(ShopScene::SunName);
    // Yaw 200 sends the rays towards -Z (cos 200 is about -0.94), out over the street, while the
    // fill's yaw of 35 sends its rays back towards +Z.
    sun->transform()->SetLocalEulerAngles({48.0f, 200.0f, 0.0f});
    auto* sunLight = sun->AddComponent<render::Light>(render::LightType::Directional);
    sunLight->SetColor({1.0f, 0.93f, 0.80f});
    sunLight->SetIntensity(ShopScene::DaylightIntensity);
    sunLight->SetAmbient(0.2f);

    GameObject* fill = GameObject::Create(ShopScene::FillLightName);
    fill->transform()->SetLocalEulerAngles({30.0f, 35.0f, 0.0f});
    auto* fillLight = fill->AddComponent<render::Light>(render::LightType::Directional);
    fillLight->SetColor({0.42f, 0.48f, 0.60f});
    fillLight->SetIntensity(ShopScene::DaylightIntensity);
    fillLight->SetAmbient(0.15f);
}

// The player a few steps in from the door, turned towards the ordering computer at the back of the shop.
void BuildPlayer(const glm::vec3& shopOrigin) {
    const glm::vec3 stand = shopOrigin + ShopScene::PlayerStart;
    // The vector from the player's eyes to a point just in front of the screen. With the present
    // places x is 8.1 - 5.4 = 2.7 and z is 8.6 - 4.6 = 4.0, a yaw of about 34 degrees.
    const glm::vec3 look = shopOrigin + ShopFurniture::ComputerPosition +
                           glm::vec3(-0.25f, ShopFurniture::ComputerScreenHeight - 0.05f, 0.0f) -
                           (stand + glm::vec3(0.0f, PlayerObject::EyeHeight, 0.0f));
    const float yaw = std::atan2(look.x, look.z) * RadiansToDegrees;
    // Negated because looking down is a positive pitch: a target below the eyes has a negative
    // look.y.
    const float pitch = -std::atan2(look.y, std::sqrt(look.x * look.x + look.z * look.z)) * RadiansToDegrees;
    PlayerObject::Build(stand, yaw, pitch);
}

}  // namespace

void ShopScene::Register(Engine& engine) {
    engine.RegisterScene(Name, [](Scene& scene) { Build(scene); });
}

void ShopScene::Build(Scene& /*scene*/) {
    ApplyLook();
    const glm::vec3 shopOrigin(0.0f);
    // The span covers the outer faces of the side walls, x = -17.2 to 11.6, and does not include
    // shopOrigin.
    Street::Build(nullptr, {ShopBuilding::LeftWallX - ShopBuilding::OuterWallThickness,
                            ShopBuilding::RightWallX + ShopBuilding::OuterWallThickness});

    GameObject* plot = GameObject::Create(SuperMarketPosName);
    plot->transform()->SetLocalPosition(shopOrigin);
    GameObject* shop = ShopBuilding::Build(plot);
    ShopFurniture::Build(shop);
    RackFloor::Build(plot);
    // Comes after the building and furniture because it works with their partition walls and trash
    // can.
    ShopFloorLayout::Build(plot);

    BuildCityLights();
    GameObject* spawn = GameObject::Create(BoxSpawnPointName);
    spawn->transform()->SetLocalPosition(shopOrigin +
                                         glm::vec3(ShopBuilding::DoorCenterX + 1.6f, 0.0f, 1.8f));
    // The tutorial's fixed look targets: the first is where its box is delivered.
    GameObject* tutorialTargets = GameObject::Create(TutorialManager::CamGroupRootName);
    GameObject* boxTarget = GameObject::Create(TutorialBoxTargetName, tutorialTargets);
    // Copying the local position works because both root objects involved are left unmoved.
    boxTarget->transform()->SetLocalPosition(spawn->transform()->localPosition());
    BuildPlayer(shopOrigin);
}

}  // namespace mm::content
