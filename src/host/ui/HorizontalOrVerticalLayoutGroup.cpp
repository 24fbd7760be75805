/*
 * Lays children out in a line. Calc combines the per-child sizes from ChildSizes into the group's
 * minimum, preferred and flexible totals, which the base class caches and hands out through Sizes.
 * Apply collects the children and runs SetAlongAxis for the width, then the height. Along the
 * line, SetAlongAxis compares those totals with the rectangle to decide whether the children
 * shrink, stretch or move as a block.
 */
#include "host/ui/HorizontalOrVerticalLayoutGroup.h"

#include <algorithm>

#include "host/ui/ContentSizeFitter.h"
#include "host/ui/LayoutUtility.h"

namespace mm::ui {
namespace {

// The size a child keeps when the group does not control it: a size fitter's result, or its rectangle's.
float OwnSize(RectTransform* child, Axis axis) {
    // A fitted size is worked out from the child's content, so it doesn't depend on the rectangle
    // having been fitted already. Other fit modes fall through to the rectangle.
    if (const ContentSizeFitter* f = child->sizeFitter()) {
        const FitMode mode = axis == Axis::Horizontal ? f->horizontalFit() : f->verticalFit();
        if (mode == FitMode::PreferredSize) return LayoutUtility::GetPreferredSize(child, axis);
        if (mode == FitMode::MinSize) return LayoutUtility::GetMinSize(child, axis);
    }
    return LayoutGroup::CurrentRect(child).size()[static_cast<int>(axis)];
}

}  // namespace

void HorizontalOrVerticalLayoutGroup::SetSpacing(float s) {
    spacing_ = s;
    Dirty();
}

void HorizontalOrVerticalLayoutGroup::SetChildControlSize(bool width, bool height) {
    controlWidth_ = width;
    controlHeight_ = height;
    Dirty();
}

void HorizontalOrVerticalLayoutGroup::SetChildForceExpand(bool width, bool height) {
    expandWidth_ = width;
    expandHeight_ = height;
    Dirty();
}

// Calc and SetAlongAxis both read children through here, so the reported totals and the placement
// agree.
void HorizontalOrVerticalLayoutGroup::ChildSizes(RectTransform* child, Axis axis, float& min,
                                                 float& preferred, float& flexible) const {
    const bool control = axis == Axis::Horizontal ? controlWidth_ : controlHeight_;
    const bool expand = axis == Axis::Horizontal ? expandWidth_ : expandHeight_;
    if (!control) {
        // With minimum equal to preferred, the slot of an uncontrolled child never shrinks below
        // the child's own size.
        min = preferred = OwnSize(child, axis);
        flexible = 0.0f;
    } else {
        min = LayoutUtility::GetMinSize(child, axis);
        preferred = LayoutUtility::GetPreferredSize(child, axis);
        flexible = LayoutUtility::GetFlexibleSize(child, axis);
    }
    // Force-expand gives a weight of at least 1 and keeps a larger one. It also applies to
    // uncontrolled children: their slot grows while they keep their size.
    if (expand) flexible = std::max(flexible, 1.0f);
}

LayoutSizes HorizontalOrVerticalLayoutGroup::Calc(Axis axis,
                                                  const std::vector<RectTransform*>& children) const {
    const float pad = PaddingOnAxis(axis);
    // The cross axis takes the largest child, the main axis the sum.
    const bool across = vertical_ == (axis == Axis::Horizontal);
    // Starting from the padding lets a group without children still report it.
    LayoutSizes t{pad, pad, 0.0f};
    for (RectTransform* child : children) {
        float min, preferred, flexible;
        ChildSizes(child, axis, min, preferred, flexible);
        if (across) {
            t.min = std::max(t.min, min + pad);
            t.preferred = std::max(t.preferred, preferred + pad);
            t.flexible = std::max(t.flexible, flexible);
        } else {
            t.min += min + spacing_;
            t.preferred += preferred + spacing_;
            t.flexible += flexible;
        }
    }
    // The loop added one spacing per child, but gaps lie between children: three children of 50
    // with spacing 10 sum to 180, less 10 gives 170. An empty group added none, so nothing is
    // taken back.
    if (!across && !children.empty()) {
        t.min -= spacing_;
        t.preferred -= spacing_;
    }
    t.preferred = std::max(t.min, t.preferred);
    return t;
}

LayoutSizes HorizontalOrVerticalLayoutGroup::CalculateSizes(Axis axis) const {
    std::vector<RectTransform*>& children = childScratch_;
    LayoutChildren(children);
    return Calc(axis, children);
}

void HorizontalOrVerticalLayoutGroup::SetAlongAxis(Axis axis, const std::vector<RectTransform*>& children) {
    const RectTransform* self = rectTransform();
    const float size = CurrentRect(self).size()[static_cast<int>(axis)];
    const bool control = axis == Axis::Horizontal ? controlWidth_ : controlHeight_;
    const float alignment = AlignmentOnAxis(axis);
    const bool across = vertical_ == (axis == Axis::Horizontal);
    if (across) {
        // Across the line children don't compete for room, so each is sized and aligned by itself.
        const float inner = size - PaddingOnAxis(axis);
        for (RectTransform* child : children) {
            float min, preferred, flexible;
            ChildSizes(child, axis, min, preferred, flexible);
            const float required = std::clamp(inner, min, flexible > 0.0f ? size : preferred);
            const float start = StartOffset(axis, required);
            if (control) {
                SetChildAlongAxis(child, axis, start, required);
            } else {
                const float own = OwnSize(child, axis);
                // The child is aligned inside its slot: a slot of 100 and an own size of 40 at
                // alignment 0.5 shift it by 30.
                SetChildAlongAxis(child, axis, start + (required - own) * alignment, own);
            }
        }
        return;
    }
    // Sizes may recalculate and refill childScratch_, the vector that Apply passes in as children,
    // so it has to be called before the loop below.
    const LayoutSizes& t = Sizes(axis);
    float pos = axis == Axis::Horizontal ? padding().left : padding().top;
    float perFlexible = 0.0f;
    const float surplus = size - t.preferred;
    if (surplus > 0.0f) {
        if (t.flexible == 0.0f) {
            // Nothing can stretch, so the whole block is aligned. StartOffset adds the padding
            // itself, hence its removal here: size 300, preferred 220 with 10 of padding on each
            // side, centred, starts at 50.
            pos = StartOffset(axis, t.preferred - PaddingOnAxis(axis));
        } else {
            // Spare room is split by weight: a surplus of 90 over weights 1 and 2 gives 30 and 60.
            perFlexible = surplus / t.flexible;
        }
    }
    // Between the minimum and the preferred total, children shrink from preferred towards minimum.
    float toPreferred = 1.0f;
    // The test avoids dividing by zero. With a minimum of 100, a preferred total of 200 and a size
    // of 150 the factor is 0.5, so a child of 40 to 80 gets 60. Below the minimum total the factor
    // stays 0 and the children run past the edge.
    if (t.min != t.preferred) toPreferred = std::clamp((size - t.min) / (t.preferred - t.min), 0.0f, 1.0f);
    for (RectTransform* child : children) {
        float min, preferred, flexible;
        ChildSizes(child, axis, min, preferred, flexible);
        const float childSize = min + (preferred - min) * toPreferred + flexible * perFlexible;
        if (control) {
            SetChildAlongAxis(child, axis, pos, childSize);
        } else {
            const float own = OwnSize(child, axis);
            SetChildAlongAxis(child, axis, pos + (childSize - own) * alignment, own);
        }
        // Advances by the slot, not by the child's own size, so an uncontrolled child doesn't pull
        // its neighbours closer.
        pos += childSize + spacing_;
    }
}

// Widths are set before heights because the height of wrapped content depends on its width.
void HorizontalOrVerticalLayoutGroup::Apply() {
    std::vector<RectTransform*>& children = childScratch_;
    LayoutChildren(children);
    if (children.empty()) return;
    SetAlongAxis(Axis::Horizontal, children);
    SetAlongAxis(Axis::Vertical, children);
}

}  // namespace mm::ui
