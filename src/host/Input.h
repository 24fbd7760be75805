#pragma once
// Touches, the mouse (as touch 0), keyboard axes and "back". The window feeds it from SDL events; tests and
// headless runs inject touches and keys through the same calls. Read by the widgets and the player.

#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "host/System.h"

namespace mm {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    glm::vec2 position{0.0f};       // pixels, origin bottom-left, y up
    glm::vec2 deltaPosition{0.0f};  // since the previous frame
    TouchPhase phase = TouchPhase::Began;
};

enum class Key { W, A, S, D, Up, Down, Left, Right, Space, Escape, Enter, E, Q, F, Tab, Count };

// Mouse buttons. The left button also drives touch 0 (so widgets take mouse clicks as taps).
enum class MouseButton { Left, Right, Middle, Count };

class Input : public System {
public:
    // --- reading (valid for the current frame) ---
    static int touchCount();
    static const Touch& GetTouch(int index);
    static const std::vector<Touch>& touches();
    // -1..1 from W/S and Up/Down ("Vertical") and A/D and Left/Right ("Horizontal").
    static float GetAxis(const std::string& name);
    static bool GetKey(Key key);
    static bool GetKeyDown(Key key);
    static bool GetKeyUp(Key key);
    // True in the frame in which Escape (or the platform's back button) was pressed.
    static bool BackPressed();
    // The mouse (desktop): buttons held, pressed or released this frame, and the pointer's movement since
    // the previous frame in pixels (y up), also while no button is held.
    static bool GetMouseButton(MouseButton button);
    static bool GetMouseButtonDown(MouseButton button);
    static bool GetMouseButtonUp(MouseButton button);
    static glm::vec2 mousePosition();
    static glm::vec2 mouseDelta();
    // Wheel notches turned this frame (y up = away from the user, x right).
    static glm::vec2 scrollDelta();
    static glm::vec2 screenSize();

    // --- feeding (the window, tests, the headless autoplayer) ---
    static void SetScreenSize(glm::vec2 size);
    static void TouchDown(int fingerId, glm::vec2 position);
    static void TouchMove(int fingerId, glm::vec2 position);
    static void TouchUp(int fingerId, glm::vec2 position);
    static void KeyDown(Key key);
    static void KeyUp(Key key);
    static void Back();
    static void MouseButtonDown(MouseButton button);
    static void MouseButtonUp(MouseButton button);
    static void MouseMove(glm::vec2 position);
    static void MouseWheel(glm::vec2 notches);
    // Drops every touch and key (focus loss).
    static void Clear();

    // Turns the fed events into this frame's state; runs before Update.
    void PreUpdate() override;
    static Input& Get();
};

}  // namespace mm
