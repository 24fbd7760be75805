/*
 * Turns distances and directions into gain and pan with pure functions that keep no state. Each
 * guards its divisions, so coinciding positions, a zero-length right vector or an empty fade range
 * give a fixed value.
 */
#include "host/audio/AudioSpatial.h"

#include <algorithm>

#include <glm/geometric.hpp>

namespace mm {
namespace {
// Below this a distance counts as zero (no direction to pan towards, no span to fade over).
constexpr float NearZero = 1e-5f;
}  // namespace

float DistanceGain(AudioRolloffMode mode, float minDistance, float maxDistance, float distance) {
    const float minD = std::max(minDistance, 0.0f);
    const float maxD = std::max(maxDistance, minD);
    if (distance <= minD) return 1.0f;
    if (mode == AudioRolloffMode::Linear) {
        if (distance >= maxD || maxD - minD < NearZero) return 0.0f;
        // Linear with min 2 and max 10: distance 4 gives (10 - 4) / 8 = 0.75.
        return (maxD - distance) / (maxD - minD);
    }
    if (minD < NearZero) return 0.0f;
    // Logarithmic with the same range: distance 4 gives 0.5, and 50 is capped at 10, giving 0.2.
    return minD / std::min(distance, maxD);
}

float SpatialPan(const glm::vec3& listenerPosition, const glm::vec3& listenerRight,
                 const glm::vec3& sourcePosition) {
    const glm::vec3 toSource = sourcePosition - listenerPosition;
    const float distance = glm::length(toSource);
    const float rightLength = glm::length(listenerRight);
    if (distance < NearZero || rightLength < NearZero) return 0.0f;
    return std::clamp(glm::dot(toSource / distance, listenerRight / rightLength), -1.0f, 1.0f);
}

}  // namespace mm
