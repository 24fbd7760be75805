#include "host/render/RenderScaleGovernor.h"

#include <algorithm>
#include <cmath>

namespace mm::render {
namespace {
// Frames longer than this are hitches (a scene being built, the program paused), not the scene's cost.
constexpr double HitchSeconds = 0.25;
// The median frame may exceed the budget by this much before the scale drops (timer noise, a busy machine).
constexpr double MissTolerance = 1.10;
// Aim below the budget when choosing a lower scale, so one step is usually enough.
constexpr double AimBelowBudget = 0.85;
// Raise the scale only when the frame at the higher scale is still expected to fit with this margin.
constexpr double RaiseMargin = 0.75;
// Scales are multiples of this, so small jitter in the median does not move them.
constexpr float Quantum = 0.05f;
constexpr float LargestRaise = 0.1f;

// Down to a multiple of the quantum (a hair of slack, so 0.95 stays 0.95 in float arithmetic).
float Quantised(float scale) {
    return std::floor(scale / Quantum + 1e-3f) * Quantum;
}
}  // namespace

void RenderScaleGovernor::Reset() {
    scale_ = MaxScale;
    ceiling_ = MaxScale;
    ceilingFrames_ = 0;
    count_ = 0;
}

float RenderScaleGovernor::AddFrame(double seconds) {
    if (ceilingFrames_ > 0 && --ceilingFrames_ == 0) ceiling_ = MaxScale;
    if (!(seconds > 0.0) || seconds > HitchSeconds) return scale_;
    frames_[static_cast<std::size_t>(count_++)] = seconds;
    if (count_ < Window) return scale_;
    count_ = 0;
    std::array<double, Window> sorted = frames_;
    std::nth_element(sorted.begin(), sorted.begin() + Window / 2, sorted.end());
    const double median = sorted[Window / 2];

    if (median > budget_ * MissTolerance && scale_ > MinScale) {
        // Remember that this scale is too much for a while, then aim for the budget with some room.
        ceiling_ = scale_;
        ceilingFrames_ = RetryAfterFrames;
        const auto aimed = static_cast<float>(scale_ * std::sqrt(budget_ * AimBelowBudget / median));
        Change(std::min(Quantised(aimed), Quantised(scale_ - Quantum)));
    } else if (scale_ < MaxScale) {
        const auto fits = static_cast<float>(scale_ * std::sqrt(budget_ * RaiseMargin / median));
        float next = std::min({Quantised(fits), Quantised(scale_ + LargestRaise), MaxScale});
        // Never back up to a scale that just missed the budget.
        if (ceilingFrames_ > 0) next = std::min(next, Quantised(ceiling_ - Quantum));
        if (next > scale_) Change(next);
    }
    return scale_;
}

void RenderScaleGovernor::Change(float next) {
    scale_ = std::clamp(next, MinScale, MaxScale);
    // What was measured belongs to the old scale.
    count_ = 0;
}

}  // namespace mm::render
