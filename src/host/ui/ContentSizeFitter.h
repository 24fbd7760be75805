#pragma once
// Sizes its widget to the widget's own minimum or preferred size (text length, layout group content).

#include "host/Component.h"

namespace mm::ui {

enum class FitMode { Unconstrained, MinSize, PreferredSize };

class RectTransform;

class ContentSizeFitter final : public Component {
public:
    FitMode horizontalFit() const { return horizontal_; }
    FitMode verticalFit() const { return vertical_; }
    void SetFit(FitMode horizontal, FitMode vertical);
    // Sets the size now (horizontal first: wrapped text's height depends on its width).
    void Apply();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    FitMode horizontal_ = FitMode::Unconstrained;
    FitMode vertical_ = FitMode::Unconstrained;
};

}  // namespace mm::ui
