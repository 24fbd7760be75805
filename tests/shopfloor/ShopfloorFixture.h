#pragma once
// A bare shop floor for the player's tests: a floor, a player (body, eyes at 1.7, the "Hand" under the
// camera) looking along +Z, and helpers to place items in front of it. No managers: the player works
// without them.

#include <string>

#include "data/GameDefine.h"
#include "framework/EventDispatcher.h"
#include "host/GameObject.h"
#include "host/Input.h"
#include "host/physics/BoxCollider.h"
#include "host/physics/LayerMask.h"
#include "host/physics/RigidBody.h"
#include "host/render/Camera.h"
#include "host/render/MeshRenderer.h"
#include "shopfloor/BaseItem.h"
#include "shopfloor/LookWhatLook.h"
#include "shopfloor/PBehaviour.h"
#include "shopfloor/PMoveAndView.h"
#include "shopfloor/TutorialLink.h"
#include "support/EngineFixture.h"

namespace mm::test {

// Records what the player tells an item, in order: L when it comes into sight (then OnLookMe every frame,
// counted in looks), N when it leaves, H a press, P a long press.
class RecordingItem : public BaseItem {
public:
    std::string calls;
    int looks = 0;
    bool inSight = false;
    void OnLookMe(PBehaviour* p) override {
        ++looks;
        if (!inSight) calls += 'L';
        inSight = true;
        BaseItem::OnLookMe(p);
    }
    void OnNotLookMe(PBehaviour* p) override {
        calls += 'N';
        inSight = false;
        BaseItem::OnNotLookMe(p);
    }
    void OnHandleByPlayer(PBehaviour* p) override {
        calls += 'H';
        BaseItem::OnHandleByPlayer(p);
    }
    void OnLongPressHandleByPlayer(PBehaviour* p) override {
        calls += 'P';
        BaseItem::OnLongPressHandleByPlayer(p);
    }
};

class ShopfloorFixture : public EngineFixture {
protected:
    static constexpr glm::vec2 Screen{1280.0f, 720.0f};

    void SetUp() override {
        EngineFixture::SetUp();
        EventDispatcher::Cleanup();
        TutorialLink::Reset();
        Input::Clear();
        Input::SetScreenSize(Screen);
        floor = GameObject::Create("Floor");
        floor->transform()->SetPosition({0.0f, -0.5f, 0.0f});
        floor->AddComponent<BoxCollider>()->SetSize({40.0f, 1.0f, 40.0f});
    }
    void TearDown() override {
        Input::Clear();
        TutorialLink::Reset();
        EngineFixture::TearDown();
        EventDispatcher::Cleanup();
    }

    // The player at `at`, facing +Z, its movement started (no stick unless one is given).
    PBehaviour* MakePlayer(const glm::vec3& at = glm::vec3(0.0f), ui::VirtualJoystick* stick = nullptr) {
        GameObject* p = GameObject::Create("Player");
        p->SetLayer(LayerMask::Player);
        p->transform()->SetPosition(at);
        p->AddComponent<BoxCollider>(glm::vec3(0.6f, 1.8f, 0.6f), glm::vec3(0.0f, 0.9f, 0.0f));
        auto* body = p->AddComponent<RigidBody>();
        body->SetFreezeRotation(true);
        GameObject* eyes = GameObject::Create("Main Camera", p);
        eyes->SetTag(render::Camera::MainCameraTag);
        eyes->transform()->SetLocalPosition(PBehaviour::EyesLocalPosition);
        eyes->AddComponent<render::Camera>();
        GameObject::Create(PBehaviour::HandName, eyes)->transform()->SetLocalPosition({0.3f, -0.4f, 0.6f});
        auto* leg = p->AddComponent<PMoveAndView>();
        leg->SetHead(eyes->transform());
        auto* player = p->AddComponent<PBehaviour>();
        leg->Init(stick);
        return player;
    }

    // An item with a mesh and a 1 m box collider, its centre at eye height `distance` in front of the origin.
    template <class T = RecordingItem>
    T* MakeItem(const std::string& name, float distance, float x = 0.0f) {
        GameObject* g = GameObject::Create(name);
        g->transform()->SetPosition({x, PBehaviour::EyesLocalPosition.y, distance});
        g->AddComponent<render::MeshRenderer>(render::PrimitiveType::Box);
        g->AddComponent<BoxCollider>();
        return g->AddComponent<T>();
    }

    GameObject* MakeWall(const std::string& name, const glm::vec3& at, const glm::vec3& size) {
        GameObject* g = GameObject::Create(name);
        g->SetLayer(LayerMask::NoSetArea);
        g->transform()->SetPosition(at);
        g->AddComponent<BoxCollider>()->SetSize(size);
        return g;
    }

    GameObject* floor = nullptr;
};

}  // namespace mm::test
