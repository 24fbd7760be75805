#pragma once
// Navigation on Recast / Detour. The walkable surface is baked from the NavSurfaceSource objects (and the
// non-carving NavMeshObstacles as solids) into a tile cache; carving obstacles cut boxes out of it tile by
// tile; agents walk on it as a DetourCrowd. Bake() builds the surface at once; otherwise it is built (or
// rebuilt, when sources come or go) at the next update or query. Runs in the frame after the routines.

#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "host/System.h"
#include "host/nav/DebugTriangle.h"
#include "host/nav/NavBakeSettings.h"
#include "host/nav/NavMeshAgent.h"
#include "host/nav/NavMeshHit.h"

namespace mm {

class NavMeshObstacle;
class NavSurfaceSource;

class NavSystem final : public System {
public:
    // After the physics and the tweens, before animation.
    static constexpr int Order = 60;

    NavSystem();
    ~NavSystem() override;

    // The running engine's navigation, created on first use.
    static NavSystem& Get();
    // The running engine's navigation if it exists.
    static NavSystem* Find();

    // --- surface ---
    const NavBakeSettings& settings() const { return settings_; }
    // Takes effect at the next bake (which this schedules).
    void SetSettings(const NavBakeSettings& settings);
    // Builds the walkable surface from the sources now. False (logged) when there is nothing walkable or the
    // build fails; the old surface is dropped either way.
    bool Bake();
    bool hasSurface() const;
    // Carving obstacles currently cut out of the surface.
    int carvedObstacleCount() const;

    // --- queries ---
    // The walkable point nearest to point, if one lies within maxDistance.
    bool SamplePosition(const glm::vec3& point, float maxDistance, NavMeshHit* hit);
    // The corners of the shortest walkable path from `from` to the walkable point nearest `to` (both
    // looked up within searchDistance), the end point included. False (corners empty) without a surface or
    // when either end lies off it; a target that cannot be reached gives the path to the nearest reachable
    // point.
    bool CalculatePath(const glm::vec3& from, const glm::vec3& to, float searchDistance,
                       std::vector<glm::vec3>& corners);

    // --- debug ---
    // Whether the windowed build draws DebugTriangles() over the scene.
    bool debugDraw() const { return debugDraw_; }
    void SetDebugDraw(bool on) { debugDraw_ = on; }
    // The walkable surface as triangles.
    std::vector<DebugTriangle> DebugTriangles() const;

    // --- frame ---
    void Update() override;

    // --- used by the components ---
    void Add(NavSurfaceSource* source);
    void Remove(NavSurfaceSource* source);
    void SourceChanged(NavSurfaceSource* source);
    void Add(NavMeshObstacle* obstacle);
    void Remove(NavMeshObstacle* obstacle);
    void ObstacleChanged(NavMeshObstacle* obstacle);
    void Add(NavMeshAgent* agent);
    void Remove(NavMeshAgent* agent);
    void AgentChanged(NavMeshAgent* agent);
    bool SetDestination(NavMeshAgent* agent, const glm::vec3& target);
    void ResetPath(NavMeshAgent* agent);
    bool Warp(NavMeshAgent* agent, const glm::vec3& position);
    bool PathPending(const NavMeshAgent* agent) const;
    float RemainingDistance(const NavMeshAgent* agent) const;
    glm::vec3 Velocity(const NavMeshAgent* agent) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    NavBakeSettings settings_;
    bool debugDraw_ = false;
};

}  // namespace mm
