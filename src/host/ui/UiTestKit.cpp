/*
 * Drives the interface as a player would: finds widgets by path, turns them into screen points and
 * feeds touches to Input, stepping the engine after each touch so that the event is processed. The
 * last point of each finger is remembered, which lets Release lift it where it was. Click checks
 * first that the widget can be hit; Press, Hold and Drag don't.
 */
#include "host/ui/UiTestKit.h"

#include <cmath>

#include "host/Engine.h"
#include "host/GameObject.h"
#include "host/Input.h"
#include "host/Log.h"
#include "host/Scene.h"
#include "host/Transform.h"
#include "host/ui/RectTransform.h"
#include "host/ui/Text.h"
#include "host/ui/UiSystem.h"

namespace mm::ui {
namespace {

constexpr int MaxFingers = 16;

// Maps any finger number into 0 to 15, negative ones too: -1 gives (-1 + 16) % 16 = 15. Fingers 16
// apart share a slot.
int Slot(int finger) {
    return ((finger % MaxFingers) + MaxFingers) % MaxFingers;
}

}  // namespace

// "A/B/C" looks for a root named A and, below it, B/C. When the rest isn't found there, later
// roots of the same name are tried.
GameObject* UiTestKit::Find(std::string_view path) {
    const std::size_t slash = path.find('/');
    const std::string_view rootName = path.substr(0, slash);
    const std::string_view rest =
        slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    for (Scene* scene : Engine::Get().LoadedScenes()) {
        for (int i = 0; i < scene->rootCount(); ++i) {
            GameObject* root = scene->root(i);
            if (root->name() != rootName) continue;
            if (rest.empty()) return root;
            if (Transform* t = root->transform()->Find(rest)) return t->gameObject();
        }
    }
    return nullptr;
}

// A missing widget or one without a RectTransform gives (0, 0), which is also a valid point.
glm::vec2 UiTestKit::ScreenCenter(const GameObject* widget) {
    const RectTransform* r = widget ? widget->GetComponent<RectTransform>() : nullptr;
    if (!r) return glm::vec2(0.0f);
    UiSystem::Get().RefreshIfChanged();
    return r->ScreenCenter();
}

bool UiTestKit::IsHittable(const GameObject* widget) {
    if (!widget || !widget->activeInHierarchy()) return false;
    UiSystem& ui = UiSystem::Get();
    // A full Refresh, as Raycast reads the draw lists and the queued-layout pass doesn't rebuild
    // them.
    ui.Refresh();
    UiSystem::Hit hit;
    if (!ui.Raycast(ScreenCenter(widget), hit)) return false;
    return hit.object && hit.object->IsChildOf(widget);
}

std::string UiTestKit::TextOf(const GameObject* widget) {
    if (!widget) return {};
    const Text* t = widget->GetComponentInChildren<Text>(true);
    return t ? t->text() : std::string();
}

void UiTestKit::Step(int frames) {
    for (int i = 0; i < frames; ++i)
        engine_.Step(frameTime_);
}

void UiTestKit::StepSeconds(float seconds) {
    // Rounds to whole frames: 0.5 seconds at 0.02 per frame is 25 steps, and less than half a
    // frame is none.
    Step(static_cast<int>(std::lround(seconds / frameTime_)));
}

void UiTestKit::Press(const GameObject* widget, int finger) {
    PressAt(ScreenCenter(widget), finger);
}

void UiTestKit::PressAt(glm::vec2 screen, int finger) {
    Input::TouchDown(finger, screen);
    last_[Slot(finger)] = screen;
    Step();
}

void UiTestKit::MoveTo(glm::vec2 screen, int finger) {
    Input::TouchMove(finger, screen);
    last_[Slot(finger)] = screen;
    Step();
}

void UiTestKit::Release(int finger) {
    ReleaseAt(last_[Slot(finger)], finger);
}

void UiTestKit::ReleaseAt(glm::vec2 screen, int finger) {
    Input::TouchUp(finger, screen);
    last_[Slot(finger)] = screen;
    Step();
}

bool UiTestKit::Click(const GameObject* widget, int finger) {
    if (!IsHittable(widget)) {
        Log::Warning(std::string("UiTestKit: cannot click ") +
                     (widget ? widget->name() : std::string("(missing)")));
        return false;
    }
    Press(widget, finger);
    Release(finger);
    return true;
}

void UiTestKit::Drag(const GameObject* widget, glm::vec2 offset, int steps, int finger) {
    const glm::vec2 start = ScreenCenter(widget);
    PressAt(start, finger);
    if (steps < 1) steps = 1;
    // Each point is computed from the start, so errors don't add up: an offset of 100 in 4 steps
    // visits 25, 50, 75 and exactly 100.
    for (int i = 1; i <= steps; ++i)
        MoveTo(start + offset * (static_cast<float>(i) / static_cast<float>(steps)), finger);
    Release(finger);
}

void UiTestKit::Hold(const GameObject* widget, float seconds, int finger) {
    Press(widget, finger);
    StepSeconds(seconds);
    Release(finger);
}

}  // namespace mm::ui
