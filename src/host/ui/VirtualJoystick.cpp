/*
 * Turns the pointer events of one finger into a stick vector and a handle position. OnPointerDown
 * claims the stick by storing the finger's id, and later events count only when they carry that
 * id. Press and drag both go through Follow, which recomputes the vector from the current position
 * alone, while release and disabling go through Reset.
 */
#include "host/ui/VirtualJoystick.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "host/GameObject.h"
#include "host/ui/RectTransform.h"

namespace mm::ui {

void VirtualJoystick::Awake() {
    gameObject()->GetOrAddComponent<RectTransform>();
}

void VirtualJoystick::OnDisable() {
    Reset();
}

void VirtualJoystick::SetDeadZone(float fraction) {
    deadZone_ = std::clamp(fraction, 0.0f, 1.0f);
}

void VirtualJoystick::SetHandleRange(float fraction) {
    handleRange_ = std::max(0.0f, fraction);
}

void VirtualJoystick::SetHandle(RectTransform* handle) {
    handle_.Reset(handle);
}

void VirtualJoystick::OnPointerDown(PointerEventData& e) {
    // While one finger holds the stick, a second press is ignored and cannot take it over.
    if (finger_ >= 0) return;
    finger_ = e.fingerId;
    Follow(e);
}

void VirtualJoystick::OnPointerUp(PointerEventData& e) {
    if (e.fingerId != finger_) return;
    Reset();
}

void VirtualJoystick::OnInitializePotentialDrag(PointerEventData& e) {
    if (e.fingerId == finger_) e.useDragThreshold = false;
}

void VirtualJoystick::OnDrag(PointerEventData& e) {
    if (e.fingerId != finger_) return;
    Follow(e);
}

void VirtualJoystick::Follow(const PointerEventData& e) {
    const RectTransform* background = gameObject()->GetComponent<RectTransform>();
    glm::vec2 local;
    if (!background || !background->ScreenPointToLocal(e.position, local)) return;
    const Rect r = background->rect();
    const glm::vec2 radius = r.size() * 0.5f;
    if (radius.x <= 0.0f || radius.y <= 0.0f) return;
    // Each axis is divided by its own half size, so the rim is an ellipse on a background that is
    // not square.
    glm::vec2 v = (local - r.center()) / radius;
    float length = glm::length(v);
    if (length > 1.0f) {
        v /= length;
        length = 1.0f;
    }
    // Outside the dead zone the output rises from 0 at its edge to 1 at the rim.
    if (length <= deadZone_ || deadZone_ >= 1.0f) {
        input_ = glm::vec2(0.0f);
    } else {
        // With a dead zone of 0.1, a pull of 0.55 gives 0.45 / 0.9 = 0.5. The length is above the
        // dead zone here, so it is not zero.
        input_ = v / length * ((length - deadZone_) / (1.0f - deadZone_));
    }
    // The handle follows v, not input_, so it also moves inside the dead zone.
    if (RectTransform* h = handle_.Get()) h->SetAnchoredPosition(v * radius * handleRange_);
}

void VirtualJoystick::Reset() {
    finger_ = -1;
    input_ = glm::vec2(0.0f);
    if (RectTransform* h = handle_.Get()) h->SetAnchoredPosition(glm::vec2(0.0f));
}

}  // namespace mm::ui
