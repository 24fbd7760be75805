#pragma once
// The player's legs and neck: walking by the on-screen stick (and W A S D), looking around by dragging on
// the right part of the screen (or with the mouse while its right button is held), the body turned and
// moved through its rigid body so that walls, counters and racks stop it. Also reports the day's first
// movement and feeds the tutorial's look and move steps.

#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "host/Component.h"
#include "host/Object.h"

namespace mm {

class PBehaviour;
class Collider;
class RigidBody;
class Transform;
namespace ui {
class VirtualJoystick;
}

class PMoveAndView final : public Component {
public:
    // Touches right of this share of the screen width drive the view; the left part belongs to the stick.
    static constexpr float LookAreaStart = 0.4f;
    static constexpr float PitchLimit = 45.0f;
    // Share of the way to the aimed yaw and pitch the body and head turn each frame.
    static constexpr float ViewSmoothing = 0.2f;
    // Seconds of looking (step 3) or walking (step 4) after which the tutorial moves on.
    static constexpr float TutorialStepSeconds = 1.0f;
    // The body's footprint for the wall test, and the height below which things are stepped over.
    static constexpr glm::vec3 BodyHalfExtents{0.3f, 0.9f, 0.3f};
    static constexpr float StepHeight = 0.2f;

    // --- fields (the values the player starts with) ---
    // Degrees of turn per pixel of look drag.
    float sensitivity = 0.2f;
    // Accumulated yaw (x) and pitch (y) in degrees.
    glm::vec2 mouseLook{0.0f};
    bool canMove = true;
    // Walking speed, world units per second at full stick.
    float speedMovements = 5.0f;
    // Carried, not used by any movement rule.
    float speedContinuousLook = 100.0f;
    float speedProgressiveLook = 3000.0f;
    bool onJumping = false;
    float f_jumpingSleep = 1.5f;
    bool continuousRightController = true;
    // Shared timer of the tutorial's look and move steps.
    float tutorialTimeCount = 0.0f;
    // The first movement of the day is still to be reported.
    bool firstEnter = false;

    // --- set-up ---
    // Starts movement with the on-screen stick (the control screen, once the player exists).
    void Init(ui::VirtualJoystick* joystick);
    bool IsInit() const { return isInit; }
    // The head that pitches (the camera's pivot).
    void SetHead(Transform* head) { headTrans.Reset(head); }
    Transform* HeadTrans() const { return headTrans.Get(); }
    ui::VirtualJoystick* LeftController() const { return leftController.Get(); }
    // Re-reads yaw and pitch from the current orientation of body and head.
    void ReSetAimOnThisTime();

    // --- look drag state ---
    // The finger driving the view, -1 when none.
    int FingerId() const { return fingerId; }

    // --- per frame ---
    void Awake() override;
    void Update() override;

    // The drag of this frame in pixels (zero when no finger drives the view); tracks one finger from its
    // press. Exposed for the tests.
    glm::vec2 MobileInput();

private:
    void ViewUpdate();
    // Moves the body by delta (world units), sliding along what blocks it.
    void MoveBody(const glm::vec3& delta);
    bool Blocked(const glm::vec3& position) const;
    RigidBody* Body() const { return _rigidbody.Get(); }
    glm::vec3 BodyPosition() const;
    void ReportFirstMove();

    Handle<PBehaviour> brain_;
    Handle<ui::VirtualJoystick> leftController;
    Handle<Transform> headTrans;
    Handle<RigidBody> _rigidbody;
    bool isInit = false;
    int fingerId = -1;
    glm::vec2 lastFingerPos{0.0f};
    // A move queued on the body and not yet taken by a physics step (frames without a step add to it).
    glm::vec3 queuedPosition_{0.0f};
    unsigned queuedVersion_ = 0;
    bool hasQueuedMove_ = false;
    // What Blocked found, kept so that walking allocates nothing.
    mutable std::vector<Collider*> overlaps_;
};

}  // namespace mm
