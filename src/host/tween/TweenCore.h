#pragma once
// The state of one running tween, shared by the TweenSystem and the Tween handles that refer to it. Kinds of
// tween (a value between two ends, a shake) derive and say how the start is read and a progress applied.

#include <functional>
#include <memory>
#include <string>

#include "host/tween/Easing.h"

namespace mm {

class GameObject;
class Object;

// Restart jumps back to the start each loop; Yoyo plays forward then backward; Incremental continues from
// where the previous loop ended.
enum class LoopType { Restart, Yoyo, Incremental };

class TweenCore {
public:
    virtual ~TweenCore() = default;

    // Reads the start value; runs when the tween starts (after its delay).
    virtual void Capture() = 0;
    // Sets the value at eased progress e of loop `loop` (0 first).
    virtual void Apply(float e, int loop) = 0;

    // --- what it animates ---
    const Object* target = nullptr;     // the tweened component (Transform, Image ...), for kill by target
    const GameObject* owner = nullptr;  // its object, also accepted by kill by target
    std::weak_ptr<char> life;           // the target's life; the tween ends quietly when it expires
    bool watchesLife = false;

    // --- timing ---
    float duration = 0.0f;
    float delay = 0.0f;
    int loops = 1;  // -1: endless
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::OutQuad;
    bool unscaledTime = false;
    bool relative = false;
    bool from = false;
    std::string id;

    // --- callbacks ---
    std::function<void()> onStart;
    std::function<void()> onUpdate;
    std::function<void()> onStepComplete;
    std::function<void()> onComplete;
    std::function<void()> onKill;

    // --- progress (kept by the TweenSystem) ---
    double elapsed = 0.0;
    double delayElapsed = 0.0;
    int completedLoops = 0;
    long createdFrame = 0;
    bool started = false;
    bool paused = false;
    bool completed = false;
    bool killed = false;

    bool TargetGone() const { return watchesLife && life.expired(); }
    bool Active() const { return !completed && !killed && !TargetGone(); }
};

}  // namespace mm
