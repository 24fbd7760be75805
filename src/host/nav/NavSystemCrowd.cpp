// NavSystem: agents walking on the surface as a DetourCrowd.

#include "host/nav/NavSystemImpl.h"

#include <DetourCommon.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

#include "host/GameObject.h"
#include "host/Log.h"
#include "host/nav/NavMeshObstacle.h"
#include "host/nav/NavSurfaceSource.h"

namespace mm {
using namespace navimpl;
namespace {

// Agents count as arrived this close to the end of their path even with a stopping distance of 0.
constexpr float ArriveEpsilon = 0.05f;
// Below this speed an agent keeps its facing.
constexpr float TurnSpeedThreshold = 0.05f;
// In agent radii: an agent of radius 0.5 looks 6 units around itself for neighbours and walls.
constexpr float AvoidanceQueryRadii = 12.0f;
constexpr float PathOptimizationRadii = 30.0f;
constexpr float SeparationWeight = 2.0f;
// Floor for the reduced radius in ParamsOf. Detour divides by a slow-down distance of twice the
// radius, so the radius must stay above zero even with no stopping distance and no braking
// distance.
constexpr float MinBrakingRadius = 0.05f;

}  // namespace

// --- agents ---

dtCrowdAgentParams NavSystem::Impl::ParamsOf(const NavMeshAgent* a) const {
    dtCrowdAgentParams p{};
    p.height = a->height();
    p.maxAcceleration = a->acceleration();
    // A stopped agent keeps its target and its place in the crowd. A top speed of zero alone holds
    // it still, so it can walk on without a new request.
    p.maxSpeed = a->isStopped() ? 0.0f : a->speed();
    p.separationWeight = SeparationWeight;
    p.pathOptimizationRange = a->radius() * PathOptimizationRadii;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
    if (a->obstacleAvoidance()) {
        p.radius = a->radius();
        p.collisionQueryRange = a->radius() * AvoidanceQueryRadii;
        p.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
    } else {
        // Without avoidance the radius only decides where the agent starts to slow down (twice the radius
        // before the end of its path): make that the stopping distance plus the braking distance.
        const float braking =
            a->acceleration() > 0.0f ? a->speed() * a->speed() / (2.0f * a->acceleration()) : 0.0f;
        // With speed 3.5, acceleration 8 and no stopping distance, braking is 12.25 / 16 = 0.77,
        // so the radius becomes 0.38 and slowing starts 0.77 before the end. The agent's real
        // radius is the upper limit.
        p.radius = std::clamp(0.5f * (a->stoppingDistance() + braking), MinBrakingRadius, a->radius());
        p.collisionQueryRange = 0.0f;
    }
    p.obstacleAvoidanceType = 0;
    // Index into the crowd's own filters, which are separate from the filter Request searches
    // with. Both have to accept the same polygons, or a target could be chosen that the crowd
    // cannot path to.
    p.queryFilterType = 0;
    return p;
}

// Gives the agent a slot in the crowd, or reports success if it already has one. On failure
// crowdIndex_ stays negative, so UpdateAgents tries again at its next call.
bool NavSystem::Impl::PlaceAgent(NavMeshAgent* a) {
    if (!crowd || a->crowdIndex_ >= 0) return a->crowdIndex_ >= 0;
    // The transform sits baseOffset above the surface while the crowd works on the surface itself.
    // WriteTransform adds the offset back.
    const glm::vec3 pos = a->transform()->Position() - glm::vec3(0.0f, a->baseOffset(), 0.0f);
    const dtCrowdAgentParams params = ParamsOf(a);
    const float p[3] = {pos.x, pos.y, pos.z};
    const int idx = crowd->addAgent(p, &params);
    if (idx < 0) {
        Log::Error("navigation: too many agents, " + a->name() + " cannot walk");
        return false;
    }
    const dtCrowdAgent* ag = crowd->getAgent(idx);
    // Detour hands out a slot even when it finds no polygon near the position, so the slot has to
    // be given back here.
    if (ag->state == DT_CROWDAGENT_STATE_INVALID) {
        crowd->removeAgent(idx);
        return false;
    }
    a->crowdIndex_ = idx;
    // A dt of 0 snaps the position to the surface without turning the agent. It also records the
    // transform version, so the next update does not take this write for a move by the game.
    WriteTransform(a, ag, 0.0f);
    // A new slot has no target, so an agent that was dropped and placed again while walking needs
    // its destination sent once more.
    if (a->hasDestination_ && !a->arrived_ && !a->failed_) Request(a);
    return true;
}

void NavSystem::Impl::DropAgent(NavMeshAgent* a) {
    if (crowd && a->crowdIndex_ >= 0) crowd->removeAgent(a->crowdIndex_);
    a->crowdIndex_ = -1;
}

bool NavSystem::Impl::Request(NavMeshAgent* a) {
    if (!crowd || !query || a->crowdIndex_ < 0) return false;
    const float target[3] = {a->destination_.x, a->destination_.y, a->destination_.z};
    const float ext[3] = {DestinationSearch, DestinationSearch, DestinationSearch};
    dtPolyRef ref = 0;
    float nearest[3] = {target[0], target[1], target[2]};
    // The search can succeed and still find no polygon, which shows only as a zero ref.
    if (dtStatusFailed(query->findNearestPoly(target, ext, &filter, &ref, nearest)) || !ref) return false;
    if (!crowd->requestMoveTarget(a->crowdIndex_, ref, nearest)) return false;
    // Keeps the snapped point, so a repeated request after a new placement aims at the same spot
    // on the surface.
    a->destination_ = ToGlm(nearest);
    a->requestSent_ = true;
    return true;
}

// Adds up the legs from the agent through its known corners. From (0,0,0) by (3,0,0) to a final
// corner at (3,0,4) this gives 3 + 4 = 7.
float NavSystem::Impl::PathDistance(const dtCrowdAgent* ag) const {
    float d = 0.0f;
    const float* prev = ag->npos;
    for (int i = 0; i < ag->ncorners; ++i) {
        const float* c = &ag->cornerVerts[i * 3];
        d += dtVdist(prev, c);
        prev = c;
    }
    const bool endsAtLastCorner =
        ag->ncorners > 0 && (ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END);
    // The crowd holds only the next few corners. The rest is counted as a straight line to the
    // target, so on a winding path the result is a lower bound.
    if (!endsAtLastCorner) d += dtVdist(prev, ag->corridor.getTarget());
    return d;
}

void NavSystem::Impl::WriteTransform(NavMeshAgent* a, const dtCrowdAgent* ag, float dt) {
    Transform* t = a->transform();
    if (a->updatePosition()) t->SetPosition(ToGlm(ag->npos) + glm::vec3(0.0f, a->baseOffset(), 0.0f));
    const glm::vec3 v(ag->vel[0], 0.0f, ag->vel[2]);
    if (a->updateRotation() && dt > 0.0f && glm::length(v) > TurnSpeedThreshold) {
        glm::vec3 forward = t->Forward();
        forward.y = 0.0f;
        const float current = glm::length(forward) > 1e-4f ? YawDegrees(forward) : 0.0f;
        const float wanted = YawDegrees(v);
        const float step = a->angularSpeed() * dt;
        // DeltaAngle takes the short way round: from 170 to -170 is +20, not -340. At 120 degrees
        // per second and a dt of 0.05 the step is 6, giving 176.
        const float delta = std::clamp(DeltaAngle(current, wanted), -step, step);
        t->SetRotation(Transform::Euler({0.0f, current + delta, 0.0f}));
    }
    // Has to follow both writes above, as UpdateAgents treats any later version as a move by the
    // game.
    a->writtenVersion_ = t->worldVersion();
}

void NavSystem::Impl::UpdateAgents(float dt) {
    // Without agents the crowd has nothing to move; its update would still walk the whole agent pool.
    if (!crowd || agents.empty()) return;
    for (std::size_t i = 0; i < agents.size(); ++i) {
        NavMeshAgent* a = agents[i];
        if (a->crowdIndex_ < 0) {
            PlaceAgent(a);
            continue;
        }
        // Moved by the game: the agent continues from where it was put.
        if (a->transform()->worldVersion() != a->writtenVersion_) {
            // PlaceAgent does nothing for an agent that still has a slot, so the old one goes
            // first. The new slot starts at rest, and PlaceAgent sends an unfinished destination
            // again.
            DropAgent(a);
            PlaceAgent(a);
        }
    }
    if (dt > 0.0f) crowd->update(dt, nullptr);
    for (NavMeshAgent* a : agents) {
        const dtCrowdAgent* ag = CrowdAgent(a);
        if (!ag || !ag->active) continue;
        if (a->hasDestination_ && !a->arrived_ && !a->failed_) {
            if (ag->targetState == DT_CROWDAGENT_TARGET_FAILED) {
                a->failed_ = true;
            } else if (ag->targetState == DT_CROWDAGENT_TARGET_VALID) {
                a->partial_ = ag->partial;
                // Unless the last known corner is the path's end, PathDistance may be too short,
                // and a target close by but a long walk away would count as reached.
                const bool atEnd =
                    ag->ncorners == 0 || (ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END);
                if (atEnd && PathDistance(ag) <= std::max(a->stoppingDistance(), ArriveEpsilon)) {
                    a->arrived_ = true;
                    // RemainingDistance measures from this point after arrival, when the crowd no
                    // longer has a target for the agent.
                    a->pathEnd_ = ToGlm(ag->corridor.getTarget());
                    crowd->resetMoveTarget(a->crowdIndex_);
                    // Stop where it arrived rather than coast past the stopping distance.
                    dtCrowdAgent* edit = crowd->getEditableAgent(a->crowdIndex_);
                    // ag points at this same agent, so WriteTransform below sees zero speed and
                    // leaves the facing alone.
                    dtVset(edit->vel, 0.0f, 0.0f, 0.0f);
                    dtVset(edit->nvel, 0.0f, 0.0f, 0.0f);
                }
            }
        }
        if (dt > 0.0f) WriteTransform(a, ag, dt);
    }
}

// --- used by the components ---

void NavSystem::Add(NavMeshAgent* agent) {
    Impl& w = *impl_;
    if (agent->nav_) return;
    agent->nav_ = this;
    agent->crowdIndex_ = -1;
    agent->hasDestination_ = false;
    agent->arrived_ = false;
    agent->failed_ = false;
    agent->partial_ = false;
    w.agents.push_back(agent);
    // Placed on the surface at the next update (or when it is first asked to walk), so that building a scene
    // does not bake the surface once per agent.
}

void NavSystem::Remove(NavMeshAgent* agent) {
    Impl& w = *impl_;
    if (!agent->nav_) return;
    w.DropAgent(agent);
    agent->nav_ = nullptr;
    agent->hasDestination_ = false;
    agent->arrived_ = false;
    std::erase(w.agents, agent);
}

// An agent without a slot needs nothing here, since PlaceAgent reads its settings afresh.
void NavSystem::AgentChanged(NavMeshAgent* agent) {
    Impl& w = *impl_;
    if (!w.crowd || agent->crowdIndex_ < 0) return;
    const dtCrowdAgentParams params = w.ParamsOf(agent);
    w.crowd->updateAgentParameters(agent->crowdIndex_, &params);
}

bool NavSystem::SetDestination(NavMeshAgent* agent, const glm::vec3& target) {
    Impl& w = *impl_;
    w.EnsureSurface();
    if (agent->crowdIndex_ < 0 && !w.PlaceAgent(agent)) {
        Log::Warning("navigation: " + agent->name() + " is not on the walkable surface");
        return false;
    }
    // Request reads destination_, so the new target goes in first. If it is refused, the old one
    // returns and a walk already under way goes on unchanged.
    const glm::vec3 previous = agent->destination_;
    agent->destination_ = target;
    if (!w.Request(agent)) {
        agent->destination_ = previous;
        return false;
    }
    agent->hasDestination_ = true;
    agent->arrived_ = false;
    agent->failed_ = false;
    agent->partial_ = false;
    return true;
}

void NavSystem::ResetPath(NavMeshAgent* agent) {
    Impl& w = *impl_;
    if (w.crowd && agent->crowdIndex_ >= 0) w.crowd->resetMoveTarget(agent->crowdIndex_);
    agent->hasDestination_ = false;
    agent->arrived_ = false;
    agent->failed_ = false;
    agent->partial_ = false;
}

// Moves the agent to the nearest surface point and forgets its path. If there is no such point,
// path and position stay as they were.
bool NavSystem::Warp(NavMeshAgent* agent, const glm::vec3& position) {
    Impl& w = *impl_;
    w.EnsureSurface();
    if (!w.query) return false;
    const float p[3] = {position.x, position.y, position.z};
    const float ext[3] = {DestinationSearch, DestinationSearch, DestinationSearch};
    dtPolyRef ref = 0;
    float nearest[3] = {p[0], p[1], p[2]};
    if (dtStatusFailed(w.query->findNearestPoly(p, ext, &w.filter, &ref, nearest)) || !ref) return false;
    // The order matters: clearing the destination keeps PlaceAgent from sending it again, dropping
    // the slot lets it take a new one, and it reads the position set just before.
    ResetPath(agent);
    w.DropAgent(agent);
    agent->transform()->SetPosition(ToGlm(nearest) + glm::vec3(0.0f, agent->baseOffset(), 0.0f));
    return w.PlaceAgent(agent);
}

bool NavSystem::PathPending(const NavMeshAgent* agent) const {
    if (!agent->hasDestination_ || agent->arrived_ || agent->failed_) return false;
    const dtCrowdAgent* ag = impl_->CrowdAgent(agent);
    // A destination is set but the agent has no slot at the moment, so its path is still to come.
    if (!ag) return true;
    return ag->targetState == DT_CROWDAGENT_TARGET_REQUESTING ||
           ag->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           ag->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

// Gives 0 without a destination or after a failure, and infinity while the path is pending, so
// that a caller comparing it with a small distance does not see an early arrival.
float NavSystem::RemainingDistance(const NavMeshAgent* agent) const {
    if (!agent->hasDestination_ || agent->failed_) return 0.0f;
    const dtCrowdAgent* ag = impl_->CrowdAgent(agent);
    if (agent->arrived_) {
        const glm::vec3 pos = ag ? ToGlm(ag->npos) : agent->transform()->Position();
        return glm::length(agent->pathEnd_ - pos);
    }
    if (!ag || PathPending(agent)) return std::numeric_limits<float>::infinity();
    if (ag->targetState != DT_CROWDAGENT_TARGET_VALID) return 0.0f;
    return impl_->PathDistance(ag);
}

glm::vec3 NavSystem::Velocity(const NavMeshAgent* agent) const {
    const dtCrowdAgent* ag = impl_->CrowdAgent(agent);
    return ag ? ToGlm(ag->vel) : glm::vec3(0.0f);
}

}  // namespace mm
