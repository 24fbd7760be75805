#pragma once
// A walker on the walkable surface. SetDestination plans a path; the navigation system moves the agent
// along it (crowd steering, acceleration, optional avoidance of other agents) and writes its position into
// the object's transform each frame, turning it toward its motion at the angular speed. An agent stops once
// it is within the stopping distance of the end of its path; when the destination cannot be reached the
// path ends at the nearest reachable point (path status Partial) and the agent stops there.

#include <glm/glm.hpp>

#include "host/Component.h"

namespace mm {

class NavSystem;

enum class NavPathStatus { Complete, Partial, Invalid };

class NavMeshAgent final : public Component {
public:
    // --- settings ---
    float speed() const { return speed_; }
    void SetSpeed(float metresPerSecond);
    float acceleration() const { return acceleration_; }
    void SetAcceleration(float metresPerSecond2);
    // Degrees per second.
    float angularSpeed() const { return angularSpeed_; }
    void SetAngularSpeed(float degreesPerSecond);
    float stoppingDistance() const { return stoppingDistance_; }
    void SetStoppingDistance(float metres);
    float radius() const { return radius_; }
    void SetRadius(float metres);
    float height() const { return height_; }
    void SetHeight(float metres);
    // Height of the transform above the walkable surface.
    float baseOffset() const { return baseOffset_; }
    void SetBaseOffset(float metres);
    // Steering around other agents; off means agents pass through each other.
    bool obstacleAvoidance() const { return avoidance_; }
    void SetObstacleAvoidance(bool on);
    bool updatePosition() const { return updatePosition_; }
    void SetUpdatePosition(bool on) { updatePosition_ = on; }
    bool updateRotation() const { return updateRotation_; }
    void SetUpdateRotation(bool on) { updateRotation_ = on; }

    // --- path ---
    // Plans a path to the walkable point nearest to target. False when the agent is not on the walkable
    // surface or no walkable point lies near the target.
    bool SetDestination(const glm::vec3& target);
    const glm::vec3& destination() const { return destination_; }
    void ResetPath();
    // True from SetDestination until the path has been planned.
    bool pathPending() const;
    bool hasPath() const;
    NavPathStatus pathStatus() const;
    // Distance along the path to its end; 0 without a path, infinite while the path is pending.
    float remainingDistance() const;
    bool isStopped() const { return stopped_; }
    void SetStopped(bool stopped);
    glm::vec3 velocity() const;
    bool isOnNavMesh() const;
    // Moves the agent to the walkable point nearest to position and drops its path.
    bool Warp(const glm::vec3& position);

    // --- lifecycle ---
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class NavSystem;
    void ParamsChanged();

    float speed_ = 3.5f;
    float acceleration_ = 8.0f;
    float angularSpeed_ = 120.0f;
    float stoppingDistance_ = 0.0f;
    float radius_ = 0.3f;
    float height_ = 1.8f;
    float baseOffset_ = 0.0f;
    bool avoidance_ = true;
    bool updatePosition_ = true;
    bool updateRotation_ = true;
    bool stopped_ = false;

    // Kept by the navigation system.
    NavSystem* nav_ = nullptr;  // while registered
    int crowdIndex_ = -1;
    bool hasDestination_ = false;
    bool requestSent_ = false;
    bool arrived_ = false;
    bool partial_ = false;
    bool failed_ = false;
    glm::vec3 destination_{0.0f};
    glm::vec3 pathEnd_{0.0f};
    unsigned writtenVersion_ = 0;
};

}  // namespace mm
