#include "shopfloor/PMoveAndView.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "data/GameDefine.h"
#include "data/TimeMangaer.h"
#include "framework/ComponentSingleton.h"
#include "framework/GameTool.h"
#include "framework/SingletonHost.h"
#include "host/GameObject.h"
#include "host/Input.h"
#include "host/Time.h"
#include "host/Transform.h"
#include "host/physics/Collider.h"
#include "host/physics/LayerMask.h"
#include "host/physics/PhysicsSystem.h"
#include "host/physics/RigidBody.h"
#include "host/ui/EventSystem.h"
#include "host/ui/VirtualJoystick.h"
#include "platform/AnalyticsVocabulary.h"
#include "platform/KVItems.h"
#include "platform/TavroSdk.h"
#include "shopfloor/PBehaviour.h"
#include "shopfloor/TutorialLink.h"

namespace mm {
namespace {

constexpr float MinDragSquared = 1e-10f;
constexpr float MinMoveSquared = 1e-12f;
// A turn of the body smaller than this is no turn (the smoothed view has come to rest).
constexpr float MinTurnRadians = 1e-6f;

// The game clock when the game's managers exist (not in bare scenes such as unit tests).
TimeMangaer* Clock() {
    if (!FindSingletonHost()) return nullptr;
    return TimeMangaer::Instance();
}

std::string Number(float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(v));
    return text;
}

// The press of this finger began over a widget (a button, the stick): it is not a look drag.
bool BeganOverWidget(int fingerId) {
    const ui::EventSystem* events = ui::EventSystem::Find();
    return events && events->PressBeganOverGameObject(fingerId);
}

// Touch 0 while the left mouse button is held is the mouse, not a finger: on the desktop the left button is
// the function button and the view turns with the right button.
bool IsMouse(const Touch& touch) {
    return touch.fingerId == 0 && Input::GetMouseButton(MouseButton::Left);
}

}  // namespace

void PMoveAndView::Awake() {
    sensitivity = GameDefine::defaultSensitivity;
    _rigidbody.Reset(gameObject()->GetComponent<RigidBody>());
    if (const TimeMangaer* clock = Clock()) firstEnter = clock->FirstTimeEnterGameToday();
}

void PMoveAndView::Init(ui::VirtualJoystick* joystick) {
    leftController.Reset(joystick);
    if (!_rigidbody) _rigidbody.Reset(gameObject()->GetComponent<RigidBody>());
    isInit = true;
}

glm::vec3 PMoveAndView::BodyPosition() const {
    // A move queued in a frame without a physics step has not reached the transform yet.
    if (hasQueuedMove_ && transform()->worldVersion() == queuedVersion_) return queuedPosition_;
    return transform()->Position();
}

void PMoveAndView::Update() {
    if (!isInit || !canMove) return;
    if (!brain_) brain_.Reset(gameObject()->GetComponent<PBehaviour>());
    if (const PBehaviour* brain = brain_.Get()) {
        const E_PlayerState s = brain->CurrentState();
        canMove = s == E_PlayerState::空手 || s == E_PlayerState::手拿容器;
        if (!canMove) return;
    }

    const float dt = Time::deltaTime();
    glm::vec3 forward = transform()->Forward();
    glm::vec3 right = transform()->Right();
    forward.y = 0.0f;
    right.y = 0.0f;
    const glm::vec2 stick = leftController ? leftController->Direction() : glm::vec2(0.0f);
    glm::vec3 delta = forward * stick.y * dt * speedMovements + right * stick.x * dt * speedMovements;

    ViewUpdate();

    bool keyboardWalk = false;
    if (Input::GetKey(Key::W) || Input::GetKey(Key::A) || Input::GetKey(Key::S) || Input::GetKey(Key::D)) {
        const float vertical = Input::GetAxis("Vertical");
        const float horizontal = Input::GetAxis("Horizontal");
        delta += forward * vertical * dt * speedMovements + right * horizontal * dt * speedMovements;
        keyboardWalk = vertical != 0.0f || horizontal != 0.0f;
    }
    MoveBody(delta);

    // The stick counts as moving when its two components do not cancel out (a pull along x = -y does not);
    // on the desktop the keys count as well.
    if (stick.x + stick.y != 0.0f || keyboardWalk) {
        ReportFirstMove();
        if (TutorialLink::RunningAt(TutorialLink::Step_移动控制)) tutorialTimeCount += dt;
    }
    if (tutorialTimeCount > TutorialStepSeconds) {
        TutorialLink::GoTo(TutorialLink::Step_拿取盒子);
        tutorialTimeCount = 0.0f;
    }
}

void PMoveAndView::ReportFirstMove() {
    if (!firstEnter) return;
    firstEnter = false;
    const TimeMangaer* clock = Clock();
    KVItems items;
    items.Add(analytics::key::game_action, std::string("move"));
    items.Add(analytics::key::game_day, clock ? clock->GameDay() : 0);
    items.Add(analytics::key::life_day, clock ? clock->PlayDays() : 0);
    TavroSdk::Instance().Track(analytics::event::Game, items);
}

