/*
 * Holds an agent's settings and path flags and leaves planning and movement to the navigation
 * system. Setters store the value before they notify the system, so it finds the new value when it
 * reads the agent back. Enabling registers the component and disabling removes it; while nav_ is
 * null, path calls return a neutral result such as false or zero.
 */
#include "host/nav/NavMeshAgent.h"

#include <algorithm>

#include "host/nav/NavSystem.h"

namespace mm {

// --- settings ---

void NavMeshAgent::SetSpeed(float metresPerSecond) {
    speed_ = std::max(0.0f, metresPerSecond);
    ParamsChanged();
}

void NavMeshAgent::SetAcceleration(float metresPerSecond2) {
    acceleration_ = std::max(0.0f, metresPerSecond2);
    ParamsChanged();
}

void NavMeshAgent::SetAngularSpeed(float degreesPerSecond) {
    // Stored without ParamsChanged(), unlike the speed and acceleration.
    angularSpeed_ = std::max(0.0f, degreesPerSecond);
}

void NavMeshAgent::SetStoppingDistance(float metres) {
    stoppingDistance_ = std::max(0.0f, metres);
    ParamsChanged();
}

void NavMeshAgent::SetRadius(float metres) {
    // The lower bound of one centimetre keeps the radius above zero.
    radius_ = std::max(0.01f, metres);
    ParamsChanged();
}

void NavMeshAgent::SetHeight(float metres) {
    height_ = std::max(0.01f, metres);
    ParamsChanged();
}

void NavMeshAgent::SetBaseOffset(float metres) {
    baseOffset_ = metres;
}

void NavMeshAgent::SetObstacleAvoidance(bool on) {
    if (on == avoidance_) return;
    avoidance_ = on;
    ParamsChanged();
}

void NavMeshAgent::SetStopped(bool stopped) {
    if (stopped == stopped_) return;
    stopped_ = stopped;
    ParamsChanged();
}

void NavMeshAgent::ParamsChanged() {
    if (nav_) nav_->AgentChanged(this);
}

// --- path ---

bool NavMeshAgent::SetDestination(const glm::vec3& target) {
    NavSystem* nav = nav_;
    if (!nav) return false;
    return nav->SetDestination(this, target);
}

void NavMeshAgent::ResetPath() {
    if (NavSystem* nav = nav_) {
        nav->ResetPath(this);
        return;
    }
    hasDestination_ = false;
}

bool NavMeshAgent::pathPending() const {
    const NavSystem* nav = nav_;
    return nav && nav->PathPending(this);
}

bool NavMeshAgent::hasPath() const {
    return hasDestination_ && !failed_ && !pathPending();
}

NavPathStatus NavMeshAgent::pathStatus() const {
    // A path still being planned has no status of its own here, so ask pathPending() before
    // relying on the answer.
    if (failed_ || !hasDestination_) return NavPathStatus::Invalid;
    return partial_ ? NavPathStatus::Partial : NavPathStatus::Complete;
}

float NavMeshAgent::remainingDistance() const {
    const NavSystem* nav = nav_;
    return nav ? nav->RemainingDistance(this) : 0.0f;
}

glm::vec3 NavMeshAgent::velocity() const {
    const NavSystem* nav = nav_;
    return nav ? nav->Velocity(this) : glm::vec3(0.0f);
}

bool NavMeshAgent::isOnNavMesh() const {
    // A registered agent can still be off the surface: the index returns to -1 whenever the
    // surface is cleared.
    return crowdIndex_ >= 0;
}

bool NavMeshAgent::Warp(const glm::vec3& position) {
    NavSystem* nav = nav_;
    return nav && nav->Warp(this, position);
}

// --- lifecycle ---

void NavMeshAgent::OnEnable() {
    NavSystem::Get().Add(this);
}

void NavMeshAgent::OnDisable() {
    // Find() does not create the system, so disabling during shutdown cannot bring it back.
    if (NavSystem* nav = NavSystem::Find()) nav->Remove(this);
}

}  // namespace mm
