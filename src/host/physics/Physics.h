#pragma once
// Shortcuts to the running engine's physics for the game code.

#include <cstdint>
#include <limits>
#include <vector>

#include "host/physics/LayerMask.h"
#include "host/physics/PhysicsSystem.h"

namespace mm {

class Physics {
public:
    // Every layer but "Ignore Raycast".
    static constexpr std::uint32_t DefaultRaycastLayers = ~LayerMask::Bit(LayerMask::IgnoreRaycast);
    static constexpr std::uint32_t AllLayers = LayerMask::Everything;
    static constexpr float Infinity = std::numeric_limits<float>::infinity();

    // --- ray casts ---
    static bool Raycast(const Ray& ray, RaycastHit* hit = nullptr, float maxDistance = Infinity,
                        std::uint32_t mask = DefaultRaycastLayers,
                        QueryTriggers triggers = QueryTriggers::UseGlobal);
    static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit* hit = nullptr,
                        float maxDistance = Infinity, std::uint32_t mask = DefaultRaycastLayers,
                        QueryTriggers triggers = QueryTriggers::UseGlobal);
    // Fills up to maxHits hits, nearest first; answers how many.
    static int RaycastNonAlloc(const Ray& ray, RaycastHit* hits, int maxHits, float maxDistance = Infinity,
                               std::uint32_t mask = DefaultRaycastLayers,
                               QueryTriggers triggers = QueryTriggers::UseGlobal);
    // Every hit, nearest first.
    static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = Infinity,
                                              std::uint32_t mask = DefaultRaycastLayers,
                                              QueryTriggers triggers = QueryTriggers::UseGlobal);

    // --- overlaps ---
    static std::vector<Collider*> OverlapBox(const glm::vec3& center, const glm::vec3& halfExtents,
                                             const glm::quat& rotation = glm::quat(1, 0, 0, 0),
                                             std::uint32_t mask = AllLayers,
                                             QueryTriggers triggers = QueryTriggers::UseGlobal);
    // The same into `results` (cleared first): a buffer kept by the caller allocates nothing per call.
    static void OverlapBox(std::vector<Collider*>& results, const glm::vec3& center,
                           const glm::vec3& halfExtents, const glm::quat& rotation = glm::quat(1, 0, 0, 0),
                           std::uint32_t mask = AllLayers, QueryTriggers triggers = QueryTriggers::UseGlobal);

    // --- world ---
    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layerA, int layerB);
    static glm::vec3 gravity();
    static void SetGravity(const glm::vec3& g);
    static void SyncTransforms();
};

}  // namespace mm
