/*
 * Works out how many screen pixels one canvas unit covers. The setters refuse values that are not
 * positive, because the reference is a divisor inside a logarithm.
 */
#include "host/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

#include "host/Log.h"
#include "host/ui/UiSystem.h"

namespace mm::ui {

void CanvasScaler::SetReferenceResolution(glm::vec2 r) {
    if (r.x <= 0.0f || r.y <= 0.0f) {
        Log::Warning("CanvasScaler: the reference resolution must be positive");
        return;
    }
    reference_ = r;
    UiSystem::NoteOrderChange();
}

void CanvasScaler::SetMatchWidthOrHeight(float m) {
    match_ = std::clamp(m, 0.0f, 1.0f);
    UiSystem::NoteOrderChange();
}

void CanvasScaler::SetConstantScaleFactor(float f) {
    if (f <= 0.0f) {
        Log::Warning("CanvasScaler: the scale factor must be positive");
        return;
    }
    constant_ = f;
    UiSystem::NoteOrderChange();
}

float CanvasScaler::ComputeScaleFactor(glm::vec2 screen) const {
    if (mode_ == ScaleMode::ConstantPixelSize) return constant_;
    if (screen.x <= 0.0f || screen.y <= 0.0f) return 1.0f;
    // Blend in log space: matching half-way, a screen twice as wide and half as high keeps the scale.
    const float logWidth = std::log2(screen.x / reference_.x);
    const float logHeight = std::log2(screen.y / reference_.y);
    // A 3840 x 1080 screen against 1920 x 1080 gives logarithms 1 and 0; a match of 0.5 blends
    // them to 0.5, a factor of about 1.41.
    const float blended = logWidth + (logHeight - logWidth) * match_;
    return std::exp2(blended);
}

}  // namespace mm::ui
