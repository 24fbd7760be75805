/*
 * Runs one clip at a time: Update advances its time, poses the tracks' transforms through Apply
 * and reports passed events through FireEvents. clips_ and bound_ are parallel, so one index names
 * a clip and its resolved targets, and both must grow together. Event handlers may start or stop
 * clips, which is why playing_ is compared again after events have fired.
 */
#include "host/anim/Animation.h"

#include <cmath>

#include "host/Engine.h"
#include "host/Log.h"
#include "host/Transform.h"

namespace mm {

void Animation::AddClip(AnimationClip clip) {
    const int existing = Index(clip.name);
    if (existing >= 0) {
        // A replaced clip keeps its index, so if it is playing, the new version carries on from
        // the current time. Clearing the targets makes Apply resolve the new track paths.
        Bound& b = bound_[static_cast<std::size_t>(existing)];
        b.targets.clear();
        // Room for the targets now: the clip's first play (often in the middle of play) then allocates nothing.
        b.targets.reserve(clip.tracks.size());
        clips_[static_cast<std::size_t>(existing)] = std::move(clip);
        return;
    }
    bound_.emplace_back().targets.reserve(clip.tracks.size());
    clips_.push_back(std::move(clip));
}

int Animation::Index(std::string_view name) const {
    for (std::size_t i = 0; i < clips_.size(); ++i)
        if (clips_[i].name == name) return static_cast<int>(i);
    return -1;
}

bool Animation::HasClip(std::string_view name) const {
    return Index(name) >= 0;
}

// The pointer leads into clips_, so it must not be kept across an AddClip, which can move or
// replace the clips.
const AnimationClip* Animation::clip(std::string_view name) const {
    const int i = Index(name);
    return i < 0 ? nullptr : &clips_[static_cast<std::size_t>(i)];
}

void Animation::SetDefaultClip(std::string name, bool playAutomatically) {
    default_ = std::move(name);
    playAutomatically_ = playAutomatically;
}

const std::string& Animation::currentClip() const {
    static const std::string none;
    // last_ outlives playing_, so the name stays readable after the clip has ended or been
    // stopped.
    const int i = playing_ >= 0 ? playing_ : last_;
    return i < 0 ? none : clips_[static_cast<std::size_t>(i)].name;
}

bool Animation::IsPlaying(std::string_view name) const {
    return playing_ >= 0 && clips_[static_cast<std::size_t>(playing_)].name == name;
}

void Animation::Start() {
    // A clip started before this point is left running and not replaced by the default.
    if (playAutomatically_ && !default_.empty() && !IsPlaying()) Play(default_);
}

bool Animation::Play(std::string_view name) {
    const int i = Index(name);
    if (i < 0) {
        Log::Warning("Animation: no clip " + std::string(name) + " on " + this->name());
        return false;
    }
    playing_ = i;
    last_ = i;
    time_ = 0.0f;
    // Update skips this frame number, so a clip started before the component's update in the same
    // frame does not lose its first frame.
    playedFrame_ = Engine::Exists() ? Engine::Get().frameCount() : -1;
    Apply(i, 0.0f);
    // The range leaves out its lower end, so starting at -1 lets an event at time 0 fire. The
    // first pose is already applied when handlers run.
    FireEvents(clips_[static_cast<std::size_t>(i)], -1.0f, 0.0f);
    return true;
}

void Animation::Stop() {
    // The time and the pose stay as they are; nothing returns to the first frame.
    playing_ = -1;
}

void Animation::Sample(std::string_view name, float t) {
    const int i = Index(name);
    // Poses the object without firing events or touching the playing clip, its time or its index.
    if (i >= 0) Apply(i, t);
}

void Animation::Apply(int index, float t) {
    const AnimationClip& c = clips_[static_cast<std::size_t>(index)];
    Bound& b = bound_[static_cast<std::size_t>(index)];
    // The target count doubles as the sign that the paths are resolved. Paths that were not found
    // are stored as well, so the counts match and the warning is not repeated on each frame.
    if (b.targets.size() != c.tracks.size()) {
        // Resolve the track paths once (again after a clip is replaced).
        b.targets.clear();
        for (const TransformTrack& track : c.tracks) {
            Transform* target = track.path.empty() ? transform() : transform()->Find(track.path);
            if (!target) Log::Warning("Animation: clip " + c.name + " finds no " + track.path);
            b.targets.emplace_back(target);
        }
    }
    for (std::size_t k = 0; k < c.tracks.size(); ++k) {
        Transform* target = b.targets[k].Get();
        if (!target) continue;
        const TransformTrack& track = c.tracks[k];
        const glm::vec3 v = track.Sample(t);
        switch (track.property) {
            case TrackProperty::LocalPosition:
                target->SetLocalPosition(v);
                break;
            case TrackProperty::LocalEulerAngles:
                target->SetLocalEulerAngles(v);
                break;
            case TrackProperty::LocalScale:
                target->SetLocalScale(v);
                break;
        }
    }
    // Runs after the tracks, so the callback can override what they have just set.
    if (c.sample) c.sample(t);
}

void Animation::FireEvents(const AnimationClip& c, float from, float to) {
    // Events in (from, to]; copied first since a handler may play another clip.
    std::vector<const AnimationEvent*> due;
    for (const AnimationEvent& e : c.events)
        if (e.time > from && e.time <= to) due.push_back(&e);
    const int playing = playing_;
    for (const AnimationEvent* e : due) {
        if (e->fn) e->fn();
        if (onEvent) onEvent(e->name);
        // Once a handler stops the clip or starts a different one, the remaining events belong to
        // a clip that is no longer playing and are dropped.
        if (playing_ != playing) return;
    }
}

void Animation::Update() {
    if (playing_ < 0 || playedFrame_ == Engine::Get().frameCount()) return;
    const int index = playing_;
    const AnimationClip& c = clips_[static_cast<std::size_t>(index)];
    // A negative length counts as 0.
    const float length = c.length > 0.0f ? c.length : 0.0f;
    const float before = time_;
    time_ += Engine::Get().deltaTime() * speed_;
    switch (c.wrapMode) {
        case WrapMode::Once:
            if (time_ >= length) {
                // The last pose is taken at exactly the length, however far the frame overshot: a
                // 0.5 s clip reaching 0.51 is posed at 0.5.
                Apply(index, length);
                FireEvents(c, before, length);
                if (playing_ == index) playing_ = -1;
                time_ = length;
                return;
            }
            break;
        case WrapMode::ClampForever:
            if (time_ >= length) {
                Apply(index, length);
                FireEvents(c, before, length);
                // playing_ stays set and the time is held at the end. The next update then covers
                // an empty event range, so an event at the very end does not repeat.
                time_ = length;
                return;
            }
            break;
        case WrapMode::Loop:
            if (length > 0.0f && time_ >= length) {
                // A wrap fires events in two parts. With length 1 and a step from 0.9 to 1.1, the
                // first call covers 0.9 to 1, the time wraps to 0.1, and the second covers the
                // start up to 0.1, including an event at 0.
                FireEvents(c, before, length);
                if (playing_ != index) return;
                time_ = std::fmod(time_, length);
                FireEvents(c, -1.0f, time_);
                if (playing_ != index) return;
                Apply(index, time_);
                return;
            }
            break;
        case WrapMode::PingPong: {
            if (length <= 0.0f) break;
            // Time runs 0..2L; the pose goes forward then back. Events fire on the forward half only.
            const float period = 2.0f * length;
            if (time_ >= period) time_ = std::fmod(time_, period);
            // With length 1 the period is 2, so time 1.5 gives pose 0.5 on the way back.
            const float pose = time_ <= length ? time_ : period - time_;
            if (before < length) FireEvents(c, before, std::min(time_ <= length ? time_ : length, length));
            if (playing_ != index) return;
            Apply(index, pose);
            return;
        }
    }
    FireEvents(c, before, time_);
    // A handler that started another clip has already shown that clip's first pose; applying this
    // one now would overwrite it.
    if (playing_ != index) return;
    Apply(index, time_);
}

}  // namespace mm
