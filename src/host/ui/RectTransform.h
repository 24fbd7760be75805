#pragma once
// The rectangle of a widget, next to its object's Transform. The rectangle is placed in the parent's
// rectangle by anchors (fractions of the parent's size), a pivot (a fraction of its own size), an anchored
// position (the pivot's offset from the anchor reference point) and a size delta (the size beyond the
// anchors' span). The rectangle is computed on demand and cached; the object's Transform local position is
// kept at the pivot, so the Transform's world matrix maps rectangle space to screen pixels (overlay canvases)
// or to the world (world-space canvases). Units are canvas units (screen pixels divided by the scale factor).
// Re-parent widgets with SetParent(parent, false) so that the canvas scale does not leak into their local
// scale.

#include <memory>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "host/Component.h"
#include "host/ui/Rect.h"
#include "host/ui/UiSystem.h"

namespace mm::ui {

class Canvas;
class CanvasGroup;
class ContentSizeFitter;
class Graphic;
class LayoutElement;
class LayoutGroup;
class RectMask2D;
class UiSystem;

enum class Axis { Horizontal = 0, Vertical = 1 };

class RectTransform final : public Component {
public:
    RectTransform() = default;
    ~RectTransform() override;

    // --- placement in the parent ---
    glm::vec2 anchorMin() const { return anchorMin_; }
    glm::vec2 anchorMax() const { return anchorMax_; }
    glm::vec2 pivot() const { return pivot_; }
    glm::vec2 anchoredPosition() const { return anchoredPosition_; }
    glm::vec2 sizeDelta() const { return sizeDelta_; }
    void SetAnchorMin(glm::vec2 v);
    void SetAnchorMax(glm::vec2 v);
    void SetAnchors(glm::vec2 min, glm::vec2 max);
    void SetPivot(glm::vec2 v);
    void SetAnchoredPosition(glm::vec2 v);
    void SetAnchoredPositionX(float x) { SetAnchoredPosition({x, anchoredPosition_.y}); }
    void SetAnchoredPositionY(float y) { SetAnchoredPosition({anchoredPosition_.x, y}); }
    void SetSizeDelta(glm::vec2 v);
    // Lower-left corner's offset from the lower-left anchor, and upper-right corner's from the upper-right.
    glm::vec2 offsetMin() const;
    glm::vec2 offsetMax() const;
    void SetOffsetMin(glm::vec2 v);
    void SetOffsetMax(glm::vec2 v);
    // Sets the size along one axis, keeping anchors (the size delta absorbs the difference).
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Stretches over the whole parent: anchors 0..1, no offsets, pivot in the middle.
    void FillParent();
    // Fixed size at a point anchor: anchors = pivot = `anchor`, anchored position `pos`, size `size`.
    void Place(glm::vec2 anchor, glm::vec2 pos, glm::vec2 size);
    // For a copied widget whose Transform was copied from the original's: takes the original's anchors,
    // pivot, anchored position and size delta in one change, with where it last put its Transform, so that
    // the copy is placed as the original is. The rectangle is computed when it is next read.
    void CopyPlacement(const RectTransform& from);

    // --- results (computed on demand, cached) ---
    // The rectangle in its own space: the pivot is the origin.
    Rect rect() const;
    // The rectangle in the root canvas's space (origin at the canvas's lower-left corner), ignoring rotation;
    // scale of transforms between is applied.
    Rect CanvasRect() const;
    // Corners lower-left, upper-left, upper-right, lower-right in world space (overlay: screen pixels, z 0).
    void GetWorldCorners(glm::vec3 out[4]) const;
    // Axis-aligned bounds of the world corners in screen pixels (overlay canvases).
    Rect ScreenRect() const;
    glm::vec2 ScreenCenter() const { return ScreenRect().center(); }
    // Maps a screen point (pixels, origin lower-left) into this rectangle's space; false when the canvas is
    // not an overlay or the transform cannot be inverted.
    bool ScreenPointToLocal(glm::vec2 screen, glm::vec2& local) const;
    bool ContainsScreenPoint(glm::vec2 screen) const;
    // The world point under a screen point on this rectangle's plane (overlay canvases: the screen point at
    // the rectangle's depth); false for world-space canvases.
    bool ScreenPointToWorldPoint(glm::vec2 screen, glm::vec3& world) const;
    // Rectangle space to world space.
    const glm::mat4& LocalToWorld() const;

