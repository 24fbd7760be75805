/*
 * Keeps a value within a range and shows it through the anchors of a fill and a handle rectangle.
 * A press or drag becomes a fraction of the track in UpdateFromPointer, then a value in
 * SetNormalizedValue, and ends in Set, which clamps, stores, redraws and notifies. Set does
 * nothing when the value stays the same, so setters that alter the range or the parts redraw by
 * themselves.
 */
#include "host/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "host/GameObject.h"
#include "host/ui/RectTransform.h"

namespace mm::ui {

// The result indexes a glm::vec2: 0 is x, 1 is y.
int Slider::axis() const {
    return direction_ == SliderDirection::LeftToRight || direction_ == SliderDirection::RightToLeft ? 0 : 1;
}

bool Slider::reversed() const {
    return direction_ == SliderDirection::RightToLeft || direction_ == SliderDirection::TopToBottom;
}

void Slider::SetRange(float min, float max) {
    if (max < min) std::swap(min, max);
    min_ = min;
    max_ = max;
    Set(value_, true);
    // Needed even when the value stays: 5 in 0..10 sits at 0.5, but in 0..20 at 0.25.
    RefreshVisuals();
}

void Slider::SetWholeNumbers(bool on) {
    wholeNumbers_ = on;
    Set(value_, true);
    RefreshVisuals();
}

float Slider::Clamp(float v) const {
    v = std::clamp(v, min_, max_);
    if (wholeNumbers_) v = std::round(v);
    // Rounding can leave the range: with a maximum of 2.5, the value 2.5 rounds to 3 and is
    // brought back to 2.5.
    return std::clamp(v, min_, max_);
}

void Slider::SetValue(float v) {
    Set(v, true);
}
void Slider::SetValueWithoutNotify(float v) {
    Set(v, false);
}

void Slider::Set(float v, bool notify) {
    const float clamped = Clamp(v);
    if (clamped == value_) return;
    value_ = clamped;
    RefreshVisuals();
    // Raised last, so listeners read the new value, and one that sets the same value again ends at
    // the check above.
    if (notify) onValueChanged.Invoke(value_);
}

float Slider::normalizedValue() const {
    return max_ == min_ ? 0.0f : (value_ - min_) / (max_ - min_);
}

void Slider::SetNormalizedValue(float n) {
    // With whole numbers and a range of 0..10, a fraction of 0.34 gives 3.4 and is stored as 3.
    SetValue(min_ + (max_ - min_) * std::clamp(n, 0.0f, 1.0f));
}

void Slider::SetDirection(SliderDirection d) {
    direction_ = d;
    RefreshVisuals();
}

void Slider::SetFillRect(RectTransform* r) {
    fill_.Reset(r);
    RefreshVisuals();
}

void Slider::SetHandleRect(RectTransform* r) {
    handle_.Reset(r);
    RefreshVisuals();
}

void Slider::RefreshVisuals() {
    const int a = axis();
    const float n = normalizedValue();
    if (RectTransform* fill = fill_.Get()) {
        // Anchors are fractions of the parent, and the cross axis keeps its full 0..1. At n = 0.25
        // the fill covers 0..0.25, or 0.75..1 when reversed.
        glm::vec2 lo(0.0f), hi(1.0f);
        if (reversed()) {
            lo[a] = 1.0f - n;
        } else {
            hi[a] = n;
        }
        fill->SetAnchors(lo, hi);
    }
    if (RectTransform* handle = handle_.Get()) {
        glm::vec2 lo(0.0f), hi(1.0f);
        lo[a] = hi[a] = reversed() ? 1.0f - n : n;
        handle->SetAnchors(lo, hi);
    }
}

void Slider::UpdateFromPointer(const PointerEventData& e) {
    RectTransform* track = nullptr;
    if (RectTransform* h = handle_.Get()) track = h->parentRect();
    if (!track)
        if (RectTransform* f = fill_.Get()) track = f->parentRect();
    if (!track) track = gameObject()->GetComponent<RectTransform>();
    if (!track) return;
    glm::vec2 local;
    if (!track->ScreenPointToLocal(e.position, local)) return;
    const Rect r = track->rect();
    const int a = axis();
    const float length = r.size()[a];
    if (length <= 0.0f) return;
    // On a track from -100 to 100, a local 50 gives 150 / 200 = 0.75, or 0.25 when reversed.
    float n = std::clamp((local[a] - r.min()[a]) / length, 0.0f, 1.0f);
    if (reversed()) n = 1.0f - n;
    SetNormalizedValue(n);
}

void Slider::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (!IsInteractable()) return;
    // The latest finger to press takes over; OnDrag ignores the others.
    dragFinger_ = e.fingerId;
    UpdateFromPointer(e);
}

void Slider::OnInitializePotentialDrag(PointerEventData& e) {
    // The press has already set the value, so small movements should count as well.
    e.useDragThreshold = false;
}

void Slider::OnDrag(PointerEventData& e) {
    // Asked again on each event, as the slider can be switched off in the middle of a drag.
    if (!IsInteractable() || e.fingerId != dragFinger_) return;
    UpdateFromPointer(e);
}

}  // namespace mm::ui
