#pragma once
// A named clip: a length, a wrap mode, keyed tracks of local position / rotation (Euler degrees) / scale on
// the object or a descendant (by path), an optional callback that receives the time, and events at given
// times.

#include <functional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "host/tween/Easing.h"

namespace mm {

class Transform;

enum class WrapMode { Once, Loop, PingPong, ClampForever };
enum class TrackProperty { LocalPosition, LocalEulerAngles, LocalScale };

struct Keyframe {
    float time = 0.0f;
    glm::vec3 value{0.0f};
    // The curve from this key to the next.
    Ease ease = Ease::Linear;
};

struct TransformTrack {
    // Path below the animated object ("" for the object itself), as Transform::Find reads it.
    std::string path;
    TrackProperty property = TrackProperty::LocalPosition;
    // Sorted by time.
    std::vector<Keyframe> keys;

    // The value at time t (held before the first key and after the last).
    glm::vec3 Sample(float t) const;
};

struct AnimationEvent {
    float time = 0.0f;
    std::string name;
    // Runs when the clip passes the event's time; the Animation's onEvent hears the name as well.
    std::function<void()> fn;
};

struct AnimationClip {
    std::string name;
    float length = 1.0f;
    WrapMode wrapMode = WrapMode::Once;
    std::vector<TransformTrack> tracks;
    // Called with the clip time (seconds) each time the clip is sampled.
    std::function<void(float)> sample;
    std::vector<AnimationEvent> events;

    // Adds a track with two keys, from `from` at 0 to `to` at the clip's end (set the length first).
    AnimationClip& AddTrack(std::string path, TrackProperty property, glm::vec3 from, glm::vec3 to,
                            Ease ease = Ease::Linear);
    AnimationClip& AddEvent(float time, std::string eventName, std::function<void()> fn = nullptr);
};

}  // namespace mm
