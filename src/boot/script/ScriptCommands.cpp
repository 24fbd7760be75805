// The commands and values of the script language. Each command drives the game only through the input a
// finger or a keyboard gives (Input's injected touches and keys), so a script proves what a player can do.

#include <SDL_keyboard.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <glm/geometric.hpp>

#include "boot/script/ScriptCashier.h"
#include "boot/script/ScriptCheckout.h"
#include "boot/script/ScriptCommand.h"
#include "boot/script/ScriptContext.h"
#include "boot/script/ScriptCustomers.h"
#include "boot/script/ScriptPlayer.h"
#include "boot/script/ScriptTutorial.h"
#include "data/DataManager.h"
#include "data/E_ItemKeyWord.h"
#include "data/ItemData.h"
#include "data/TimeMangaer.h"
#include "framework/AudioManager.h"
#include "framework/E_UiId.h"
#include "framework/LayoutNames.h"
#include "framework/UIManager.h"
#include "host/Engine.h"
#include "host/GameObject.h"
#include "host/Input.h"
#include "host/PrefStore.h"
#include "host/Scene.h"
#include "host/Transform.h"
#include "host/nav/NavMeshHit.h"
#include "host/nav/NavSystem.h"
#include "host/physics/Collider.h"
#include "host/physics/LayerMask.h"
#include "host/physics/PhysicsSystem.h"
#include "host/physics/QueryTriggers.h"
#include "host/physics/RigidBody.h"
#include "host/render/Camera.h"
#include "host/render/Outline.h"
#include "host/ui/EventSystem.h"
#include "host/ui/RectTransform.h"
#include "host/ui/UiSystem.h"
#include "host/ui/UiTestKit.h"
#include "host/ui/VirtualJoystick.h"
#include "host/window/SdlInputFeed.h"
#include "shopfloor/GoodsDeliveryManager.h"
#include "shopfloor/MyBox.h"
#include "shopfloor/RackLayout.h"
#include "shopfloor/ShopManager.h"

