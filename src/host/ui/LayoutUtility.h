#pragma once
// The sizes a layout reads from a widget: a LayoutElement's overrides first, else its layout group's or its
// text's own; images report none.

#include "host/ui/RectTransform.h"

namespace mm::ui {

struct LayoutUtility {
    static float GetMinSize(const RectTransform* rect, Axis axis);
    static float GetPreferredSize(const RectTransform* rect, Axis axis);
    static float GetFlexibleSize(const RectTransform* rect, Axis axis);
    // True when the widget takes part in its parent's layout (active, no ignoring LayoutElement).
    static bool TakesPartInLayout(const RectTransform* rect);
};

}  // namespace mm::ui
