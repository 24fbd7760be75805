#pragma once
// Base of the layout groups: places the active children of its widget (those not ignoring layout) inside
// its rectangle less the padding, aligned by childAlignment. The group reports its own minimum, preferred
// and flexible sizes from its children, which a ContentSizeFitter or an outer group reads.

#include <vector>

#include "host/Component.h"
#include "host/ui/RectTransform.h"
#include "host/ui/TextAnchor.h"

namespace mm::ui {

struct LayoutSizes {
    float min = 0.0f;
    float preferred = 0.0f;
    float flexible = 0.0f;
};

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

    // Sizes of the whole group (children, spacing and padding) along an axis; cached until the layout
    // below changes.
    float MinSize(Axis axis) const { return Sizes(axis).min; }
    float PreferredSize(Axis axis) const { return Sizes(axis).preferred; }
    float FlexibleSize(Axis axis) const { return Sizes(axis).flexible; }
    const LayoutSizes& Sizes(Axis axis) const;
    // Places the children in the group's (up-to-date) rectangle.
    virtual void Apply() = 0;

    RectTransform* rectTransform() const;
    // The rectangle of the group or of one of its children; during a layout pass the parent's is known to
    // be up to date, so only the widget itself is brought up to date.
    static Rect CurrentRect(const RectTransform* r);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

protected:
    virtual LayoutSizes CalculateSizes(Axis axis) const = 0;
    // The children that take part in the layout, in sibling order.
    void LayoutChildren(std::vector<RectTransform*>& out) const;
    // The children list of the layout pass in progress, kept so that a relayout allocates nothing.
    mutable std::vector<RectTransform*> childScratch_;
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
    struct Cached {
        bool valid = false;
        unsigned stamp = 0;
        unsigned epoch = 0;
        float width = 0.0f;
        LayoutSizes sizes;
    };
    mutable Cached cache_[2];
    mutable RectTransform* rect_ = nullptr;
    mutable unsigned long rectSeen_ = 0;
};

}  // namespace mm::ui
