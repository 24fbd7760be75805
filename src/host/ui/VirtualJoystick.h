#pragma once
// An on-screen stick: a finger pressed on the background pulls the handle; the stick reports the pull as a
// vector with length up to 1 (x right, y up). Pulls shorter than the dead zone (a fraction of the radius)
// read as zero; beyond it the length rises evenly to 1 at the rim. The handle (anchored at the background's
// centre) moves up to handleRange x the background's radius. One finger at a time.

#include <glm/vec2.hpp>

#include "host/Component.h"
#include "host/Object.h"
#include "host/ui/PointerHandlers.h"

namespace mm::ui {

class RectTransform;

class VirtualJoystick : public Component,
                        public IPointerDownHandler,
                        public IPointerUpHandler,
                        public IInitializePotentialDragHandler,
                        public IDragHandler {
public:
    // --- reading ---
    glm::vec2 Direction() const { return input_; }
    float horizontal() const { return input_.x; }
    float vertical() const { return input_.y; }
    bool IsHeld() const { return finger_ >= 0; }

    // --- settings ---
    float deadZone() const { return deadZone_; }
    void SetDeadZone(float fraction);
    float handleRange() const { return handleRange_; }
    void SetHandleRange(float fraction);
    void SetHandle(RectTransform* handle);
    RectTransform* handle() const { return handle_.Get(); }

    // --- pointer ---
    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;

    void Awake() override;
    void OnDisable() override;

private:
    void Follow(const PointerEventData& e);
    void Reset();

    glm::vec2 input_{0.0f};
    float deadZone_ = 0.1f;
    float handleRange_ = 1.0f;
    Handle<RectTransform> handle_;
    int finger_ = -1;
};

}  // namespace mm::ui
