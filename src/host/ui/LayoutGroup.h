#pragma once
// Base of the layout groups: places the active children of its widget (those not ignoring layout) inside
// its rectangle less the padding, aligned by childAlignment. The group reports its own minimum, preferred
// and flexible sizes from its children, which a ContentSizeFitter or an outer group reads.

#include <vector>

#include "host/Component.h"
#include "host/ui/RectTransform.h"
#include "host/ui/Text.h"

namespace mm::ui {

struct Padding {
    float left = 0.0f;
    float right = 0.0f;
    float top = 0.0f;
    float bottom = 0.0f;
};

class LayoutGroup : public Component {
public:
    ~LayoutGroup() override;

    const Padding& padding() const { return padding_; }
    void SetPadding(const Padding& p);
    TextAnchor childAlignment() const { return alignment_; }
    void SetChildAlignment(TextAnchor a);

    // Sizes of the whole group (children, spacing and padding) along an axis.
    virtual float MinSize(Axis axis) const = 0;
    virtual float PreferredSize(Axis axis) const = 0;
    virtual float FlexibleSize(Axis axis) const = 0;
    // Places the children in the group's (up-to-date) rectangle.
    virtual void Apply() = 0;

    RectTransform* rectTransform() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

protected:
    // The children that take part in the layout, in sibling order.
    void LayoutChildren(std::vector<RectTransform*>& out) const;
    // Alignment along an axis as a fraction: 0 left / top, 0.5 middle, 1 right / bottom.
    float AlignmentOnAxis(Axis axis) const;
    float PaddingOnAxis(Axis axis) const;
    // Offset from the start edge for content of `required` size (padding excluded).
    float StartOffset(Axis axis, float required) const;
    // Puts the child at `pos` from the left (x) or top (y) edge with the given size along the axis.
    static void SetChildAlongAxis(RectTransform* child, Axis axis, float pos, float size);
    void Dirty();

private:
    Padding padding_{};
    TextAnchor alignment_ = TextAnchor::UpperLeft;
};

}  // namespace mm::ui
