/*
 * Forwards static calls to the PhysicsSystem, which is fetched anew on each call, so no state or
 * pointer is kept here. The ray cast taking an origin and direction only builds a Ray and joins
 * the other overload. RaycastAll does a little more, as it sizes and trims its own buffer.
 */
#include "host/physics/Physics.h"

#include <algorithm>

namespace mm {

bool Physics::Raycast(const Ray& ray, RaycastHit* hit, float maxDistance, std::uint32_t mask,
                      QueryTriggers triggers) {
    return PhysicsSystem::Get().Raycast(ray, hit, maxDistance, mask, triggers);
}

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit* hit, float maxDistance,
                      std::uint32_t mask, QueryTriggers triggers) {
    return Raycast(Ray{origin, direction}, hit, maxDistance, mask, triggers);
}

// The pointer is passed on as it is, so the caller must provide room for maxHits entries.
int Physics::RaycastNonAlloc(const Ray& ray, RaycastHit* hits, int maxHits, float maxDistance,
                             std::uint32_t mask, QueryTriggers triggers) {
    return PhysicsSystem::Get().RaycastAll(ray, hits, maxHits, maxDistance, mask, triggers);
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, std::uint32_t mask,
                                            QueryTriggers triggers) {
    PhysicsSystem& physics = PhysicsSystem::Get();
    // One entry per registered collider, with a negative count held at 0 before the unsigned
    // conversion. With 200 colliders and 3 hits, 200 entries are created and the list is then cut
    // to 3.
    std::vector<RaycastHit> hits(static_cast<std::size_t>(std::max(physics.colliderCount(), 0)));
    const int n =
        physics.RaycastAll(ray, hits.data(), static_cast<int>(hits.size()), maxDistance, mask, triggers);
    hits.resize(static_cast<std::size_t>(n));
    return hits;
}

std::vector<Collider*> Physics::OverlapBox(const glm::vec3& center, const glm::vec3& halfExtents,
                                           const glm::quat& rotation, std::uint32_t mask,
                                           QueryTriggers triggers) {
    return PhysicsSystem::Get().OverlapBox(center, halfExtents, rotation, mask, triggers);
}

// The list comes first here but last in the system's call, where it selects the overload that
// fills an existing list.
void Physics::OverlapBox(std::vector<Collider*>& results, const glm::vec3& center,
                         const glm::vec3& halfExtents, const glm::quat& rotation, std::uint32_t mask,
                         QueryTriggers triggers) {
    PhysicsSystem::Get().OverlapBox(center, halfExtents, rotation, mask, triggers, results);
}

// The rule applies in both directions. A layer outside 0 to 31 is logged and changes nothing.
void Physics::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    PhysicsSystem::Get().IgnoreLayerCollision(layerA, layerB, ignore);
}

bool Physics::GetIgnoreLayerCollision(int layerA, int layerB) {
    return PhysicsSystem::Get().GetIgnoreLayerCollision(layerA, layerB);
}

glm::vec3 Physics::gravity() {
    return PhysicsSystem::Get().gravity();
}

// Also wakes the dynamic bodies that use gravity, so that sleeping ones react to the new value.
void Physics::SetGravity(const glm::vec3& g) {
    PhysicsSystem::Get().SetGravity(g);
}

void Physics::SyncTransforms() {
    PhysicsSystem::Get().SyncTransforms();
}

}  // namespace mm
