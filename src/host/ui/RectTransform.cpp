/*
 * Places a widget's rectangle inside its parent's and keeps the object's Transform at the
 * resulting pivot. The setters store a placement value and go through Changed, which marks the
 * rectangle dirty, queues it for layout and, outside a layout pass, brings it up to date at once.
 * Reading goes through Ensure, which refreshes the ancestors from the top down and then this
 * widget; EnsureLocal decides whether anything is stale and Recompute does the arithmetic.
 * Versions of rectangle, components and world matrix tell the caches when to rebuild, so a child
 * notices a changed parent without being told.
 */
#include "host/ui/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include "host/GameObject.h"
#include "host/Input.h"
#include "host/Transform.h"
#include "host/ui/Canvas.h"
#include "host/ui/CanvasGroup.h"
#include "host/ui/ContentSizeFitter.h"
#include "host/ui/Graphic.h"
#include "host/ui/LayoutElement.h"
#include "host/ui/LayoutGroup.h"
#include "host/ui/RectMask2D.h"
#include "host/ui/UiSystem.h"

namespace mm::ui {
namespace {

// Exact comparison without a tolerance: even the smallest change gets through, while setting the
// same value again costs no layout work.
bool SameVec(glm::vec2 a, glm::vec2 b) {
    return a.x == b.x && a.y == b.y;
}

// Cross product sign of (b - a) x (p - a).
float Side(glm::vec2 a, glm::vec2 b, glm::vec2 p) {
    // Negative when p lies to the right of the way from a to b (y up), zero on the line. For a =
    // (0, 0), b = (0, 10), p = (5, 5) it is 0 * 5 - 10 * 5 = -50.
    return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
}

}  // namespace

RectTransform::~RectTransform() = default;

// --- lifecycle ---

void RectTransform::Awake() {
    UiSystem::BumpStructure();
}
void RectTransform::OnEnable() {
    UiSystem::BumpStructure();
}
void RectTransform::OnDisable() {
    UiSystem::BumpStructure();
}
void RectTransform::OnDestroy() {
    UiSystem::BumpStructure();
}

// --- placement ---

void RectTransform::Changed() {
    dirty_ = true;
    UiSystem::QueueLayout(this);
    // Inside a layout pass the mark and the queue entry are enough; going on would mark the
    // parent's layout dirty again from within that pass.
    if (UiSystem::applyingLayout()) return;
    RectTransform* parent = parentRect();
    if (parent && parent->layoutGroup()) parent->MarkLayoutDirty();
    // Keep the Transform in step at once, so that code reading or re-parenting it sees the new place.
    Ensure();
}

void RectTransform::SetAnchorMin(glm::vec2 v) {
    if (SameVec(v, anchorMin_)) return;
    anchorMin_ = v;
    Changed();
}

void RectTransform::SetAnchorMax(glm::vec2 v) {
    if (SameVec(v, anchorMax_)) return;
    anchorMax_ = v;
    Changed();
}

void RectTransform::SetAnchors(glm::vec2 min, glm::vec2 max) {
    // Each setter runs Changed by itself, so outside a layout pass the rectangle may be computed
    // once with the new minimum and the old maximum before the second call settles it.
    SetAnchorMin(min);
    SetAnchorMax(max);
}

void RectTransform::SetPivot(glm::vec2 v) {
    if (SameVec(v, pivot_)) return;
    // The anchored position stays, so with point anchors the pivot point stays put and the
    // rectangle shifts around it: at width 100, going from pivot 0.5 to 0 moves the left edge from
    // 50 left of that point onto it.
    pivot_ = v;
    Changed();
}

void RectTransform::SetAnchoredPosition(glm::vec2 v) {
    if (SameVec(v, anchoredPosition_)) return;
    anchoredPosition_ = v;
    Changed();
}

void RectTransform::SetSizeDelta(glm::vec2 v) {
    if (SameVec(v, sizeDelta_)) return;
    sizeDelta_ = v;
    Changed();
}

glm::vec2 RectTransform::offsetMin() const {
    // The pivot splits the size delta between the two corners: anchored position 10, size delta
    // 100 and pivot 0.5 give -40 here and 60 for offsetMax.
    return anchoredPosition_ - sizeDelta_ * pivot_;
}

glm::vec2 RectTransform::offsetMax() const {
    return anchoredPosition_ + sizeDelta_ * (glm::vec2(1.0f) - pivot_);
}

void RectTransform::SetOffsetMin(glm::vec2 v) {
    // Taken before either value changes, since offsetMin depends on both. The position moves by
    // the part of the offset that keeps offsetMax fixed: from offsets -40 and 60 with pivot 0.5,
    // setting -60 gives offset -20, size delta 120, anchored position 0, and offsetMax is still
    // 60.
    const glm::vec2 offset = v - offsetMin();
    SetSizeDelta(sizeDelta_ - offset);
    SetAnchoredPosition(anchoredPosition_ + offset * (glm::vec2(1.0f) - pivot_));
}

void RectTransform::SetOffsetMax(glm::vec2 v) {
    const glm::vec2 offset = v - offsetMax();
    SetSizeDelta(sizeDelta_ + offset);
    SetAnchoredPosition(anchoredPosition_ + offset * pivot_);
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const int i = static_cast<int>(axis);
    RectTransform* parent = parentRect();
    const float parentSize = parent ? parent->rect().size()[i] : 0.0f;
    glm::vec2 d = sizeDelta_;
    // The anchors' span already supplies part of the size: for 150 in a parent of 200 with anchors
    // 0 and 0.25, the delta is 150 - 50 = 100. Without a parent rectangle the delta is the whole
    // size.
    d[i] = size - parentSize * (anchorMax_[i] - anchorMin_[i]);
    SetSizeDelta(d);
}

void RectTransform::FillParent() {
    SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    SetPivot({0.5f, 0.5f});
    SetAnchoredPosition({0.0f, 0.0f});
    SetSizeDelta({0.0f, 0.0f});
}

void RectTransform::Place(glm::vec2 anchor, glm::vec2 pos, glm::vec2 size) {
    SetAnchors(anchor, anchor);
    // Using the anchor as the pivot pins matching points together: with (0, 1) the widget's
    // upper-left corner is measured from the parent's upper-left corner.
    SetPivot(anchor);
    SetAnchoredPosition(pos);
    SetSizeDelta(size);
}

void RectTransform::CopyPlacement(const RectTransform& from) {
    anchorMin_ = from.anchorMin_;
    anchorMax_ = from.anchorMax_;
    pivot_ = from.pivot_;
    anchoredPosition_ = from.anchoredPosition_;
    sizeDelta_ = from.sizeDelta_;
    // Without this, EnsureLocal would compare the copied Transform with this widget's own last
    // write, take the difference for a move, and overwrite the anchored position just copied.
    writtenLocal_ = from.writtenLocal_;
    // The copy's Transform already holds what the original last wrote, so the rectangle is brought up to
    // date when it is next read (a copied tree is read once, whole, when it is laid out) instead of now.
    dirty_ = true;
    UiSystem::QueueLayout(this);
    if (UiSystem::applyingLayout()) return;
    RectTransform* parent = parentRect();
    if (parent && parent->layoutGroup()) parent->MarkLayoutDirty();
}

// --- cached links ---

void RectTransform::RefreshParent() const {
    const GameObject* p = gameObject() ? gameObject()->parent() : nullptr;
    const unsigned long pv = p ? p->componentsVersion() : 0;
    // The version matters as well as the pointer: the same parent object may have gained or lost
    // its RectTransform since the last lookup.
    if (p == parentObjectSeen_ && pv == parentComponentsSeen_) return;
    parentObjectSeen_ = p;
    parentComponentsSeen_ = pv;
    RectTransform* found = p ? p->GetComponent<RectTransform>() : nullptr;
    if (found != parentRect_) {
        parentRect_ = found;
        // A different parent rectangle may happen to carry the version number last seen, so the
        // version test alone could miss the switch.
        dirty_ = true;
    }
}

void RectTransform::RefreshLinks() const {
    const GameObject* g = gameObject();
    if (!g || linksSeen_ != g->componentsVersion()) Relink();
}

namespace {

// The widget roles a component type plays (Role bits), worked out once per type: a widget's siblings are
// mostly of a handful of types, and casting each to every role walks its class tree each time.
enum Role : unsigned {
    GraphicRole = 1u << 0,
    GroupRole = 1u << 1,
    LayoutGroupRole = 1u << 2,
    FitterRole = 1u << 3,
    LayoutElementRole = 1u << 4,
    CanvasRole = 1u << 5,
    MaskRole = 1u << 6,
};

// Returns the role bits of the component's dynamic type. Types without a role are stored too, with
// 0, so that they also skip the casts next time.
unsigned RolesOf(Component* c) {
    // Widgets live on the main thread; the list only grows, by one entry per component type.
    struct Known {
        const std::type_info* type;
        unsigned roles;
    };
    static std::vector<Known> known;
    const std::type_info& type = typeid(*c);
    for (const Known& k : known)
        if (k.type == &type) return k.roles;
    unsigned roles = 0;
    if (dynamic_cast<Graphic*>(c)) roles |= GraphicRole;
    if (dynamic_cast<CanvasGroup*>(c)) roles |= GroupRole;
    if (dynamic_cast<LayoutGroup*>(c)) roles |= LayoutGroupRole;
    if (dynamic_cast<ContentSizeFitter*>(c)) roles |= FitterRole;
    if (dynamic_cast<LayoutElement*>(c)) roles |= LayoutElementRole;
    if (dynamic_cast<Canvas*>(c)) roles |= CanvasRole;
    if (dynamic_cast<RectMask2D*>(c)) roles |= MaskRole;
    known.push_back({&type, roles});
    return roles;
}

}  // namespace

void RectTransform::Relink() const {
    graphic_ = nullptr;
    group_ = nullptr;
    layoutGroup_ = nullptr;
    fitter_ = nullptr;
    layoutElement_ = nullptr;
    ownCanvas_ = nullptr;
    mask_ = nullptr;
    const GameObject* g = gameObject();
    // Recorded with the links, so RefreshLinks leaves them alone until the object's components
    // version moves on.
    linksSeen_ = g ? g->componentsVersion() : 0;
    if (!g) return;
    for (const auto& c : g->components()) {
        Component* raw = c.get();
        // Switching a component on or off changes the components version, so only the ones switched on are
        // linked.
        if (raw == this || !raw->enabled()) continue;
        const unsigned roles = RolesOf(raw);
        if (roles == 0) continue;
        // The first enabled component of a role wins, in component order. The tests are
        // independent, so one component can fill several roles.
        if (!graphic_ && (roles & GraphicRole)) graphic_ = dynamic_cast<Graphic*>(raw);
        if (!group_ && (roles & GroupRole)) group_ = dynamic_cast<CanvasGroup*>(raw);
        if (!layoutGroup_ && (roles & LayoutGroupRole)) layoutGroup_ = dynamic_cast<LayoutGroup*>(raw);
        if (!fitter_ && (roles & FitterRole)) fitter_ = dynamic_cast<ContentSizeFitter*>(raw);
        if (!layoutElement_ && (roles & LayoutElementRole))
            layoutElement_ = dynamic_cast<LayoutElement*>(raw);
        if (!ownCanvas_ && (roles & CanvasRole)) ownCanvas_ = dynamic_cast<Canvas*>(raw);
        if (!mask_ && (roles & MaskRole)) mask_ = dynamic_cast<RectMask2D*>(raw);
    }
}

Graphic* RectTransform::graphic() const {
    RefreshLinks();
    // The link is tested again on each read, so a component that is off gives nullptr even if it
    // is still linked.
    return graphic_ && graphic_->enabled() ? graphic_ : nullptr;
}
CanvasGroup* RectTransform::canvasGroup() const {
    RefreshLinks();
    return group_ && group_->enabled() ? group_ : nullptr;
}
LayoutGroup* RectTransform::layoutGroup() const {
    RefreshLinks();
    return layoutGroup_ && layoutGroup_->enabled() ? layoutGroup_ : nullptr;
}
ContentSizeFitter* RectTransform::sizeFitter() const {
    RefreshLinks();
    return fitter_ && fitter_->enabled() ? fitter_ : nullptr;
}
LayoutElement* RectTransform::layoutElement() const {
    RefreshLinks();
    return layoutElement_ && layoutElement_->enabled() ? layoutElement_ : nullptr;
}
Canvas* RectTransform::ownCanvas() const {
    RefreshLinks();
    return ownCanvas_ && ownCanvas_->enabled() ? ownCanvas_ : nullptr;
}
RectMask2D* RectTransform::mask() const {
    RefreshLinks();
    return mask_ && mask_->enabled() ? mask_ : nullptr;
}

bool RectTransform::RefreshChildren() const {
    const GameObject* g = gameObject();
    const int n = g ? g->childCount() : 0;
    // The cached list holds only while it matches the object tree entry by entry and in the same
    // order; swapping two children is enough to rebuild it.
    bool same = static_cast<int>(children_.size()) == n;
    bool activityChanged = false;
    if (same) {
        for (int i = 0; i < n; ++i) {
            ChildEntry& e = children_[static_cast<std::size_t>(i)];
            const GameObject* c = g->child(i);
            if (c != e.object || c->componentsVersion() != e.components) {
                same = false;
                break;
            }
            // Activity is updated in place because it does not affect the cached pointers, but it
            // still counts as a change for the caller.
            if (c->activeSelf() != e.activeSelf) {
                e.activeSelf = c->activeSelf();
                activityChanged = true;
            }
        }
    }
    if (same) return activityChanged;
    children_.clear();
    children_.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        const GameObject* c = g->child(i);
        children_.push_back({c, c->GetComponent<RectTransform>(), c->componentsVersion(), c->activeSelf()});
    }
    return true;
}

