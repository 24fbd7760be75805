/*
 * Lets a rack be picked up, turned, and then placed or put back. InitComponent must run first: it
 * finds the four mode nodes, measures the model and builds the check volume. SwitchPlaceMode then
 * moves between the states and ShowMode switches nodes, obstacle and body to match. While the item
 * moves, RayCheck reports through SwitchModelShowCanSetState, which sets the isCanSet flag that
 * placing depends on. The pose at pick-up is kept for cancelling and for saves made in the
 * meantime.
 */
#include "shopfloor/BaseMovableItem.h"

#include <cmath>
#include <limits>
#include <string>

#include "framework/E_MessageType.h"
#include "framework/EventDispatcher.h"
#include "framework/GameTool.h"
#include "host/GameObject.h"
#include "host/Transform.h"
#include "host/nav/NavMeshObstacle.h"
#include "host/physics/BoxCollider.h"
#include "host/physics/LayerMask.h"
#include "host/physics/RigidBody.h"
#include "host/render/Material.h"
#include "host/render/MeshRenderer.h"
#include "shopfloor/RackLayout.h"
#include "shopfloor/RayCheck.h"

namespace mm {
namespace {

constexpr const char* CannotPlaceTip = "tips.货架不能放置此处";

// Takes the heading of the rotated forward axis, in 0 to 360 degrees: forward along +x gives 90,
// along -x gives -90 and so 270.
float YawOf(const glm::quat& q) {
    const glm::vec3 forward = q * glm::vec3(0.0f, 0.0f, 1.0f);
    float yaw = glm::degrees(std::atan2(forward.x, forward.z));
    if (yaw < 0.0f) yaw += 360.0f;
    return yaw;
}

glm::quat YawRotation(float degrees) {
    return glm::angleAxis(glm::radians(degrees), glm::vec3(0.0f, 1.0f, 0.0f));
}

// The box round every mesh under root, in root's frame.
bool LocalBounds(GameObject* root, glm::vec3& lo, glm::vec3& hi) {
    // Starts inverted, so the first corner sets both ends. If no mesh is found the result is false
    // and lo and hi must not be used.
    lo = glm::vec3(std::numeric_limits<float>::max());
    hi = glm::vec3(std::numeric_limits<float>::lowest());
    bool any = false;
    const glm::mat4 toRoot = root->transform()->WorldToLocal();
    for (const render::MeshRenderer* r : root->GetComponentsInChildren<render::MeshRenderer>(true)) {
        if (!r->mesh()) continue;
        const render::Bounds& b = r->mesh()->bounds();
        // Goes from mesh space through world space into root's frame, so rotation and scale of
        // nested children count, while root's own scale does not.
        const glm::mat4 m = toRoot * r->transform()->LocalToWorld();
        for (int corner = 0; corner < 8; ++corner) {
            // The three bits of corner pick max or min for x, y and z: corner 5 (binary 101) takes
            // max x, min y, max z.
            const glm::vec3 c((corner & 1) ? b.max.x : b.min.x, (corner & 2) ? b.max.y : b.min.y,
                              (corner & 4) ? b.max.z : b.min.z);
            const glm::vec3 p(m * glm::vec4(c, 1.0f));
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
        any = true;
    }
    return any;
}

render::MeshRenderer* FirstRenderer(GameObject* g) {
    return g ? g->GetComponentInChildren<render::MeshRenderer>(true) : nullptr;
}

void SetMaterialUnder(GameObject* g, const std::shared_ptr<render::Material>& m) {
    if (!g) return;
    for (render::MeshRenderer* r : g->GetComponentsInChildren<render::MeshRenderer>(true))
        r->SetMaterial(m);
}

GameObject* ModelOf(GameObject* mode) {
    return mode ? mode->FindChild(BaseMovableItem::ModelName) : nullptr;
}

}  // namespace

float BaseMovableItem::SnapYaw(float yawDegrees) {
    // fmod keeps the sign, so -30 stays -30 here and becomes 330 below.
    float yaw = std::fmod(yawDegrees, 360.0f);
    if (yaw < 0.0f) yaw += 360.0f;
    float best = snapAngles[0];
    float bestDistance = std::numeric_limits<float>::max();
    for (const float angle : snapAngles) {
        float d = std::fabs(yaw - angle);
        // Measures the shorter way round: a yaw of 350 against an angle of 0 is 10 apart, not 350.
        d = std::min(d, 360.0f - d);
        // Strictly nearer only: on a tie the earlier angle stays.
        if (d < bestDistance - 1e-4f) {
            best = angle;
            bestDistance = d;
        }
    }
    return best;
}

void BaseMovableItem::InitComponent() {
    GameObject* self = gameObject();
    normalModeObj = self->FindChild(NormalModeName);
    moveModeObj = self->FindChild(MoveModeName);
    usedAreaObj = self->FindChild(UseAreaName);
    checkObj = self->FindChild(OtherCheckName);
    // All four nodes are needed. With one missing, set-up ends here without check script,
    // materials or start pose, which is why later methods test their handles.
    if (!normalModeObj || !moveModeObj || !usedAreaObj || !checkObj) {
        GameTool::LogError("可移动物品：" + self->name() +
                           " 缺少 NormalMode/MoveMode/UseArea/OtherCheck 节点");
        return;
    }
    normalModeObj->SetActive(true);
    moveModeObj->SetActive(false);
    usedAreaObj->SetActive(false);
    checkObj->SetActive(false);

    GameObject* normalModel = ModelOf(normalModeObj.Get());
    GameObject* ghostModel = ModelOf(moveModeObj.Get());
    GameObject* areaModel = ModelOf(usedAreaObj.Get());
    // The ghost draws the normal shape: the content builds it with the "can place" material, the standing
    // area with the "cannot place" one; both are remembered, then the area shows "can place" too.
    if (const render::MeshRenderer* r = FirstRenderer(ghostModel)) canMaterial = r->material();
    if (const render::MeshRenderer* r = FirstRenderer(areaModel)) noMaterial = r->material();
    SetMaterialUnder(areaModel, canMaterial);

    glm::vec3 lo(0.0f), hi(0.0f);
    // lo and hi stay in the model's frame for its own collider and obstacle below; modleBonds is
    // that size times the item's world scale. The abs keeps a mirrored scale from giving a
    // negative size.
    if (normalModel && LocalBounds(normalModel, lo, hi))
        modleBonds = (hi - lo) * glm::abs(self->transform()->LossyScale());
    const float w = modleBonds.x, h = modleBonds.y, d = modleBonds.z;

    // The standing area: a slab as wide and deep as the item, directly in front of it.
    usedAreaObj->transform()->SetLocalPosition({0.0f, 0.0f, -d * 0.5f});
    if (areaModel) {
        areaModel->transform()->SetLocalScale({w, StandingAreaHeight, d});
        areaModel->transform()->SetLocalPosition({0.0f, 0.0f, -d * 0.5f});
    }
    // The check volume covers the footprint and the standing area; other racks' probes see it.
    auto* box = checkObj->GetOrAddComponent<BoxCollider>();
    // With d = 1 the box runs in z from 0.5 to -1.5: the item's own depth down to -0.5, then the
    // standing area. In y it runs from 0 to 2h.
    box->SetSize({w, 2.0f * h, 2.0f * d});
    box->SetCenter({0.0f, h, -d * 0.5f});
    box->SetTrigger(true);
    checkObj->SetLayer(LayerMask::NoSetArea);
    checkScript = checkObj->GetOrAddComponent<RayCheck>();
    checkScript->Init(checkLayerMask);
    checkScript->OnCheckOver = [this](bool ok) { SwitchModelShowCanSetState(ok); };

    if (areaModel && !areaModel->GetComponent<BoxCollider>())
        areaModel->AddComponent<BoxCollider>()->SetTrigger(true);
    // A collider already on the model keeps its own size; the measured box is just for a model
    // without one.
    if (normalModel && !normalModel->GetComponent<BoxCollider>()) {
        auto* collider = normalModel->AddComponent<BoxCollider>();
        collider->SetSize(hi - lo);
        collider->SetCenter((hi + lo) * 0.5f);
    }
    if (normalModel) {
        NavMeshObstacle* obstacle = normalModel->GetComponent<NavMeshObstacle>();
        if (!obstacle) {
            obstacle = normalModel->AddComponent<NavMeshObstacle>();
            obstacle->SetSize(hi - lo);
            obstacle->SetCenter((hi + lo) * 0.5f);
        }
        // Applied to an existing obstacle as well as to a new one, whereas the size is set on a
        // new one alone.
        obstacle->SetCarving(true);
        obstacle->SetCarveOnlyStationary(true);
        nav_Obstacle = obstacle;
    }

    // Gives the start pose a value before the first pick-up.
    startMovePos = self->transform()->localPosition();
    startMoveRot = self->transform()->localRotation();
    if (normalModel) HightInit(normalModel->transform());
    myState = lastState = MovableItemState::未放置;
}

// Relies on the last check result in isCanSet; on false the item stays in hand.
bool BaseMovableItem::TryPlace() {
    return SwitchPlaceMode(MovableItemState::置立, false, true);
}

bool BaseMovableItem::SwitchPlaceMode(MovableItemState newState, bool cancelHandle, bool /*needSave*/) {
    Transform* t = transform();
    switch (newState) {
        case MovableItemState::移动中: {
            // Recorded before the snap tweens are created, so a cancel returns to the pose at
            // pick-up and not to the snapped one.
            startMovePos = t->localPosition();
            startMoveRot = t->localRotation();
            // A glide left over from a cancel would otherwise drive the same transform as the snap
            // tweens.
            glideTween_.Kill();
            glideTurnTween_.Kill();
            gliding_ = false;
            onRotate = true;
            // Later turns add to this snapped yaw.
            turnTargetYaw_ = SnapYaw(YawOf(t->localRotation()));
            snapTween_ = Tween::LocalRotateQuaternion(t, YawRotation(turnTargetYaw_), PickUpSeconds)
                             .OnComplete([this] { onRotate = false; });
            snapLiftTween_ = Tween::LocalMoveY(t, 0.0f, PickUpSeconds);
            break;
        }
        case MovableItemState::置立:
            // A cancel skips the check because the item goes back to where it was picked up. A
            // refusal returns before anything has changed, so state, ghost and running turns carry
            // on.
            if (!isCanSet && !cancelHandle) {
                EventDispatcher::TriggerEvent(E_MessageType::ShowTips, std::string(CannotPlaceTip));
                return false;
            }
            // Jumps to the end of running turns, so the item does not come to rest between two
            // angles, and a glide back does not compete with them over the rotation.
            FinishTurns();
            if (cancelHandle) {
                // While this is set, the save methods report the glide's destination.
                gliding_ = true;
                glideTween_ =
                    Tween::LocalMove(t, startMovePos, CancelSeconds).OnComplete([this] { gliding_ = false; });
                glideTurnTween_ = Tween::LocalRotateQuaternion(t, startMoveRot, CancelSeconds);
            }
            break;
        case MovableItemState::未放置:
            FinishTurns();
            // Must come before ShowMode below, which makes the new body non-kinematic.
            EnsureBody();
            break;
    }
    ShowMode(newState == MovableItemState::移动中);
    lastState = myState;
    myState = newState;
    return true;
}

// Normal model and obstacle are on exactly when ghost, standing area and probing are off. The body
// is kinematic during a move, so that physics does not act against the tweens and the player's
// handling.
void BaseMovableItem::ShowMode(bool moving) {
    if (normalModeObj) normalModeObj->SetActive(!moving);
    if (moveModeObj) moveModeObj->SetActive(moving);
    if (usedAreaObj) usedAreaObj->SetActive(moving);
    if (checkObj) checkObj->SetActive(moving);
    if (checkScript) checkScript->needCheck = moving;
    if (nav_Obstacle) nav_Obstacle->SetEnabled(!moving);
    if (body) body->SetKinematic(moving);
}

void BaseMovableItem::EnsureBody() {
    if (body) return;
    auto* rb = gameObject()->GetOrAddComponent<RigidBody>();
    rb->SetMass(RackBodyMass);
    // Keeps the body from tipping over when physics moves it.
    rb->SetFreezeRotation(true);
    body = rb;
}

void BaseMovableItem::SetPlaceRotate(int v) {
    // Turns are ignored until the pick-up snap has finished.
    if (onRotate) return;
    // Adds to the target and not to the current yaw, so quick presses add up: from 90, two presses
    // of 45 end at 180 even if the first turn was cut short.
    turnTargetYaw_ += static_cast<float>(v);
    turnTween_.Kill();
    turnTween_ = Tween::LocalRotateQuaternion(transform(), YawRotation(turnTargetYaw_), TurnSeconds);
}

bool BaseMovableItem::IsTurning() const {
    return onRotate || turnTween_.IsActive();
}

void BaseMovableItem::FinishTurns() {
    if (snapTween_.IsActive()) snapTween_.Complete();
    if (snapLiftTween_.IsActive()) snapLiftTween_.Complete();
    if (turnTween_.IsActive()) turnTween_.Complete();
    // Set here as well, so that turning is unlocked even when no snap tween was active to
    // complete.
    onRotate = false;
}

// Call while the item is in hand: lastState then names the state before the pick-up, whereas after
// a placement it is 移动中. Going back to 置立 glides to the start pose; 未放置 has no glide and leaves
// the item where it is.
void BaseMovableItem::CancelPlace() {
    SwitchPlaceMode(lastState, true, true);
}

void BaseMovableItem::SwitchModelShowCanSetState(bool ok) {
    // Stored before the material test, so the placing decision stays current even when the colours
    // cannot be shown.
    isCanSet = ok;
    render::MeshRenderer* ghost = FirstRenderer(ModelOf(moveModeObj.Get()));
    render::MeshRenderer* area = FirstRenderer(ModelOf(usedAreaObj.Get()));
    if (!ghost || !area || !canMaterial || !noMaterial) {
        GameTool::LogError("错误，未设置放置/不可放置材质");
        return;
    }
    const std::shared_ptr<render::Material>& m = ok ? canMaterial : noMaterial;
    SetMaterialUnder(ModelOf(moveModeObj.Get()), m);
    SetMaterialUnder(ModelOf(usedAreaObj.Get()), m);
}

void BaseMovableItem::SetUserAreaShow(bool show) {
    if (!usedAreaObj) return;
    usedAreaObj->SetActive(show);
    // The check volume follows the area, but needCheck is left alone, so this call does not start
    // the item's own probing.
    if (checkObj) checkObj->SetActive(show);
}

bool BaseMovableItem::CanUse() const {
    // Inactive children are searched too; an item without a RackLayout cannot be used.
    const RackLayout* layer = gameObject()->GetComponentInChildren<RackLayout>(true);
    return layer && layer->canUsed;
}

// In hand or gliding back, the item reports its start position, so a save made meanwhile does not
// record a passing pose.
glm::vec3 BaseMovableItem::PoseToSavePosition() const {
    if (myState == MovableItemState::移动中 || gliding_) return startMovePos;
    return transform()->localPosition();
}

glm::quat BaseMovableItem::PoseToSaveRotation() const {
    // Same condition as for the position, so the saved pair belongs to one pose.
    if (myState == MovableItemState::移动中 || gliding_) return startMoveRot;
    return transform()->localRotation();
}

// The tweens write to this item's transform and some completion callbacks capture this, so none
// may outlive it.
void BaseMovableItem::OnDestroy() {
    turnTween_.Kill();
    snapTween_.Kill();
    snapLiftTween_.Kill();
    glideTween_.Kill();
    glideTurnTween_.Kill();
}

}  // namespace mm
