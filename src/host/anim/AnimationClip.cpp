/*
 * Evaluates keyed tracks at a given time and builds clips through chained calls. Sample needs keys
 * sorted by time, while AddEvent keeps the events sorted itself.
 */
#include "host/anim/AnimationClip.h"

#include <algorithm>

namespace mm {

glm::vec3 TransformTrack::Sample(float t) const {
    if (keys.empty()) return glm::vec3(0.0f);
    if (t <= keys.front().time) return keys.front().value;
    if (t >= keys.back().time) return keys.back().value;
    // Finds the first key later than t. The two checks above leave t strictly inside the keys, so
    // both this key and the one before it exist.
    const auto next =
        std::upper_bound(keys.begin(), keys.end(), t, [](float v, const Keyframe& k) { return v < k.time; });
    const Keyframe& b = *next;
    const Keyframe& a = *(next - 1);
    const float span = b.time - a.time;
    // The earlier key's curve shapes the step: between keys at 1 and 3, t = 1.5 passes 0.25 to the
    // easing.
    const float f = span > 0.0f ? Easing::Evaluate(a.ease, (t - a.time) / span) : 1.0f;
    return a.value + (b.value - a.value) * f;
}

AnimationClip& AnimationClip::AddTrack(std::string path, TrackProperty property, glm::vec3 from, glm::vec3 to,
                                       Ease ease) {
    TransformTrack track;
    track.path = std::move(path);
    track.property = property;
    // The length is copied into the key, so changing it later does not move the end.
    track.keys = {Keyframe{0.0f, from, ease}, Keyframe{length, to, Ease::Linear}};
    tracks.push_back(std::move(track));
    return *this;
}

AnimationClip& AnimationClip::AddEvent(float time, std::string eventName, std::function<void()> fn) {
    events.push_back({time, std::move(eventName), std::move(fn)});
    // Stable, so events at the same time keep the order in which they were added.
    std::stable_sort(events.begin(), events.end(),
                     [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    return *this;
}

}  // namespace mm
