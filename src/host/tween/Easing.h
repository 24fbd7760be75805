#pragma once
// Easing curves: map the linear progress t in 0..1 to the eased progress (0 at 0, 1 at 1; back and elastic
// curves overshoot in between). The standard in / out / in-out families.

#include <string_view>

namespace mm {

enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

struct Easing {
    // The eased progress for t (clamped to 0..1).
    static float Evaluate(Ease ease, float t);
    // "OutQuart" -> Ease::OutQuart; false for an unknown name (out is left alone).
    static bool FromName(std::string_view name, Ease& out);
    static std::string_view Name(Ease ease);
};

}  // namespace mm
