#pragma once
// Turns SDL events into Input calls: touches with stable small finger ids, the left mouse button as touch
// 0, the keyboard keys the game reads (W A S D, arrows, Space, Enter, E, Q, F, Tab), Escape and the
// platform back button as "back". Positions become pixels with the origin at the lower left. Mouse events
// that SDL synthesises from touches are ignored, so a touch screen's touches are not doubled.

#include <cstdint>
#include <map>
#include <optional>

#include <SDL_events.h>
#include <glm/vec2.hpp>

#include "host/Input.h"

namespace mm {

class SdlInputFeed {
public:
    // Feeds one event; windowSize in window points (mouse coordinates), pixelSize the drawable's pixels.
    // Answers whether the event was input this feed handles.
    bool Handle(const SDL_Event& event, glm::vec2 windowSize, glm::vec2 pixelSize);
    // Forgets every held touch and key (focus loss) and clears the Input state.
    void Reset();

    static constexpr int MouseFingerId = 0;
    // The game's key for a keyboard key; nullopt for the keys the game does not read.
    static std::optional<Key> KeyFor(SDL_Scancode code);

private:
    int AllocateFinger(std::int64_t sdlFinger);
    bool InUse(int id) const;

    std::map<std::int64_t, int> fingers_;  // SDL finger id -> our id
    bool mouseDown_ = false;
};

}  // namespace mm
