/*
 * Resizes its own RectTransform to the size LayoutUtility measures for it. SetFit only stores the
 * modes and marks the layout dirty; the size changes when Apply runs.
 */
#include "host/ui/ContentSizeFitter.h"

#include "host/GameObject.h"
#include "host/ui/LayoutUtility.h"
#include "host/ui/RectTransform.h"
#include "host/ui/UiSystem.h"

namespace mm::ui {

void ContentSizeFitter::SetFit(FitMode horizontal, FitMode vertical) {
    horizontal_ = horizontal;
    vertical_ = vertical;
    if (RectTransform* r = gameObject()->GetComponent<RectTransform>()) r->MarkLayoutDirty();
}

void ContentSizeFitter::Apply() {
    RectTransform* r = gameObject()->GetComponent<RectTransform>();
    if (!r) return;
    // Measures when called, not beforehand, so the vertical call below already sees the width set
    // by the horizontal one. An unconstrained axis keeps its size.
    auto fit = [&](Axis axis, FitMode mode) {
        if (mode == FitMode::Unconstrained) return;
        const float size = mode == FitMode::MinSize ? LayoutUtility::GetMinSize(r, axis)
                                                    : LayoutUtility::GetPreferredSize(r, axis);
        r->SetSizeWithCurrentAnchors(axis, size);
    };
    fit(Axis::Horizontal, horizontal_);
    fit(Axis::Vertical, vertical_);
}

void ContentSizeFitter::Awake() {
    gameObject()->GetOrAddComponent<RectTransform>()->MarkLayoutDirty();
    UiSystem::BumpStructure();
}
void ContentSizeFitter::OnEnable() {
    UiSystem::BumpStructure();
}
void ContentSizeFitter::OnDisable() {
    UiSystem::BumpStructure();
}
void ContentSizeFitter::OnDestroy() {
    UiSystem::BumpStructure();
}

}  // namespace mm::ui
