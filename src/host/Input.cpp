/*
 * Collects raw touch, key, mouse and wheel events and publishes them once per frame. The feeding
 * calls write to one shared state: touches queue up in pending, while presses, releases, pointer
 * movement and wheel notches gather in the SinceFrame fields. PreUpdate then replays the queue
 * into the touch list and moves the gathered values into the fields that the getters read. Held
 * keys and buttons, the pointer position and the screen size skip that step and change at once.
 */
#include "host/Input.h"

#include <algorithm>
#include <array>

#include "host/Engine.h"

namespace mm {
namespace {

struct Pending {
    enum Kind { Down, Move, Up } kind;
    int finger;
    glm::vec2 pos;
};

// The SinceFrame fields and backPending gather input between two PreUpdate calls; their partners
// (down, up, wheel, back and so on) hold what the current frame reads. Keeping the two apart means
// that an event arriving in mid-frame cannot change edges already published.
struct InputState {
    std::vector<Touch> touches;
    std::vector<Pending> pending;
    std::array<bool, static_cast<int>(Key::Count)> held{};
    std::array<bool, static_cast<int>(Key::Count)> pressedSinceFrame{};
    std::array<bool, static_cast<int>(Key::Count)> releasedSinceFrame{};
    std::array<bool, static_cast<int>(Key::Count)> down{};
    std::array<bool, static_cast<int>(Key::Count)> up{};
    std::array<bool, static_cast<int>(MouseButton::Count)> mouseHeld{};
    std::array<bool, static_cast<int>(MouseButton::Count)> mousePressedSinceFrame{};
    std::array<bool, static_cast<int>(MouseButton::Count)> mouseReleasedSinceFrame{};
    std::array<bool, static_cast<int>(MouseButton::Count)> mouseDown{};
    std::array<bool, static_cast<int>(MouseButton::Count)> mouseUp{};
    glm::vec2 mousePosition{0.0f};
    glm::vec2 mouseMoveSinceFrame{0.0f};
    glm::vec2 mouseDelta{0.0f};
    glm::vec2 wheelSinceFrame{0.0f};
    glm::vec2 wheel{0.0f};
    bool backPending = false;
    bool back = false;
    glm::vec2 screen{1280.0f, 720.0f};
};

// Built on first use, so events can be fed before the Input system itself exists. Nothing locks
// it, so feeding and reading belong on one thread.
InputState& S() {
    static InputState s;
    return s;
}

int K(Key k) {
    return static_cast<int>(k);
}
int M(MouseButton b) {
    return static_cast<int>(b);
}

}  // namespace

Input& Input::Get() {
    return Engine::Get().GetSystem<Input>(-100);
}

int Input::touchCount() {
    return static_cast<int>(S().touches.size());
}
// An index out of range throws std::out_of_range, a negative one too, since the cast makes it
// huge. The reference points into the touch list, which PreUpdate and Clear change, so don't keep
// it across frames.
const Touch& Input::GetTouch(int index) {
    return S().touches.at(static_cast<std::size_t>(index));
}
const std::vector<Touch>& Input::touches() {
    return S().touches;
}

// Opposite keys cancel out (W with S gives 0), while two keys for the same direction count once,
// so W with Up is still 1. An unknown axis name gives 0.
float Input::GetAxis(const std::string& name) {
    const InputState& s = S();
    float v = 0.0f;
    if (name == "Vertical") {
        if (s.held[K(Key::W)] || s.held[K(Key::Up)]) v += 1.0f;
        if (s.held[K(Key::S)] || s.held[K(Key::Down)]) v -= 1.0f;
    } else if (name == "Horizontal") {
        if (s.held[K(Key::D)] || s.held[K(Key::Right)]) v += 1.0f;
        if (s.held[K(Key::A)] || s.held[K(Key::Left)]) v -= 1.0f;
    }
    return v;
}

bool Input::GetKey(Key key) {
    return S().held[K(key)];
}
bool Input::GetKeyDown(Key key) {
    return S().down[K(key)];
}
bool Input::GetKeyUp(Key key) {
    return S().up[K(key)];
}
bool Input::BackPressed() {
    return S().back;
}
bool Input::GetMouseButton(MouseButton button) {
    return S().mouseHeld[M(button)];
}
bool Input::GetMouseButtonDown(MouseButton button) {
    return S().mouseDown[M(button)];
}
bool Input::GetMouseButtonUp(MouseButton button) {
    return S().mouseUp[M(button)];
}
glm::vec2 Input::mousePosition() {
    return S().mousePosition;
}
glm::vec2 Input::mouseDelta() {
    return S().mouseDelta;
}
glm::vec2 Input::scrollDelta() {
    return S().wheel;
}
void Input::MouseWheel(glm::vec2 notches) {
    S().wheelSinceFrame += notches;
}

// The held check lets only the change from up to down count as a press, so repeated calls add no
// second one. Queues no touch.
void Input::MouseButtonDown(MouseButton button) {
    InputState& s = S();
    if (!s.mouseHeld[M(button)]) s.mousePressedSinceFrame[M(button)] = true;
    s.mouseHeld[M(button)] = true;
}

void Input::MouseButtonUp(MouseButton button) {
    InputState& s = S();
    if (s.mouseHeld[M(button)]) s.mouseReleasedSinceFrame[M(button)] = true;
    s.mouseHeld[M(button)] = false;
}

// Steps add up until PreUpdate takes them: from (10, 10) to (15, 10) and on to (12, 14) gives 5 -
// 3 = 2 across and 0 + 4 = 4 up.
void Input::MouseMove(glm::vec2 position) {
    InputState& s = S();
    s.mouseMoveSinceFrame += position - s.mousePosition;
    s.mousePosition = position;
}

glm::vec2 Input::screenSize() {
    return S().screen;
}

void Input::SetScreenSize(glm::vec2 size) {
    S().screen = size;
}
void Input::TouchDown(int fingerId, glm::vec2 position) {
    S().pending.push_back({Pending::Down, fingerId, position});
}
void Input::TouchMove(int fingerId, glm::vec2 position) {
    S().pending.push_back({Pending::Move, fingerId, position});
}
void Input::TouchUp(int fingerId, glm::vec2 position) {
    S().pending.push_back({Pending::Up, fingerId, position});
}

// Key repeats arrive while held is already true and therefore don't register as new presses.
void Input::KeyDown(Key key) {
    InputState& s = S();
    if (!s.held[K(key)]) s.pressedSinceFrame[K(key)] = true;
    s.held[K(key)] = true;
    if (key == Key::Escape) s.backPending = true;
}

void Input::KeyUp(Key key) {
    InputState& s = S();
    if (s.held[K(key)]) s.releasedSinceFrame[K(key)] = true;
    s.held[K(key)] = false;
}

void Input::Back() {
    S().backPending = true;
}

// Held keys drop without a release edge and touches vanish without an Ended phase. A late KeyUp or
// TouchUp for one of them is then ignored. The pointer position and screen size stay, so the next
// MouseMove measures from the last known place.
void Input::Clear() {
    InputState& s = S();
    s.touches.clear();
    s.pending.clear();
    s.held.fill(false);
    s.pressedSinceFrame.fill(false);
    s.releasedSinceFrame.fill(false);
    s.down.fill(false);
    s.up.fill(false);
    s.back = s.backPending = false;
    s.mouseHeld.fill(false);
    s.mousePressedSinceFrame.fill(false);
    s.mouseReleasedSinceFrame.fill(false);
    s.mouseDown.fill(false);
    s.mouseUp.fill(false);
    s.mouseMoveSinceFrame = s.mouseDelta = glm::vec2(0.0f);
    s.wheelSinceFrame = s.wheel = glm::vec2(0.0f);
}

void Input::PreUpdate() {
    InputState& s = S();
    // Touches that ended last frame are gone; the rest become stationary until moved.
    std::erase_if(s.touches, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    // Runs before the queue is replayed, so that deltas start at zero and a finger without events
    // reads as Stationary.
    for (Touch& t : s.touches) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = glm::vec2(0.0f);
    }
    // A touch that begins and ends between two frames still shows as Began this frame and Ended the next:
    // events past a touch's Began or Ended wait for the next frame.
    std::vector<Pending> later;
    // Down, Move and Up queued in one gap spread over frames: the first shows Began and defers the
    // other two, the second applies both and shows Ended, the third removes the touch. The touch
    // is looked up anew for each event because push_back may move the list.
    for (const Pending& p : s.pending) {
        auto it = std::find_if(s.touches.begin(), s.touches.end(),
                               [&](const Touch& t) { return t.fingerId == p.finger; });
        switch (p.kind) {
            case Pending::Down:
                // The finger's earlier touch is still listed, perhaps as Ended in this very frame.
                // A new Down has to wait until that one is erased, or two touches would share an
                // id.
                if (it != s.touches.end()) {
                    later.push_back(p);
                    break;
                }
                s.touches.push_back(Touch{p.finger, p.pos, glm::vec2(0.0f), TouchPhase::Began});
                break;
            case Pending::Move:
                // A Move for an unknown finger is dropped; one that meets Began or Ended waits,
                // since applying it would overwrite that phase with Moved.
                if (it == s.touches.end() || it->phase == TouchPhase::Began ||
                    it->phase == TouchPhase::Ended) {
                    if (it != s.touches.end()) later.push_back(p);
                    break;
                }
                // Several moves in one frame accumulate here, so the delta covers the whole way
                // since the previous frame.
                it->deltaPosition += p.pos - it->position;
                it->position = p.pos;
                it->phase = TouchPhase::Moved;
                break;
            case Pending::Up:
                if (it == s.touches.end()) break;
                if (it->phase == TouchPhase::Began) {
                    later.push_back(p);
                    break;
                }
                it->deltaPosition += p.pos - it->position;
                it->position = p.pos;
                it->phase = TouchPhase::Ended;
                break;
        }
    }
    s.pending.swap(later);
    // Each edge lasts from this PreUpdate to the next. A key tapped between two frames reads true
    // from both GetKeyDown and GetKeyUp, though GetKey is already false.
    s.down = s.pressedSinceFrame;
    s.up = s.releasedSinceFrame;
    s.pressedSinceFrame.fill(false);
    s.releasedSinceFrame.fill(false);
    s.back = s.backPending;
    s.backPending = false;
    s.wheel = s.wheelSinceFrame;
    s.wheelSinceFrame = glm::vec2(0.0f);
    s.mouseDown = s.mousePressedSinceFrame;
    s.mouseUp = s.mouseReleasedSinceFrame;
    s.mousePressedSinceFrame.fill(false);
    s.mouseReleasedSinceFrame.fill(false);
    s.mouseDelta = s.mouseMoveSinceFrame;
    s.mouseMoveSinceFrame = glm::vec2(0.0f);
}

}  // namespace mm
