/*
 * Lays out the widget trees of the canvases, flattens them into draw lists and answers point
 * queries from those lists. Changes bump counters or queue a widget; RefreshIfChanged compares the
 * counters with the values last seen and chooses a full Refresh, a pass over the queued layouts,
 * or just a check of the recorded masks. Both kinds of pass run through Visit, which lays out a
 * widget before its children and, in a full pass, adds its graphic to a batch. Counters and queue
 * are shared by the process; batches belong to one service.
 */
#include "host/ui/UiSystem.h"

#include <algorithm>

#include "host/Engine.h"
#include "host/GameObject.h"
#include "host/Input.h"
#include "host/ui/Canvas.h"
#include "host/ui/CanvasGroup.h"
#include "host/ui/ContentSizeFitter.h"
#include "host/ui/Graphic.h"
#include "host/ui/LayoutGroup.h"
#include "host/ui/RectMask2D.h"
#include "host/ui/RectTransform.h"

namespace mm::ui {
namespace {

unsigned long g_change = 1;
unsigned long g_order = 1;
bool g_applyingLayout = false;
unsigned g_layoutEpoch = 1;
constexpr int MaxLayoutPasses = 3;

// The clipping rectangles of the last full refresh, with the widget service that made them. A masked widget
// that moves (a page sliding in) changes what its children are clipped to without a change of the tree, so
// the next frame checks these and refreshes when one moved.
struct MaskSeen {
    // A raw pointer: it may be followed only while the structure is the one the list was recorded
    // from.
    RectTransform* rect;
    Rect screen;
};
struct MasksSeen {
    const UiSystem* owner = nullptr;
    std::vector<MaskSeen> list;
};
MasksSeen& Masks() {
    static MasksSeen masks;
    return masks;
}

// Widgets whose rectangle or layout changed since the last layout pass.
std::vector<Handle<RectTransform>>& Queue() {
    static std::vector<Handle<RectTransform>> q;
    return q;
}

// Rectangles that don't meet give an empty one, never a negative size: x ranges 0 to 10 and 20 to
// 30 give x0 = 20, x1 = 10 and a width of 0.
Rect Intersect(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.xMin(), b.xMin());
    const float y0 = std::max(a.yMin(), b.yMin());
    const float x1 = std::min(a.xMax(), b.xMax());
    const float y1 = std::min(a.yMax(), b.yMax());
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// Lets layout code write driven rectangles without re-marking the layouts above.
struct ApplyingLayout {
    // Keeps the outer value, so a guard that ends inside another one leaves the flag set.
    bool previous = g_applyingLayout;
    ApplyingLayout() { g_applyingLayout = true; }
    ~ApplyingLayout() { g_applyingLayout = previous; }
};

}  // namespace

UiSystem& UiSystem::Get() {
    return Engine::Get().GetSystem<UiSystem>(Order);
}

UiSystem* UiSystem::Find() {
    return Engine::Exists() ? Engine::Get().FindSystem<UiSystem>() : nullptr;
}

void UiSystem::BumpStructure() {
    ++structure_;
    ++g_change;
}
unsigned long UiSystem::changeVersion() {
    return g_change;
}
void UiSystem::NoteChange() {
    ++g_change;
}
void UiSystem::NoteOrderChange() {
    ++g_order;
    ++g_change;
}
unsigned long UiSystem::orderVersion() {
    return g_order;
}
bool UiSystem::applyingLayout() {
    return g_applyingLayout;
}
unsigned UiSystem::layoutEpoch() {
    return g_layoutEpoch;
}
// The new epoch makes Layout treat each widget it visits as dirty. The order change forces a full
// Refresh, since a pass over the queue would reach only queued widgets.
void UiSystem::InvalidateAllLayouts() {
    ++g_layoutEpoch;
    NoteOrderChange();
}

// The change counter moves even when nothing is queued. queued_ keeps a widget from entering
// twice, and rectangles written by a running group or fitter stay out, so a layout doesn't queue
// its own results.
void UiSystem::QueueLayout(RectTransform* rect) {
    ++g_change;
    if (!rect || rect->queued_ || g_applyingLayout) return;
    rect->queued_ = true;
    Queue().emplace_back(rect);
}

// The flags must be reset along with the list, or QueueLayout would ignore these widgets from then
// on.
void UiSystem::ClearQueue() {
    for (auto& h : Queue())
        if (RectTransform* r = h.Get()) r->queued_ = false;
    Queue().clear();
}

// A second registration keeps the first sequence number. A canvas that unregisters and returns
// gets a new, higher one and so sorts later among equal sort orders.
void UiSystem::RegisterCanvas(Canvas* canvas) {
    for (const auto& e : canvases_)
        if (e.canvas == canvas) return;
    canvases_.push_back({canvas, nextSequence_++});
    BumpStructure();
}

void UiSystem::UnregisterCanvas(Canvas* canvas) {
    std::erase_if(canvases_, [canvas](const CanvasEntry& e) { return e.canvas == canvas; });
    BumpStructure();
}

// --- frame ---

void UiSystem::RefreshIfChanged() {
    const bool sameTree = structureSeen_ == structure_ && orderSeen_ == g_order &&
                          hierarchySeen_ == GameObject::hierarchyVersion() &&
                          Input::screenSize() == screenSeen_;
    if (!sameTree) {
        Refresh();
        return;
    }
    // Runs before the mask check, so that masks moved by this layout are noticed in the same call.
    if (changeSeen_ != g_change) RefreshLayout();
    // The tree is the same, so every recorded mask still exists (removing one changes the structure).
    const MasksSeen& masks = Masks();
    // A list made by another service points to that service's widgets, so it is not followed; a
    // full Refresh replaces it with this service's own.
    if (masks.owner != this) {
        if (!masks.list.empty()) Refresh();
        return;
    }
    for (const MaskSeen& m : masks.list)
        if (m.rect->ScreenRect() != m.screen) {
            Refresh();
            return;
        }
}

// Rebuilds all draw lists from the active root canvases. A pass is repeated when Layout finds
// changed children below a group that was already laid out, up to MaxLayoutPasses times. The
// versions are noted before the visit, so a structure change made during the last pass still
// triggers a Refresh next time.
void UiSystem::Refresh() {
    for (int pass = 0; pass < MaxLayoutPasses; ++pass) {
        ++refreshCount_;
        rerun_ = false;
        structureSeen_ = structure_;
        orderSeen_ = g_order;
        hierarchySeen_ = GameObject::hierarchyVersion();
        screenSeen_ = Input::screenSize();
        Masks().owner = this;
        Masks().list.clear();
        for (Batch& b : batches_) {
            b.items.clear();
            // The emptied item lists go to spare_ with their memory, and new batches take them
            // from there.
            spare_.push_back(std::move(b.items));
        }
        batches_.clear();
        for (const CanvasEntry& e : canvases_) {
            Canvas* c = e.canvas;
            if (!c->isActiveAndEnabled()) continue;
            RectTransform* rt = c->rectTransform();
            if (!rt || rt->parentRect()) continue;  // nested canvases are visited from their root
            Batch b{c, c->sortingOrder(), e.sequence, c->renderMode() == RenderMode::WorldSpace, {}};
            if (!spare_.empty()) {
                b.items = std::move(spare_.back());
                spare_.pop_back();
            }
            b.built = static_cast<int>(batches_.size());
            batches_.push_back(std::move(b));
            Visit(rt, Context{true, false, {}, static_cast<int>(batches_.size()) - 1});
        }
        if (!rerun_) break;
    }
    // A total order (the build order breaks the last ties), so the plain sort needs no buffer and gives what
    // a stable sort would.
    std::sort(batches_.begin(), batches_.end(), [](const Batch& a, const Batch& b) {
        // Overlay batches come before world-space ones whatever their sort order: an overlay at 5
        // precedes a world-space canvas at 0. Sorting has to wait until the visits are over,
        // because Context refers to batches by index.
        if (a.worldSpace != b.worldSpace) return !a.worldSpace;
        if (a.sortOrder != b.sortOrder) return a.sortOrder < b.sortOrder;
        if (a.sequence != b.sequence) return a.sequence < b.sequence;
        return a.built < b.built;
    });
    // Every active widget was laid out: what was queued is done (inactive ones redo it when switched on).
    ClearQueue();
    // Taken last, as the layouts themselves raise the counter through QueueLayout; an earlier
    // value would make the next frame look changed.
    changeSeen_ = g_change;
}

void UiSystem::RefreshLayout() {
    ++refreshCount_;
    // The lists are kept between passes (a pass within a pass gets lists of its own): a widget changing now
    // and then allocates nothing.
    static std::vector<Handle<RectTransform>> keptQueued;
    static std::vector<RectTransform*> keptRoots;
    static bool inUse = false;
    std::vector<Handle<RectTransform>> ownQueued;
    std::vector<RectTransform*> ownRoots;
    const bool useKept = !inUse;
    std::vector<Handle<RectTransform>>& queued = useKept ? keptQueued : ownQueued;
    std::vector<RectTransform*>& roots = useKept ? keptRoots : ownRoots;
    struct Release {
        bool active;
        std::vector<Handle<RectTransform>>& queued;
        std::vector<RectTransform*>& roots;
        ~Release() {
            queued.clear();
            roots.clear();
            if (active) inUse = false;
        }
    } release{useKept, queued, roots};
    inUse = true;
    queued.clear();
    roots.clear();
    // Swapping leaves the shared queue empty, so widgets queued during this pass don't alter the
    // list being walked.
    queued.swap(Queue());
    for (auto& h : queued) {
        RectTransform* rt = h.Get();
        if (!rt) continue;
        rt->queued_ = false;
        const GameObject* g = rt->gameObject();
        if (!g || !g->activeInHierarchy()) continue;
        // Lay out from the highest layout above that waits for a rebuild.
        RectTransform* top = rt;
        // Stops at the first clean parent. With A above B above C, C queued and only B dirty, the
        // root is B.
        for (RectTransform* p = rt->parentRect(); p && p->layoutDirty_; p = p->parentRect())
            top = p;
        roots.push_back(top);
    }
    // A root below another root is laid out with it.
    for (RectTransform* root : roots) {
        bool covered = false;
        // Only a different root can cover this one. A root listed twice is visited twice, but its
        // layout is no longer dirty the second time.
        for (RectTransform* other : roots)
            if (other != root && root->gameObject()->IsChildOf(other->gameObject())) covered = true;
        if (covered) continue;
        root->Ensure();
        Visit(root, Context{true, false, {}, -1});
    }
    changeSeen_ = g_change;
}

// Brings one widget up to date in a fixed order: children, fitter, own rectangle, then group. The
// fitter may change the size, EnsureLocal turns that into rect_, and the group arranges the
// children within it.
void UiSystem::Layout(RectTransform* rt) {
    const bool childrenChanged = rt->RefreshChildren();
    LayoutGroup* group = rt->layoutGroup_;
    if (rt->layoutEpochSeen_ != g_layoutEpoch) {
        rt->layoutEpochSeen_ = g_layoutEpoch;
        rt->layoutDirty_ = true;
    }
    if (childrenChanged && group) {
        rt->layoutDirty_ = true;
        ++rt->layoutStamp_;
        // The layouts above read this one's size and were laid out earlier in this pass.
        for (RectTransform* p = rt->parentRect(); p && p->layoutGroup(); p = p->parentRect()) {
            p->layoutDirty_ = true;
            ++p->layoutStamp_;
            rerun_ = true;
        }
    }
    if (rt->layoutDirty_ && rt->fitter_) {
        ApplyingLayout guard;
        rt->fitter_->Apply();
    }
    rt->EnsureLocal();
    if (group) {
        const glm::vec2 size = rt->rect_.size();
        // A clean group still runs again when its size differs from the one it last filled, for
        // example after a parent stretched it.
        if (rt->layoutDirty_ || size != rt->layoutSizeSeen_) {
            ApplyingLayout guard;
            group->Apply();
            rt->layoutSizeSeen_ = size;
        }
    }
    rt->layoutDirty_ = false;
}

// Layout comes before the recursion, so children see the rectangles their parent's group gave
// them. ctx is a copy: a clip, blocking flag or batch set here reaches this widget's descendants
// but not its siblings. Pushing the graphic before visiting the children puts parents beneath them
// in draw order.
void UiSystem::Visit(RectTransform* rt, Context ctx) {
    const GameObject* g = rt->gameObject();
    if (!g || !g->activeInHierarchy()) return;
    rt->RefreshLinks();
    Layout(rt);
    if (ctx.batch >= 0) {
        Canvas* own = rt->ownCanvas_;
        if (own && own->overrideSorting() && batches_[static_cast<std::size_t>(ctx.batch)].canvas != own) {
            const Batch& parent = batches_[static_cast<std::size_t>(ctx.batch)];
            // The nested batch takes its root's sequence, so at equal sort orders the build order
            // puts it after the parent batch.
            Batch b{own, own->sortingOrder(), parent.sequence, parent.worldSpace, {}};
            if (!spare_.empty()) {
                b.items = std::move(spare_.back());
                spare_.pop_back();
            }
            b.built = static_cast<int>(batches_.size());
            batches_.push_back(std::move(b));
            ctx.batch = static_cast<int>(batches_.size()) - 1;
        }
        if (const CanvasGroup* group = rt->group_) {
            // A group that ignores its parents starts afresh: below a non-blocking group it can
            // block again, while an ordinary one can't.
            ctx.blocks =
                group->ignoreParentGroups() ? group->blocksRaycasts() : ctx.blocks && group->blocksRaycasts();
        }
        // Looked up only now, as the push_back above may move the batches and leave an earlier
        // reference dangling.
        Batch& batch = batches_[static_cast<std::size_t>(ctx.batch)];
        if (rt->mask_ && !batch.worldSpace) {
            const Rect r = rt->ScreenRect();
            Masks().list.push_back({rt, r});
            ctx.clip = ctx.clipped ? Intersect(ctx.clip, r) : r;
            ctx.clipped = true;
        }
        if (Graphic* graphic = rt->graphic_)
            batch.items.push_back({graphic, rt, ctx.blocks, ctx.clipped, ctx.clip});
    }
    for (std::size_t i = 0; i < rt->children_.size(); ++i) {
        RectTransform* child = rt->children_[i].rect;
        if (child) Visit(child, ctx);
    }
}

// Lays out at once without touching the draw lists, because the batch index is -1. Only rect
// itself is forced dirty; widgets below redo their layout if they are dirty or their size changed.
void UiSystem::RebuildSubtree(RectTransform* rect) {
    if (!rect) return;
    rect->Ensure();
    rect->layoutDirty_ = true;
    Visit(rect, Context{true, false, {}, -1});
}

// --- hit testing ---

bool UiSystem::HitItem(const Item& item, glm::vec2 screen) const {
    if (!item.blocksRaycasts || !item.graphic->raycastTarget()) return false;
    if (item.clipped && !item.clip.Contains(screen)) return false;
    return item.rect->ContainsScreenPointCached(screen);
}

// Walks batches and items backwards, so the last drawn widget wins. It reads the lists as they
// stand and doesn't refresh them.
bool UiSystem::Raycast(glm::vec2 screen, Hit& out) {
    for (auto b = batches_.rbegin(); b != batches_.rend(); ++b) {
        if (b->worldSpace) continue;
        for (auto it = b->items.rbegin(); it != b->items.rend(); ++it) {
            if (!HitItem(*it, screen)) continue;
            out = Hit{it->graphic->gameObject(), it->graphic, b->canvas};
            return true;
        }
    }
    out = Hit{};
    return false;
}

// The same walk without stopping at the first hit, so out is ordered from topmost to lowest.
void UiSystem::RaycastAll(glm::vec2 screen, std::vector<Hit>& out) {
    out.clear();
    for (auto b = batches_.rbegin(); b != batches_.rend(); ++b) {
        if (b->worldSpace) continue;
        for (auto it = b->items.rbegin(); it != b->items.rend(); ++it)
            if (HitItem(*it, screen)) out.push_back(Hit{it->graphic->gameObject(), it->graphic, b->canvas});
    }
}

}  // namespace mm::ui