RectTransform* RectTransform::parentRect() const {
    RefreshParent();
    return parentRect_;
}

Canvas* RectTransform::canvas() const {
    for (const RectTransform* r = this; r; r = r->parentRect())
        if (Canvas* c = r->ownCanvas()) return c;
    return nullptr;
}

Canvas* RectTransform::rootCanvas() const {
    Canvas* found = nullptr;
    // Does not stop at the first hit: each canvas further up replaces the one found below, so the
    // topmost remains. The walk ends at the first parent object without a RectTransform.
    for (const RectTransform* r = this; r; r = r->parentRect())
        if (Canvas* c = r->ownCanvas()) found = c;
    return found;
}

// --- computing ---

void RectTransform::Ensure() const {
    // Parents first, iteratively from the top of the chain.
    const RectTransform* chain[64];
    int n = 0;
    // The chain is gathered from the nearest parent upwards and then run backwards, because
    // EnsureLocal reads the parent's cached rectangle and version without refreshing them.
    for (const RectTransform* r = parentRect(); r && n < 64; r = r->parentRect())
        chain[n++] = r;
    for (int i = n - 1; i >= 0; --i)
        chain[i]->EnsureLocal();
    EnsureLocal();
}

void RectTransform::EnsureLocal() const {
    // Has to come before dirty_ is read, since finding a new parent rectangle sets it.
    RefreshParent();
    bool stale = dirty_;
    if (parentRect_) {
        // Code that moved the Transform itself (a move tween) moved the rectangle: keep the move.
        if (const Transform* t = transform()) {
            const glm::vec3& p = t->localPosition();
            // Exact comparison works because writtenLocal_ holds the very values Recompute put
            // into the Transform. Depth is left out, so a move along z alone changes nothing here.
            if (p.x != writtenLocal_.x || p.y != writtenLocal_.y) {
                // The pivot is now at p in the parent: the anchored position is its offset from the anchors'
                // reference point (the parent's rectangle is up to date here).
                const Rect& pr = parentRect_->rect_;
                // Example: the parent's rectangle starts at (-100, -50) and both anchors are 0, so
                // the reference point is (-100, -50). A Transform moved to (-70, -40) gives the
                // anchored position (30, 10), and Recompute then arrives at the same place.
                const glm::vec2 aMin = pr.min() + pr.size() * anchorMin_;
                const glm::vec2 aMax = pr.min() + pr.size() * anchorMax_;
                anchoredPosition_ = glm::vec2(p.x, p.y) - (aMin + (aMax - aMin) * pivot_);
                writtenLocal_ = glm::vec2(p.x, p.y);
                stale = true;
            }
        }
        stale = stale || parentRect_->rectVersion_ != parentVersionSeen_;
    } else if (const Canvas* c = ownCanvas(); c && c->renderMode() == RenderMode::ScreenSpaceOverlay) {
        // The scale factor changes only with the screen or a scaler setting (an order change).
        if (!SameVec(Input::screenSize(), rootScreenSeen_) || rootOrderSeen_ != UiSystem::orderVersion()) {
            // Noting the order version keeps later reads from asking for the scale factor again.
            // The rectangle is recomputed only if the screen size or the factor really differs.
            rootOrderSeen_ = UiSystem::orderVersion();
            stale =
                stale || !SameVec(Input::screenSize(), rootScreenSeen_) || c->scaleFactor() != rootScaleSeen_;
        }
    }
    if (stale) Recompute();
}

