/*
 * Gives the concrete layout groups cached sizes, the list of children to lay out, alignment
 * arithmetic and child placement. Sizes calls the subclass's CalculateSizes when its cache is
 * stale, and Apply in the subclass is expected to place children through SetChildAlongAxis.
 * Setters mark the layout dirty, which is how a changed setting reaches the next pass.
 */
#include "host/ui/LayoutGroup.h"

#include "host/GameObject.h"
#include "host/ui/LayoutUtility.h"
#include "host/ui/UiSystem.h"

namespace mm::ui {

LayoutGroup::~LayoutGroup() = default;

RectTransform* LayoutGroup::rectTransform() const {
    const GameObject* g = gameObject();
    const unsigned long seen = g ? g->componentsVersion() : 0;
    // The component lookup is repeated when the object's component version has moved on; without
    // an object the pointer is cleared.
    if (rectSeen_ != seen || !g) {
        rectSeen_ = seen;
        rect_ = g ? g->GetComponent<RectTransform>() : nullptr;
    }
    return rect_;
}

void LayoutGroup::Dirty() {
    if (RectTransform* r = rectTransform()) r->MarkLayoutDirty();
}

void LayoutGroup::Awake() {
    gameObject()->GetOrAddComponent<RectTransform>();
    UiSystem::BumpStructure();
    Dirty();
}
void LayoutGroup::OnEnable() {
    UiSystem::BumpStructure();
    Dirty();
}
void LayoutGroup::OnDisable() {
    UiSystem::BumpStructure();
    Dirty();
}
void LayoutGroup::OnDestroy() {
    UiSystem::BumpStructure();
}

void LayoutGroup::SetPadding(const Padding& p) {
    padding_ = p;
    Dirty();
}

void LayoutGroup::SetChildAlignment(TextAnchor a) {
    alignment_ = a;
    Dirty();
}

// The reference points into the cache, so a later recalculation for the same axis overwrites what
// it shows.
const LayoutSizes& LayoutGroup::Sizes(Axis axis) const {
    Cached& c = cache_[static_cast<int>(axis)];
    const RectTransform* self = rectTransform();
    if (!self) {
        c.sizes = {};
        return c.sizes;
    }
    // Heights of wrapped content follow the width, so the vertical sizes also key on it.
    const float width = axis == Axis::Vertical ? self->rect_.width : 0.0f;
    // A change in the layout stamp, the global epoch or, for vertical sizes, the width forces a
    // recalculation.
    if (c.valid && c.stamp == self->layoutStamp_ && c.epoch == UiSystem::layoutEpoch() && c.width == width)
        return c.sizes;
    c.sizes = CalculateSizes(axis);
    c.valid = true;
    c.stamp = self->layoutStamp_;
    c.epoch = UiSystem::layoutEpoch();
    c.width = width;
    return c.sizes;
}

void LayoutGroup::LayoutChildren(std::vector<RectTransform*>& out) const {
    out.clear();
    const RectTransform* self = rectTransform();
    if (!self) return;
    self->RefreshChildren();
    for (const auto& e : self->children_)
        if (e.rect && LayoutUtility::TakesPartInLayout(e.rect)) out.push_back(e.rect);
}

float LayoutGroup::AlignmentOnAxis(Axis axis) const {
    const int a = static_cast<int>(alignment_);
    // TextAnchor runs row by row from the upper left, three to a row.
    const int column = a % 3;
    const int row = a / 3;
    // Index 5, for example, is column 2 and row 1, giving 1.0 horizontally and 0.5 vertically.
    return static_cast<float>(axis == Axis::Horizontal ? column : row) * 0.5f;
}

float LayoutGroup::PaddingOnAxis(Axis axis) const {
    return axis == Axis::Horizontal ? padding_.left + padding_.right : padding_.top + padding_.bottom;
}

float LayoutGroup::StartOffset(Axis axis, float required) const {
    const RectTransform* self = rectTransform();
    const float available = self ? CurrentRect(self).size()[static_cast<int>(axis)] : 0.0f;
    // The surplus is negative when the content is too big: 140 in 100 without padding, centred,
    // starts at -20 and overflows both sides equally.
    const float surplus = available - (required + PaddingOnAxis(axis));
    const float start = axis == Axis::Horizontal ? padding_.left : padding_.top;
    return start + surplus * AlignmentOnAxis(axis);
}

Rect LayoutGroup::CurrentRect(const RectTransform* r) {
    if (!UiSystem::applyingLayout()) return r->rect();
    r->EnsureLocal();
    return r->rect_;
}

void LayoutGroup::SetChildAlongAxis(RectTransform* child, Axis axis, float pos, float size) {
    child->drivenByLayout_ = true;
    const int i = static_cast<int>(axis);
    // Anchor the child to the left (x) or top (y) edge and place it from there.
    glm::vec2 aMin = child->anchorMin();
    glm::vec2 aMax = child->anchorMax();
    const float edge = axis == Axis::Horizontal ? 0.0f : 1.0f;
    // Equal anchors make the size delta below the child's full size on this axis. The other axis
    // keeps its values.
    aMin[i] = edge;
    aMax[i] = edge;
    child->SetAnchors(aMin, aMax);
    glm::vec2 d = child->sizeDelta();
    d[i] = size;
    child->SetSizeDelta(d);
    glm::vec2 p = child->anchoredPosition();
    const float pivot = child->pivot()[i];
    // The anchored position refers to the pivot, and y grows upwards from the top edge. With pos
    // 10, size 40 and pivot 0.5, x becomes 30 and y becomes -30.
    p[i] = axis == Axis::Horizontal ? pos + size * pivot : -pos - size * (1.0f - pivot);
    child->SetAnchoredPosition(p);
}

}  // namespace mm::ui
