/*
 * Steers a street character toward one target point at a time. BeStart, or a switch-on with
 * StartSelf set, raises started_ and fetches the first target; LateUpdate then turns, steps and
 * asks for the next one when close. Trigger contacts only write avoidAngle, which LateUpdate adds
 * to its heading. The parts are looked up in BeStart, so a switch-on before that starts nothing.
 */
#include "customers/Npc_Wandering.h"

#include <cmath>

#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>

#include "customers/NpcManager.h"
#include "customers/Npc_Behaviour.h"
#include "data/TimeMangaer.h"
#include "host/GameObject.h"
#include "host/Random.h"
#include "host/Transform.h"
#include "host/anim/Animator.h"
#include "host/physics/Collider.h"
#include "host/physics/RigidBody.h"

namespace mm {
namespace {
constexpr float MinDistance = 1e-5f;
const glm::vec3 Up{0.0f, 1.0f, 0.0f};
}  // namespace

void Npc_Wandering::FindParts() {
    if (isInit) return;
    isInit = true;
    if (!myBrain) myBrain.Reset(gameObject()->GetComponent<Npc_Behaviour>());
    myBody.Reset(gameObject()->GetComponent<RigidBody>());
    aniCtrl.Reset(gameObject()->GetComponentInChildren<Animator>(true));
    if (Animator* a = aniCtrl.Get()) {
        const bool man = myBrain && myBrain->Man();
        a->SetInteger("GenderType", man ? 1 : 0);
        a->SetFloat("WalkType", 0.0f);
        a->SetInteger("WalkStyleType", static_cast<int>(Random::Value()));
    }
}

void Npc_Wandering::Start() {
    moveSpeed = WalkSpeed;
    avoidAngle = 0.0f;
    Invoke("SetKinematic", 0.0f, [this] {
        if (RigidBody* b = myBody.Get()) b->SetKinematic(true);
    });
}

void Npc_Wandering::OnEnable() {
    if (StartSelf && isInit && !mapLineID.empty()) {
        started_ = true;
        RequestNextPos();
        if (Animator* a = aniCtrl.Get()) a->SetInteger("MainState", 1);
    }
}

namespace {
long g_walksBegun = 0;
}  // namespace

long Npc_Wandering::WalksBegun() {
    return g_walksBegun;
}

// The cursor and the position are set before RequestNextPos, which reads the cursor and gives the
// target the walker's own height.
void Npc_Wandering::BeStart(const std::string& walkMap, const glm::vec3& startPos) {
    ++g_walksBegun;
    FindParts();
    Npc_Behaviour* brain = myBrain.Get();
    if (brain && !brain->isCustomer) brain->RenewDressed(false);
    if (brain) brain->SwichBehaviour(false);
    mapLineID = walkMap;
    transform()->SetPosition(startPos);
    started_ = true;
    RequestNextPos();
    if (Animator* a = aniCtrl.Get()) a->SetInteger("MainState", 1);
}

// A pending ResetAvoid is cancelled so that it cannot end a turn of the next walk early; clearing
// isInit makes FindParts run again.
void Npc_Wandering::PrepareForReuse() {
    CancelInvoke("ResetAvoid");
    StartSelf = false;
    started_ = false;
    avoidAngle = 0.0f;
    moveSpeed = WalkSpeed;
    isInit = false;
}

void Npc_Wandering::RequestNextPos() {
    NpcManager* manager = NpcManager::Instance();
    if (!manager) {
        started_ = false;
        return;
    }
    glm::vec3 target = moveTarget;
    if (manager->NextPos(mapLineID, target)) {
        // Cleared before the manager is told, so that a walk begun inside that call keeps its
        // flag.
        started_ = false;
        manager->SomeoneNeedNewStart(myBrain.Get(), mapLineID);
        return;
    }
    target.y = transform()->Position().y;
    moveTarget = target;
}

void Npc_Wandering::LateUpdate() {
    if (!started_) return;
    TimeMangaer* clock = TimeMangaer::Instance();
    if (!clock) return;
    const float dt = clock->DeltaTime();
    Transform* t = transform();
    const glm::vec3 pos = t->Position();
    glm::vec3 d = moveTarget - pos;
    d.y = 0.0f;
    const float distance = glm::length(d);
    // Standing on the target gives no direction: dividing by the length would fail, so the old
    // rotation is kept.
    d = distance <= MinDistance ? glm::vec3(0.0f) : d / distance;
    glm::quat rotation = t->Rotation();
    if (distance > MinDistance) {
        const glm::quat look = glm::quatLookAtLH(d, Up);
        const glm::quat wanted = glm::angleAxis(glm::radians(avoidAngle), Up) * look;
        rotation = glm::slerp(rotation, wanted, std::min(1.0f, turnSpeed * dt));
    }
    const glm::vec3 forward = rotation * glm::vec3(0.0f, 0.0f, 1.0f);
    // The step follows the facing, not the straight line to the target, so turns come out as
    // curves.
    t->SetPositionAndRotation(pos + forward * moveSpeed * dt, rotation);
    if (distance < ArriveDistance) RequestNextPos();
}

void Npc_Wandering::CheckDirection(const glm::vec3& target) {
    if (avoidAngle != 0.0f) return;
    glm::vec3 d = target - transform()->Position();
    d.y = 0.0f;
    const glm::vec3 forward = transform()->Forward();
    // Sign of the sideways offset: facing (0,0,1) with something at +x gives 0 - 1 = -1, so -45
    // degrees, a turn toward -x.
    avoidAngle = d.z * forward.x - d.x * forward.z > 0.0f ? AvoidDegrees : -AvoidDegrees;
    Invoke("ResetAvoid", AvoidSeconds, [this] { avoidAngle = 0.0f; });
}

void Npc_Wandering::OnTriggerEnter(Collider& other) {
    if (started_ && other.gameObject() != gameObject()) CheckDirection(other.transform()->Position());
}

// Something still inside after the turn has run out starts a new one.
void Npc_Wandering::OnTriggerStay(Collider& other) {
    OnTriggerEnter(other);
}

}  // namespace mm
