/*
 * Coordinates the player object: it keeps the state value and the handles to box and rack, and
 * passes button presses and placement calls on to whatever is held or looked at. Awake has to run
 * first, as it finds or adds the eyes and legs and registers for the counter event. The camera
 * moves share one pattern: movement off, body kinematic, tween the camera, then undo this when the
 * tween completes. GoToLookAtPos undoes it through ResetLookAt, while MoveMyEyes leaves the player
 * held until EyesBack is called.
 */
#include "shopfloor/PBehaviour.h"

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "data/GameDefine.h"
#include "framework/AudioManager.h"
#include "framework/ComponentSingleton.h"
#include "framework/EventDispatcher.h"
#include "framework/GameTool.h"
#include "framework/SingletonHost.h"
#include "framework/UIManager.h"
#include "host/GameObject.h"
#include "host/Transform.h"
#include "host/physics/RigidBody.h"
#include "host/render/Camera.h"
#include "host/tween/Tween.h"
#include "shopfloor/BaseItem.h"
#include "shopfloor/LookWhatLook.h"
#include "shopfloor/PMoveAndView.h"
#include "shopfloor/PlayerHeldItems.h"
#include "shopfloor/TutorialLink.h"

namespace mm {
namespace {

constexpr const char* JumpResetName = "ResetJump";

// The screen manager when the game's managers exist (not in bare scenes such as unit tests).
UIManager* Screens() {
    if (!FindSingletonHost()) return nullptr;
    return UIManager::Instance();
}

}  // namespace

// --- properties ---

bool PBehaviour::CanMove() const {
    // Without the legs component the player counts as unable to move, and the setter below has no
    // effect.
    const PMoveAndView* leg = myLeg.Get();
    return leg && leg->canMove;
}

void PBehaviour::CanMove(bool value) {
    if (PMoveAndView* leg = myLeg.Get()) leg->canMove = value;
}

float PBehaviour::Sensitivity() const {
    const PMoveAndView* leg = myLeg.Get();
    return leg ? leg->sensitivity : GameDefine::defaultSensitivity;
}

void PBehaviour::Sensitivity(float value) {
    if (PMoveAndView* leg = myLeg.Get()) leg->sensitivity = value;
}

ISensedByplayer* PBehaviour::OnLook() const {
    const LookWhatLook* eyes = myEyes.Get();
    return eyes ? eyes->OnLook() : nullptr;
}

BaseItem* PBehaviour::OnGazeWhat() const {
    const LookWhatLook* eyes = myEyes.Get();
    return eyes ? eyes->OnLookBaseItem() : nullptr;
}

render::Camera* PBehaviour::EyesCamera() const {
    // Inactive objects are searched too, because MoveMyEyes switches the children off before it
    // asks for the camera.
    for (int i = 0; i < gameObject()->childCount(); ++i)
        if (auto* camera = gameObject()->child(i)->GetComponentInChildren<render::Camera>(true))
            return camera;
    return nullptr;
}

RigidBody* PBehaviour::Body() const {
    return gameObject()->GetComponent<RigidBody>();
}

IPlayerHeldBox* PBehaviour::HeldBox() const {
    // The cast gives nullptr both for an empty hand and for a held object that lacks the
    // interface, so callers need a single null test.
    return dynamic_cast<IPlayerHeldBox*>(onTakeBox.Get());
}

IPlayerHeldRack* PBehaviour::HeldRack() const {
    return dynamic_cast<IPlayerHeldRack*>(onHoldMoveItem.Get());
}

// --- the function button ---

void PBehaviour::HandleItem() {
    if (IsCounterState(currentState)) return;
    if (BaseItem* box = onTakeBox.Get()) {
        box->OnHandleByPlayer(this);
        return;
    }
    if (ISensedByplayer* target = OnLook()) target->OnHandleByPlayer(this);
}

void PBehaviour::LongPressHandleItem() {
    if (IsCounterState(currentState)) return;
    if (BaseItem* box = onTakeBox.Get()) {
        box->OnHandleByPlayer(this);
        return;
    }
    if (ISensedByplayer* target = OnLook()) target->OnLongPressHandleByPlayer(this);
}

void PBehaviour::Jump() {
    if (!canJump) {
        GameTool::Log("玩家：跳跃冷却中，不能起跳");
        return;
    }
    GameTool::Log("玩家：起跳");
    if (RigidBody* body = Body()) {
        // An impulse changes the velocity at once by impulse over mass: facing +z it is (0, 5, 2),
        // which on a body of mass 2 adds (0, 2.5, 1) units per second.
        const glm::vec3 impulse = transform()->Forward() * JumpForward + glm::vec3(0.0f, 1.0f, 0.0f) * JumpUp;
        body->AddForce(impulse, ForceMode::Impulse);
    }
    // The cooldown is purely a timer: canJump comes back after JUMP_SLEEP_TIME whether or not the
    // player has landed, and it also starts when there was no body to push.
    canJump = false;
    Invoke(JumpResetName, JUMP_SLEEP_TIME, [this] { canJump = true; });
}

// --- the box in the hand ---

bool PBehaviour::BoxCanSwitch() const {
    const IPlayerHeldBox* box = HeldBox();
    return box && box->IsCarton();
}

void PBehaviour::SwitchBox() {
    if (IPlayerHeldBox* box = HeldBox()) box->SwitchBox();
}

bool PBehaviour::TakeTheBox(BaseItem* box) {
    // The state decides here, not onTakeBox, so the two have to be changed together, as this
    // method and OnDropTheBox do.
    if (currentState == E_PlayerState::手拿容器) {
        GameTool::LogWarning(
            "玩家已取得一个箱子，无法再获取，由于此接口被意外触发，应当检查UI按钮状态检测是否正确");
        return false;
    }
    if (!box) return false;
    onTakeBox.Reset(box);
    GameTool::LogWarning("玩家已取得一个箱子");
    currentState = E_PlayerState::手拿容器;
    if (FindSingletonHost()) {
        if (AudioManager* audio = AudioManager::Instance()) audio->PlayFXAudio(TakeBoxSound);
    }
    if (Transform* hand = myHand.Get()) box->transform()->SetParent(hand, true);
    // Only a tutorial waiting at the take-box step moves on; at other times taking a box leaves it
    // alone.
    if (TutorialLink::RunningAt(TutorialLink::Step_拿取盒子)) TutorialLink::GoTo(TutorialLink::Step_摆放货物);
    return true;
}

void PBehaviour::OnDropTheBox(BaseItem* box) {
    if (!box || onTakeBox.Get() != box) return;
    onTakeBox.Reset();
    currentState = E_PlayerState::空手;
}

void PBehaviour::SetRack2Box(RackLayout* layer) {
    if (IPlayerHeldBox* box = HeldBox()) box->SetTargetStorage(layer);
}

void PBehaviour::SetTrashCan2Box(TrashCan* trashCan) {
    if (IPlayerHeldBox* box = HeldBox()) box->SetTargetTrashCan(trashCan);
}

// --- moving a rack ---

void PBehaviour::SetHoldItem(OutLineItem* item, GameObject* object) {
    // currentState is left as it is: in this class a rack being moved shows only in
    // onHoldMoveItem, which PlaceItem and CancelPlace test.
    onHoldMoveItem.Reset(item);
    onPlaceObject.Reset(object);
}

void PBehaviour::PlaceItem() {
    // With a carried box or no rack this block is skipped and the event below is still sent; only
    // a refused place returns without it.
    if (currentState != E_PlayerState::手拿容器 && onHoldMoveItem) {
        IPlayerHeldRack* rack = HeldRack();
        if (rack && !rack->TryPlace()) return;  // an invalid place: keep holding it
        onPlaceObject.Reset();
        onHoldMoveItem.Reset();
    }
    EventDispatcher::TriggerEvent(E_MessageType::PlaceItemStateSwitch, false);
}

void PBehaviour::SetPlaceRotate(int degrees) {
    if (IPlayerHeldRack* rack = HeldRack()) rack->SetPlaceRotate(degrees);
}

void PBehaviour::CancelPlace() {
    if (!onHoldMoveItem) return;
    onPlaceObject.Reset();
    // Has to come before onHoldMoveItem is reset, because HeldRack reads that handle.
    if (IPlayerHeldRack* rack = HeldRack()) rack->CancelMove();
    onHoldMoveItem.Reset();
    EventDispatcher::TriggerEvent(E_MessageType::PlaceItemStateSwitch, false);
}

void PBehaviour::SaleRack() {
    GameTool::LogError("卖出货架功能未完成，意外触发");
}

// --- the counter ---

void PBehaviour::EnterMakeMoneyState() {
    currentState = E_PlayerState::收银;
}

void PBehaviour::QuitMakeMoneyMode() {
    if (currentState != E_PlayerState::收银) return;
    if (UIManager* screens = Screens()) screens->HideSingleUI(E_UiId::Counter);
    EyesBack(QuitCounterSeconds, Ease::InQuart, [this] {
        if (UIManager* screens = Screens()) screens->ReturnBeforeUI();
        // The state stays 收银 while the eyes travel. Both this and CanMove(true) are needed:
        // PMoveAndView's Update clears canMove again in any state but 空手 and 手拿容器.
        currentState = E_PlayerState::空手;
        CanMove(true);
    });
}

void PBehaviour::OnSwitchCounterUIPanel(int paymentType) {
    if (paymentType == 0) return;
    // An unset function counts as a checkout worked by hand; the first test matters because
    // calling an empty std::function throws.
    if (checkoutIsAutomatic && checkoutIsAutomatic()) return;
    currentState = E_PlayerState::结算;
}

// --- camera moves ---

void PBehaviour::SetChildrenActive(bool active) {
    for (int i = 0; i < gameObject()->childCount(); ++i)
        gameObject()->child(i)->SetActive(active);
}

void PBehaviour::ShowControlScreen(bool show) {
    UIManager* screens = Screens();
    if (!screens) return;
    if (show) {
        screens->ShowUI(E_UiId::ScreenControl);
    } else {
        screens->HideSingleUI(E_UiId::ScreenControl);
    }
}

void PBehaviour::MoveMyEyes(Transform* target, float moveTime, Ease easeType, Callback onMoveEnd) {
    CanMove(false);
    ShowControlScreen(false);
    SetChildrenActive(false);
    if (RigidBody* body = Body()) body->SetKinematic(true);
    render::Camera* camera = EyesCamera();
    // The callback still runs, at once, so a sequence waiting for it goes on; the player stays
    // held with its children off until EyesBack.
    if (!camera || !target) {
        if (onMoveEnd) onMoveEnd();
        return;
    }
    // The camera's own object (and the path up to the player) back on.
    for (GameObject* g = camera->gameObject(); g && g != gameObject(); g = g->parent())
        g->SetActive(true);
    Transform* eyes = camera->transform();
    // The target's pose is read once, so a target that moves later is not followed. Both tweens
    // last equally long, and only the rotation reports the end.
    Tween::Move(eyes, target->Position(), moveTime).SetEase(easeType);
    Tween::RotateQuaternion(eyes, target->Rotation(), moveTime).SetEase(easeType).OnComplete([onMoveEnd] {
        if (onMoveEnd) onMoveEnd();
    });
}

void PBehaviour::EyesBack(float moveTime, Ease easeType, Callback onMoveEnd) {
    render::Camera* camera = EyesCamera();
    // The tween can outlast the player, so its completion goes through a handle and checks it
    // before touching the children or the body.
    Handle<PBehaviour> self(this);
    auto finish = [self, onMoveEnd] {
        // Runs before the restore below, so the callback still finds the children off and the body
        // kinematic. Movement is not switched on here; that is left to the caller, as in
        // QuitMakeMoneyMode.
        if (onMoveEnd) onMoveEnd();
        PBehaviour* player = self.Get();
        if (!player) return;
        player->SetChildrenActive(true);
        if (RigidBody* body = player->Body()) body->SetKinematic(false);
    };
    if (!camera) {
        finish();
        return;
    }
    Transform* eyes = camera->transform();
    // The goal is local to the camera's parent, so the eyes return to the head wherever the player
    // stands; the identity rotation below makes them look straight ahead.
    Tween::LocalMove(eyes, EyesLocalPosition, moveTime).SetEase(easeType);
    Tween::LocalRotateQuaternion(eyes, glm::quat(1.0f, 0.0f, 0.0f, 0.0f), moveTime)
        .SetEase(easeType)
        .OnComplete(finish);
}

void PBehaviour::GoToLookAtPos(const glm::vec3& target, float moveTime, Ease easeType, Callback onMoveEnd) {
    CanMove(false);
    ShowControlScreen(false);
    if (RigidBody* body = Body()) body->SetKinematic(true);
    render::Camera* camera = EyesCamera();
    if (!camera) {
        ResetLookAt(std::move(onMoveEnd));
        return;
    }
    camera->gameObject()->SetActive(true);
    Transform* eyes = camera->transform();
    const glm::vec3 direction = target - eyes->Position();
    glm::quat facing = eyes->Rotation();
    // A target within 0.0001 units of the eyes gives no usable direction, so the present rotation
    // is kept.
    if (glm::dot(direction, direction) > 1e-8f) {
        // Yaw about the world up, then pitch: the view turns without rolling.
        const float yaw = glm::degrees(std::atan2(direction.x, direction.z));
        const float flat = std::sqrt(direction.x * direction.x + direction.z * direction.z);
        // Positive pitch looks down, hence the minus sign. For direction (1, -1, 0) the yaw is 90,
        // flat is 1 and the pitch is 45 degrees.
        const float pitch = -glm::degrees(std::atan2(direction.y, flat));
        facing = Transform::Euler({pitch, yaw, 0.0f});
    }
    Handle<PBehaviour> self(this);
    Tween::RotateQuaternion(eyes, facing, moveTime).SetEase(easeType).OnComplete([self, onMoveEnd] {
        PBehaviour* player = self.Get();
        if (!player) return;
        ShowControlScreen(true);
        player->ResetLookAt(onMoveEnd);
    });
}

void PBehaviour::GoToLookAtGameObj(GameObject* target, float moveTime, Ease easeType, Callback onMoveEnd) {
    if (!target) {
        ResetLookAt(std::move(onMoveEnd));
        return;
    }
    GoToLookAtPos(target->transform()->Position(), moveTime, easeType, std::move(onMoveEnd));
}

void PBehaviour::ResetLookAt(Callback onMoveEnd) {
    if (render::Camera* camera = EyesCamera()) {
        Transform* eyes = camera->transform();
        // Read before the body turns, since turning the parent changes the camera's world angles.
        // With pitch 20 and yaw 90, the body takes the 90 and the camera keeps 20 locally, so the
        // view does not jump; any roll is dropped.
        const glm::vec3 angles = eyes->EulerAngles();
        transform()->SetRotation(Transform::Euler({0.0f, angles.y, 0.0f}));
        eyes->SetLocalEulerAngles({angles.x, 0.0f, 0.0f});
    }
    if (RigidBody* body = Body()) body->SetKinematic(false);
    // Needs the rotations set above: it rebuilds the stored aim from the body's yaw and the head's
    // pitch. Without it the next ViewUpdate would start swinging the view back to the old aim.
    if (PMoveAndView* leg = myLeg.Get()) leg->ReSetAimOnThisTime();
    CanMove(true);
    if (onMoveEnd) onMoveEnd();
}

// --- lifecycle ---

void PBehaviour::Awake() {
    myEyes.Reset(gameObject()->GetOrAddComponent<LookWhatLook>());
    myLeg.Reset(gameObject()->GetOrAddComponent<PMoveAndView>());
    myHand.Reset(GameTool::FindTheChild(gameObject(), HandName));
    currentState = E_PlayerState::空手;
    canJump = true;
    myEyes->Init(this);
    GameDefine::p_Control.Reset(this);
    EventDispatcher::AddListener(E_MessageType::SwitchCounterUIPanel, this,
                                 &PBehaviour::OnSwitchCounterUIPanel);
}

void PBehaviour::OnDestroy() {
    // Must name the same object and method as the registration in Awake, so that no event reaches
    // a destroyed player.
    EventDispatcher::RemoveListener(E_MessageType::SwitchCounterUIPanel, this,
                                    &PBehaviour::OnSwitchCounterUIPanel);
    // Cleared only while it still points here, so a player created in the meantime keeps its
    // registration.
    if (GameDefine::p_Control.Get() == this) GameDefine::p_Control.Reset();
}

}  // namespace mm
