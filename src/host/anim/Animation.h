#pragma once
// Plays named clips on an object (a box lid's "Box_Open" / "Box_Close", a button's press look). One clip
// plays at a time; Play restarts it from the beginning and shows its first frame at once; the clip's time
// starts running in the next frame (a 0.5 s clip played between frames ends in the 30th frame of 1/60 s).

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "host/Component.h"
#include "host/Object.h"
#include "host/anim/AnimationClip.h"

namespace mm {

class Animation final : public Component {
public:
    // --- clips ---
    void AddClip(AnimationClip clip);
    bool HasClip(std::string_view name) const;
    const AnimationClip* clip(std::string_view name) const;
    int clipCount() const { return static_cast<int>(clips_.size()); }
    // Played when the component starts, if set.
    void SetDefaultClip(std::string name, bool playAutomatically = true);

    // --- playing ---
    // Answers false (logged) for an unknown clip.
    bool Play(std::string_view name);
    void Stop();
    bool IsPlaying() const { return playing_ >= 0; }
    bool IsPlaying(std::string_view name) const;
    // The clip playing (or last played) and its time in seconds.
    const std::string& currentClip() const;
    float time() const { return time_; }
    float speed() const { return speed_; }
    void SetSpeed(float s) { speed_ = s; }
    // Shows the clip at time t without playing it.
    void Sample(std::string_view name, float t);

    // Hears the name of every event the playing clip passes.
    std::function<void(const std::string&)> onEvent;

    void Start() override;
    void Update() override;

private:
    int Index(std::string_view name) const;
    void Apply(int index, float t);
    void FireEvents(const AnimationClip& c, float from, float to);

    std::vector<AnimationClip> clips_;
    struct Bound {
        std::vector<Handle<Transform>> targets;  // per track
    };
    std::vector<Bound> bound_;
    int playing_ = -1;
    int last_ = -1;
    long playedFrame_ = -1;
    float time_ = 0.0f;
    float speed_ = 1.0f;
    std::string default_;
    bool playAutomatically_ = false;
};

}  // namespace mm
