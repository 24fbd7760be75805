#pragma once
// Keeps a widget inside the width of its parent: when the parent (the screen, in a portrait or narrow
// window) is narrower than the widget plus a margin on each side, the widget is scaled down evenly, its
// children with it; otherwise it keeps its size. Screens laid out for a landscape phone stay whole on any
// window this way.

#include "host/Component.h"

namespace mm::content {

class FitToWidth : public Component {
public:
    // Canvas units kept free on each side.
    float margin = 40.0f;

    void LateUpdate() override;
};

}  // namespace mm::content
