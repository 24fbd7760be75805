#pragma once
// A value between min and max set by pressing or dragging along a track. The fill rectangle stretches from
// the start of its parent to the value; the handle rectangle sits at the value in its parent. The track is
// the handle's parent, else the fill's parent, else the slider itself.

#include "host/Object.h"
#include "host/ui/Selectable.h"
#include "host/ui/Signal.h"

namespace mm::ui {

class RectTransform;

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Selectable, public IInitializePotentialDragHandler, public IDragHandler {
public:
    Signal<float> onValueChanged;

    // --- value ---
    float minValue() const { return min_; }
    float maxValue() const { return max_; }
    void SetRange(float min, float max);
    bool wholeNumbers() const { return wholeNumbers_; }
    void SetWholeNumbers(bool on);
    float value() const { return value_; }
    // Clamped to the range (and rounded with whole numbers); raises onValueChanged when it changes.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    // The value as a fraction of the range, 0..1.
    float normalizedValue() const;
    void SetNormalizedValue(float n);

    // --- parts ---
    SliderDirection direction() const { return direction_; }
    void SetDirection(SliderDirection d);
    void SetFillRect(RectTransform* r);
    void SetHandleRect(RectTransform* r);
    RectTransform* fillRect() const { return fill_.Get(); }
    RectTransform* handleRect() const { return handle_.Get(); }

    // --- pointer ---
    void OnPointerDown(PointerEventData& e) override;
    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;

private:
    void Set(float v, bool notify);
    float Clamp(float v) const;
    void RefreshVisuals();
    void UpdateFromPointer(const PointerEventData& e);
    int axis() const;
    bool reversed() const;

    float min_ = 0.0f;
    float max_ = 1.0f;
    float value_ = 0.0f;
    bool wholeNumbers_ = false;
    SliderDirection direction_ = SliderDirection::LeftToRight;
    Handle<RectTransform> fill_;
    Handle<RectTransform> handle_;
    int dragFinger_ = -1;
};

}  // namespace mm::ui
