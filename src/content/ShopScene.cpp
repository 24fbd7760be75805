#include "content/ShopScene.h"

#include <cmath>

#include "content/ShopBuilding.h"
#include "content/ShopFloorLayout.h"
#include "content/Street.h"
#include "host/Engine.h"
#include "host/GameObject.h"
#include "host/Transform.h"
#include "host/render/Camera.h"
#include "host/render/Light.h"
#include "host/render/RenderSettings.h"

namespace mm::content {
namespace {

constexpr float CameraFieldOfView = 62.0f;
constexpr float CameraFarPlane = 220.0f;
constexpr float RadiansToDegrees = 57.2957795f;
// The camera looks at the middle of the door at this height.
constexpr float DoorLookHeight = 1.35f;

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

void BuildCamera(const glm::vec3& shopOrigin) {
    GameObject* head = GameObject::Create(ShopScene::CameraName);
    head->SetTag(render::Camera::MainCameraTag);
    head->transform()->SetLocalPosition(ShopScene::CameraPosition);
    const glm::vec3 door = shopOrigin + glm::vec3(ShopBuilding::DoorCenterX, DoorLookHeight, 0.0f);
    const glm::vec3 look = door - ShopScene::CameraPosition;
    const float yaw = std::atan2(look.x, look.z) * RadiansToDegrees;
    const float pitch = -std::atan2(look.y, std::sqrt(look.x * look.x + look.z * look.z)) * RadiansToDegrees;
    head->transform()->SetLocalEulerAngles({pitch, yaw, 0.0f});
    auto* camera = head->AddComponent<render::Camera>();
    camera->SetFieldOfView(CameraFieldOfView);
    camera->SetClipPlanes(0.05f, CameraFarPlane);
}

}  // namespace

void ShopScene::Register(Engine& engine) {
    engine.RegisterScene(Name, [](Scene& scene) { Build(scene); });
}

void ShopScene::Build(Scene& /*scene*/) {
    ApplyLook();
    const glm::vec3 shopOrigin(0.0f);
    Street::Build(nullptr, {ShopBuilding::LeftWallX - ShopBuilding::OuterWallThickness,
                            ShopBuilding::RightWallX + ShopBuilding::OuterWallThickness});

    GameObject* plot = GameObject::Create(SuperMarketPosName);
    plot->transform()->SetLocalPosition(shopOrigin);
    ShopBuilding::Build(plot);
    ShopFloorLayout::Build(plot);

    BuildCityLights();
    GameObject* spawn = GameObject::Create(BoxSpawnPointName);
    spawn->transform()->SetLocalPosition(shopOrigin +
                                         glm::vec3(ShopBuilding::DoorCenterX + 1.6f, 0.0f, 1.8f));
    BuildCamera(shopOrigin);
}

}  // namespace mm::content