void RectTransform::Recompute() const {
    const Rect oldRect = rect_;
    const glm::vec2 oldPivot = pivotInParent_;
    Transform* t = transform();
    if (!parentRect_) {
        const Canvas* c = ownCanvas();
        if (c && c->renderMode() == RenderMode::ScreenSpaceOverlay) {
            // An overlay root covers the screen: its world space is screen pixels.
            const glm::vec2 screen = Input::screenSize();
            const float scale = c->scaleFactor();
            // Canvas units are pixels divided by the scale: a 1920 x 1080 screen at scale 2 gives
            // 960 x 540, and with pivot 0.5 the rectangle starts at (-480, -270) while the pivot
            // sits at pixel (960, 540).
            const glm::vec2 size = screen / scale;
            rect_ = {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
            pivotInParent_ = screen * pivot_;
            rootScreenSeen_ = screen;
            rootScaleSeen_ = scale;
            if (t) {
                const glm::vec3 pos(pivotInParent_, 0.0f);
                if (t->localPosition() != pos) t->SetLocalPosition(pos);
                const glm::vec3 s(scale, scale, 1.0f);
                if (t->localScale() != s) t->SetLocalScale(s);
            }
        } else {
            // With no parent to anchor to, the size delta is the whole size, and the position is
            // read from the Transform instead of written to it.
            rect_ = {-pivot_.x * sizeDelta_.x, -pivot_.y * sizeDelta_.y, sizeDelta_.x, sizeDelta_.y};
            pivotInParent_ = t ? glm::vec2(t->localPosition()) : glm::vec2(0.0f);
        }
    } else {
        const Rect& pr = parentRect_->rect_;
        const glm::vec2 aMin = pr.min() + pr.size() * anchorMin_;
        const glm::vec2 aMax = pr.min() + pr.size() * anchorMax_;
        // A parent 200 wide with anchors 0 and 1 and a size delta of -20 gives a width of 180.
        // With equal anchors the span is zero and the delta is the size.
        const glm::vec2 size = aMax - aMin + sizeDelta_;
        pivotInParent_ = aMin + (aMax - aMin) * pivot_ + anchoredPosition_;
        rect_ = {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
        parentVersionSeen_ = parentRect_->rectVersion_;
        if (t) {
            // The current z is written back, because the rectangle only decides x and y.
            const glm::vec3 cur = t->localPosition();
            if (cur.x != pivotInParent_.x || cur.y != pivotInParent_.y)
                t->SetLocalPosition({pivotInParent_.x, pivotInParent_.y, cur.z});
            // Must follow each placement, even if the Transform already stood there; otherwise the
            // next EnsureLocal would mistake this position for a move made from outside.
            writtenLocal_ = pivotInParent_;
        }
    }
    dirty_ = false;
    // Counts up only on a real difference, so children and cached corners that compare versions
    // are not recomputed for a change that cancels out.
    if (!(rect_ == oldRect) || !SameVec(oldPivot, pivotInParent_)) ++rectVersion_;
}

// --- results ---

Rect RectTransform::rect() const {
    Ensure();
    return rect_;
}

Rect RectTransform::CanvasRect() const {
    Ensure();
    // Walk up to the root, mapping the rectangle through each pivot position and local scale.
    glm::vec2 min = rect_.min();
    // Ensure has refreshed the links and pivots up the chain, so the loop below can use the cached
    // members directly.
    glm::vec2 max = rect_.max();
    const RectTransform* r = this;
    while (r->parentRect_) {
        const Transform* t = r->transform();
        const glm::vec2 s = t ? glm::vec2(t->localScale()) : glm::vec2(1.0f);
        // The rectangle is relative to its own pivot, so it is scaled first and then moved to the
        // pivot's place in the parent. With pivot (10, 20) and scale 2, the corner (-5, -5)
        // becomes (0, 10).
        min = r->pivotInParent_ + min * s;
        max = r->pivotInParent_ + max * s;
        r = r->parentRect_;
    }
    // r is the root: shift so that its lower-left corner is the origin.
    min -= r->rect_.min();
    max -= r->rect_.min();
    // A negative scale on the way up swaps the corners, so they are put in order again to keep
    // width and height from going negative.
    return {std::min(min.x, max.x), std::min(min.y, max.y), std::abs(max.x - min.x), std::abs(max.y - min.y)};
}

const glm::mat4& RectTransform::LocalToWorld() const {
    Ensure();
    // Ensure comes first because it may still move or scale the Transforms whose matrices are
    // combined here. The object must have a Transform.
    return transform()->LocalToWorld();
}

void RectTransform::GetWorldCorners(glm::vec3 out[4]) const {
    Ensure();
    RefreshCorners();
    for (int i = 0; i < 4; ++i)
        out[i] = corners_[i];
}

void RectTransform::RefreshCorners() const {
    const Transform* t = transform();
    const unsigned wv = t->worldVersion();
    // The rectangle version starts at 1 and the one seen at 0, so the first call computes the
    // corners. After that, either a moved Transform or a changed rectangle renews them.
    if (wv != cornersWorldVersion_ || rectVersion_ != cornersRectVersion_) {
        const glm::mat4& m = t->LocalToWorld();
        const glm::vec2 lo = rect_.min();
        const glm::vec2 hi = rect_.max();
        const glm::vec2 pts[4] = {{lo.x, lo.y}, {lo.x, hi.y}, {hi.x, hi.y}, {hi.x, lo.y}};
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        for (int i = 0; i < 4; ++i) {
            corners_[i] = glm::vec3(m * glm::vec4(pts[i], 0.0f, 1.0f));
            // The first corner seeds the bounds. Starting from zero instead would stretch them to
            // the origin for a widget that lies away from it.
            if (i == 0 || corners_[i].x < x0) x0 = corners_[i].x;
            if (i == 0 || corners_[i].y < y0) y0 = corners_[i].y;
            if (i == 0 || corners_[i].x > x1) x1 = corners_[i].x;
            if (i == 0 || corners_[i].y > y1) y1 = corners_[i].y;
        }
        screenRect_ = {x0, y0, x1 - x0, y1 - y0};
        cornersWorldVersion_ = wv;
        cornersRectVersion_ = rectVersion_;
    }
}

Rect RectTransform::ScreenRect() const {
    glm::vec3 c[4];
    // Called to bring screenRect_ up to date along with the corners; the copied corners themselves
    // are not used.
    GetWorldCorners(c);
    return screenRect_;
}

bool RectTransform::ContainsScreenPoint(glm::vec2 screen) const {
    Ensure();
    return ContainsScreenPointCached(screen);
}

bool RectTransform::ContainsScreenPointCached(glm::vec2 screen) const {
    RefreshCorners();
    // The bounds rule out most distant points cheaply; the edge tests below matter for rotated
    // rectangles, whose bounds are larger than themselves.
    if (!screenRect_.Contains(screen)) return false;
    const glm::vec3* c = corners_;
    // The quad is convex: inside when the point is on the same side of all four edges.
    float sides[4];
    for (int i = 0; i < 4; ++i)
        sides[i] = Side(glm::vec2(c[i]), glm::vec2(c[(i + 1) % 4]), screen);
    // The corners run clockwise, so an inside point gives negative values, but a mirrored
    // Transform reverses the order and gives positive ones. Zero passes both tests, so points on
    // an edge count as inside.
    const bool allNeg = sides[0] <= 0 && sides[1] <= 0 && sides[2] <= 0 && sides[3] <= 0;
    const bool allPos = sides[0] >= 0 && sides[1] >= 0 && sides[2] >= 0 && sides[3] >= 0;
    return allNeg || allPos;
}

bool RectTransform::ScreenPointToLocal(glm::vec2 screen, glm::vec2& local) const {
    const Canvas* root = rootCanvas();
    // Without any canvas above, the conversion goes ahead as for an overlay. On a false return the
    // output is left untouched.
    if (root && root->renderMode() != RenderMode::ScreenSpaceOverlay) return false;
    const glm::mat4& m = LocalToWorld();
    const float det = glm::determinant(m);
    // A zero scale on any axis flattens the matrix, and its inverse would be meaningless.
    if (std::abs(det) < 1e-12f) return false;
    const glm::vec4 p = glm::inverse(m) * glm::vec4(screen, 0.0f, 1.0f);
    local = glm::vec2(p);
    return true;
}

bool RectTransform::ScreenPointToWorldPoint(glm::vec2 screen, glm::vec3& world) const {
    glm::vec2 local;
    if (!ScreenPointToLocal(screen, local)) return false;
    // ScreenPointToLocal dropped the local z, so mapping back lands on the rectangle's own plane:
    // for an unrotated widget at depth 5, screen point (300, 200) gives (300, 200, 5).
    world = glm::vec3(LocalToWorld() * glm::vec4(local, 0.0f, 1.0f));
    return true;
}

// --- layout ---

void RectTransform::MarkRectDirty() {
    // Unlike Changed, this leaves the computing to the next read and does not mark the parent's
    // layout.
    dirty_ = true;
    UiSystem::QueueLayout(this);
}

void RectTransform::MarkLayoutDirty() {
    layoutDirty_ = true;
    ++layoutStamp_;
    UiSystem::QueueLayout(this);
    // Climbs only through an unbroken run of layout groups, since a parent without one does not
    // size itself by its children here. The ancestors get the flag and a new stamp, but only this
    // widget is queued.
    for (RectTransform* p = parentRect(); p && p->layoutGroup(); p = p->parentRect()) {
        p->layoutDirty_ = true;
        ++p->layoutStamp_;
    }
}

}  // namespace mm::ui
