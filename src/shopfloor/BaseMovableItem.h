#pragma once
// Shop furniture the player can move (racks): lying unplaced as a free body, standing in its place, or
// carried as a ghost that shows by its material whether it may be set down where it floats.
//
// The item's object has four children, found by name: "NormalMode" (the normal look, model child "模型"),
// "MoveMode" (the ghost, model child "模型"), "UseArea" (the standing area, model child "模型") and
// "OtherCheck" (the check volume with its probe).

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "host/Object.h"
#include "host/tween/Tween.h"
#include "shopfloor/MovableItemState.h"
#include "shopfloor/OutLineItem.h"
#include "shopfloor/PlayerHeldItems.h"

namespace mm {

class GameObject;
class NavMeshObstacle;
class RayCheck;
class RigidBody;
namespace render {
class Material;
}

class BaseMovableItem : public OutLineItem, public IPlayerHeldRack {
public:
    static constexpr const char* NormalModeName = "NormalMode";
    static constexpr const char* MoveModeName = "MoveMode";
    static constexpr const char* UseAreaName = "UseArea";
    static constexpr const char* OtherCheckName = "OtherCheck";
    static constexpr const char* ModelName = "模型";
    static constexpr float PickUpSeconds = 0.8f;
    static constexpr float CancelSeconds = 0.8f;
    static constexpr float TurnSeconds = 0.3f;
    static constexpr float StandingAreaHeight = 0.1f;
    static constexpr std::array<float, 4> snapAngles{0.0f, 90.0f, 180.0f, 270.0f};
    static constexpr float RackBodyMass = 20.0f;

    MovableItemState myState = MovableItemState::未放置;
    MovableItemState lastState = MovableItemState::未放置;
    Handle<GameObject> normalModeObj, moveModeObj, usedAreaObj, checkObj;
    Handle<RayCheck> checkScript;
    // The layers the probe rays see: the floor racks may stand on and what they may not overlap.
    std::uint32_t checkLayerMask = 0;
    Handle<NavMeshObstacle> nav_Obstacle;
    bool isCanSet = false;
    std::shared_ptr<render::Material> canMaterial, noMaterial;
    glm::vec3 startMovePos{0.0f};
    glm::quat startMoveRot{1.0f, 0.0f, 0.0f, 0.0f};
    Handle<RigidBody> body;
    glm::vec3 modleBonds{0.0f};
    bool onRotate = false;

    // --- set-up ---
    // Finds the children, builds the standing area, the check volume, its probe and the nav obstacle.
    void InitComponent();

    // --- placement ---
    // Switches state; refuses (tip, false) to set down where the last verdict was invalid unless cancelling.
    virtual bool SwitchPlaceMode(MovableItemState newState, bool cancelHandle, bool needSave);
    // Adds a turn of v degrees about the vertical axis over 0.3 s (ignored during the pick-up snap).
    void SetPlaceRotate(int v) override;
    // The player's place and cancel: set down here (saved) when the place is valid; back to before the move.
    bool TryPlace() override;
    void CancelMove() override { CancelPlace(); }
    // Back to the state before the move.
    void CancelPlace();
    // The probe's verdict: kept, and shown by the ghost's material.
    void SwitchModelShowCanSetState(bool ok);
    // Shows or hides the standing area and the check volume.
    void SetUserAreaShow(bool show);
    // The first shelf layer among the descendants exists and is enabled.
    bool CanUse() const;
    // A turn or the pick-up snap is still running.
    bool IsTurning() const;

    // The nearest of 0, 90, 180, 270 degrees on the circle to yaw (on a tie the earlier of them).
    static float SnapYaw(float yawDegrees);

    // The pose the item's record should hold: the pose the move started from while it is carried or
    // gliding back, its own pose otherwise.
    glm::vec3 PoseToSavePosition() const;
    glm::quat PoseToSaveRotation() const;

    void OnDestroy() override;

protected:
    // Runs the turn to its end at once (before setting down, so that only whole quarter turns are saved).
    void FinishTurns();

private:
    void ShowMode(bool moving);
    void EnsureBody();

    Tween turnTween_;
    Tween snapTween_;
    Tween snapLiftTween_;
    Tween glideTween_;
    Tween glideTurnTween_;
    float turnTargetYaw_ = 0.0f;
    bool gliding_ = false;
};

}  // namespace mm
