/*
 * Translates each SDL event into calls on Input and remembers which touches are down. Handle first
 * deals with the mouse as a mouse (position, buttons, wheel), then lets left-button events go on
 * to a switch that also reports them as a touch. Real fingers get small ids from AllocateFinger,
 * kept in fingers_ from finger down to finger up. Losing the window focus drops all of this
 * through Reset.
 */
#include "host/window/SdlInputFeed.h"

#include <SDL_mouse.h>
#include <SDL_touch.h>

#include <optional>

#include <glm/common.hpp>

#include "host/Input.h"

namespace mm {

// Scancodes name physical key positions, so W A S D keep their places on other keyboard layouts.
// Both Enter keys give the same Key.
std::optional<Key> SdlInputFeed::KeyFor(SDL_Scancode code) {
    switch (code) {
        case SDL_SCANCODE_W:
            return Key::W;
        case SDL_SCANCODE_A:
            return Key::A;
        case SDL_SCANCODE_S:
            return Key::S;
        case SDL_SCANCODE_D:
            return Key::D;
        case SDL_SCANCODE_UP:
            return Key::Up;
        case SDL_SCANCODE_DOWN:
            return Key::Down;
        case SDL_SCANCODE_LEFT:
            return Key::Left;
        case SDL_SCANCODE_RIGHT:
            return Key::Right;
        case SDL_SCANCODE_SPACE:
            return Key::Space;
        case SDL_SCANCODE_ESCAPE:
            return Key::Escape;
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER:
            return Key::Enter;
        case SDL_SCANCODE_E:
            return Key::E;
        case SDL_SCANCODE_Q:
            return Key::Q;
        case SDL_SCANCODE_F:
            return Key::F;
        case SDL_SCANCODE_TAB:
            return Key::Tab;
        default:
            return std::nullopt;
    }
}

namespace {

// Extra buttons, such as the side buttons of a mouse, give nullopt.
std::optional<MouseButton> ButtonOf(Uint8 button) {
    switch (button) {
        case SDL_BUTTON_LEFT:
            return MouseButton::Left;
        case SDL_BUTTON_RIGHT:
            return MouseButton::Right;
        case SDL_BUTTON_MIDDLE:
            return MouseButton::Middle;
        default:
            return std::nullopt;
    }
}

}  // namespace

// The mouse occupies its id only while the left button is held; otherwise a finger may have it.
bool SdlInputFeed::InUse(int id) const {
    if (mouseDown_ && id == MouseFingerId) return true;
    for (const auto& [sdl, ours] : fingers_)
        if (ours == id) return true;
    return false;
}

// Takes the smallest free id. With fingers 0 and 1 down, lifting 0 lets the next finger be 0
// again; with the mouse held, the first finger becomes 1.
int SdlInputFeed::AllocateFinger(std::int64_t sdlFinger) {
    int id = 0;
    while (InUse(id))
        ++id;
    fingers_[sdlFinger] = id;
    return id;
}

// A finger still on the screen is forgotten too: its later motion and up events find no entry in
// fingers_ and are answered with false.
void SdlInputFeed::Reset() {
    fingers_.clear();
    mouseDown_ = false;
    Input::Clear();
}

bool SdlInputFeed::Handle(const SDL_Event& e, glm::vec2 windowSize, glm::vec2 pixelSize) {
    // Mouse positions come in window points, so they are scaled to pixels. A 1280 x 720 window
    // with 2560 x 1440 pixels has scale 2, and a mouse y of 100 becomes 1440 - 200 = 1240. The
    // lower bound of 1 prevents a division by zero.
    const glm::vec2 scale = pixelSize / glm::max(windowSize, glm::vec2(1.0f));
    auto fromMouse = [&](int x, int y) {
        return glm::vec2(static_cast<float>(x) * scale.x, pixelSize.y - static_cast<float>(y) * scale.y);
    };
    // SDL gives finger positions as fractions of the window from 0 to 1, so they need only the
    // pixel size.
    auto fromFinger = [&](float x, float y) { return glm::vec2(x * pixelSize.x, (1.0f - y) * pixelSize.y); };

    // The mouse's own state (buttons, movement) for desktop controls; the left button also acts as touch 0.
    if (e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP) {
        if (e.button.which != SDL_TOUCH_MOUSEID) {
            const std::optional<MouseButton> button = ButtonOf(e.button.button);
            Input::MouseMove(fromMouse(e.button.x, e.button.y));
            if (button && e.type == SDL_MOUSEBUTTONDOWN) Input::MouseButtonDown(*button);
            if (button && e.type == SDL_MOUSEBUTTONUP) Input::MouseButtonUp(*button);
            // Left-button events go on to the switch below to become a touch. So do unmapped
            // buttons, which the switch answers with false.
            if (button && *button != MouseButton::Left) return true;
        }
    } else if (e.type == SDL_MOUSEWHEEL && e.wheel.which != SDL_TOUCH_MOUSEID) {
        // A flipped wheel reports reversed values; the sign change restores the usual direction.
        const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
        Input::MouseWheel(glm::vec2(static_cast<float>(e.wheel.x), static_cast<float>(e.wheel.y)) * flip);
        return true;
    } else if (e.type == SDL_MOUSEMOTION && e.motion.which != SDL_TOUCH_MOUSEID) {
        Input::MouseMove(fromMouse(e.motion.x, e.motion.y));
        // Movement with no left button held is finished here; while it is held, the same event
        // must also move the touch.
        if (!mouseDown_) return true;
    }

    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || mouseDown_)
                return false;
            mouseDown_ = true;
            Input::TouchDown(MouseFingerId, fromMouse(e.button.x, e.button.y));
            return true;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) return false;
            Input::TouchMove(MouseFingerId, fromMouse(e.motion.x, e.motion.y));
            return true;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !mouseDown_)
                return false;
            mouseDown_ = false;
            Input::TouchUp(MouseFingerId, fromMouse(e.button.x, e.button.y));
            return true;
        case SDL_FINGERDOWN: {
            // A second down for a finger already tracked would give it another id and leave the
            // first without a release.
            if (fingers_.contains(e.tfinger.fingerId)) return false;
            const int id = AllocateFinger(e.tfinger.fingerId);
            Input::TouchDown(id, fromFinger(e.tfinger.x, e.tfinger.y));
            return true;
        }
        case SDL_FINGERMOTION: {
            const auto it = fingers_.find(e.tfinger.fingerId);
            if (it == fingers_.end()) return false;
            Input::TouchMove(it->second, fromFinger(e.tfinger.x, e.tfinger.y));
            return true;
        }
        case SDL_FINGERUP: {
            const auto it = fingers_.find(e.tfinger.fingerId);
            if (it == fingers_.end()) return false;
            Input::TouchUp(it->second, fromFinger(e.tfinger.x, e.tfinger.y));
            // The id becomes free only after TouchUp has used it.
            fingers_.erase(it);
            return true;
        }
        case SDL_KEYDOWN: {
            // The back button has no Key, so it must be caught before KeyFor rejects it.
            if (e.key.keysym.scancode == SDL_SCANCODE_AC_BACK) {
                Input::Back();
                return true;
            }
            const std::optional<Key> key = KeyFor(e.key.keysym.scancode);
            if (!key) return false;
            // Auto-repeats count as handled but are not passed on, so holding a key gives one
            // KeyDown.
            if (e.key.repeat == 0) Input::KeyDown(*key);
            return true;
        }
        case SDL_KEYUP: {
            const std::optional<Key> key = KeyFor(e.key.keysym.scancode);
            if (!key) return false;
            Input::KeyUp(*key);
            return true;
        }
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                // Releases made while another window has the focus may not arrive here, which
                // would leave keys and touches held.
                Reset();
                return true;
            }
            return false;
        default:
            return false;
    }
}

}  // namespace mm
