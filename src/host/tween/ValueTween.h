#pragma once
// A tween of one value between a start (read from the target when the tween starts, or given) and an end.

#include <functional>
#include <utility>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "host/tween/TweenCore.h"

namespace mm {

namespace tween_detail {
template <class T>
T Lerp(const T& a, const T& b, float e) {
    return a + (b - a) * e;
}
inline glm::quat Lerp(const glm::quat& a, const glm::quat& b, float e) {
    return glm::slerp(a, b, e);
}
template <class T>
T Add(const T& a, const T& b) {
    return a + b;
}
inline glm::quat Add(const glm::quat& a, const glm::quat& b) {
    return b * a;
}
template <class T>
T Delta(const T& start, const T& end) {
    return end - start;
}
inline glm::quat Delta(const glm::quat& start, const glm::quat& end) {
    return end * glm::inverse(start);
}
}  // namespace tween_detail

template <class T>
class ValueTween final : public TweenCore {
public:
    using Getter = std::function<T()>;
    using Setter = std::function<void(const T&)>;

    // Without a getter the start is `start` as given.
    ValueTween(Getter get, Setter set, T start, T end)
        : get_(std::move(get)), set_(std::move(set)), start_(start), end_(end), to_(end) {}

    void Capture() override {
        if (get_) start_ = get_();
        T target = relative ? tween_detail::Add(start_, to_) : to_;
        if (from) {
            end_ = start_;
            start_ = target;
        } else {
            end_ = target;
        }
    }

    void Apply(float e, int loop) override {
        if (!set_) return;
        if (loopType == LoopType::Incremental && loop > 0) {
            // Each loop starts where the previous one ended.
            T base = start_;
            const T step = tween_detail::Delta(start_, end_);
            for (int i = 0; i < loop; ++i)
                base = tween_detail::Add(base, step);
            set_(tween_detail::Lerp(base, tween_detail::Add(base, step), e));
            return;
        }
        set_(tween_detail::Lerp(start_, end_, e));
    }

    const T& start() const { return start_; }
    const T& end() const { return end_; }

private:
    Getter get_;
    Setter set_;
    T start_;
    T end_;
    T to_;
};

}  // namespace mm
