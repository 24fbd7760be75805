#pragma once
// Tweens: a value glides from where it is to a given end over a duration with an easing curve. Made by the
// factories below and set up fluently, e.g.
//   Tween::LocalMove(box->transform(), {0, 0, 0}, 0.8f).SetEase(Ease::OutQuart).OnComplete([&] { ... });
// The handle is a light reference: dropping it leaves the tween running; it reads as inactive once the
// tween has ended. Defaults: ease OutQuad, no delay, one loop, scaled game time.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "host/tween/Easing.h"
#include "host/tween/TweenCore.h"

namespace mm {

class Object;
class Transform;
namespace ui {
class CanvasGroup;
class Graphic;
class Image;
class RectTransform;
}  // namespace ui

// Fast turns the shortest way to the end rotation; FastBeyond360 runs the Euler angles from the start
// angles to the given ones (full turns and more).
enum class RotateMode { Fast, FastBeyond360 };

class Tween {
public:
    Tween() = default;
    explicit Tween(std::shared_ptr<TweenCore> core) : core_(std::move(core)) {}

    // --- set-up (fluent) ---
    Tween& SetEase(Ease ease);
    Tween& SetDelay(float seconds);
    // count -1 loops without end.
    Tween& SetLoops(int count, LoopType type = LoopType::Restart);
    // Runs on unscaled time (keeps going while the game's time scale is 0).
    Tween& SetUnscaledTime(bool on = true);
    // The end is an offset from the start.
    Tween& SetRelative(bool on = true);
    // Plays from the given end to where the value is now.
    Tween& From();
    Tween& SetId(std::string id);
    // The object that Kill / IsTweening find this tween by (the factories set the tweened component).
    Tween& SetTarget(const Object* target);

    Tween& OnStart(std::function<void()> fn);
    Tween& OnUpdate(std::function<void()> fn);
    Tween& OnStepComplete(std::function<void()> fn);
    Tween& OnComplete(std::function<void()> fn);
    Tween& OnKill(std::function<void()> fn);

    // --- control ---
    void Kill(bool complete = false);
    void Complete() { Kill(true); }
    void Pause();
    void Play();
    bool IsActive() const;
    bool IsPlaying() const;
    bool IsComplete() const;
    int CompletedLoops() const;
    // Seconds into the current loop.
    float Elapsed() const;
    TweenCore* core() const { return core_.get(); }

    // --- transforms ---
    static Tween Move(Transform* t, glm::vec3 to, float duration);
    static Tween MoveX(Transform* t, float to, float duration);
    static Tween MoveY(Transform* t, float to, float duration);
    static Tween MoveZ(Transform* t, float to, float duration);
    static Tween LocalMove(Transform* t, glm::vec3 to, float duration);
    static Tween LocalMoveX(Transform* t, float to, float duration);
    static Tween LocalMoveY(Transform* t, float to, float duration);
    static Tween LocalMoveZ(Transform* t, float to, float duration);
    // Euler angles in degrees.
    static Tween Rotate(Transform* t, glm::vec3 euler, float duration, RotateMode mode = RotateMode::Fast);
    static Tween LocalRotate(Transform* t, glm::vec3 euler, float duration,
                             RotateMode mode = RotateMode::Fast);
    static Tween RotateQuaternion(Transform* t, glm::quat to, float duration);
    static Tween LocalRotateQuaternion(Transform* t, glm::quat to, float duration);
    static Tween Scale(Transform* t, glm::vec3 to, float duration);
    static Tween Scale(Transform* t, float uniform, float duration);
    // Shakes the local position around where it is.
    static Tween ShakePosition(Transform* t, float duration, glm::vec3 strength, int vibrato = 10,
                               float randomness = 90.0f, bool fadeOut = true);

    // --- widgets ---
    static Tween AnchorPos(ui::RectTransform* r, glm::vec2 to, float duration);
    static Tween AnchorPosX(ui::RectTransform* r, float to, float duration);
    static Tween AnchorPosY(ui::RectTransform* r, float to, float duration);
    static Tween SizeDelta(ui::RectTransform* r, glm::vec2 to, float duration);
    static Tween ShakeAnchorPos(ui::RectTransform* r, float duration, glm::vec2 strength, int vibrato = 10,
                                float randomness = 90.0f, bool fadeOut = true);
    static Tween Fade(ui::Graphic* g, float alpha, float duration);
    static Tween Fade(ui::CanvasGroup* g, float alpha, float duration);
    static Tween Color(ui::Graphic* g, glm::vec4 to, float duration);
    static Tween FillAmount(ui::Image* image, float to, float duration);

    // --- values ---
    // Calls onValue with the value from `from` to `to` each frame (the last call gets `to`).
    static Tween Number(float from, float to, float duration, std::function<void(float)> onValue,
                        const Object* target = nullptr);
    static Tween To(std::function<float()> get, std::function<void(float)> set, float to, float duration,
                    const Object* target = nullptr);
    static Tween To(std::function<glm::vec3()> get, std::function<void(const glm::vec3&)> set, glm::vec3 to,
                    float duration, const Object* target = nullptr);
    // Runs fn once after `seconds` (a tween with no value).
    static Tween DelayedCall(float seconds, std::function<void()> fn, const Object* target = nullptr);

    // --- by target (the tweened component, or its object) ---
    static int Kill(const Object* target, bool complete = false);
    static bool IsTweening(const Object* target);
    static int KillAll(bool complete = false);
    static int KillById(const std::string& id, bool complete = false);

private:
    std::shared_ptr<TweenCore> core_;
};

}  // namespace mm