namespace mm::script {
namespace {

// --- tunings ---

// How long tap, hold and drag wait for their widget to appear and take touches.
constexpr double WidgetWaitSeconds = 5.0;
// The default limit of `wait until`.
constexpr double DefaultUntilSeconds = 10.0;
// Frames a drag takes to travel its distance (a quick swipe).
constexpr int DragFrames = 6;
// The look area of the control screen.
constexpr const char* LookAreaName = LayoutNames::LookArea;
// walk-to: the default distance, how often the path is planned again, when a corner counts as reached, how
// far from the surface a point may lie, and the limit.
constexpr double DefaultWithinMetres = 1.0;
constexpr double ReplanSeconds = 0.5;
constexpr float CornerReachMetres = 0.25f;
constexpr float SearchMetres = 2.0f;
constexpr double WalkTimeoutSeconds = 60.0;
// walk-to: the slow-down zone while the player's pace is not known yet, and the share of D the walk aims to
// end inside (so that a step never carries the player past the goal and out again).
constexpr float SlowDownMetres = 0.6f;
constexpr float StopShare = 0.5f;
// walk-to: a player that gets less than StuckMetres nearer and moves less than that in StuckSeconds while
// pulling the stick is held by something the walkable surface does not know (a solid piece of furniture):
// it steps aside for SideStepSeconds, to the other side each time, and plans again.
constexpr double StuckSeconds = 0.5;
constexpr float StuckMetres = 0.05f;
constexpr double SideStepSeconds = 0.4;
constexpr float BackOffShare = 0.3f;
constexpr float GotOnMetres = 0.5f;
// walk-to: a goal the player cannot stand on (inside a counter, a rack) is approached at the nearest spot of
// rings round it, at these shares of D, in as many directions; a spot counts when it lies within StopRing of
// D and on the walkable surface (within OnSurfaceMetres). The body a spot must have room for.
constexpr float StandRingShares[] = {0.5f, 0.7f, 0.85f};
constexpr int StandDirections = 16;
constexpr float StopRing = 0.9f;
constexpr float OnSurfaceMetres = 0.15f;
constexpr float StandBodyBottom = 0.2f;
constexpr glm::vec3 StandBodyHalf{0.3f, 0.8f, 0.3f};
// look-at: the object counts as centred within this share of the screen's height; attempts and limits.
constexpr float CentredShare = 0.02f;
constexpr int LookAttempts = 24;
// Frames at most that look-at waits after a drag for the view to come to rest.
constexpr int SettleFrames = 60;
constexpr float ProbePixels = 40.0f;
// A drag stays this far inside the screen's edges (a finger that leaves the screen stops turning the view).
constexpr float ScreenEdgePixels = 8.0f;
// look-at: the view counts as at rest when it turns less than SettledDegrees in a frame, as turned to the
// target's heading within SettledTurnDegrees; a drag that tilts the view less than BlockedShare of what the
// learnt gain promised (LimitTestDegrees at least) met the player's pitch limit.
constexpr float SettledDegrees = 0.02f;
constexpr float SettledTurnDegrees = 0.5f;
constexpr float BlockedShare = 0.5f;
constexpr float LimitTestDegrees = 1.0f;
constexpr const char* NoPlayer = "no player in this scene";
// wait saved: wall seconds at most until the store has written every change.
constexpr double SavedWaitSeconds = 5.0;
// One frame of a game played at 60 frames a second.
constexpr std::int64_t SavedWaitFrameMicros = 16'667;
// box: how long the shop may take to build a delivered box and let it settle.
constexpr double BoxWaitSeconds = 10.0;

// --- finding ---

// Looks depth-first below root for an object of that name, inactive objects included.
GameObject* FindAnyByName(GameObject* root, std::string_view name) {
    if (root->name() == name) return root;
    for (int i = 0; i < root->childCount(); ++i)
        if (GameObject* found = FindAnyByName(root->child(i), name)) return found;
    return nullptr;
}

// "First/Child/Leaf": the first name as the engine's find-by-name finds it (an active object first, else an
// inactive one), the rest child by child below it.
GameObject* ResolvePath(std::string_view path, std::string& why) {
    const std::size_t slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    GameObject* g = GameObject::Find(first);
    for (Scene* scene : Engine::Get().LoadedScenes()) {
        for (int i = 0; !g && i < scene->rootCount(); ++i)
            g = FindAnyByName(scene->root(i), first);
    }
    if (!g) {
        why = "no object named '" + std::string(first) + "' in the loaded scenes";
        return nullptr;
    }
    std::string_view rest = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    while (!rest.empty()) {
        const std::size_t next = rest.find('/');
        const std::string_view part = rest.substr(0, next);
        GameObject* child = g->FindChild(part);
        if (!child) {
            why = "'" + g->name() + "' has no child '" + std::string(part) + "'";
            return nullptr;
        }
        g = child;
        rest = next == std::string_view::npos ? std::string_view() : rest.substr(next + 1);
    }
    return g;
}

// Why a finger at the widget's centre would not reach it; empty when it would.
std::string Unreachable(const GameObject* widget) {
    if (!widget->activeInHierarchy()) return "'" + widget->name() + "' is not shown";
    if (!widget->GetComponent<ui::RectTransform>()) return "'" + widget->name() + "' is not a widget";
    ui::UiSystem& ui = ui::UiSystem::Get();
    ui.Refresh();
    ui::UiSystem::Hit hit;
    if (!ui.Raycast(ui::UiTestKit::ScreenCenter(widget), hit) || !hit.object)
        return "'" + widget->name() + "' takes no touches";
    if (!hit.object->IsChildOf(widget))
        return "'" + widget->name() + "' is covered by '" + hit.object->name() + "'";
    return {};
}

// Waits until the widget at `path` exists and takes touches at its centre.
GameObject* AwaitWidget(ScriptContext& context, const std::string& path, std::string& why) {
    GameObject* widget = nullptr;
    auto ready = [&] {
        why.clear();
        widget = ResolvePath(path, why);
        if (widget) why = Unreachable(widget);
        return widget && why.empty();
    };
    if (context.StepUntil(ready, WidgetWaitSeconds)) return widget;
    if (!context.ended().empty()) why = context.ended();
    why += " (waited " + NumberText(WidgetWaitSeconds) + " s)";
    return nullptr;
}

// The first active component of type T in the loaded scenes.
template <class T>
T* FindActive() {
    for (Scene* scene : Engine::Get().LoadedScenes())
        for (int i = 0; i < scene->rootCount(); ++i)
            for (T* c : scene->root(i)->GetComponentsInChildren<T>(false))
                if (c->isActiveAndEnabled()) return c;
    return nullptr;
}

// --- touching ---

bool Press(ScriptContext& context, int finger, glm::vec2 at) {
    Input::TouchDown(finger, at);
    return context.Frame();
}

bool Release(ScriptContext& context, int finger, glm::vec2 at) {
    Input::TouchUp(finger, at);
    return context.Frame();
}

// Moves a held finger from `from` by `offset` over DragFrames frames.
bool Slide(ScriptContext& context, int finger, glm::vec2 from, glm::vec2 offset) {
    for (int i = 1; i <= DragFrames; ++i) {
        Input::TouchMove(finger, from + offset * (static_cast<float>(i) / DragFrames));
        if (!context.Frame()) return false;
    }
    return true;
}

// Frames for `seconds` of game time (one at least), the held touches and keys staying down.
bool Hold(ScriptContext& context, double seconds) {
    Engine& engine = context.engine();
    const double until = engine.time() + seconds;
    if (!context.Frame()) return false;
    // A stopped clock (time scale 0) would hold forever: real time bounds it.
    return context.StepUntil([&] { return engine.time() >= until; }, seconds * 10.0 + 10.0);
}

// A drag on a rectangle: press at its centre, slide by offset, release.
Outcome DragOn(ScriptContext& context, const GameObject* widget, int finger, glm::vec2 offset) {
    const glm::vec2 start = ui::UiTestKit::ScreenCenter(widget);
    if (!Press(context, finger, start) || !Slide(context, finger, start, offset) ||
        !Release(context, finger, start + offset))
        return Outcome::Failed(context.ended());
    return Outcome::Done();
}

// A drag on the look area that turns the view by exactly `offset`: the first frame moves past the event
// system's drag threshold, so that no pixel of the way is swallowed before the drag begins.
Outcome LookDrag(ScriptContext& context, const GameObject* area, glm::vec2 offset) {
    constexpr float PastThreshold = ui::EventSystem::DefaultDragThreshold + 1.0f;
    const int finger = ScriptContext::LookFinger;
    const glm::vec2 start = ui::UiTestKit::ScreenCenter(area);
    if (!Press(context, finger, start)) return Outcome::Failed(context.ended());
    const float length = glm::length(offset);
    if (length > 1e-3f) {
        const glm::vec2 direction = offset / length;
        const glm::vec2 first = start + direction * std::max(PastThreshold, length / DragFrames);
        Input::TouchMove(finger, first);
        if (!context.Frame() || !Slide(context, finger, first, start + offset - first))
            return Outcome::Failed(context.ended());
    }
    if (!Release(context, finger, start + offset)) return Outcome::Failed(context.ended());
    return Outcome::Done();
}

Outcome Ended(ScriptContext& context) {
    return Outcome::Failed(context.ended());
}

// --- player helpers ---

glm::vec2 Flat(const glm::vec3& v) {
    return {v.x, v.z};
}

// The joystick vector that walks the player along `direction` (world x/z): forward is +y, right is +x.
glm::vec2 StickFor(const ScriptPlayer& player, glm::vec2 direction) {
    glm::vec2 forward = Flat(player.forward());
    if (glm::length(forward) < 1e-4f || glm::length(direction) < 1e-4f) return glm::vec2(0.0f);
    forward = glm::normalize(forward);
    // Left-handed, y up: the right of (x, z) is (z, -x).
    const glm::vec2 right{forward.y, -forward.x};
    const glm::vec2 d = glm::normalize(direction);
    return {glm::dot(d, right), glm::dot(d, forward)};
}

// The screen point of the stick's pull `v` (length up to 1), past the dead zone as the stick reads it.
glm::vec2 StickPoint(const ui::VirtualJoystick& stick, glm::vec2 v) {
    const ui::Rect r = stick.gameObject()->GetComponent<ui::RectTransform>()->ScreenRect();
    const glm::vec2 radius = r.size() * 0.5f;
    const float length = std::min(glm::length(v), 1.0f);
    if (length < 1e-4f) return r.center();
    const float pull = stick.deadZone() + length * (1.0f - stick.deadZone());
    return r.center() + glm::normalize(v) * pull * radius;
}

Outcome NeedsJoystick(ui::VirtualJoystick*& stick) {
    stick = FindActive<ui::VirtualJoystick>();
    if (!stick) return Outcome::Failed("no joystick shown in this scene");
    return Outcome::Done();
}

// --- commands ---

Outcome WaitFrames(ScriptContext& context, const Args& args) {
    if (!context.Frames(static_cast<long>(args.Number(0)))) return Ended(context);
    return Outcome::Done();
}

Outcome WaitSeconds(ScriptContext& context, const Args& args) {
    Engine& engine = context.engine();
    const double until = engine.time() + args.Number(0);
    if (!context.StepUntil([&] { return engine.time() >= until - 1e-9; }, args.Number(0) * 10.0 + 10.0))
        return context.ended().empty() ? Outcome::Failed("game time stands still") : Ended(context);
    return Outcome::Done();
}

Outcome WaitUntil(ScriptContext& context, const Args& args) {
    const double timeout = args.Option("timeout", DefaultUntilSeconds);
    Outcome last;
    if (context.StepUntil([&] { return (last = Evaluate(context, *args.condition)).ok; }, timeout))
        return last;
    if (!context.ended().empty()) return Ended(context);
    return Outcome::Failed("not within " + NumberText(timeout) + " s: " + last.detail);
}

Outcome Tap(ScriptContext& context, const Args& args) {
    std::string why;
    const GameObject* widget = AwaitWidget(context, args.Text(0), why);
    if (!widget) return Outcome::Failed(why);
    const glm::vec2 at = ui::UiTestKit::ScreenCenter(widget);
    if (!Press(context, ScriptContext::TapFinger, at) || !Release(context, ScriptContext::TapFinger, at))
        return Ended(context);
    return Outcome::Done();
}

Outcome HoldWidget(ScriptContext& context, const Args& args) {
    std::string why;
    const GameObject* widget = AwaitWidget(context, args.Text(0), why);
    if (!widget) return Outcome::Failed(why);
    const glm::vec2 at = ui::UiTestKit::ScreenCenter(widget);
    if (!Press(context, ScriptContext::TapFinger, at) || !Hold(context, args.Number(1)) ||
        !Release(context, ScriptContext::TapFinger, at))
        return Ended(context);
    return Outcome::Done();
}

Outcome Drag(ScriptContext& context, const Args& args) {
    std::string why;
    const GameObject* widget = AwaitWidget(context, args.Text(0), why);
    if (!widget) return Outcome::Failed(why);
    return DragOn(context, widget, ScriptContext::TapFinger,
                  {static_cast<float>(args.Number(1)), static_cast<float>(args.Number(2))});
}

Outcome Stick(ScriptContext& context, const Args& args) {
    ui::VirtualJoystick* stick = nullptr;
    if (Outcome found = NeedsJoystick(stick); !found.ok) return found;
    const Handle<ui::VirtualJoystick> held(stick);
    const glm::vec2 centre = ui::UiTestKit::ScreenCenter(stick->gameObject());
    const glm::vec2 point =
        StickPoint(*stick, {static_cast<float>(args.Number(0)), static_cast<float>(args.Number(1))});
    if (!Press(context, ScriptContext::StickFinger, centre)) return Ended(context);
    Input::TouchMove(ScriptContext::StickFinger, point);
    const bool held_ok = Hold(context, args.Number(2));
    Input::TouchUp(ScriptContext::StickFinger, point);
    if (!held_ok || !context.Frame()) return Ended(context);
    if (!held) return Outcome::Failed("the joystick went away while held");
    return Outcome::Done();
}

Outcome Look(ScriptContext& context, const Args& args) {
    const GameObject* area = GameObject::Find(LookAreaName);
    if (!area) return Outcome::Failed(std::string("no look area '") + LookAreaName + "' shown in this scene");
    return LookDrag(context, area, {static_cast<float>(args.Number(0)), static_cast<float>(args.Number(1))});
}

Outcome KeyPress(ScriptContext& context, const Args& args) {
    const Key key = *GameKey(args.Text(0));
    Input::KeyDown(key);
    const bool held = Hold(context, args.Number(1));
    Input::KeyUp(key);
    if (!held || !context.Frame()) return Ended(context);
    return Outcome::Done();
}

// Whether the player's body would fit standing at `at`: nothing solid (static or kinematic) in the space it
// takes above the floor, the player itself and what it carries aside.
bool RoomToStand(const glm::vec3& at) {
    std::vector<Collider*> found;
    PhysicsSystem::Get().OverlapBox(at + glm::vec3(0.0f, StandBodyBottom + StandBodyHalf.y, 0.0f),
                                    StandBodyHalf, glm::quat(1.0f, 0.0f, 0.0f, 0.0f), LayerMask::Everything,
                                    QueryTriggers::Ignore, found);
    for (const Collider* c : found) {
        const RigidBody* body = c->attachedRigidbody();
        if (body && !body->isKinematic()) continue;  // loose things are pushed aside
        bool player = false;
        for (const Transform* t = c->transform(); t && !player; t = t->Parent())
            player = t->gameObject()->layer() == LayerMask::Player;
        if (!player) return false;
    }
    return true;
}

float PathLength(const glm::vec3& from, const std::vector<glm::vec3>& corners) {
    float length = 0.0f;
    glm::vec3 last = from;
    for (const glm::vec3& c : corners) {
        length += glm::length(Flat(c) - Flat(last));
        last = c;
    }
    return length;
}

// Plans the way to a spot within `within` of the goal: the goal itself when it lies on the walkable surface
// with room to stand, else the nearest by path of the points round it (on rings inside the distance) where
// the player fits — beside a counter, in front of a rack, past a queue of customers standing in the way.
// The corners end at the spot; false when no spot can be reached.
bool PlanToStand(NavSystem& nav, const glm::vec3& from, const glm::vec3& goal, float within,
                 std::vector<glm::vec3>& corners, glm::vec3& spot) {
    NavMeshHit hit;
    if (nav.SamplePosition(goal, OnSurfaceMetres, &hit) && RoomToStand(hit.position) &&
        nav.CalculatePath(from, hit.position, OnSurfaceMetres, corners)) {
        spot = hit.position;
        return true;
    }
    float best = 1e9f;
    std::vector<glm::vec3> path;
    for (const float share : StandRingShares) {
        for (int i = 0; i < StandDirections; ++i) {
            const float angle = 6.2831853f * static_cast<float>(i) / static_cast<float>(StandDirections);
            const glm::vec3 at = goal + glm::vec3(std::cos(angle), 0.0f, std::sin(angle)) * (within * share);
            if (!nav.SamplePosition(at, OnSurfaceMetres, &hit)) continue;
            if (glm::length(Flat(hit.position) - Flat(goal)) > within * StopRing) continue;
            if (!RoomToStand(hit.position)) continue;
            if (!nav.CalculatePath(from, hit.position, OnSurfaceMetres, path) || path.empty() ||
                glm::length(Flat(path.back()) - Flat(hit.position)) > OnSurfaceMetres)
                continue;
            const float length = PathLength(from, path);
            if (length < best) {
                best = length;
                corners = path;
                spot = hit.position;
            }
        }
    }
    return best < 1e9f;
}

// Where a walk stands: the path and its corners, the pace learnt from the steps so far and the watch for a
// player held in place.
struct Walk {
    std::vector<glm::vec3> corners;
    // The first corner not yet reached.
    std::size_t next = 0;
    // The spot within the distance the path leads to, when the goal itself is no place to stand.
    glm::vec3 spot{0.0f};
    bool hasSpot = false;
    bool seekSpot = false;
    // The corner to head for; the goal once every corner is passed.
    glm::vec2 Aim(glm::vec2 goal) const { return next < corners.size() ? Flat(corners[next]) : goal; }
    double plannedAt = -1e9;
    // Metres per second at a full pull, measured from the steps taken (0 until one was measured).
    float pace = 0.0f;
    glm::vec2 lastPosition{0.0f};
    float lastPull = 0.0f;
    // The stuck watch: where the window began, the distance left then, and the side step in progress.
    double watchSince = -1e9;
    glm::vec2 watchPosition{0.0f};
    float watchLeft = 0.0f;
    double sideStepUntil = -1e9;
    glm::vec2 sideStep{0.0f};
    int sideSteps = 0;
    int sideStepsTaken = 0;
    bool settling = false;
};

Outcome WalkTo(ScriptContext& context, const Args& args) {
    const std::string& name = args.Text(0);
    const double within = args.Option("within", DefaultWithinMetres);
    if (!ScriptPlayer::InScene()) return Outcome::Failed(NoPlayer);
    const GameObject* target = GameObject::Find(name);
    if (!target) return Outcome::Failed("no object named '" + name + "' shown in this scene");
    ui::VirtualJoystick* stick = nullptr;
    if (Outcome found = NeedsJoystick(stick); !found.ok) return found;
    const Handle<GameObject> goal(const_cast<GameObject*>(target));
    const Handle<ui::VirtualJoystick> held(stick);

    auto distance = [&] {
        const ScriptPlayer* p = ScriptPlayer::InScene();
        return p && goal ? glm::length(Flat(goal->transform()->Position()) - Flat(p->position())) : 1e9f;
    };
    Walk walk;
    if (const ScriptPlayer* p = ScriptPlayer::InScene()) walk.lastPosition = Flat(p->position());
    const glm::vec2 centre = ui::UiTestKit::ScreenCenter(stick->gameObject());
    if (!Press(context, ScriptContext::StickFinger, centre)) return Ended(context);
    const bool arrived = context.StepUntil(
        [&] {
            const ScriptPlayer* p = ScriptPlayer::InScene();
            if (!p || !goal || !held) return true;
            const float left = distance();
            // Inside the distance: the stick goes back to the middle for a frame, and the walk is over when
            // the player still stands inside after it (a last step may carry it out again).
            if (left <= within) {
                if (walk.settling) return true;
                walk.settling = true;
                walk.lastPull = 0.0f;
                Input::TouchMove(ScriptContext::StickFinger, StickPoint(*held, glm::vec2(0.0f)));
                return false;
            }
            walk.settling = false;
            Engine& engine = context.engine();
            const double now = engine.time();
            const float dt = engine.deltaTime();
            const glm::vec2 at = Flat(p->position());
            // The pace: the step of the last frame over the pull that made it. A step may be cut short by a
            // wall but never runs long, so the largest seen is the pace.
            if (walk.lastPull > 0.05f && dt > 0.0f)
                walk.pace = std::max(walk.pace, glm::length(at - walk.lastPosition) / (dt * walk.lastPull));
            walk.lastPosition = at;
            // A step at full pace this frame: corners nearer than one step count as reached, whatever the
            // frame rate, so a long frame does not carry the player past a corner and back to it.
            const float step = walk.pace * dt;

            if (now >= walk.sideStepUntil && now - walk.watchSince >= StuckSeconds) {
                const bool watching = walk.watchSince > -1e8;
                const float nearer = walk.watchLeft - left;
                const bool stuck =
                    watching && nearer < StuckMetres && glm::length(at - walk.watchPosition) < StuckMetres;
                if (watching && nearer >= GotOnMetres) walk.sideSteps = 0;
                walk.watchSince = now;
                walk.watchPosition = at;
                walk.watchLeft = left;
                if (stuck) {
                    walk.seekSpot = true;
                    const glm::vec2 towards = walk.Aim(Flat(goal->transform()->Position())) - at;
                    // Aside and a little back, to one side and then longer to the other, until a way
                    // opens; a walk that gets on again starts over.
                    const glm::vec2 d =
                        glm::length(towards) > 1e-4f ? glm::normalize(towards) : glm::vec2(0, 1);
                    const float side = walk.sideSteps % 2 == 0 ? 1.0f : -1.0f;
                    walk.sideStep = glm::vec2(-d.y, d.x) * side - d * BackOffShare;
                    walk.sideStepUntil = now + SideStepSeconds * (walk.sideSteps + 1);
                    ++walk.sideSteps;
                    ++walk.sideStepsTaken;
                    walk.plannedAt = -1e9;  // plan again from where the side step ends
                }
            }
            glm::vec2 v(0.0f);
            if (now < walk.sideStepUntil) {
                v = StickFor(*p, walk.sideStep);
            } else {
                if (now - walk.plannedAt >= ReplanSeconds) {
                    walk.plannedAt = now;
                    NavSystem* nav = NavSystem::Find();
                    const glm::vec3 g = goal->transform()->Position();
                    // Straight for the goal while that gets the player there; a spot with room to stand
                    // once the goal lies too far off the surface or the player was held on the way.
                    NavMeshHit onSurface;
                    const bool offSurface =
                        nav && (!nav->SamplePosition(g, SearchMetres, &onSurface) ||
                                glm::length(Flat(onSurface.position) - Flat(g)) > static_cast<float>(within));
                    walk.hasSpot = nav && (walk.seekSpot || offSurface) &&
                                   PlanToStand(*nav, p->position(), g, static_cast<float>(within),
                                               walk.corners, walk.spot);
                    if (!walk.hasSpot &&
                        (!nav || !nav->CalculatePath(p->position(), g, SearchMetres, walk.corners)))
                        walk.corners = {g};
                    walk.next = 0;
                }
                // Corners are passed in order and never walked back to (the first is where the path began);
                // the last is the goal itself.
                const float reach = std::max(CornerReachMetres, step);
                while (walk.next < walk.corners.size() &&
                       glm::length(Flat(walk.corners[walk.next]) - at) <= reach)
                    ++walk.next;
                v = StickFor(*p,
                             walk.Aim(Flat(walk.hasSpot ? walk.spot : goal->transform()->Position())) - at);
                // Ease off close to the goal so that the last step ends inside the distance: with the pace
                // known, no step is longer than the way to the middle of the goal's zone; before that, a
                // gentle slow-down.
                const float slack = left - static_cast<float>(within);
                const float toStop = walk.hasSpot && walk.next >= walk.corners.size()
                                         ? glm::length(Flat(walk.spot) - at)
                                         : left - static_cast<float>(within) * StopShare;
                if (step > 0.0f) {
                    if (toStop < step) v *= std::max(0.05f, toStop / step);
                } else if (slack < SlowDownMetres) {
                    v *= std::max(0.5f, slack / SlowDownMetres);
                }
            }
            walk.lastPull = std::min(glm::length(v), 1.0f);
            Input::TouchMove(ScriptContext::StickFinger, StickPoint(*held, v));
            return false;
        },
        WalkTimeoutSeconds);
    Input::TouchUp(ScriptContext::StickFinger, held ? StickPoint(*held, glm::vec2(0.0f)) : centre);
    if (!context.Frame()) return Ended(context);
    if (!ScriptPlayer::InScene()) return Outcome::Failed(NoPlayer);
    if (!goal) return Outcome::Failed("'" + name + "' went away");
    if (!held) return Outcome::Failed("the joystick went away while held");
    const float left = distance();
    if (!arrived || left > within) {
        auto place = [](glm::vec2 v) {
            return "(" + NumberText(std::round(v.x * 100.0) / 100.0) + ", " +
                   NumberText(std::round(v.y * 100.0) / 100.0) + ")";
        };
        return Outcome::Failed("still " + NumberText(std::round(left * 100.0) / 100.0) + " m from '" + name +
                               "' (the player at " + place(Flat(ScriptPlayer::InScene()->position())) +
                               ", it at " + place(Flat(goal->transform()->Position())) + ")");
    }
    return Outcome::Done(NumberText(std::round(left * 100.0) / 100.0) + " m from it" +
                         (walk.sideStepsTaken
                              ? ", stepped aside " + std::to_string(walk.sideStepsTaken) + " times"
                              : std::string()));
}

// The compass heading (about +y, from +z towards +x) and the elevation of a direction, in degrees.
struct ViewAngles {
    float yaw = 0.0f;
    float pitch = 0.0f;
};

ViewAngles AnglesOf(glm::vec3 direction) {
    direction = glm::normalize(direction);
    return {glm::degrees(std::atan2(direction.x, direction.z)),
            glm::degrees(std::asin(std::clamp(direction.y, -1.0f, 1.0f)))};
}

// An angle difference brought into (-180, 180].
float WrapDegrees(float degrees) {
    degrees = std::fmod(degrees, 360.0f);
    if (degrees > 180.0f) degrees -= 360.0f;
    if (degrees <= -180.0f) degrees += 360.0f;
    return degrees;
}

// Looking at one is looking at the other: the same object, a part of it, or the whole it is part of (a rack
// for its shelf layer).
bool SameThing(const GameObject* seen, const GameObject* target) {
    return seen && target && (seen == target || seen->IsChildOf(target) || target->IsChildOf(seen));
}

// Where look-at aims: the middle of the object's own collider (what the gaze finds it by; a shelf layer's
// origin lies on its front edge), else its origin.
glm::vec3 AimPoint(const GameObject& target) {
    if (const Collider* c = target.GetComponent<Collider>(); c && c->inWorld()) return c->WorldBox().center;
    return target.transform()->Position();
}

// What the player sees at the screen centre: the gaze's item when the player's code tells it, else the
// first thing the ray through the centre hits. Empty when nothing.
const GameObject* SeenAtCentre(const render::Camera& camera) {
    if (ScriptPlayer::InScene() && ScriptPlayer::Gaze()) return ScriptPlayer::Gaze()();
    const glm::vec2 screen = Input::screenSize();
    const glm::vec2 centre(std::floor(screen.x * 0.5f), std::floor(screen.y * 0.5f));
    const render::Ray view = camera.ScreenPointToRay(centre, screen);
    RaycastHit hit;
    if (!PhysicsSystem::Get().Raycast(Ray{view.origin, view.direction}, &hit, PhysicsSystem::MaxQueryDistance,
                                      LayerMask::Everything, QueryTriggers::Collide))
        return nullptr;
    return hit.rigidbody ? hit.rigidbody->gameObject() : hit.gameObject;
}

Outcome LookAt(ScriptContext& context, const Args& args) {
    const std::string& name = args.Text(0);
    if (!ScriptPlayer::InScene()) return Outcome::Failed(NoPlayer);
    // A name, or a path to a part of an object ("果蔬货架.0(Clone)/内容/Layer.1").
    std::string why;
    const GameObject* found =
        name.find('/') == std::string::npos ? GameObject::Find(name) : ResolvePath(name, why);
    if (!found)
        return Outcome::Failed(why.empty() ? "no object named '" + name + "' shown in this scene" : why);
    const GameObject* area = GameObject::Find(LookAreaName);
    if (!area) return Outcome::Failed(std::string("no look area '") + LookAreaName + "' shown in this scene");
    const Handle<GameObject> target(const_cast<GameObject*>(found));
    const Handle<GameObject> look(const_cast<GameObject*>(area));

    // The target's offset from the screen centre in pixels; in front of the camera or not.
    auto offset = [&](glm::vec2& out) {
        const render::Camera* camera = render::Camera::main();
        if (!camera || !target) return false;
        const glm::vec2 screen = Input::screenSize();
        const glm::vec3 p = camera->WorldToScreenPoint(AimPoint(*target), screen);
        out = glm::vec2(p.x, p.y) - screen * 0.5f;
        return p.z > 0.0f;
    };
    // Where the camera looks now and where it would look at the target.
    auto view = [] { return AnglesOf(render::Camera::main()->transform()->Forward()); };
    auto wanted = [&](ViewAngles& out) {
        const glm::vec3 to = AimPoint(*target) - render::Camera::main()->transform()->Position();
        if (glm::length(to) < 1e-3f) return false;
        out = AnglesOf(to);
        return true;
    };
    // Degrees the view turns per pixel dragged (x: yaw, y: pitch), learnt from the drags; the pitch at which
    // a drag down or up no longer tilted the view (the player's limits), once met.
    glm::vec2 gain{0.0f};
    std::optional<float> lowest;
    std::optional<float> highest;
    std::optional<float> stoppedDown;
    std::optional<float> stoppedUp;
    const float tolerance = Input::screenSize().y * CentredShare;
    for (int attempt = 0; attempt < LookAttempts; ++attempt) {
        if (!render::Camera::main()) return Outcome::Failed("no camera in this scene");
        if (!target) return Outcome::Failed("'" + name + "' went away");
        if (!look) return Outcome::Failed("the look area went away");
        glm::vec2 before;
        const bool ahead = offset(before);
        if (ahead && std::abs(before.x) <= tolerance && std::abs(before.y) <= tolerance)
            return Outcome::Done("centred after " + std::to_string(attempt) + " drags");
        const ViewAngles now = view();
        ViewAngles aim;
        if (!wanted(aim)) return Outcome::Failed("'" + name + "' is where the player's eyes are");
        const float turn = WrapDegrees(aim.yaw - now.yaw);
        float tilt = aim.pitch - now.pitch;
        // Beyond a limit the view tilts only as far as the limit: from there the target is looked at when the
        // gaze's ray falls on it.
        const bool pastLimit = (tilt < 0.0f && lowest && aim.pitch < *lowest) ||
                               (tilt > 0.0f && highest && aim.pitch > *highest);
        if (tilt < 0.0f && lowest) tilt = std::min(0.0f, std::max(tilt, *lowest - now.pitch));
        if (tilt > 0.0f && highest) tilt = std::max(0.0f, std::min(tilt, *highest - now.pitch));
        const bool turned =
            std::abs(turn) <= SettledTurnDegrees || (ahead && std::abs(before.x) <= tolerance);
        if (pastLimit && turned && std::abs(tilt) <= SettledTurnDegrees) {
            const float limit = aim.pitch < now.pitch ? *lowest : *highest;
            const std::string where =
                NumberText(std::round(std::abs(aim.pitch))) + "° " + (aim.pitch < 0.0f ? "below" : "above") +
                " eye level, the player looks " + NumberText(std::round(std::abs(limit))) + "° " +
                (aim.pitch < 0.0f ? "down" : "up") + " at most";
            const GameObject* seen = SeenAtCentre(*render::Camera::main());
            if (SameThing(seen, target.Get()))
                return Outcome::Done("on it after " + std::to_string(attempt) + " drags (it lies " + where +
                                     "; the screen centre falls on it)");
            return Outcome::Failed("'" + name + "' cannot be looked at from here: it lies " + where +
                                   " and the screen centre falls on " +
                                   (seen ? "'" + seen->name() + "'" : std::string("nothing")) + " there");
        }
        glm::vec2 drag{0.0f};
        const float angles[2] = {turn, tilt};
        for (int axis = 0; axis < 2; ++axis) {
            if (std::abs(angles[axis]) <= SettledTurnDegrees * 0.5f) continue;
            drag[axis] = std::abs(gain[axis]) < 1e-4f ? std::copysign(ProbePixels, angles[axis])
                                                      : angles[axis] / gain[axis];
        }
        // A long turn is taken in drags that stay on the screen, each in the direction of the whole.
        const glm::vec2 start = ui::UiTestKit::ScreenCenter(look.Get());
        float share = 1.0f;
        for (int axis = 0; axis < 2; ++axis) {
            const float room = (drag[axis] > 0.0f ? Input::screenSize()[axis] - start[axis] : start[axis]) -
                               ScreenEdgePixels;
            if (std::abs(drag[axis]) > room)
                share = std::min(share, std::max(room, 1.0f) / std::abs(drag[axis]));
        }
        drag *= share;
        if (Outcome dragged = LookDrag(context, look.Get(), drag); !dragged.ok) return dragged;
        // The view eases towards where the drag aimed it over a few frames: measure once it has settled.
        ViewAngles previous = now;
        for (int frame = 0; frame < SettleFrames; ++frame) {
            if (!context.Frame()) return Ended(context);
            if (!render::Camera::main()) return Outcome::Failed("no camera in this scene");
            const ViewAngles v = view();
            const bool still = std::abs(WrapDegrees(v.yaw - previous.yaw)) < SettledDegrees &&
                               std::abs(v.pitch - previous.pitch) < SettledDegrees;
            previous = v;
            if (still) break;
        }
        const ViewAngles after = view();
        const float moved[2] = {WrapDegrees(after.yaw - now.yaw), after.pitch - now.pitch};
        for (int axis = 0; axis < 2; ++axis) {
            if (std::abs(drag[axis]) < 1.0f) continue;
            // A tilt that gives much less than the drag asked for ran into the view's limit (a first probe
            // that tilts nothing at all as well); a turn that gives something teaches the gain.
            const float promised = std::abs(gain[axis]) < 1e-4f ? 0.0f : gain[axis] * drag[axis];
            const bool stopped = (std::abs(promised) >= LimitTestDegrees &&
                                  std::abs(moved[axis]) < BlockedShare * std::abs(promised)) ||
                                 (promised == 0.0f && std::abs(moved[axis]) < SettledDegrees);
            if (axis == 1 && stopped) {
                // A drag may be lost (a touch the game did not take as a look): the limit is the pitch at
                // which two drags in a row stopped.
                std::optional<float>& limit = angles[1] < 0.0f ? lowest : highest;
                std::optional<float>& seen = angles[1] < 0.0f ? stoppedDown : stoppedUp;
                if (seen && std::abs(*seen - after.pitch) <= SettledTurnDegrees) limit = after.pitch;
                seen = after.pitch;
                continue;
            }
            if (axis == 1) (angles[1] < 0.0f ? stoppedDown : stoppedUp).reset();
            if (std::abs(moved[axis]) > SettledTurnDegrees * 0.5f) gain[axis] = moved[axis] / drag[axis];
        }
    }
    glm::vec2 last;
    offset(last);
    return Outcome::Failed("'" + name + "' still " + NumberText(std::round(glm::length(last))) +
                           " px from the screen centre");
}

Outcome Expect(ScriptContext& context, const Args& args) {
    return Evaluate(context, *args.condition);
}

Outcome Print(ScriptContext& context, const Args& args) {
    const ValueRead& read = *args.value;
    // A value that cannot be read is news, not a failure: print checks nothing.
    const Reading r = read.entry->read(context, read.args);
    return Outcome::Done(read.source + (r.ok ? " = " + r.value : ": " + r.value));
}

Outcome Screenshot(ScriptContext& context, const Args& args) {
    if (!context.host().windowed()) return Outcome::Done("skipped: a headless run draws nothing");
    std::string why;
    if (!context.host().Screenshot(args.Text(0), why)) return Outcome::Failed(why);
    return Outcome::Done("wrote " + args.Text(0));
}

// One package of the item in the delivery queue, stamped now, as a paid order or a won gift puts it there.
Outcome Order(ScriptContext&, const Args& args) {
    GoodsDeliveryManager* delivery = GoodsDeliveryManager::Live();
    if (!delivery) return Outcome::Failed("no delivery queue in this game");
    const int id = static_cast<int>(args.Number(0));
    delivery->AddGoodsToSqueue(id);
    return Outcome::Done(std::to_string(delivery->Count()) + " package(s) waiting");
}

// The kind the game reads a key as, for the keys it reads: a value of another kind would be ignored (the
// store answers the default for it), so `set pref CurrentMoney 3000` must store a number, not a whole one.
std::optional<PrefKind> ReadAs(std::string_view key) {
    static constexpr const char* Numbers[] = {
        DataManager::CurrentMoneyKey, DataManager::IncomeKey,    DataManager::CostByProductKey,
        DataManager::CostByOtherKey,  TimeMangaer::GameTimeKey,  AudioManager::AudioVolumeKey,
        AudioManager::MusicVolumeKey, AudioManager::FxVolumeKey,
    };
    static constexpr const char* Wholes[] = {
        DataManager::CurrentExpKey,
        DataManager::CurrentLevelKey,
        DataManager::CurrentEnergyKey,
        DataManager::NumCustomersKey,
    };
    for (const char* k : Numbers)
        if (key == k) return PrefKind::Float;
    for (const char* k : Wholes)
        if (key == k) return PrefKind::Int;
    if (key.starts_with(DataManager::ProductPricePrefix)) return PrefKind::Float;
    return std::nullopt;
}

// A scenario's starting point ("a player at level 3"): the value takes the kind the game reads the key as,
// else the kind the key holds already, else it is a whole number, a number or a text as it reads. The shown
// screens hear of it as of any change of the account.
Outcome SetPref(ScriptContext&, const Args& args) {
    PrefStore& prefs = PrefStore::Get();
    const std::string& key = args.Text(0);
    const std::string& text = args.Text(1);
    std::optional<PrefKind> kind = ReadAs(key);
    if (!kind) kind = prefs.KindOf(key);
    int whole = 0;
    float number = 0.0f;
    const char* end = text.data() + text.size();
    const bool isWhole = std::from_chars(text.data(), end, whole).ptr == end && !text.empty();
    const bool isNumber = std::from_chars(text.data(), end, number).ptr == end && !text.empty();
    if (!kind) kind = isWhole ? PrefKind::Int : isNumber ? PrefKind::Float : PrefKind::String;
    switch (*kind) {
        case PrefKind::Int:
            if (!isWhole) return Outcome::Failed("pref " + key + " takes a whole number, not '" + text + "'");
            prefs.SetInt(key, whole);
            break;
        case PrefKind::Float:
            if (!isNumber) return Outcome::Failed("pref " + key + " takes a number, not '" + text + "'");
            prefs.SetFloat(key, number);
            break;
        case PrefKind::String:
            prefs.SetString(key, text);
            break;
    }
    DataManager::TriggerEventToUI();
    return Outcome::Done("pref " + key + " is " + text);
}

// Sets the scene up rather than playing it: the shop delivers a box of product N, as an order's delivery
// does (no control places a box), and the box gets a name the script can walk to.
Outcome PlaceBox(ScriptContext& context, const Args& args) {
    // The shop starts a moment after its scene.
    context.StepUntil([] { return ShopManager::Instance() != nullptr; }, BoxWaitSeconds);
    ShopManager* shop = ShopManager::Instance();
    if (!shop) return context.ended().empty() ? Outcome::Failed("no shop in this scene") : Ended(context);
    const int id = static_cast<int>(args.Number(0));
    if (id >= ItemData::ItemCount() || ItemData::ReadInfo(id, E_ItemKeyWord::prefabsname).empty())
        return Outcome::Failed("no product " + std::to_string(id) + " in the item table");
    std::vector<const GameObject*> known;
    for (const Handle<GameObject>& h : shop->caseList)
        known.push_back(h.Get());
    const Handle<ShopManager> owner(shop);
    GameObject* built = nullptr;
    shop->BoxGenerateByID(id);
    const bool arrived = context.StepUntil(
        [&] {
            if (!owner) return true;
            for (const Handle<GameObject>& h : owner->caseList)
                if (GameObject* g = h.Get(); g && std::find(known.begin(), known.end(), g) == known.end())
                    built = g;
            return built != nullptr;
        },
        BoxWaitSeconds);
    if (!owner) return Outcome::Failed("the shop went away");
    if (!arrived || !built)
        return context.ended().empty() ? Outcome::Failed("no box within " + NumberText(BoxWaitSeconds) + " s")
                                       : Ended(context);
    built->SetName(args.Text(1));
    return Outcome::Done("'" + args.Text(1) + "' holds item_" + std::to_string(id));
}

Outcome Quit(ScriptContext&, const Args&) {
    Outcome o = Outcome::Done("the script ends here");
    o.quit = true;
    return o;
}

// Runs frames until the store has written every change to its file (it writes within a second of wall time
// of a change, whatever the pace of the frames), so that a `kill` after it loses nothing made before. The
// frames go at most at a played game's pace meanwhile: a headless game running flat out would play minutes of
// game time (a day's end, say) in that second.
Outcome WaitSaved(ScriptContext& context, const Args& args) {
    using Clock = std::chrono::steady_clock;
    const double limit = args.Option("timeout", SavedWaitSeconds);
    const auto start = Clock::now();
    PrefStore& prefs = PrefStore::Get();
    auto next = start;
    while (prefs.PendingChanges() > 0) {
        if (std::chrono::duration<double>(Clock::now() - start).count() > limit)
            return Outcome::Failed(std::to_string(prefs.PendingChanges()) +
                                   " changes still unwritten after " + NumberText(limit) + " s");
        next += std::chrono::microseconds(SavedWaitFrameMicros);
        std::this_thread::sleep_until(next);
        if (!context.Frame()) return Ended(context);
    }
    return Outcome::Done("every change is on disk");
}

Outcome Kill(ScriptContext&, const Args&) {
    Outcome o = Outcome::Done("the game is killed here, unsaved changes are lost");
    o.kill = true;
    return o;
}

// --- values ---

std::string FloatText(float value) {
    char buffer[32];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc() ? std::string(buffer, end) : std::to_string(value);
}

Reading Money(ScriptContext&, const Args&) {
    return Reading::Of(FloatText(DataManager::GetCurrentMoney()));
}

Reading Pref(ScriptContext&, const Args& args) {
    const PrefStore& prefs = PrefStore::Get();
    const std::string& key = args.Text(0);
    const std::optional<PrefKind> kind = prefs.KindOf(key);
    if (!kind) return Reading::Missing("no saved key '" + key + "'");
    switch (*kind) {
        case PrefKind::Int:
            return Reading::Of(std::to_string(prefs.GetInt(key)));
        case PrefKind::Float:
            return Reading::Of(FloatText(prefs.GetFloat(key)));
        case PrefKind::String:
            break;
    }
    return Reading::Of(prefs.GetString(key));
}

Reading State(ScriptContext&, const Args&) {
    const ScriptPlayer* player = ScriptPlayer::InScene();
    if (!player) return Reading::Missing(NoPlayer);
    return Reading::Of(player->state());
}

Reading Screen(ScriptContext&, const Args& args) {
    const std::string& name = args.Text(0);
    constexpr int HighestId = 64;
    for (int i = 0; i <= HighestId; ++i) {
        const E_UiId id = static_cast<E_UiId>(i);
        if (UiIdName(id) != name) continue;
        const UIManager* screens = UIManager::Instance();
        return Reading::Of(screens && screens->IsShown(id) ? "shown" : "hidden");
    }
    return Reading::Missing("no screen id '" + name + "' in E_UiId");
}

Reading TextAt(ScriptContext&, const Args& args) {
    std::string why;
    const GameObject* widget = ResolvePath(args.Text(0), why);
    if (!widget) return Reading::Missing(why);
    return Reading::Of(ui::UiTestKit::TextOf(widget));
}

// The texts of the shown children of PATH, in order, each its first text, joined by " | " (the rows of a
// list, its hidden template left out); "" when none is shown.
Reading ChildTexts(ScriptContext&, const Args& args) {
    std::string why;
    const GameObject* parent = ResolvePath(args.Text(0), why);
    if (!parent) return Reading::Missing(why);
    std::string all;
    bool first = true;
    for (int i = 0; i < parent->childCount(); ++i) {
        const GameObject* child = parent->child(i);
        if (!child->activeInHierarchy()) continue;
        all += (first ? "" : " | ") + ui::UiTestKit::TextOf(child);
        first = false;
    }
    return Reading::Of(std::move(all));
}

int CountMatching(const GameObject* g, std::string_view pattern) {
    if (!g->activeInHierarchy()) return 0;
    int n = MatchesPattern(pattern, g->name()) ? 1 : 0;
    for (int i = 0; i < g->childCount(); ++i)
        n += CountMatching(g->child(i), pattern);
    return n;
}

Reading Count(ScriptContext&, const Args& args) {
    int n = 0;
    for (Scene* scene : Engine::Get().LoadedScenes())
        for (int i = 0; i < scene->rootCount(); ++i)
            n += CountMatching(scene->root(i), args.Text(0));
    return Reading::Of(std::to_string(n));
}

Reading LogText(ScriptContext& context, const Args&) {
    std::string all;
    for (const std::string& line : context.logLines()) {
        all += line;
        all += '\n';
    }
    return Reading::Of(std::move(all));
}

Reading Frame(ScriptContext& context, const Args&) {
    return Reading::Of(std::to_string(context.engine().frameCount()));
}

Reading Time(ScriptContext& context, const Args&) {
    return Reading::Of(NumberText(std::round(context.engine().time() * 1000.0) / 1000.0));
}

Reading SceneName(ScriptContext& context, const Args&) {
    return Reading::Of(context.engine().activeScene().name());
}

Reading Distance(ScriptContext&, const Args& args) {
    const ScriptPlayer* player = ScriptPlayer::InScene();
    if (!player) return Reading::Missing(NoPlayer);
    const GameObject* target = GameObject::Find(args.Text(0));
    if (!target) return Reading::Missing("no object named '" + args.Text(0) + "' shown in this scene");
    const float d = glm::length(Flat(target->transform()->Position()) - Flat(player->position()));
    return Reading::Of(NumberText(std::round(d * 100.0) / 100.0));
}

// The outline of the object (or of the first one below it): on, off, or none when it has none.
Reading OutlineOf(ScriptContext&, const Args& args) {
    const GameObject* target = GameObject::Find(args.Text(0));
    if (!target) return Reading::Missing("no object named '" + args.Text(0) + "' shown in this scene");
    const render::Outline* outline = target->GetComponentInChildren<render::Outline>(true);
    if (!outline) return Reading::Of("none");
    return Reading::Of(outline->isOn() ? "on" : "off");
}

Reading Deliveries(ScriptContext&, const Args&) {
    const GoodsDeliveryManager* delivery = GoodsDeliveryManager::Live();
    if (!delivery) return Reading::Missing("no delivery queue in this game");
    return Reading::Of(std::to_string(delivery->Count()));
}

// The goods a shelf layer or a box at PATH holds.
Reading GoodsAt(ScriptContext&, const Args& args) {
    std::string why;
    const GameObject* target = ResolvePath(args.Text(0), why);
    if (!target) return Reading::Missing(why);
    if (const auto* layer = target->GetComponent<RackLayout>())
        return Reading::Of(std::to_string(layer->GoodsCount()));
    if (const auto* box = target->GetComponent<MyBox>()) return Reading::Of(std::to_string(box->hasCount));
    return Reading::Missing("'" + target->name() + "' is neither a shelf layer nor a box");
}

constexpr CommandEntry CommandTable[] = {
    {"wait frames", "N", "run N frames", WaitFrames},
    {"wait seconds", "S", "run until S seconds of game time have passed", WaitSeconds},
    {"wait until", "CONDITION [timeout S]",
     "run until the condition holds (for S seconds at most, 10 by default)", WaitUntil},
    {"tap", "PATH", "press and release the widget at PATH", Tap},
    {"hold", "PATH S", "press the widget at PATH for S seconds", HoldWidget},
    {"drag", "PATH DX DY", "press the widget at PATH and drag it DX, DY pixels (y up)", Drag},
    {"stick", "X Y S", "hold the joystick at X, Y (right, forward) for S seconds", Stick},
    {"look", "DX DY", "drag DX, DY pixels on the look area", Look},
    {"key", "NAME S", "hold the key NAME for S seconds", KeyPress},
    {"walk-to", "OBJECT [within D]", "walk with the joystick until within D metres of OBJECT (default 1)",
     WalkTo},
    {"look-at", "OBJECT", "drag the look area until OBJECT is under the screen centre", LookAt},
    {"expect", "CONDITION", "fail unless the condition holds now", Expect},
    {"print", "EXPR", "print a value", Print},
    {"screenshot", "FILE", "write the window as a PNG (skipped headless)", Screenshot},
    {"set pref", "KEY VALUE", "set a saved value (a scenario's starting point)", SetPref},
    {"box", "N OBJECT", "have the shop deliver a box of product N and name it OBJECT", PlaceBox},
    {"quit", "", "end the script and the run here", Quit},
    {"wait saved", "[timeout S]",
     "run until every saved value is written to disk (S wall seconds at most, 5)", WaitSaved},
    {"kill", "", "stop the program at once as a killed process, saving nothing", Kill},
    {"order", "N", "put one package of item id N in the delivery queue", Order},
    {"tap-object", "PATH", "tap the object at PATH where it is seen (a last part * is its first shown child)",
     TapObject},
    {"scan-goods", "[timeout S]", "tap the products on the counter as they land until the payment starts",
     ScanGoods},
    {"give-change", "[plus D]", "give the change due the register shows (plus D) with the money buttons",
     GiveChange},
    {"type-total", "[plus D]", "type the total the register's card page shows (plus D) on the keypad",
     TypeTotal},
    {"remember", "LABEL EXPR", "keep a value's reading as LABEL (for gain LABEL and $LABEL)", Remember},
    {"stock-racks", "N", "set-up: fill the layers of up to N racks with goods that fit them", StockRacks},
    {"open-shop", "", "set-up: open the shop's door", OpenShop},
    {"take-payment", "", "take the payment offered: change and confirm for cash, the total and OK for a card",
     TakePayment},
    {"own-licence", "counter|goods|space|warehouse N", "set-up: own the licence of that family at level N",
     OwnLicence},
};

constexpr ValueEntry ValueTable[] = {
    {"money", "", "the player's money", CompareOp::Equal, Money},
    {"pref", "KEY", "a saved value (int, float or text)", CompareOp::Equal, Pref},
    {"state", "", "the player's state (空手, 手拿容器, 收银, 结算)", CompareOp::Equal, State},
    {"screen", "ID", "shown or hidden: the screen of that E_UiId name", CompareOp::Equal, Screen},
    {"text", "PATH", "the text on the widget at PATH or the first text below it", CompareOp::Equal, TextAt},
    {"count", "PATTERN", "how many shown objects have a name matching PATTERN (* and ?)", CompareOp::Equal,
     Count},
    {"log", "", "every log line of the run (compared with contains unless told)", CompareOp::Contains,
     LogText},
    {"frame", "", "the frame count", CompareOp::Equal, Frame},
    {"time", "", "seconds of game time since start", CompareOp::Equal, Time},
    {"scene", "", "the name of the active scene", CompareOp::Equal, SceneName},
    {"distance", "OBJECT", "metres on the floor from the player to OBJECT", CompareOp::Equal, Distance},
    {"outline", "OBJECT", "on, off or none: the highlight drawn round OBJECT", CompareOp::Equal, OutlineOf},
    {"deliveries", "", "packages waiting in the delivery queue", CompareOp::Equal, Deliveries},
    {"gain", "LABEL", "the value remembered as LABEL now minus then", CompareOp::Equal, Gain},
    {"queue", "", "customers in the checkout queue", CompareOp::Equal, Queue},
    {"counter", "", "products lying on the checkout counter", CompareOp::Equal, CounterGoods},
    {"payment", "", "the payment being taken: none, cash or card", CompareOp::Equal, Payment},
    {"served", "", "customers served today", CompareOp::Equal, Served},
    {"goods", "PATH", "how many goods the shelf layer or box at PATH holds", CompareOp::Equal, GoodsAt},
    {"texts", "PATH", "the texts of the shown children of PATH, in order, joined by \" | \"",
     CompareOp::Equal, ChildTexts},
    {"energy", "", "the player's energy", CompareOp::Equal, Energy},
    {"spent", "LABEL", "the value remembered as LABEL then minus now", CompareOp::Equal, Spent},
    {"worker", "", "the cashier worker: none, idle, walking, working or leaving", CompareOp::Equal, Worker},
    {"in-shop", "", "the shop's count of customers inside", CompareOp::Equal, InShop},
    {"customers", "STATE", "customers inside in that state (* for all)", CompareOp::Equal, Customers},
    {"wanderer", "", "the id of a customer wandering while the queue is full, or none", CompareOp::Equal,
     Wanderer},
    {"queue-ids", "", "the queued customers' ids, place 0 first", CompareOp::Contains, QueueIds},
    {"basket", "N", "goods the customer at queue place N carries", CompareOp::Equal, Basket},
    {"prices", "N", "the prices that customer's goods were taken at, comma-joined", CompareOp::Contains,
     Prices},
    {"off-label", "N", "goods of that customer taken at a price no shelf label shows", CompareOp::Equal,
     OffLabel},
    {"tutorial", "", "the tutorial's step while it runs, off once ended", CompareOp::Equal,
     TutorialStepValue},
    {"tutorial-menu", "", "the step of the tutorial menu shown, or none", CompareOp::Equal, TutorialMenu},
    {"tutorial-tips", "", "in or out: the shown tutorial menu's tips, none without one", CompareOp::Equal,
     TutorialTips},
    {"tutorial-target", "", "the object the tutorial marks, or none", CompareOp::Equal, TutorialTarget},
    {"kept-people", "", "characters home again, switched off until the street needs one", CompareOp::Equal,
     KeptPeople},
};

}  // namespace

std::span<const CommandEntry> Commands() {
    return CommandTable;
}

std::span<const ValueEntry> Values() {
    return ValueTable;
}

Outcome Evaluate(ScriptContext& context, const Condition& condition) {
    const Reading r = condition.read.entry->read(context, condition.read.args);
    if (!r.ok) return Outcome::Failed(r.value);
    const bool held = CompareValues(r.value, condition.op, ExpandRemembered(context, condition.expected));
    // The whole log is long: say only whether the text was in it.
    const std::string seen = condition.read.entry->read == LogText
                                 ? std::string(held ? "the log has it" : "no log line has it")
                                 : condition.read.source + " is " + (r.value.empty() ? "\"\"" : r.value);
    return held ? Outcome::Done(seen) : Outcome::Failed(seen);
}

namespace {

// SDL's names of the keys the game reads.
constexpr const char* GameKeySdlNames[] = {"W",     "A",      "S",      "D", "Up", "Down", "Left", "Right",
                                           "Space", "Escape", "Return", "E", "Q",  "F",    "Tab"};

}  // namespace

std::optional<Key> GameKey(std::string_view sdlName) {
    const std::string name(sdlName);
    const SDL_Scancode code = SDL_GetScancodeFromName(name.c_str());
    if (code == SDL_SCANCODE_UNKNOWN) return std::nullopt;
    return SdlInputFeed::KeyFor(code);
}

std::string GameKeyNames() {
    std::string names;
    for (const char* n : GameKeySdlNames)
        names += (names.empty() ? "" : ", ") + std::string(n);
    return names;
}

}  // namespace mm::script
