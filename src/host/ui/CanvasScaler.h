#pragma once
// Sets the scale factor of an overlay canvas: a constant factor, or one that follows the screen size
// against a reference resolution, matching the width (0), the height (1) or a blend in between
// (logarithmic, so that 0.5 treats doubling the width like halving the height).

#include <glm/vec2.hpp>

#include "host/Component.h"

namespace mm::ui {

enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

class CanvasScaler final : public Component {
public:
    ScaleMode scaleMode() const { return mode_; }
    void SetScaleMode(ScaleMode m) { mode_ = m; }
    glm::vec2 referenceResolution() const { return reference_; }
    // The game's screens are laid out for a 1920 x 1080 landscape screen.
    static constexpr glm::vec2 DefaultReferenceResolution{1920.0f, 1080.0f};
    void SetReferenceResolution(glm::vec2 r);
    // 0 matches the width, 1 the height.
    float matchWidthOrHeight() const { return match_; }
    void SetMatchWidthOrHeight(float m);
    // The factor used by ConstantPixelSize.
    float constantScaleFactor() const { return constant_; }
    void SetConstantScaleFactor(float f);

    // Screen pixels per canvas unit for a screen of the given size.
    float ComputeScaleFactor(glm::vec2 screen) const;

private:
    ScaleMode mode_ = ScaleMode::ScaleWithScreenSize;
    glm::vec2 reference_ = DefaultReferenceResolution;
    float match_ = 0.0f;
    float constant_ = 1.0f;
};

}  // namespace mm::ui
