/*
 * Turns each frame's touches and wheel movement into calls on the handler components of the
 * widgets under them. PreUpdate raycasts every touch and drives one PointerEventData per finger
 * through Press, Move and Release, from which the hover, click, drag and drop events come. The
 * entry in pointers_ exists only while a finger is being tracked. Resetting hit before Release is
 * how the code ends a press without a click or a drop. Objects are held through handles because a
 * handler may destroy them between events.
 */
#include "host/ui/EventSystem.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "host/Engine.h"
#include "host/Input.h"
#include "host/ui/ScrollHandler.h"
#include "host/ui/UiSystem.h"

namespace mm::ui {
namespace {

GameObject* HitAt(UiSystem* ui, glm::vec2 position) {
    if (!ui) return nullptr;
    UiSystem::Hit hit;
    return ui->Raycast(position, hit) ? hit.object : nullptr;
}

}  // namespace

EventSystem& EventSystem::Get() {
    return Engine::Get().GetSystem<EventSystem>(Order);
}

EventSystem* EventSystem::Find() {
    // Checks for the engine first, so this can be asked when no engine exists.
    return Engine::Exists() ? Engine::Get().FindSystem<EventSystem>() : nullptr;
}

void EventSystem::SetEnabled(bool on) {
    if (on == enabled_) return;
    enabled_ = on;
    // Held widgets get their up, end-drag and exit events now, since PreUpdate returns early while
    // disabled and would never send them.
    if (!on) ReleaseAll();
}

// --- queries ---

bool EventSystem::IsPointerOverGameObject(int fingerId) const {
    const PointerEventData* p = pointer(fingerId);
    return p && p->hit;
}

bool EventSystem::PressBeganOverGameObject(int fingerId) const {
    const PointerEventData* p = pointer(fingerId);
    return p && p->pressHit;
}

bool EventSystem::IsScreenPointOverUi(glm::vec2 screen) const {
    UiSystem* ui = UiSystem::Find();
    if (!ui) return false;
    ui->RefreshIfChanged();
    return HitAt(ui, screen) != nullptr;
}

const PointerEventData* EventSystem::pointer(int fingerId) const {
    auto it = pointers_.find(fingerId);
    return it == pointers_.end() ? nullptr : &it->second;
}

// --- frame ---

void EventSystem::PreUpdate() {
    if (!enabled_) return;
    UiSystem* ui = UiSystem::Find();
    if (ui) ui->RefreshIfChanged();
    const std::vector<Touch>& touches = Input::touches();

    // The mouse wheel goes to what lies under the mouse pointer.
    if (const glm::vec2 wheel = Input::scrollDelta(); wheel != glm::vec2(0.0f) && ui) {
        UiSystem::Hit hit;
        if (ui->Raycast(Input::mousePosition(), hit) && hit.object)
            if (GameObject* handler = GetEventHandler<IScrollHandler>(hit.object)) {
                // OnScroll may add or remove components, so the handlers are gathered before the
                // first call and checked again before each one.
                std::vector<Handle<Component>> found;
                for (const auto& c : handler->components())
                    if (dynamic_cast<IScrollHandler*>(c.get()) && c->isActiveAndEnabled()) found.emplace_back(c.get());
                for (auto& h : found)
                    if (Component* c = h.Get(); c && c->isActiveAndEnabled())
                        dynamic_cast<IScrollHandler*>(c)->OnScroll(wheel);
            }
    }

    // Fingers that vanished without ending (focus loss) are released without a click.
    for (auto it = pointers_.begin(); it != pointers_.end();) {
        const bool present = std::any_of(touches.begin(), touches.end(),
                                         [&](const Touch& t) { return t.fingerId == it->first; });
        if (present) {
            ++it;
            continue;
        }
        // With no hit, Release finds neither a click handler nor a drop target.
        it->second.hit.Reset();
        Release(it->second);
        it = pointers_.erase(it);
    }

    for (const Touch& t : touches) {
        auto it = pointers_.find(t.fingerId);
        // A finger without an entry counts as a new press in any phase but Ended or Canceled. This
        // picks up a finger that was held while events were switched off and on again.
        if (t.phase == TouchPhase::Began || it == pointers_.end()) {
            if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) continue;
            // The id began again while its old press was still open, so that press is closed first
            // and its state cannot leak into the new one.
            if (it != pointers_.end()) {
                it->second.hit.Reset();
                Release(it->second);
                pointers_.erase(it);
            }
            PointerEventData& p = pointers_[t.fingerId];
            p = PointerEventData{};
            p.fingerId = t.fingerId;
            p.position = t.position;
            p.hit.Reset(HitAt(ui, t.position));
            Press(p);
            continue;
        }
        PointerEventData& p = it->second;
        p.delta = t.position - p.position;
        p.position = t.position;
        if (t.phase == TouchPhase::Canceled) {
            p.hit.Reset();
            Release(p);
            pointers_.erase(it);
            continue;
        }
        // Raycast again even for a still finger, because the widgets may have moved beneath it.
        p.hit.Reset(HitAt(ui, t.position));
        // Move comes before Release, so a quick swipe that ends in this frame can still pass the
        // drag threshold and not count as a click.
        if (p.delta != glm::vec2(0.0f)) Move(p);
        if (t.phase == TouchPhase::Ended) {
            Release(p);
            pointers_.erase(it);
        }
    }
}

