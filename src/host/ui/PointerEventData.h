#pragma once
// What the EventSystem knows about one finger, handed to the pointer handlers with each event.

#include <vector>

#include <glm/vec2.hpp>

#include "host/GameObject.h"
#include "host/Object.h"

namespace mm::ui {

struct PointerEventData {
    int fingerId = 0;
    // Screen pixels, origin lower-left.
    glm::vec2 position{0.0f};
    // Movement since the previous frame.
    glm::vec2 delta{0.0f};
    glm::vec2 pressPosition{0.0f};
    // Game time of the press.
    double pressTime = 0.0;
    // The topmost raycast target under the finger now, and at the press.
    Handle<GameObject> hit;
    Handle<GameObject> pressHit;
    // The object that took the press (its nearest press or click handler) and the one that takes the drag.
    Handle<GameObject> pointerPress;
    Handle<GameObject> pointerDrag;
    // Objects the finger is over (the hit and its ancestors that handle enter or exit).
    std::vector<Handle<GameObject>> hovered;
    // False once the finger has dragged: a drag never clicks.
    bool eligibleForClick = false;
    bool dragging = false;
    // Handlers of InitializePotentialDrag may clear this to drag from the first movement (sliders).
    bool useDragThreshold = true;

    GameObject* pressObject() const { return pointerPress.Get(); }
    GameObject* dragObject() const { return pointerDrag.Get(); }
    GameObject* hitObject() const { return hit.Get(); }
};

}  // namespace mm::ui
