/*
 * Moves a content rectangle inside a viewport by dragging, wheel and gliding. Each of these ends
 * in MoveContent, which holds switched-off axes still, pulls the position back to the edges and
 * tells the listeners. OnBeginDrag records where finger and content started, and OnDrag places the
 * content relative to that. LateUpdate meanwhile measures velocity_ and, once OnEndDrag has
 * cleared dragging_, spends it as a glide.
 */
#include "host/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "host/GameObject.h"
#include "host/Time.h"
#include "host/ui/PointerEventData.h"
#include "host/ui/RectTransform.h"

namespace mm::ui {
namespace {

// How quickly the measured drag speed follows the finger (per second).
constexpr float VelocityFollow = 10.0f;

}  // namespace

void ScrollRect::Awake() {
    gameObject()->GetOrAddComponent<RectTransform>();
}

void ScrollRect::OnDisable() {
    // Without this, drag events arriving after the widget is enabled again would carry on from the
    // old start points.
    dragging_ = false;
    StopMovement();
}

RectTransform* ScrollRect::viewport() const {
    if (RectTransform* v = viewport_.Get()) return v;
    return gameObject()->GetComponent<RectTransform>();
}

glm::vec2 ScrollRect::EdgeCorrection(glm::vec2 position) const {
    RectTransform* c = content();
    RectTransform* v = viewport();
    if (!c || !v) return glm::vec2(0.0f);
    const Rect view = v->CanvasRect();
    Rect box = c->CanvasRect();
    // The content is not moved here: its present box is shifted by the distance to the tried
    // position, so a position can be tested before it is applied.
    const glm::vec2 shift = position - c->anchoredPosition();
    box.x += shift.x;
    box.y += shift.y;
    glm::vec2 d(0.0f);
    if (horizontal) {
        if (box.width <= view.width || box.xMin() > view.xMin())
            d.x = view.xMin() - box.xMin();
        else if (box.xMax() < view.xMax())
            d.x = view.xMax() - box.xMax();
    }
    // Y grows upwards, so resting at the top means equal yMax. With a view of 0..100 and a content
    // of 300, a box at -240..60 gives d.y = 40, and a box at 20..320 gives -20.
    if (vertical) {
        if (box.height <= view.height || box.yMax() < view.yMax())
            d.y = view.yMax() - box.yMax();
        else if (box.yMin() > view.yMin())
            d.y = view.yMin() - box.yMin();
    }
    return d;
}

glm::vec2 ScrollRect::ScrollRange() const {
    RectTransform* c = content();
    RectTransform* v = viewport();
    if (!c || !v) return glm::vec2(0.0f);
    const Rect view = v->CanvasRect();
    const Rect box = c->CanvasRect();
    return glm::max(box.size() - view.size(), glm::vec2(0.0f));
}

glm::vec2 ScrollRect::MoveContent(glm::vec2 position) {
    RectTransform* c = content();
    if (!c) return position;
    if (!horizontal) position.x = c->anchoredPosition().x;
    if (!vertical) position.y = c->anchoredPosition().y;
    // A switched-off axis gets a zero correction, so it keeps exactly the position taken over
    // above.
    position += EdgeCorrection(position);
    if (position != c->anchoredPosition()) {
        c->SetAnchoredPosition(position);
        onValueChanged.Invoke(position);
    }
    return position;
}

float ScrollRect::verticalNormalizedPosition() const {
    RectTransform* c = content();
    RectTransform* v = viewport();
    const float range = ScrollRange().y;
    // The range is the divisor below, so content that fits has to be answered first.
    if (!c || !v || range <= 0.0f) return 1.0f;
    // How far the content's top has risen above the viewport's top.
    const float above = c->CanvasRect().yMax() - v->CanvasRect().yMax();
    // With a range of 200 and the content risen by 50, this gives 0.75.
    return std::clamp(1.0f - above / range, 0.0f, 1.0f);
}

void ScrollRect::SetVerticalNormalizedPosition(float value) {
    RectTransform* c = content();
    if (!c) return;
    const float range = ScrollRange().y;
    // Both offsets count upwards from the top position: with a range of 200, going from 1 to 0.25
    // raises the content by 150.
    const float current = (1.0f - verticalNormalizedPosition()) * range;
    const float wanted = (1.0f - std::clamp(value, 0.0f, 1.0f)) * range;
    MoveContent(c->anchoredPosition() + glm::vec2(0.0f, wanted - current));
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData&) {
    // A finger on a gliding list stops it, as on a phone.
    StopMovement();
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    RectTransform* c = content();
    RectTransform* v = viewport();
    // If the start point cannot be converted, dragging_ is not set here and OnDrag has no new
    // start to work from.
    if (!c || !v || !v->ScreenPointToLocal(e.position, pointerStart_)) return;
    contentStart_ = c->anchoredPosition();
    // The first speed measurement in LateUpdate then starts from here and not from where an
    // earlier drag ended.
    lastPosition_ = contentStart_;
    dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& e) {
    if (!dragging_) return;
    RectTransform* v = viewport();
    glm::vec2 local;
    if (!v || !v->ScreenPointToLocal(e.position, local)) return;
    // Counted from the start of the drag, not from the last event: a finger that overshoots an
    // edge by 30 units must come back 30 before the content moves again.
    MoveContent(contentStart_ + (local - pointerStart_));
}

void ScrollRect::OnEndDrag(PointerEventData&) {
    dragging_ = false;
}

void ScrollRect::OnScroll(glm::vec2 notches) {
    RectTransform* c = content();
    if (!c) return;
    // The wheel turned away from the user shows what lies above: the content moves down.
    glm::vec2 step(-notches.x, -notches.y);
    // On a list that only scrolls sideways, an ordinary wheel drives the x axis.
    if (!vertical && horizontal && step.x == 0.0f) step.x = step.y;
    StopMovement();
    MoveContent(c->anchoredPosition() + step * scrollSensitivity);
}

void ScrollRect::LateUpdate() {
    RectTransform* c = content();
    if (!c) return;
    const float dt = Time::unscaledDeltaTime();
    // The drag speed below is divided by dt.
    if (dt <= 0.0f) return;
    const glm::vec2 position = c->anchoredPosition();
    if (dragging_) {
        // The speed of the last moments of the drag, what a fling carries on with.
        const glm::vec2 now = (position - lastPosition_) / dt;
        // At dt = 0.02 the new sample weighs 0.2; from 0.1 s upwards it replaces the old speed. A
        // finger that rests before lifting feeds in zeros, so the fling fades.
        velocity_ = glm::mix(velocity_, now, std::min(1.0f, dt * VelocityFollow));
        lastPosition_ = position;
        return;
    }
    if (!inertia || velocity_ == glm::vec2(0.0f)) return;
    // Raising the rate to dt makes the slowdown independent of the frame rate: two frames of 0.01
    // s brake as much as one of 0.02 s.
    velocity_ *= std::pow(decelerationRate, dt);
    // Decay alone only approaches zero; the exact zero set here is what lets the check above end
    // the glide.
    if (std::abs(velocity_.x) < StopSpeed) velocity_.x = 0.0f;
    if (std::abs(velocity_.y) < StopSpeed) velocity_.y = 0.0f;
    const glm::vec2 wanted = position + velocity_ * dt;
    const glm::vec2 reached = MoveContent(wanted);
    // At an edge the glide ends on that axis.
    if (reached.x != wanted.x) velocity_.x = 0.0f;
    if (reached.y != wanted.y) velocity_.y = 0.0f;
}

}  // namespace mm::ui
