#pragma once
// The street walker: walks a character along a line of waypoints (the walk cursor "line,index,step"),
// turning its physics body toward the next waypoint and moving it forward at its speed, turns away from
// what enters its trigger volume, and at the end of the line asks the street manager for a new start.

#include <string>

#include <glm/vec3.hpp>

#include "host/Component.h"
#include "host/Object.h"

namespace mm {

class Animator;
class Npc_Behaviour;
class RigidBody;

class Npc_Wandering final : public Component {
public:
    static constexpr float DefaultTurnSpeed = 8.0f;
    static constexpr float WalkSpeed = 1.5f;
    static constexpr float ArriveDistance = 0.5f;
    static constexpr float AvoidDegrees = 45.0f;
    static constexpr float AvoidSeconds = 0.3f;

    // --- settings and state ---
    // Start walking by itself when switched on (customers going home).
    bool StartSelf = false;
    Handle<Npc_Behaviour> myBrain;
    glm::vec3 moveTarget{0.0f};
    float turnSpeed = DefaultTurnSpeed;
    float moveSpeed = WalkSpeed;
    std::string mapLineID;
    float avoidAngle = 0.0f;
    Handle<RigidBody> myBody;
    Handle<Animator> aniCtrl;
    bool isInit = false;

    // --- walking ---
    // Starts walking the cursor walkMap from startPos.
    void BeStart(const std::string& walkMap, const glm::vec3& startPos);
    // How many walks have begun so far in this run (a passer-by setting off, new or met again).
    static long WalksBegun();
    // Turns away from something at target (the avoidance rule); nothing while already turned away.
    void CheckDirection(const glm::vec3& target);
    // Back to how a new walker starts (not walking, not turned away, its parts and animator values set
    // again at the next start).
    void PrepareForReuse();
    // Whether the walker walks (started and not at a line's end).
    bool walking() const { return started_; }

    // --- lifecycle ---
    void Start() override;
    void OnEnable() override;
    void LateUpdate() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerStay(Collider& other) override;

private:
    void FindParts();
    void RequestNextPos();
    bool started_ = false;
};

}  // namespace mm
