#pragma once
// The physics world on Bullet: rigid bodies, box colliders, triggers, layers and ray casts. Steps at the
// engine's fixed step; before each step (and before each query) it takes the poses of moved transforms, after
// each step it writes dynamic bodies' poses back and delivers trigger and collision notifications.

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "host/System.h"
#include "host/physics/DebugLine.h"
#include "host/physics/QueryTriggers.h"
#include "host/physics/Ray.h"
#include "host/physics/RaycastHit.h"
#include "host/physics/RigidBody.h"

namespace mm {

class Collider;

class PhysicsSystem final : public System {
public:
    // Runs after the input system and before the other services.
    static constexpr int Order = 50;
    static constexpr float MaxQueryDistance = 100000.0f;

    PhysicsSystem();
    ~PhysicsSystem() override;

    // The running engine's physics, created on first use.
    static PhysicsSystem& Get();
    // The running engine's physics if it exists (nullptr otherwise, also when no engine runs).
    static PhysicsSystem* Find();

    // --- world ---
    glm::vec3 gravity() const { return gravity_; }
    void SetGravity(const glm::vec3& g);
    // Whether queries with QueryTriggers::UseGlobal see triggers (true by default).
    bool queriesHitTriggers() const { return queriesHitTriggers_; }
    void SetQueriesHitTriggers(bool hit) { queriesHitTriggers_ = hit; }

    // --- layers ---
    // Stops (or restores) contacts and trigger reports between two layers, both ways.
    void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    bool GetIgnoreLayerCollision(int layerA, int layerB) const;
    // The layers a layer collides with.
    std::uint32_t CollisionMask(int layer) const;

    // --- queries ---
    // The nearest hit along the ray within maxDistance on the layers of mask.
    bool Raycast(const Ray& ray, RaycastHit* hit, float maxDistance, std::uint32_t mask,
                 QueryTriggers triggers);
    // Up to maxHits hits, nearest first (one per collider); answers how many were written.
    int RaycastAll(const Ray& ray, RaycastHit* hits, int maxHits, float maxDistance, std::uint32_t mask,
                   QueryTriggers triggers);
    // The colliders that overlap an oriented box.
    std::vector<Collider*> OverlapBox(const glm::vec3& center, const glm::vec3& halfExtents,
                                      const glm::quat& rotation, std::uint32_t mask, QueryTriggers triggers);
    // The same into `out` (cleared first), which keeps its storage from call to call.
    void OverlapBox(const glm::vec3& center, const glm::vec3& halfExtents, const glm::quat& rotation,
                    std::uint32_t mask, QueryTriggers triggers, std::vector<Collider*>& out);
    // Takes the poses of moved transforms into the world now (queries and steps do it themselves).
    void SyncTransforms();

    // --- debug ---
    // Whether the windowed build draws DebugLines() over the scene.
    bool debugDraw() const { return debugDraw_; }
    void SetDebugDraw(bool on) { debugDraw_ = on; }
    // The edges of every collider: static green, dynamic orange, sleeping grey, kinematic blue, triggers
    // yellow.
    std::vector<DebugLine> DebugLines();

    // --- counts ---
    int colliderCount() const;
    int bodyCount() const;
    int awakeBodyCount() const;
    // Bullet steps taken so far; a fixed step in which nothing was added, moved or awake takes none.
    long stepCount() const;

    // --- frame ---
    void FixedStep(float dt) override;
    void PreUpdate() override;
    // Objects of an unloading scene leave without notifications to the others.
    void OnSceneUnloading(Scene& scene) override;

    // --- used by the components ---
    void Add(Collider* collider);
    void Remove(Collider* collider);
    // A collider's size, centre or trigger flag changed.
    void ColliderChanged(Collider* collider);
    // Not const: it first takes pending changes of the structure into the world (so do the next two).
    RigidBody* AttachedBody(const Collider* collider);
    void Add(RigidBody* body);
    void Remove(RigidBody* body);
    void BodySettingsChanged(RigidBody* body);
    glm::vec3 Velocity(const RigidBody* body, bool angular);
    void SetVelocity(RigidBody* body, const glm::vec3& v, bool angular);
    void ApplyForce(RigidBody* body, const glm::vec3& f, ForceMode mode, bool torque);
    void QueueMove(RigidBody* body, const glm::vec3* position, const glm::quat* rotation);
    bool IsSleeping(const RigidBody* body);
    void SetSleeping(RigidBody* body, bool sleeping);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    glm::vec3 gravity_{0.0f, -9.81f, 0.0f};
    bool queriesHitTriggers_ = true;
    bool debugDraw_ = false;
};

}  // namespace mm
