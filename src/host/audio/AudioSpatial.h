#pragma once
// The maths of positional sound: how loud a source is at a distance, and where it sits between the
// listener's ears.

#include <glm/vec3.hpp>

namespace mm {

// How a 3D source fades between its minimum and maximum distance.
enum class AudioRolloffMode {
    // Inverse distance: full up to the minimum distance, then minDistance / distance, held at the value it
    // has at the maximum distance beyond it.
    Logarithmic,
    // Straight line from full at the minimum distance to silent at the maximum distance.
    Linear,
};

// The volume and pan a source is mixed at.
struct AudioMix {
    float volume = 0.0f;  // 0..1
    float pan = 0.0f;     // -1 left .. 1 right
};

// Gain 0..1 of a source at the given distance from the listener.
float DistanceGain(AudioRolloffMode mode, float minDistance, float maxDistance, float distance);

// Pan -1..1 of a source as the listener hears it: the share of the direction to the source that points
// along the listener's right. 0 when the source is at the listener.
float SpatialPan(const glm::vec3& listenerPosition, const glm::vec3& listenerRight,
                 const glm::vec3& sourcePosition);

}  // namespace mm
