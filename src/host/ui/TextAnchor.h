#pragma once
// Where a text or a layout group places its content inside its rectangle. A header of its own, so a layout
// group can name it without the text widget.

namespace mm::ui {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

}  // namespace mm::ui