    // --- tree ---
    RectTransform* parentRect() const;
    // The canvas this widget is drawn by (nearest, nested ones included) and the root canvas.
    Canvas* canvas() const;
    Canvas* rootCanvas() const;

    // Bumped whenever the computed rectangle (size or placement in the parent) changes.
    unsigned rectVersion() const { return rectVersion_; }

    // --- used by the widget services ---
    void MarkRectDirty();
    // Marks this widget's layout (and the layout groups above that lay it out) for a rebuild.
    void MarkLayoutDirty();
    // Widget components on the same object (cached).
    Graphic* graphic() const;
    CanvasGroup* canvasGroup() const;
    LayoutGroup* layoutGroup() const;
    ContentSizeFitter* sizeFitter() const;
    LayoutElement* layoutElement() const;
    Canvas* ownCanvas() const;
    RectMask2D* mask() const;
    // True while a layout group above sets this rectangle.
    bool drivenByLayout() const { return drivenByLayout_; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class UiSystem;
    friend struct LayoutRebuilder;
    friend class LayoutGroup;
    friend class Canvas;

    // Corners and hit test from the cached rectangle (the widget service keeps it up to date).
    void RefreshCorners() const;
    bool ContainsScreenPointCached(glm::vec2 screen) const;

    // Brings the cached rectangle up to date (parents first).
    void Ensure() const;
    // Same, trusting that the parent's rectangle is up to date.
    void EnsureLocal() const;
    void Recompute() const;
    void RefreshParent() const;
    void RefreshLinks() const;
    void Relink() const;
    // Validates the cached child list against the object tree; true when it changed.
    bool RefreshChildren() const;
    void Changed();

    glm::vec2 anchorMin_{0.5f};
    glm::vec2 anchorMax_{0.5f};
    glm::vec2 pivot_{0.5f};
    // Mutable: moving the Transform directly moves the anchored position when the rectangle is next read.
    mutable glm::vec2 anchoredPosition_{0.0f};
    glm::vec2 sizeDelta_{100.0f};

    // Cached results.
    mutable Rect rect_{};
    mutable glm::vec2 pivotInParent_{0.0f};
    // The Transform local position this rectangle last wrote (a new Transform starts at the origin).
    mutable glm::vec2 writtenLocal_{0.0f};
    mutable bool dirty_ = true;
    mutable unsigned rectVersion_ = 1;
    mutable unsigned parentVersionSeen_ = 0;
    mutable const GameObject* parentObjectSeen_ = nullptr;
    mutable RectTransform* parentRect_ = nullptr;
    // The parent object's components version when parentRect_ was looked up.
    mutable unsigned long parentComponentsSeen_ = 0;
    mutable unsigned cornersWorldVersion_ = 0;
    mutable unsigned cornersRectVersion_ = 0;
    mutable glm::vec3 corners_[4]{};
    mutable Rect screenRect_{};
    mutable glm::vec2 rootScreenSeen_{0.0f};
    mutable float rootScaleSeen_ = 0.0f;
    mutable unsigned long rootOrderSeen_ = 0;

    // Cached children (every child object; rect is nullptr for children without a RectTransform).
    struct ChildEntry {
        const GameObject* object;
        RectTransform* rect;
        unsigned long components;  // the child's components version when rect was looked up
        bool activeSelf;
    };
    mutable std::vector<ChildEntry> children_;

    // Cached sibling components, refreshed when the object's components change.
    mutable unsigned long linksSeen_ = 0;
    mutable Graphic* graphic_ = nullptr;
    mutable CanvasGroup* group_ = nullptr;
    mutable LayoutGroup* layoutGroup_ = nullptr;
    mutable ContentSizeFitter* fitter_ = nullptr;
    mutable LayoutElement* layoutElement_ = nullptr;
    mutable Canvas* ownCanvas_ = nullptr;
    mutable RectMask2D* mask_ = nullptr;

    mutable bool layoutDirty_ = true;
    mutable bool queued_ = false;
    // Bumped when the layout at or below this widget changes (layout groups cache their sizes by it).
    mutable unsigned layoutStamp_ = 1;
    mutable glm::vec2 layoutSizeSeen_{-1.0f};
    mutable unsigned layoutEpochSeen_ = 0;
    bool drivenByLayout_ = false;
};

}  // namespace mm::ui
