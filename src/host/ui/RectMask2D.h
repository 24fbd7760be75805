#pragma once
// Clips the widgets below to this widget's rectangle, for drawing and for pointer events (scroll lists).

#include "host/Component.h"

namespace mm::ui {

class RectMask2D final : public Component {
public:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
};

}  // namespace mm::ui
