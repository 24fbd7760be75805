#pragma once
// Layout rebuilds on request. Layouts rebuild by themselves once a frame where something changed; call these
// when code needs the new sizes at once (after filling a panel's texts, before reading its size).

namespace mm::ui {

class RectTransform;

struct LayoutRebuilder {
    // Recomputes the layout of rect and everything below it now.
    static void ForceRebuildLayoutImmediate(RectTransform* rect);
    // Schedules a rebuild for the next layout pass.
    static void MarkLayoutForRebuild(RectTransform* rect);
};

}  // namespace mm::ui
