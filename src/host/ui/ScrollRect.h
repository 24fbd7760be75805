#pragma once
// A scroll view: the content widget moves inside the viewport by dragging, keeps moving after a fling and
// slows down, and follows the mouse wheel. The content never leaves the viewport's edges: a content taller
// (wider) than the viewport scrolls between its two ends, a shorter one stays at the top (left). Put a
// RectMask2D on the viewport so that only what lies inside it is drawn and touched.
//
//   auto* scroll = viewObject->AddComponent<ui::ScrollRect>();
//   scroll->SetContent(list);            // the content's parent is the viewport (by default this widget)
//
// A press on a button inside the content that turns into a drag scrolls and does not click.

#include <glm/vec2.hpp>

#include "host/Component.h"
#include "host/Object.h"
#include "host/ui/PointerHandlers.h"
#include "host/ui/ScrollHandler.h"
#include "host/ui/Signal.h"

namespace mm::ui {

class RectTransform;

class ScrollRect final : public Component,
                         public IInitializePotentialDragHandler,
                         public IBeginDragHandler,
                         public IDragHandler,
                         public IEndDragHandler,
                         public IScrollHandler {
public:
    // Share of the speed left after one second of gliding.
    static constexpr float DefaultDecelerationRate = 0.135f;
    // Canvas units one wheel notch scrolls.
    static constexpr float DefaultScrollSensitivity = 60.0f;
    // Below this speed (canvas units per second) a glide stops.
    static constexpr float StopSpeed = 1.0f;

    // --- setup ---
    RectTransform* content() const { return content_.Get(); }
    void SetContent(RectTransform* content) { content_ = content; }
    // The visible window; this widget's rectangle when none is set.
    RectTransform* viewport() const;
    void SetViewport(RectTransform* viewport) { viewport_ = viewport; }
    bool horizontal = false;
    bool vertical = true;
    // Gliding after a fling.
    bool inertia = true;
    float decelerationRate = DefaultDecelerationRate;
    float scrollSensitivity = DefaultScrollSensitivity;

    // --- state ---
    // Canvas units per second.
    glm::vec2 velocity() const { return velocity_; }
    void StopMovement() { velocity_ = glm::vec2(0.0f); }
    bool dragging() const { return dragging_; }
    // 1 at the top of the content, 0 at its bottom (1 when the content fits).
    float verticalNormalizedPosition() const;
    void SetVerticalNormalizedPosition(float value);
    // Raised with the content's anchored position whenever it moves.
    Signal<glm::vec2> onValueChanged;

    // --- pointer ---
    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    void OnScroll(glm::vec2 notches) override;

    void Awake() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    // Moves the content to `position` (anchored position), kept inside the edges; answers where it ended.
    glm::vec2 MoveContent(glm::vec2 position);
    // How far the content must move from `position` to lie within the edges.
    glm::vec2 EdgeCorrection(glm::vec2 position) const;
    // The range the content can scroll over, per axis (0 when it fits).
    glm::vec2 ScrollRange() const;

    Handle<RectTransform> content_;
    Handle<RectTransform> viewport_;
    glm::vec2 velocity_{0.0f};
    glm::vec2 pointerStart_{0.0f};
    glm::vec2 contentStart_{0.0f};
    glm::vec2 lastPosition_{0.0f};
    bool dragging_ = false;
};

}  // namespace mm::ui
