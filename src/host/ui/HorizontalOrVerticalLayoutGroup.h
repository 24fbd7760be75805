#pragma once
// A row or a column: children one after another with spacing; each axis optionally controls the children's
// size (from their minimum / preferred / flexible sizes) and force-expands them into spare room.

#include "host/ui/LayoutGroup.h"

namespace mm::ui {

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing() const { return spacing_; }
    void SetSpacing(float s);
    bool childControlWidth() const { return controlWidth_; }
    bool childControlHeight() const { return controlHeight_; }
    void SetChildControlSize(bool width, bool height);
    bool childForceExpandWidth() const { return expandWidth_; }
    bool childForceExpandHeight() const { return expandHeight_; }
    void SetChildForceExpand(bool width, bool height);

    void Apply() override;

protected:
    explicit HorizontalOrVerticalLayoutGroup(bool vertical) : vertical_(vertical) {}
    LayoutSizes CalculateSizes(Axis axis) const override;

private:
    LayoutSizes Calc(Axis axis, const std::vector<RectTransform*>& children) const;
    void ChildSizes(RectTransform* child, Axis axis, float& min, float& preferred, float& flexible) const;
    void SetAlongAxis(Axis axis, const std::vector<RectTransform*>& children);

    bool vertical_;
    float spacing_ = 0.0f;
    bool controlWidth_ = true;
    bool controlHeight_ = true;
    bool expandWidth_ = false;
    bool expandHeight_ = false;
};

}  // namespace mm::ui
