#pragma once
// Runs every tween once a frame (in the systems' Update, after routines). A tween starts counting in the
// frame after the one it was created in, so a 0.5 s tween made between frames ends in the 30th frame of
// 1/60 s. Tweens whose target was destroyed end quietly (no callbacks).

#include <memory>
#include <vector>

#include "host/System.h"
#include "host/tween/TweenCore.h"

namespace mm {

class Object;

class TweenSystem final : public System {
public:
    static constexpr int Order = 10;

    static TweenSystem& Get();
    static TweenSystem* Find();

    void Add(std::shared_ptr<TweenCore> tween);

    // --- by target (the tweened component or its object) ---
    // Ends the target's tweens; with complete they jump to their end and report completion. Answers how many.
    int Kill(const Object* target, bool complete = false);
    bool IsTweening(const Object* target) const;
    int KillAll(bool complete = false);
    // Ends the tweens with this id.
    int KillById(const std::string& id, bool complete = false);
    // Number of tweens that have not ended.
    int ActiveCount() const;

    // --- one tween ---
    static void Kill(TweenCore& t, bool complete);
    // Runs the tween by dt seconds now (used by Update).
    static void Advance(TweenCore& t, double dt);

    void Update() override;

private:
    static void ApplyAt(TweenCore& t, float progress, int loop);

    std::vector<std::shared_ptr<TweenCore>> tweens_;
    std::vector<std::shared_ptr<TweenCore>> pending_;
    bool updating_ = false;
};

}  // namespace mm