// Resets the state of the press, then picks two objects that may differ: the one pressed and the
// one that would be dragged. For a button inside a scrolling list these can be the button and the
// list.
void EventSystem::Press(PointerEventData& p) {
    p.pressPosition = p.position;
    p.pressTime = Engine::Get().time();
    p.delta = glm::vec2(0.0f);
    p.eligibleForClick = true;
    p.dragging = false;
    p.useDragThreshold = true;
    GameObject* target = p.hit.Get();
    UpdateHover(p, target);
    p.pressHit.Reset(target);
    if (!target) return;
    GameObject* press = ExecuteHierarchy<IPointerDownHandler>(target, p, &IPointerDownHandler::OnPointerDown);
    // An object that handles only clicks still has to be remembered, or Release would have nothing
    // to match the click against.
    if (!press) press = GetEventHandler<IPointerClickHandler>(target);
    p.pointerPress.Reset(press);
    GameObject* drag = GetEventHandler<IDragHandler>(target);
    p.pointerDrag.Reset(drag);
    // Runs after useDragThreshold was set to true, so a handler can clear it and let the drag
    // start with the first movement.
    if (drag)
        Execute<IInitializePotentialDragHandler>(drag, p,
                                                 &IInitializePotentialDragHandler::OnInitializePotentialDrag);
}

void EventSystem::Move(PointerEventData& p) {
    UpdateHover(p, p.hit.Get());
    if (!p.dragging) {
        // Measured from the press point, not from the last frame: at 3 pixels a frame a threshold
        // of 10 is reached in the fourth frame, at 12.
        const float moved = glm::length(p.position - p.pressPosition);
        const bool start = p.useDragThreshold ? moved >= dragThreshold_ : moved > 0.0f;
        if (!start) return;
        p.dragging = true;
        // Cleared even if nothing can be dragged, so a press that slid past the threshold never
        // clicks.
        p.eligibleForClick = false;
        GameObject* drag = p.pointerDrag.Get();
        if (drag) Execute<IBeginDragHandler>(drag, p, &IBeginDragHandler::OnBeginDrag);
        // The drag belongs to another object: the press is over.
        GameObject* press = p.pointerPress.Get();
        if (press && drag && press != drag) {
            Execute<IPointerUpHandler>(press, p, &IPointerUpHandler::OnPointerUp);
            p.pointerPress.Reset();
        }
    }
    if (GameObject* drag = p.pointerDrag.Get()) Execute<IDragHandler>(drag, p, &IDragHandler::OnDrag);
}

// Sends up, click, drop, end drag and exit in that order. A click needs the press object to be the
// nearest click handler under the finger at release, so sliding off a button cancels it.
void EventSystem::Release(PointerEventData& p) {
    GameObject* target = p.hit.Get();
    if (GameObject* press = p.pointerPress.Get()) {
        Execute<IPointerUpHandler>(press, p, &IPointerUpHandler::OnPointerUp);
        GameObject* clickHandler = GetEventHandler<IPointerClickHandler>(target);
        // pointerPress may have been destroyed by the up handlers.
        press = p.pointerPress.Get();
        if (press && press == clickHandler && p.eligibleForClick)
            Execute<IPointerClickHandler>(press, p, &IPointerClickHandler::OnPointerClick);
    }
    if (p.dragging) {
        if (target) ExecuteHierarchy<IDropHandler>(target, p, &IDropHandler::OnDrop);
        // The end of the drag is reported even when the finger is over nothing.
        if (GameObject* drag = p.pointerDrag.Get())
            Execute<IEndDragHandler>(drag, p, &IEndDragHandler::OnEndDrag);
    }
    p.dragging = false;
    p.eligibleForClick = false;
    p.pointerPress.Reset();
    p.pointerDrag.Reset();
    // The finger has lifted: it is over nothing any more.
    UpdateHover(p, nullptr);
}

void EventSystem::UpdateHover(PointerEventData& p, GameObject* target) {
    // The innermost object is stored first, so an unchanged front means the finger is still on the
    // same widget.
    if (!p.hovered.empty() && p.hovered.front() == target) return;
    std::vector<GameObject*> chain;
    for (GameObject* g = target; g; g = g->parent())
        chain.push_back(g);
    // Exit what is no longer under the finger (innermost first), then enter what is new (outermost first).
    std::vector<Handle<GameObject>> old;
    old.swap(p.hovered);
    // Going from button A to button B in one panel exits A and enters B; the panel is in both
    // chains and hears nothing.
    for (auto& h : old) {
        GameObject* g = h.Get();
        if (!g || std::find(chain.begin(), chain.end(), g) != chain.end()) continue;
        Execute<IPointerExitHandler>(g, p, &IPointerExitHandler::OnPointerExit);
    }
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        GameObject* g = *it;
        const bool wasHovered =
            std::any_of(old.begin(), old.end(), [g](const Handle<GameObject>& h) { return h == g; });
        if (!wasHovered) Execute<IPointerEnterHandler>(g, p, &IPointerEnterHandler::OnPointerEnter);
    }
    for (GameObject* g : chain)
        p.hovered.emplace_back(g);
}

void EventSystem::ReleaseAll() {
    for (auto& [id, p] : pointers_) {
        p.hit.Reset();
        Release(p);
    }
    pointers_.clear();
}

}  // namespace mm::ui
