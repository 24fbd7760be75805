/*
 * Answers what size a widget asks of its layout. Each query tries the LayoutElement override
 * first, then falls back to the widget's layout group, and for preferred sizes to its text as
 * well. Nested groups answer from their own children, so a query can descend through the tree.
 */
#include "host/ui/LayoutUtility.h"

#include <algorithm>

#include "host/GameObject.h"
#include "host/ui/Graphic.h"
#include "host/ui/LayoutElement.h"
#include "host/ui/LayoutGroup.h"
#include "host/ui/Text.h"

namespace mm::ui {
namespace {

// A widget with both a group and a text reports the larger of the two. The kind check is what
// makes the cast to Text valid.
float OwnPreferred(const RectTransform* rect, Axis axis) {
    float v = 0.0f;
    if (const LayoutGroup* g = rect->layoutGroup()) v = std::max(v, g->PreferredSize(axis));
    if (const Graphic* gr = rect->graphic(); gr && gr->kind() == GraphicKind::Text) {
        const auto* t = static_cast<const Text*>(gr);
        v = std::max(v, axis == Axis::Horizontal ? t->preferredWidth() : t->preferredHeight());
    }
    return v;
}

}  // namespace

float LayoutUtility::GetMinSize(const RectTransform* rect, Axis axis) {
    if (!rect) return 0.0f;
    if (const LayoutElement* e = rect->layoutElement()) {
        const float v = axis == Axis::Horizontal ? e->minWidth() : e->minHeight();
        // Zero counts as an override: a minimum of 0 hides the group's own minimum.
        if (v >= 0.0f) return v;
    }
    if (const LayoutGroup* g = rect->layoutGroup()) return g->MinSize(axis);
    return 0.0f;
}

float LayoutUtility::GetPreferredSize(const RectTransform* rect, Axis axis) {
    if (!rect) return 0.0f;
    // The minimum wins over a smaller preferred size, even an overridden one: minimum 80 and
    // preferred 50 give 80.
    const float min = GetMinSize(rect, axis);
    if (const LayoutElement* e = rect->layoutElement()) {
        const float v = axis == Axis::Horizontal ? e->preferredWidth() : e->preferredHeight();
        if (v >= 0.0f) return std::max(min, v);
    }
    return std::max(min, OwnPreferred(rect, axis));
}

float LayoutUtility::GetFlexibleSize(const RectTransform* rect, Axis axis) {
    if (!rect) return 0.0f;
    if (const LayoutElement* e = rect->layoutElement()) {
        const float v = axis == Axis::Horizontal ? e->flexibleWidth() : e->flexibleHeight();
        if (v >= 0.0f) return v;
    }
    if (const LayoutGroup* g = rect->layoutGroup()) return g->FlexibleSize(axis);
    return 0.0f;
}

bool LayoutUtility::TakesPartInLayout(const RectTransform* rect) {
    // Looks at the object's own active flag, not at its ancestors'.
    if (!rect || !rect->gameObject() || !rect->gameObject()->activeSelf()) return false;
    const LayoutElement* e = rect->layoutElement();
    return !(e && e->ignoreLayout());
}

}  // namespace mm::ui
