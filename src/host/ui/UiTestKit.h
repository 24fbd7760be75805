#pragma once
// Drives widgets the way a finger would, for tests and the autoplayer: finds a widget by a path of object
// names, presses, releases, clicks and drags it by injecting touches at its screen centre through Input and
// stepping frames, and reads its text.

#include <string>
#include <string_view>

#include <glm/vec2.hpp>

namespace mm {
class Engine;
class GameObject;
}  // namespace mm

namespace mm::ui {

class UiTestKit {
public:
    explicit UiTestKit(Engine& engine, float frameTime = 1.0f / 60.0f)
        : engine_(engine), frameTime_(frameTime) {}

    // --- finding ---
    // "Root/Child/Leaf": the first segment names a root object of a loaded scene, the rest a path below it
    // (inactive objects included). nullptr when absent.
    static GameObject* Find(std::string_view path);
    // The centre of the widget's rectangle in screen pixels.
    static glm::vec2 ScreenCenter(const GameObject* widget);
    // True when a touch at the widget's centre would reach the widget (or something inside it).
    static bool IsHittable(const GameObject* widget);
    // The string of the Text on the widget, else of the first Text below it; empty when none.
    static std::string TextOf(const GameObject* widget);

    // --- touching (each call steps one frame after injecting, unless noted) ---
    void Press(const GameObject* widget, int finger = 0);
    void PressAt(glm::vec2 screen, int finger = 0);
    void MoveTo(glm::vec2 screen, int finger = 0);
    // Releases where the finger is now.
    void Release(int finger = 0);
    void ReleaseAt(glm::vec2 screen, int finger = 0);
    // Press, one frame, release, one frame. Answers false when the widget is missing or not hittable.
    bool Click(const GameObject* widget, int finger = 0);
    bool Click(std::string_view path, int finger = 0) { return Click(Find(path), finger); }
    // Press at the centre, move by `offset` pixels in `steps` frames, release.
    void Drag(const GameObject* widget, glm::vec2 offset, int steps = 5, int finger = 0);
    // Press, hold for `seconds` of frames, release.
    void Hold(const GameObject* widget, float seconds, int finger = 0);

    void Step(int frames = 1);
    void StepSeconds(float seconds);

private:
    Engine& engine_;
    float frameTime_;
    glm::vec2 last_[16]{};
};

}  // namespace mm::ui
