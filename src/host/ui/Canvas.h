#pragma once
// The root of a widget tree. An overlay canvas covers the screen (its rectangle is the screen size divided
// by the scale factor of its CanvasScaler) and is drawn after the 3D world, canvases with a higher sort
// order on top. A world-space canvas is placed in the 3D world by its Transform: its RectTransform's size is
// in canvas units and its Transform's scale turns canvas units into world units (a price label, a register
// screen). A nested canvas with overrideSorting draws as a canvas of its own sort order.

#include <vector>

#include <glm/vec2.hpp>

#include "host/Component.h"
#include "host/ui/Drawable.h"
#include "host/ui/UiSystem.h"

namespace mm::ui {

class RectTransform;

enum class RenderMode { ScreenSpaceOverlay, WorldSpace };

class Canvas final : public Component {
public:
    Canvas() = default;
    ~Canvas() override;

    // --- settings ---
    RenderMode renderMode() const { return renderMode_; }
    void SetRenderMode(RenderMode mode);
    int sortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order);
    // Nested canvases only: draw (and take pointer events) at this canvas's own sort order.
    bool overrideSorting() const { return overrideSorting_; }
    void SetOverrideSorting(bool on);
    // World-space canvases: size in canvas units and world units per canvas unit.
    void SetWorldSize(glm::vec2 size, float worldUnitsPerUnit);

    // --- state ---
    bool isRootCanvas() const;
    Canvas* rootCanvas() const;
    // Screen pixels per canvas unit (overlay canvases; 1 for world-space canvases).
    float scaleFactor() const;
    // Size of the canvas rectangle in canvas units.
    glm::vec2 size() const;
    RectTransform* rectTransform() const { return rect_; }

    // --- drawing ---
    // Appends this canvas's visible widgets in draw order (nested canvases without overrideSorting included;
    // those with it are collected on their own).
    void CollectDrawables(std::vector<Drawable>& out) const;
    // Every active overlay canvas (and overriding nested canvas), lowest sort order first; ties keep
    // hierarchy order.
    static void CollectScreenCanvases(std::vector<Canvas*>& out);
    // Every active world-space root canvas.
    static void CollectWorldCanvases(std::vector<Canvas*>& out);
    // Drawables of all overlay canvases in final draw order (what goes on top of the 3D view).
    static void CollectScreenDrawables(std::vector<Drawable>& out);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    static void AppendBatch(const UiSystem::Batch& batch, std::vector<Drawable>& out);
    static float GroupAlpha(const RectTransform* rt);

    RenderMode renderMode_ = RenderMode::ScreenSpaceOverlay;
    int sortingOrder_ = 0;
    bool overrideSorting_ = false;
    RectTransform* rect_ = nullptr;
};

}  // namespace mm::ui
