/*
 * Computes easing curves from closed formulas and converts between curves and their names.
 * Evaluate clamps the progress and picks a formula by enumerator; power and bounce curves share
 * the helpers InOutPow and OutBounce. In-out curves squeeze the in form into the first half and
 * the out form into the second, meeting at 0.5. The name table is indexed by enumerator value, so
 * its order is tied to Ease.
 */
#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "host/tween/Easing.h"

namespace mm {
namespace {

constexpr float Pi = std::numbers::pi_v<float>;
// Overshoot of the back curves (about 10 %), and its in-out variant.
constexpr float BackOvershoot = 1.70158f;
// Comes to about 2.595; the larger value makes up for each half of the in-out curve being scaled
// to half height.
constexpr float BackOvershootInOut = BackOvershoot * 1.525f;
// Elastic curves: period of 0.3 of the duration (2 pi / 3 per unit of 10 t), in-out 0.45.
constexpr float ElasticPeriod = 2.0f * Pi / 3.0f;
// The in-out curve feeds 20 t to the sine, so one wave lasts 4.5 / 20 = 0.225 of the whole
// duration, which is 0.45 of one half.
constexpr float ElasticPeriodInOut = 2.0f * Pi / 4.5f;
// The bounce curve's four parabolas.
constexpr float BounceScale = 7.5625f;
// The scale is this span squared (2.75 * 2.75 = 7.5625), so the first parabola reaches exactly 1
// at t = 1 / 2.75.
constexpr float BounceSpan = 2.75f;

// Each later arc is shifted to its own lowest point and raised so both its ends touch 1; the dips
// below 1 are 1/4, 1/16 and 1/64. For t = 0.5 the second arc applies: 7.5625 * 0.04545^2 + 0.75 is
// about 0.7656.
float OutBounce(float t) {
    if (t < 1.0f / BounceSpan) return BounceScale * t * t;
    if (t < 2.0f / BounceSpan) {
        t -= 1.5f / BounceSpan;
        return BounceScale * t * t + 0.75f;
    }
    if (t < 2.5f / BounceSpan) {
        t -= 2.25f / BounceSpan;
        return BounceScale * t * t + 0.9375f;
    }
    t -= 2.625f / BounceSpan;
    return BounceScale * t * t + 0.984375f;
}

// In-out from a power curve: t^n in the first half, mirrored in the second.
float InOutPow(float t, float n) {
    // The factor 2^(n-1) makes the first half end at 0.5. For n = 2, t = 0.25 gives 2 * 0.0625 =
    // 0.125 and t = 0.75 gives 1 - 0.25 / 2 = 0.875.
    return t < 0.5f ? std::pow(2.0f, n - 1.0f) * std::pow(t, n) : 1.0f - std::pow(-2.0f * t + 2.0f, n) / 2.0f;
}

// Entry i names the enumerator with value i. Adding or reordering a curve means changing the enum,
// this list and its size together, or names resolve to the wrong curve.
constexpr std::array<std::string_view, 31> Names = {
    "Linear",    "InSine",     "OutSine",     "InOutSine", "InQuad",    "OutQuad",    "InOutQuad",
    "InCubic",   "OutCubic",   "InOutCubic",  "InQuart",   "OutQuart",  "InOutQuart", "InQuint",
    "OutQuint",  "InOutQuint", "InExpo",      "OutExpo",   "InOutExpo", "InCirc",     "OutCirc",
    "InOutCirc", "InBack",     "OutBack",     "InOutBack", "InElastic", "OutElastic", "InOutElastic",
    "InBounce",  "OutBounce",  "InOutBounce",
};

}  // namespace

float Easing::Evaluate(Ease ease, float t) {
    // Keeps the roots below real and ensures that late or early progress lands on the end values.
    t = std::clamp(t, 0.0f, 1.0f);
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1.0f - std::cos(t * Pi / 2.0f);
        case Ease::OutSine:
            return std::sin(t * Pi / 2.0f);
        case Ease::InOutSine:
            return -(std::cos(Pi * t) - 1.0f) / 2.0f;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return 1.0f - (1.0f - t) * (1.0f - t);
        case Ease::InOutQuad:
            return InOutPow(t, 2.0f);
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic:
            return 1.0f - std::pow(1.0f - t, 3.0f);
        case Ease::InOutCubic:
            return InOutPow(t, 3.0f);
        case Ease::InQuart:
            return t * t * t * t;
        case Ease::OutQuart:
            return 1.0f - std::pow(1.0f - t, 4.0f);
        case Ease::InOutQuart:
            return InOutPow(t, 4.0f);
        case Ease::InQuint:
            return t * t * t * t * t;
        case Ease::OutQuint:
            return 1.0f - std::pow(1.0f - t, 5.0f);
        case Ease::InOutQuint:
            return InOutPow(t, 5.0f);
        case Ease::InExpo:
            // The power alone would start at 2^-10, about 0.001, so zero is returned exactly;
            // OutExpo has the same gap at 1.
            return t == 0.0f ? 0.0f : std::pow(2.0f, 10.0f * t - 10.0f);
        case Ease::OutExpo:
            return t == 1.0f ? 1.0f : 1.0f - std::pow(2.0f, -10.0f * t);
        case Ease::InOutExpo:
            // Both ends are pinned for the same reason; in between, t = 0.25 gives 2^-5 / 2, about
            // 0.0156.
            if (t == 0.0f || t == 1.0f) return t;
            return t < 0.5f ? std::pow(2.0f, 20.0f * t - 10.0f) / 2.0f
                            : (2.0f - std::pow(2.0f, -20.0f * t + 10.0f)) / 2.0f;
        case Ease::InCirc:
            // A quarter circle: t = 0.6 gives 1 - sqrt(0.64) = 0.2.
            return 1.0f - std::sqrt(1.0f - t * t);
        case Ease::OutCirc:
            return std::sqrt(1.0f - (t - 1.0f) * (t - 1.0f));
        case Ease::InOutCirc:
            return t < 0.5f ? (1.0f - std::sqrt(1.0f - 4.0f * t * t)) / 2.0f
                            : (std::sqrt(1.0f - std::pow(-2.0f * t + 2.0f, 2.0f)) + 1.0f) / 2.0f;
        case Ease::InBack:
            // The squared term dominates early and pulls the curve below zero: t = 0.5 gives about
            // 0.338 - 0.425 = -0.088.
            return (BackOvershoot + 1.0f) * t * t * t - BackOvershoot * t * t;
        case Ease::OutBack: {
            // u runs from -1 to 0, which turns the in curve around; t = 0.5 gives about 1.088, the
            // mirror of InBack.
            const float u = t - 1.0f;
            return 1.0f + (BackOvershoot + 1.0f) * u * u * u + BackOvershoot * u * u;
        }
        case Ease::InOutBack: {
            const float c = BackOvershootInOut;
            return t < 0.5f
                       ? (std::pow(2.0f * t, 2.0f) * ((c + 1.0f) * 2.0f * t - c)) / 2.0f
                       : (std::pow(2.0f * t - 2.0f, 2.0f) * ((c + 1.0f) * (2.0f * t - 2.0f) + c) + 2.0f) /
                             2.0f;
        }
        case Ease::InElastic:
            // The decaying wave isn't exactly on target at both ends (the formula gives about
            // -0.0005 at 0), so the end values are returned directly.
            if (t == 0.0f || t == 1.0f) return t;
            return -std::pow(2.0f, 10.0f * t - 10.0f) * std::sin((10.0f * t - 10.75f) * ElasticPeriod);
        case Ease::OutElastic:
            if (t == 0.0f || t == 1.0f) return t;
            return std::pow(2.0f, -10.0f * t) * std::sin((10.0f * t - 0.75f) * ElasticPeriod) + 1.0f;
        case Ease::InOutElastic:
            if (t == 0.0f || t == 1.0f) return t;
            // Both branches give 0.5 at t = 0.5, where the sine's argument is -pi / 2, so the
            // halves join without a jump.
            return t < 0.5f ? -(std::pow(2.0f, 20.0f * t - 10.0f) *
                                std::sin((20.0f * t - 11.125f) * ElasticPeriodInOut)) /
                                  2.0f
                            : (std::pow(2.0f, -20.0f * t + 10.0f) *
                               std::sin((20.0f * t - 11.125f) * ElasticPeriodInOut)) /
                                      2.0f +
                                  1.0f;
        case Ease::InBounce:
            // The out curve reversed in time and value: t = 0.5 gives 1 - 0.7656, about 0.234.
            return 1.0f - OutBounce(1.0f - t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            return t < 0.5f ? (1.0f - OutBounce(1.0f - 2.0f * t)) / 2.0f
                            : (1.0f + OutBounce(2.0f * t - 1.0f)) / 2.0f;
    }
    // Reached only by a value outside the enumerators, which then behaves as Linear, matching what
    // Name reports for it.
    return t;
}

// The match is exact and case-sensitive.
bool Easing::FromName(std::string_view name, Ease& out) {
    for (std::size_t i = 0; i < Names.size(); ++i) {
        if (Names[i] != name) continue;
        out = static_cast<Ease>(i);
        return true;
    }
    return false;
}

std::string_view Easing::Name(Ease ease) {
    // A negative value turns into a huge index here, so the single bound check covers both
    // directions.
    const auto i = static_cast<std::size_t>(ease);
    return i < Names.size() ? Names[i] : std::string_view("Linear");
}

}  // namespace mm
