/*
 * Builds tweens and gives out handles to them. A factory wraps a component's getter and setter in
 * lambdas and stores them in a ValueTween or ShakeTween core; Start then ties that core to the
 * component's life and registers it with the TweenSystem, which drives it from there. The set-up
 * methods write straight into the shared core, so timing depends on when the system reads a field:
 * a value tween reads relative and from once, in Capture, while ease, loops and callbacks are read
 * as it runs. An empty handle ignores set-up and control calls and reads as inactive.
 */
#include "host/tween/Tween.h"

#include <algorithm>

#include "host/GameObject.h"
#include "host/Log.h"
#include "host/Transform.h"
#include "host/tween/ShakeTween.h"
#include "host/tween/TweenSystem.h"
#include "host/tween/ValueTween.h"
#include "host/ui/CanvasGroup.h"
#include "host/ui/Graphic.h"
#include "host/ui/Image.h"
#include "host/ui/RectTransform.h"

namespace mm {
namespace {

// Each shake takes the current value and moves it on by one, so two shakes made in the same frame
// get different seeds.
std::uint32_t g_shakeSeed = 0x2545F491u;

// Registers a tween of a component: it is found by the component and its object and ends with them.
Tween Start(std::shared_ptr<TweenCore> core, const Component* target, float duration) {
    // A negative duration becomes 0, which Advance treats as a loop that finishes in a single
    // step.
    core->duration = std::max(0.0f, duration);
    // The getter and setter hold raw pointers to the component. Watching its life token turns
    // Active() false once the token expires, and the system checks Active() before it steps a
    // tween, so the lambdas are not run on a component that is gone.
    if (target) {
        core->target = target;
        core->owner = target->gameObject();
        core->life = target->lifeToken();
        core->watchesLife = true;
    }
    // Passed by copy, because the system needs its own reference: the local one moves into the
    // handle on the next line.
    TweenSystem::Get().Add(core);
    return Tween(std::move(core));
}

// Callers spell out T, since it cannot be deduced from a lambda passed as a std::function. The T{}
// start is a placeholder that Capture overwrites through get once the delay is over, so a delayed
// tween starts from the value at that moment, not from the one at creation.
template <class T>
Tween StartValue(const Component* target, std::function<T()> get, std::function<void(const T&)> set, T to,
                 float duration) {
    return Start(std::make_shared<ValueTween<T>>(std::move(get), std::move(set), T{}, to), target, duration);
}

// A tween with no target when the target is missing: logged, and ended at once.
Tween Missing(const char* what) {
    Log::Warning(std::string("Tween: no target for ") + what);
    // This core is not registered and is already marked killed, so callbacks chained onto the
    // handle do not run and a later Kill or Complete returns early. Callers can go on chaining
    // without testing the result.
    auto core = std::make_shared<ValueTween<float>>(nullptr, nullptr, 0.0f, 0.0f);
    core->killed = true;
    return Tween(std::move(core));
}

}  // namespace

// --- set-up ---

Tween& Tween::SetEase(Ease ease) {
    if (core_) core_->ease = ease;
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    // Advance compares this with the time already waited, so a longer delay set on a running tween
    // holds it for the difference.
    if (core_) core_->delay = std::max(0.0f, seconds);
    return *this;
}

Tween& Tween::SetLoops(int count, LoopType type) {
    if (core_) {
        // Any negative count is stored as -1 (endless) and 0 is raised to 1: -5 gives -1, 0 gives
        // 1, 3 stays 3.
        core_->loops = count < 0 ? -1 : std::max(1, count);
        core_->loopType = type;
    }
    return *this;
}

Tween& Tween::SetUnscaledTime(bool on) {
    if (core_) core_->unscaledTime = on;
    return *this;
}

Tween& Tween::SetRelative(bool on) {
    // A value tween reads this in Capture, so it has to be set before the tween starts; later
    // changes do not move its end.
    if (core_) core_->relative = on;
    return *this;
}

// Only sets a flag: Capture swaps the ends when the tween starts, so during a delay the value
// stays where it is. With SetRelative the offset is added first: a value of 2 and a given end of 5
// play from 7 to 2.
Tween& Tween::From() {
    if (core_) core_->from = true;
    return *this;
}

Tween& Tween::SetId(std::string id) {
    if (core_) core_->id = std::move(id);
    return *this;
}

// Rebinds both the lookup by target and the life watch. A component also brings its game object as
// owner, a GameObject is its own owner, and another kind of Object has none. Null clears target
// and owner, so lookups by target no longer find the tween, but a life watch set earlier stays in
// force.
Tween& Tween::SetTarget(const Object* target) {
    if (core_) {
        core_->target = target;
        const auto* c = dynamic_cast<const Component*>(target);
        core_->owner = c ? c->gameObject() : dynamic_cast<const GameObject*>(target);
        if (target) {
            core_->life = target->lifeToken();
            core_->watchesLife = true;
        }
    }
    return *this;
}

Tween& Tween::OnStart(std::function<void()> fn) {
    if (core_) core_->onStart = std::move(fn);
    return *this;
}

Tween& Tween::OnUpdate(std::function<void()> fn) {
    if (core_) core_->onUpdate = std::move(fn);
    return *this;
}

Tween& Tween::OnStepComplete(std::function<void()> fn) {
    if (core_) core_->onStepComplete = std::move(fn);
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> fn) {
    if (core_) core_->onComplete = std::move(fn);
    return *this;
}

Tween& Tween::OnKill(std::function<void()> fn) {
    if (core_) core_->onKill = std::move(fn);
    return *this;
}

// --- control ---

void Tween::Kill(bool complete) {
    // Acts on this core at once, without a search through the system's lists. The system drops its
    // own reference later, when an Update clears out ended tweens.
    if (core_) TweenSystem::Kill(*core_, complete);
}

void Tween::Pause() {
    // Update skips a paused tween altogether, so neither its delay nor its elapsed time advances.
    // It still counts as active, so it can be killed and IsTweening still finds it.
    if (core_) core_->paused = true;
}

void Tween::Play() {
    if (core_) core_->paused = false;
}

// Also turns false when the watched target is gone, even though neither completed nor killed was
// set.
bool Tween::IsActive() const {
    return core_ && core_->Active();
}
bool Tween::IsPlaying() const {
    return IsActive() && !core_->paused;
}
// Stays false for a tween that was killed without completing or whose target went away; Kill(true)
// on an active tween does set it.
bool Tween::IsComplete() const {
    return core_ && core_->completed;
}
int Tween::CompletedLoops() const {
    return core_ ? core_->completedLoops : 0;
}
// The delay is counted separately and is not included here.
float Tween::Elapsed() const {
    return core_ ? static_cast<float>(core_->elapsed) : 0.0f;
}

// --- transforms ---

Tween Tween::Move(Transform* t, glm::vec3 to, float duration) {
    // The test has to come before the lambdas are made: they dereference t only when the tween
    // starts, in a later frame.
    if (!t) return Missing("Move");
    return StartValue<glm::vec3>(
        t, [t] { return t->Position(); }, [t](const glm::vec3& v) { t->SetPosition(v); }, to, duration);
}

namespace {
// Tweens one component (0 x, 1 y, 2 z) of the world or local position. The setter reads the whole
// vector afresh each step and replaces only p[axis], so a MoveX and a MoveY on the same transform
// can run together without undoing each other. The caller must have checked t for null.
Tween MoveAxis(Transform* t, int axis, float to, float duration, bool local) {
    auto get = [t, axis, local] { return local ? t->localPosition()[axis] : t->Position()[axis]; };
    auto set = [t, axis, local](const float& v) {
        glm::vec3 p = local ? t->localPosition() : t->Position();
        p[axis] = v;
        if (local) {
            t->SetLocalPosition(p);
        } else {
            t->SetPosition(p);
        }
    };
    return StartValue<float>(t, get, set, to, duration);
}
}  // namespace

Tween Tween::MoveX(Transform* t, float to, float duration) {
    return t ? MoveAxis(t, 0, to, duration, false) : Missing("MoveX");
}
Tween Tween::MoveY(Transform* t, float to, float duration) {
    return t ? MoveAxis(t, 1, to, duration, false) : Missing("MoveY");
}
Tween Tween::MoveZ(Transform* t, float to, float duration) {
    return t ? MoveAxis(t, 2, to, duration, false) : Missing("MoveZ");
}

Tween Tween::LocalMove(Transform* t, glm::vec3 to, float duration) {
    if (!t) return Missing("LocalMove");
    return StartValue<glm::vec3>(
        t, [t] { return t->localPosition(); }, [t](const glm::vec3& v) { t->SetLocalPosition(v); }, to,
        duration);
}

Tween Tween::LocalMoveX(Transform* t, float to, float duration) {
    return t ? MoveAxis(t, 0, to, duration, true) : Missing("LocalMoveX");
}
Tween Tween::LocalMoveY(Transform* t, float to, float duration) {
    return t ? MoveAxis(t, 1, to, duration, true) : Missing("LocalMoveY");
}
Tween Tween::LocalMoveZ(Transform* t, float to, float duration) {
    return t ? MoveAxis(t, 2, to, duration, true) : Missing("LocalMoveZ");
}

Tween Tween::Rotate(Transform* t, glm::vec3 euler, float duration, RotateMode mode) {
    if (!t) return Missing("Rotate");
    // Here each angle is interpolated as a plain number, so y from 0 to 720 passes 360 at half
    // progress and makes two full turns. As a quaternion, 720 degrees is the same rotation as 0,
    // and the slerp used on the other path would not turn at all.
    if (mode == RotateMode::FastBeyond360)
        return StartValue<glm::vec3>(
            t, [t] { return t->EulerAngles(); }, [t](const glm::vec3& v) { t->SetEulerAngles(v); }, euler,
            duration);
    return RotateQuaternion(t, Transform::Euler(euler), duration);
}

Tween Tween::LocalRotate(Transform* t, glm::vec3 euler, float duration, RotateMode mode) {
    if (!t) return Missing("LocalRotate");
    // Makes the same choice as Rotate, applied to the local rotation.
    if (mode == RotateMode::FastBeyond360)
        return StartValue<glm::vec3>(
            t, [t] { return t->LocalEulerAngles(); }, [t](const glm::vec3& v) { t->SetLocalEulerAngles(v); },
            euler, duration);
    return LocalRotateQuaternion(t, Transform::Euler(euler), duration);
}

Tween Tween::RotateQuaternion(Transform* t, glm::quat to, float duration) {
    if (!t) return Missing("RotateQuaternion");
    // T = quat selects the slerp and multiplication helpers in ValueTween. With SetRelative the
    // end becomes to * start, that is, `to` applied on top of the start rotation instead of added
    // to it.
    return StartValue<glm::quat>(
        t, [t] { return t->Rotation(); }, [t](const glm::quat& q) { t->SetRotation(q); }, to, duration);
}

Tween Tween::LocalRotateQuaternion(Transform* t, glm::quat to, float duration) {
    if (!t) return Missing("LocalRotateQuaternion");
    return StartValue<glm::quat>(
        t, [t] { return t->localRotation(); }, [t](const glm::quat& q) { t->SetLocalRotation(q); }, to,
        duration);
}

Tween Tween::Scale(Transform* t, glm::vec3 to, float duration) {
    if (!t) return Missing("Scale");
    return StartValue<glm::vec3>(
        t, [t] { return t->localScale(); }, [t](const glm::vec3& v) { t->SetLocalScale(v); }, to, duration);
}

Tween Tween::Scale(Transform* t, float uniform, float duration) {
    // The null check is left to the vector overload, which also logs the missing target.
    return Scale(t, glm::vec3(uniform), duration);
}

Tween Tween::ShakePosition(Transform* t, float duration, glm::vec3 strength, int vibrato, float randomness,
                           bool fadeOut) {
    if (!t) return Missing("ShakePosition");
    // A shake has no end value, so it builds its own core and goes to Start directly instead of
    // through StartValue. Because it moves the local position, the shake follows along when a
    // parent moves.
    auto core = std::make_shared<ShakeTween>([t] { return t->localPosition(); },
                                             [t](const glm::vec3& v) { t->SetLocalPosition(v); }, strength,
                                             vibrato, randomness, fadeOut, g_shakeSeed++);
    return Start(std::move(core), t, duration);
}

// --- widgets ---

Tween Tween::AnchorPos(ui::RectTransform* r, glm::vec2 to, float duration) {
    if (!r) return Missing("AnchorPos");
    return StartValue<glm::vec2>(
        r, [r] { return r->anchoredPosition(); }, [r](const glm::vec2& v) { r->SetAnchoredPosition(v); }, to,
        duration);
}

Tween Tween::AnchorPosX(ui::RectTransform* r, float to, float duration) {
    if (!r) return Missing("AnchorPosX");
    return StartValue<float>(
        r, [r] { return r->anchoredPosition().x; }, [r](const float& v) { r->SetAnchoredPositionX(v); }, to,
        duration);
}

Tween Tween::AnchorPosY(ui::RectTransform* r, float to, float duration) {
    if (!r) return Missing("AnchorPosY");
    return StartValue<float>(
        r, [r] { return r->anchoredPosition().y; }, [r](const float& v) { r->SetAnchoredPositionY(v); }, to,
        duration);
}

Tween Tween::SizeDelta(ui::RectTransform* r, glm::vec2 to, float duration) {
    if (!r) return Missing("SizeDelta");
    return StartValue<glm::vec2>(
        r, [r] { return r->sizeDelta(); }, [r](const glm::vec2& v) { r->SetSizeDelta(v); }, to, duration);
}

Tween Tween::ShakeAnchorPos(ui::RectTransform* r, float duration, glm::vec2 strength, int vibrato,
                            float randomness, bool fadeOut) {
    if (!r) return Missing("ShakeAnchorPos");
    // ShakeTween works in three dimensions, so the 2D position and strength are padded with z = 0,
    // and the setter drops z again.
    auto core =
        std::make_shared<ShakeTween>([r] { return glm::vec3(r->anchoredPosition(), 0.0f); },
                                     [r](const glm::vec3& v) { r->SetAnchoredPosition(glm::vec2(v)); },
                                     glm::vec3(strength, 0.0f), vibrato, randomness, fadeOut, g_shakeSeed++);
    return Start(std::move(core), r, duration);
}

Tween Tween::Fade(ui::Graphic* g, float alpha, float duration) {
    if (!g) return Missing("Fade");
    return StartValue<float>(
        g, [g] { return g->alpha(); }, [g](const float& a) { g->SetAlpha(a); }, alpha, duration);
}

Tween Tween::Fade(ui::CanvasGroup* g, float alpha, float duration) {
    if (!g) return Missing("Fade");
    return StartValue<float>(
        g, [g] { return g->alpha(); }, [g](const float& a) { g->SetAlpha(a); }, alpha, duration);
}

Tween Tween::Color(ui::Graphic* g, glm::vec4 to, float duration) {
    if (!g) return Missing("Color");
    // All four components are interpolated, so the fourth one of `to` counts as well.
    return StartValue<glm::vec4>(
        g, [g] { return g->color(); }, [g](const glm::vec4& c) { g->SetColor(c); }, to, duration);
}

Tween Tween::FillAmount(ui::Image* image, float to, float duration) {
    if (!image) return Missing("FillAmount");
    return StartValue<float>(
        image, [image] { return image->fillAmount(); }, [image](const float& v) { image->SetFillAmount(v); },
        to, duration);
}

// --- values ---

Tween Tween::Number(float from, float to, float duration, std::function<void(float)> onValue,
                    const Object* target) {
    // The wrapper is itself a non-empty function, so ValueTween's own check for an empty setter
    // would not notice an empty onValue; calling that would throw, hence the test inside.
    auto set = [fn = std::move(onValue)](const float& v) {
        if (fn) fn(v);
    };
    // With no getter, Capture keeps `from` as the start. Start accepts only a Component while
    // target may be any Object, so it gets null and SetTarget does the binding. Without a target
    // nothing watches a life: whatever onValue refers to must outlive the tween, or the caller
    // must kill it.
    Tween t = Start(std::make_shared<ValueTween<float>>(nullptr, set, from, to), nullptr, duration);
    if (target) t.SetTarget(target);
    return t;
}

Tween Tween::To(std::function<float()> get, std::function<void(float)> set, float to, float duration,
                const Object* target) {
    auto setter = [fn = std::move(set)](const float& v) {
        if (fn) fn(v);
    };
    // The 0.0f is replaced by get() when the tween starts; if get is empty, the tween really does
    // start from 0.
    Tween t = Start(std::make_shared<ValueTween<float>>(std::move(get), setter, 0.0f, to), nullptr, duration);
    if (target) t.SetTarget(target);
    return t;
}

Tween Tween::To(std::function<glm::vec3()> get, std::function<void(const glm::vec3&)> set, glm::vec3 to,
                float duration, const Object* target) {
    // The signature of set already matches ValueTween's Setter, so it needs no wrapper, and an
    // empty one is caught in Apply.
    Tween t =
        Start(std::make_shared<ValueTween<glm::vec3>>(std::move(get), std::move(set), glm::vec3(0.0f), to),
              nullptr, duration);
    if (target) t.SetTarget(target);
    return t;
}

Tween Tween::DelayedCall(float seconds, std::function<void()> fn, const Object* target) {
    // A zero-length tween finishes in the very step in which its delay runs out, and that
    // completion is what calls fn.
    Tween t = Start(std::make_shared<ValueTween<float>>(nullptr, nullptr, 0.0f, 0.0f), nullptr, 0.0f);
    // fn sits in the ordinary onComplete slot: calling OnComplete on the returned handle replaces
    // it, Kill(true) runs it at once and Kill(false) discards it. Setting the delay after Start is
    // still in time, because Update passes over a tween in the frame it was created.
    t.SetDelay(seconds).SetEase(Ease::Linear).OnComplete(std::move(fn));
    if (target) t.SetTarget(target);
    return t;
}

// --- by target ---

int Tween::Kill(const Object* target, bool complete) {
    // Find may give null, which means there is no system and so nothing to end; the answer is then
    // 0.
    TweenSystem* s = TweenSystem::Find();
    return s ? s->Kill(target, complete) : 0;
}

bool Tween::IsTweening(const Object* target) {
    const TweenSystem* s = TweenSystem::Find();
    return s && s->IsTweening(target);
}

int Tween::KillAll(bool complete) {
    TweenSystem* s = TweenSystem::Find();
    return s ? s->KillAll(complete) : 0;
}

int Tween::KillById(const std::string& id, bool complete) {
    TweenSystem* s = TweenSystem::Find();
    // Ids need not be unique: each active tween with exactly this id is ended and counted.
    return s ? s->KillById(id, complete) : 0;
}

}  // namespace mm
