/*
 * Offers the can to the player while it is looked at and plays the flight of a box handed in.
 * Gaining and losing the look set and clear the can on the player, while ReceiveTheBox hangs the
 * box under the mouth and starts several tweens that run side by side. The turn's completion
 * drives the callback and the delayed destruction.
 */
#include "shopfloor/TrashCan.h"

#include "data/E_TaskTriggerId.h"
#include "framework/GameTool.h"
#include "framework/LocalizationManager.h"
#include "host/GameObject.h"
#include "host/Transform.h"
#include "host/physics/RigidBody.h"
#include "host/tween/Tween.h"
#include "progression/TaskManager.h"
#include "shopfloor/MyBox.h"
#include "shopfloor/PBehaviour.h"

namespace mm {
namespace {

constexpr float RiseHeight = 0.5f;
constexpr float RiseSeconds = 0.4f;
constexpr float DropSeconds = 0.6f;
constexpr float SlideSeconds = 0.8f;
constexpr float ShrinkSeconds = 0.8f;
// The turn outlasts the 0.8 s slide and shrink, which is why the completion hangs on it.
constexpr float TurnSeconds = 0.85f;

}  // namespace

void TrashCan::Awake() {
    myType = E_ItemType::垃圾桶;
    if (Transform* mouth = GameTool::FindTheChild(gameObject(), EnterPosName)) enterPos.Reset(mouth);
    SetLocalizedName(ItemNameTable, NameKey);
    BaseItem::Awake();
}

void TrashCan::OnLookMe(PBehaviour* player) {
    LightUp();
    if (player) player->SetTrashCan2Box(this);
}

void TrashCan::OnNotLookMe(PBehaviour* player) {
    BaseItem::OnNotLookMe(player);
    if (player) player->SetTrashCan2Box(nullptr);
}

void TrashCan::ReceiveTheBox(MyBox* box, std::function<void()> callback) {
    if (!box) return;
    // The disposal counts as soon as a box is accepted, before the flight ends.
    TaskManager::UpdateTasksByTriggerID(E_TaskTriggerId::OnTrashDisposals, 1);
    Transform* t = box->transform();
    // Without a mouth the box flies to the can's own origin.
    Transform* mouth = enterPos.Get() ? enterPos.Get() : transform();
    // From here local zero is the mouth, which the tweens below aim for.
    t->SetParent(mouth, true);
    // Kinematic, so that physics does not move the box against the tweens.
    if (RigidBody* body = box->boxRig.Get()) body->SetKinematic(true);
    Tween::LocalMoveY(t, RiseHeight, RiseSeconds).SetEase(Ease::Linear).SetTarget(box).OnComplete(
        [handle = Handle<Transform>(t), box = Handle<MyBox>(box)] {
            if (Transform* tt = handle.Get()) Tween::LocalMoveY(tt, 0.0f, DropSeconds).SetEase(Ease::Linear).SetTarget(box.Get());
        });
    Tween::LocalMoveX(t, 0.0f, SlideSeconds).SetEase(Ease::OutSine).SetTarget(box);
    Tween::LocalMoveZ(t, 0.0f, SlideSeconds).SetEase(Ease::OutSine).SetTarget(box);
    Tween::Scale(t, 0.0f, ShrinkSeconds).SetEase(Ease::InSine).SetTarget(box);
    Tween::LocalRotate(t, glm::vec3(0.0f), TurnSeconds)
        .SetEase(Ease::OutQuart)
        .SetTarget(box)
        .OnComplete([callback = std::move(callback), box = Handle<MyBox>(box)] {
            if (callback) callback();
            if (MyBox* b = box.Get()) GameObject::Destroy(b->gameObject(), DestroyDelay);
        });
}

}  // namespace mm
