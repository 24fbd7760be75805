#pragma once
// Receives the mouse wheel: sent to the object under the mouse pointer, bubbling up to the nearest object
// with a handler, in every frame in which the wheel turned.

#include <glm/vec2.hpp>

namespace mm::ui {

class IScrollHandler {
public:
    virtual ~IScrollHandler() = default;
    // Notches turned this frame: y up (away from the user), x right.
    virtual void OnScroll(glm::vec2 notches) = 0;
};

}  // namespace mm::ui
