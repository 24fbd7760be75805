/*
 * Turns the batches that UiSystem keeps into flat lists of Drawable, and holds the settings that
 * place, sort and scale a canvas. Each collecting call first lets UiSystem refresh itself, then
 * filters its batches and either expands them widget by widget or lists their canvases, so results
 * follow batch order. Awake links the RectTransform and registers the canvas, and OnDestroy
 * unregisters it. Until Awake has run rect_ is null, which the setters and queries tolerate.
 */
#include "host/ui/Canvas.h"

#include <cmath>

#include "host/GameObject.h"
#include "host/Input.h"
#include "host/Transform.h"
#include "host/ui/CanvasGroup.h"
#include "host/ui/CanvasScaler.h"
#include "host/ui/EventSystem.h"
#include "host/ui/Graphic.h"
#include "host/ui/Image.h"
#include "host/ui/RectTransform.h"
#include "host/ui/Text.h"
#include "host/ui/UiSystem.h"

namespace mm::ui {
// Alpha of the canvas groups at and above the widget (the tree is up to date: cached links are used).
float Canvas::GroupAlpha(const RectTransform* rt) {
    float a = 1.0f;
    for (const RectTransform* r = rt; r; r = r->parentRect_) {
        const CanvasGroup* g = r->group_;
        // A disabled group is passed over completely, so its ignoreParentGroups does not stop the
        // walk either.
        if (!g || !g->enabled()) continue;
        a *= g->alpha();
        // Leaving after the multiply keeps this group's own alpha. With 0.5 on the widget, 0.8 on
        // a parent that ignores its parents and 0.5 at the root, the result is 0.4.
        if (g->ignoreParentGroups()) break;
    }
    return a;
}

void Canvas::AppendBatch(const UiSystem::Batch& batch, std::vector<Drawable>& out) {
    for (const UiSystem::Item& item : batch.items) {
        const Graphic* g = item.graphic;
        Drawable d;
        d.graphic = g;
        d.canvas = batch.canvas;
        if (g->kind() == GraphicKind::Image) {
            d.image = static_cast<const Image*>(g);
        } else {
            d.text = static_cast<const Text*>(g);
            if (d.text->text().empty()) continue;
        }
        d.color = g->color() * g->tint();
        d.color.a *= GroupAlpha(item.rect);
        // Widgets faded out completely are dropped before the corner and matrix work.
        if (d.color.a <= 0.0f) continue;
        const RectTransform* r = item.rect;
        // The corners are cached on the RectTransform, so they must be refreshed before they are
        // copied below.
        r->RefreshCorners();
        d.localRect = r->rect_;
        d.localToTarget = r->transform()->LocalToWorld();
        for (int i = 0; i < 4; ++i)
            d.corners[i] = r->corners_[i];
        // The length of the matrix's x column is the horizontal scale, which rotation does not
        // alter.
        d.unitScale = glm::length(glm::vec3(d.localToTarget[0]));
        // Counts from what the vector already holds: if an earlier batch added five entries, this
        // one starts at 5.
        d.order = static_cast<int>(out.size());
        d.canvasSortOrder = batch.sortOrder;
        d.worldSpace = batch.worldSpace;
        d.clipped = item.clipped;
        d.clipRect = item.clip;
        out.push_back(d);
    }
}

Canvas::~Canvas() = default;

void Canvas::Awake() {
    rect_ = gameObject()->GetOrAddComponent<RectTransform>();
    UiSystem::Get().RegisterCanvas(this);
    EventSystem::Get();
}
void Canvas::OnEnable() {
    UiSystem::BumpStructure();
}
void Canvas::OnDisable() {
    UiSystem::BumpStructure();
}
void Canvas::OnDestroy() {
    // Find may answer null, in which case there is nothing left to unregister from.
    if (UiSystem* ui = UiSystem::Find()) ui->UnregisterCanvas(this);
}

void Canvas::SetRenderMode(RenderMode mode) {
    if (mode == renderMode_) return;
    renderMode_ = mode;
    if (rect_) rect_->MarkRectDirty();
    UiSystem::BumpStructure();
}

void Canvas::SetSortingOrder(int order) {
    if (order == sortingOrder_) return;
    sortingOrder_ = order;
    UiSystem::NoteOrderChange();
}

void Canvas::SetOverrideSorting(bool on) {
    if (on == overrideSorting_) return;
    overrideSorting_ = on;
    UiSystem::NoteOrderChange();
}

void Canvas::SetWorldSize(glm::vec2 size, float worldUnitsPerUnit) {
    SetRenderMode(RenderMode::WorldSpace);
    if (rect_) rect_->SetSizeDelta(size);
    // A size of 200 x 100 at 0.01 covers 2 x 1 world units under unscaled parents.
    transform()->SetLocalScale(glm::vec3(worldUnitsPerUnit));
}

bool Canvas::isRootCanvas() const {
    return !rect_ || !rect_->parentRect() || rect_->parentRect()->canvas() == nullptr;
}

Canvas* Canvas::rootCanvas() const {
    return rect_ ? rect_->rootCanvas() : const_cast<Canvas*>(this);
}

float Canvas::scaleFactor() const {
    if (renderMode_ == RenderMode::WorldSpace) return 1.0f;
    if (!isRootCanvas()) {
        const Canvas* root = rootCanvas();
        // The comparison with this keeps the call from recursing into itself.
        return root && root != this ? root->scaleFactor() : 1.0f;
    }
    const CanvasScaler* scaler = gameObject() ? gameObject()->GetComponent<CanvasScaler>() : nullptr;
    if (!scaler || !scaler->enabled()) return 1.0f;
    return scaler->ComputeScaleFactor(Input::screenSize());
}

glm::vec2 Canvas::size() const {
    return rect_ ? rect_->rect().size() : glm::vec2(0.0f);
}

void Canvas::CollectDrawables(std::vector<Drawable>& out) const {
    UiSystem& ui = UiSystem::Get();
    ui.RefreshIfChanged();
    for (const UiSystem::Batch& b : ui.batches())
        if (b.canvas == this) AppendBatch(b, out);
}

void Canvas::CollectScreenCanvases(std::vector<Canvas*>& out) {
    UiSystem& ui = UiSystem::Get();
    ui.RefreshIfChanged();
    for (const UiSystem::Batch& b : ui.batches())
        if (!b.worldSpace) out.push_back(b.canvas);
}

void Canvas::CollectWorldCanvases(std::vector<Canvas*>& out) {
    UiSystem& ui = UiSystem::Get();
    ui.RefreshIfChanged();
    for (const UiSystem::Batch& b : ui.batches())
        if (b.worldSpace && b.canvas->isRootCanvas()) out.push_back(b.canvas);
}

void Canvas::CollectScreenDrawables(std::vector<Drawable>& out) {
    UiSystem& ui = UiSystem::Get();
    ui.RefreshIfChanged();
    for (const UiSystem::Batch& b : ui.batches())
        if (!b.worldSpace) AppendBatch(b, out);
}

}  // namespace mm::ui
