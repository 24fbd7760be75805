#include "content/PlayerObject.h"

#include "framework/ComponentSingleton.h"
#include "framework/SingletonHost.h"
#include "framework/UIManager.h"
#include "host/GameObject.h"
#include "host/Transform.h"
#include "host/audio/AudioListener.h"
#include "host/physics/BoxCollider.h"
#include "host/physics/LayerMask.h"
#include "host/physics/RigidBody.h"
#include "host/render/Camera.h"
#include "shopfloor/LookWhatLook.h"
#include "shopfloor/PBehaviour.h"
#include "shopfloor/PMoveAndView.h"

namespace mm::content {
namespace {

// Brings up the on-screen controls as the player enters the shop: the controls belong to the player, and
// the heads-up display, which shows them with itself, may come later or not at all (a bare shop scene).
class ShowControlsOnEnter final : public Component {
public:
    void Start() override {
        if (!FindSingletonHost()) return;
        UIManager* screens = UIManager::Instance();
        if (screens && screens->GetUI(E_UiId::ScreenControl) && !screens->IsShown(E_UiId::ScreenControl))
            screens->ShowUI(E_UiId::ScreenControl);
    }
};

}  // namespace

GameObject* PlayerObject::Build(const glm::vec3& position, float yaw, float pitch) {
    GameObject* player = GameObject::Create(Name);
    player->SetLayer(LayerMask::Player);
    player->transform()->SetPosition(position);
    player->transform()->SetEulerAngles({0.0f, yaw, 0.0f});
    player->AddComponent<BoxCollider>(BodySize, glm::vec3(0.0f, BodySize.y * 0.5f, 0.0f));
    auto* body = player->AddComponent<RigidBody>();
    body->SetMass(BodyMass);
    // The body turns only through the view; it never tips over.
    body->SetFreezeRotation(true);

    GameObject* eyes = GameObject::Create(CameraName, player);
    eyes->SetTag(render::Camera::MainCameraTag);
    eyes->SetLayer(LayerMask::Player);
    eyes->transform()->SetLocalPosition({0.0f, EyeHeight, 0.0f});
    eyes->transform()->SetLocalEulerAngles({pitch, 0.0f, 0.0f});
    auto* camera = eyes->AddComponent<render::Camera>();
    camera->SetFieldOfView(FieldOfView);
    camera->SetClipPlanes(0.05f, FarPlane);
    eyes->AddComponent<AudioListener>();
    GameObject* hand = GameObject::Create(PBehaviour::HandName, eyes);
    hand->transform()->SetLocalPosition(HandPosition);

    auto* legs = player->AddComponent<PMoveAndView>();
    legs->SetHead(eyes->transform());
    player->AddComponent<LookWhatLook>();
    player->AddComponent<PBehaviour>();
    // Yaw and pitch are read from the pose just given, so the first view update does not swing the head.
    legs->ReSetAimOnThisTime();
    player->AddComponent<ShowControlsOnEnter>();
    return player;
}

}  // namespace mm::content