glm::vec2 PMoveAndView::MobileInput() {
    const std::vector<Touch>& touches = Input::touches();
    glm::vec2 drag(0.0f);
    bool tracking = false;

    // The finger that started the drag keeps it until it lifts; other fingers landing or lifting do not
    // make the view jump.
    if (fingerId != -1) {
        const auto it = std::find_if(touches.begin(), touches.end(),
                                     [this](const Touch& t) { return t.fingerId == fingerId; });
        if (it != touches.end()) {
            drag = it->position - lastFingerPos;
            lastFingerPos = it->position;
            tracking = it->phase != TouchPhase::Ended && it->phase != TouchPhase::Canceled;
        }
        if (!tracking) {
            fingerId = -1;
            lastFingerPos = glm::vec2(0.0f);
        }
    }
    // A new drag starts with a finger pressed on the look area (right of the stick's part of the screen),
    // not on a button or the stick; the press itself moves nothing.
    if (fingerId == -1) {
        const float lookAreaLeft = LookAreaStart * Input::screenSize().x;
        for (const Touch& t : touches) {
            if (t.phase != TouchPhase::Began || t.position.x <= lookAreaLeft) continue;
            if (IsMouse(t) || BeganOverWidget(t.fingerId)) continue;
            fingerId = t.fingerId;
            lastFingerPos = t.position;
            tracking = true;
            break;
        }
    }

    if (tracking && TutorialLink::Running()) {
        if (TutorialLink::Step() == TutorialLink::Step_视角控制) tutorialTimeCount += Time::deltaTime();
        if (tutorialTimeCount > TutorialStepSeconds) {
            TutorialLink::GoTo(TutorialLink::Step_移动控制);
            tutorialTimeCount = 0.0f;
        }
    }
    return drag;
}

void PMoveAndView::ViewUpdate() {
    glm::vec2 delta = MobileInput();
    // The desktop: the mouse turns the view while its right button is held.
    if (Input::GetMouseButton(MouseButton::Right) && !Input::GetMouseButtonDown(MouseButton::Right))
        delta += Input::mouseDelta();
    if (glm::dot(delta, delta) >= MinDragSquared)
        GameTool::Log("移动参数:(" + Number(delta.x) + ", " + Number(delta.y) + ")");

    mouseLook.x += delta.x * sensitivity;
    mouseLook.y += delta.y * sensitivity;
    mouseLook.y = std::clamp(mouseLook.y, -PitchLimit, PitchLimit);

    Transform* head = headTrans.Get();
    if (!head) return;
    const glm::quat bodyAim = glm::angleAxis(glm::radians(mouseLook.x), glm::vec3(0.0f, 1.0f, 0.0f));
    const glm::quat bodyNow = glm::slerp(transform()->Rotation(), bodyAim, ViewSmoothing);
    if (RigidBody* body = Body()) {
        // A view at rest leaves the body where it is, so the world can rest with it: the body turns only
        // while the smoothed view still turns it by more than MinTurnRadians.
        const glm::quat turn = glm::conjugate(transform()->Rotation()) * glm::normalize(bodyNow);
        if (2.0f * glm::length(glm::vec3(turn.x, turn.y, turn.z)) > MinTurnRadians)
            body->MoveRotation(bodyNow);
    } else {
        transform()->SetRotation(bodyNow);
    }
    const glm::quat headAim = glm::angleAxis(glm::radians(-mouseLook.y), glm::vec3(1.0f, 0.0f, 0.0f));
    head->SetLocalRotation(glm::slerp(head->localRotation(), headAim, ViewSmoothing));
}

void PMoveAndView::ReSetAimOnThisTime() {
    Transform* head = headTrans.Get();
    if (!head) return;
    mouseLook.x = 0.0f;
    float pitch = head->LocalEulerAngles().x;
    if (pitch > 180.0f) pitch -= 360.0f;
    mouseLook.y = -pitch;
    float yaw = transform()->EulerAngles().y;
    yaw = std::fmod(yaw, 360.0f);
    if (yaw < 0.0f) yaw += 360.0f;
    mouseLook.x = yaw;
}

bool PMoveAndView::Blocked(const glm::vec3& position) const {
    // The body from just above the floor (small steps are walked over) to the top of the head. Static
    // things (walls, counters, racks) and kinematic ones block; loose dynamic things are pushed aside.
    const float bottom = position.y + StepHeight;
    const float top = position.y + 2.0f * BodyHalfExtents.y;
    const glm::vec3 centre(position.x, (bottom + top) * 0.5f, position.z);
    const glm::vec3 half(BodyHalfExtents.x, (top - bottom) * 0.5f, BodyHalfExtents.z);
    const RigidBody* own = Body();
    PhysicsSystem::Get().OverlapBox(centre, half, glm::quat(1.0f, 0.0f, 0.0f, 0.0f), LayerMask::Everything,
                                    QueryTriggers::Ignore, overlaps_);
    for (const Collider* c : overlaps_) {
        const RigidBody* body = c->attachedRigidbody();
        if (own && body == own) continue;
        if (c->gameObject()->IsChildOf(gameObject())) continue;  // what the player carries
        if (body && !body->isKinematic()) continue;
        return true;
    }
    return false;
}

void PMoveAndView::MoveBody(const glm::vec3& delta) {
    if (glm::dot(delta, delta) < MinMoveSquared) return;
    const glm::vec3 from = BodyPosition();
    glm::vec3 to = from + delta;
    // Blocked: slide along the wall on whichever axis is free.
    if (Blocked(to)) {
        const glm::vec3 alongX = from + glm::vec3(delta.x, 0.0f, 0.0f);
        const glm::vec3 alongZ = from + glm::vec3(0.0f, 0.0f, delta.z);
        if (delta.x != 0.0f && !Blocked(alongX)) {
            to = alongX;
        } else if (delta.z != 0.0f && !Blocked(alongZ)) {
            to = alongZ;
        } else {
            return;
        }
    }
    if (RigidBody* body = Body()) {
        body->MovePosition(to);
        queuedPosition_ = to;
        queuedVersion_ = transform()->worldVersion();
        hasQueuedMove_ = true;
    } else {
        transform()->SetPosition(to);
    }
}

}  // namespace mm
