#pragma once
// The player's brain: its state (E_PlayerState), the box in its hand, the rack it is moving, the routing of
// the function button to what it holds or looks at, jumping, the counter states and the camera moves of the
// checkout and the tutorial. One per shop scene, reached by everyone through GameDefine::p_Control (set
// when the player is created). It works with LookWhatLook (the eyes) and PMoveAndView (legs and neck) on
// the same object; the camera sits on a child, the carried box on the child "Hand".

#include <functional>

#include <glm/vec3.hpp>

#include "host/Component.h"
#include "host/Object.h"
#include "host/tween/Easing.h"
#include "shopfloor/E_PlayerState.h"

namespace mm {

class BaseItem;
class GameObject;
class ISensedByplayer;
class IPlayerHeldBox;
class IPlayerHeldRack;
class LookWhatLook;
class OutLineItem;
class PMoveAndView;
class RackLayout;
class RigidBody;
class Transform;
class TrashCan;
namespace render {
class Camera;
}

class PBehaviour final : public Component {
public:
    using Callback = std::function<void()>;

    static constexpr const char* HandName = "Hand";
    // Seconds between two jumps.
    static constexpr float JUMP_SLEEP_TIME = 1.5f;
    // The impulse of a jump, along the player's forward and up (world units, on the body's mass).
    static constexpr float JumpForward = 2.0f;
    static constexpr float JumpUp = 5.0f;
    // Where the camera sits in the player when it is back in the head.
    static constexpr glm::vec3 EyesLocalPosition{0.0f, 1.7f, 0.0f};
    // How long leaving the counter takes to bring the eyes back.
    static constexpr float QuitCounterSeconds = 1.5f;
    static constexpr const char* TakeBoxSound = "拿起纸箱";

    // --- fields ---
    E_PlayerState currentState = E_PlayerState::空手;
    // A jump may start.
    bool canJump = true;

    // --- properties ---
    E_PlayerState CurrentState() const { return currentState; }
    // The movement switch of PMoveAndView.
    bool CanMove() const;
    void CanMove(bool value);
    // The look sensitivity of PMoveAndView (degrees per pixel of drag).
    float Sensitivity() const;
    void Sensitivity(float value);
    // The gaze target, or nullptr.
    ISensedByplayer* OnLook() const;
    // The gaze target's handle object, or nullptr.
    BaseItem* OnGazeWhat() const;
    LookWhatLook* MyEyes() const { return myEyes.Get(); }
    PMoveAndView* MyLeg() const { return myLeg.Get(); }
    Transform* MyHand() const { return myHand.Get(); }
    // The box in the hand (onTakeBox), or nullptr.
    BaseItem* OnTakeBox() const { return onTakeBox.Get(); }
    // The rack being moved (onHoldMoveItem) and the object LookForPlace keeps under the gaze, or nullptr.
    OutLineItem* OnHoldMoveItem() const { return onHoldMoveItem.Get(); }
    GameObject* OnPlaceObject() const { return onPlaceObject.Get(); }
    // The first camera among the player's descendants.
    render::Camera* EyesCamera() const;

    // --- the function button ---
    // Short press: the held box's OnHandleByPlayer, else the gaze target's.
    void HandleItem();
    // Long press: the held box's OnHandleByPlayer, else the gaze target's OnLongPressHandleByPlayer.
    void LongPressHandleItem();
    // Jumps when allowed (once per JUMP_SLEEP_TIME).
    void Jump();

    // --- the box in the hand ---
    // A box is held and it is a carton.
    bool BoxCanSwitch() const;
    // Opens or closes the held carton.
    void SwitchBox();
    // Takes a box (a MyBox) into the hand; refused (false, with a warning) while one is held.
    bool TakeTheBox(BaseItem* box);
    // Empties the hand when `box` is the held box.
    void OnDropTheBox(BaseItem* box);
    // Tell the held box which shelf layer or trash can it would go to (nothing without a held box).
    void SetRack2Box(RackLayout* layer);
    void SetTrashCan2Box(TrashCan* trashCan);

    // --- moving a rack ---
    // Starts moving a rack (a BaseMovableItem); `object` is what LookForPlace keeps under the gaze.
    void SetHoldItem(OutLineItem* item, GameObject* object);
    // Sets the held rack down; a refused place keeps it held.
    void PlaceItem();
    void SetPlaceRotate(int degrees);
    // Puts the rack back where it was.
    void CancelPlace();
    // Selling racks does not exist: logs an error and does nothing else.
    void SaleRack();

    // --- the counter ---
    // State 收银.
    void EnterMakeMoneyState();
    // Only in 收银: hides the counter screen, brings the eyes back, then returns to the screens shown
    // before, state 空手 and movement on.
    void QuitMakeMoneyMode();
    // The checkout's answer whether a hired cashier works it (automatic mode); set by the checkout.
    static inline std::function<bool()> checkoutIsAutomatic;

    // --- camera moves (tweens) ---
    // Flies the camera to the target's world pose; the player's children are switched off, the body held.
    void MoveMyEyes(Transform* target, float moveTime, Ease easeType, Callback onMoveEnd);
    // Brings the camera back into the head and the player's children back on.
    void EyesBack(float moveTime, Ease easeType, Callback onMoveEnd);
    // Turns the view towards a point, then hands control back (ResetLookAt).
    void GoToLookAtPos(const glm::vec3& target, float moveTime, Ease easeType, Callback onMoveEnd);
    void GoToLookAtGameObj(GameObject* target, float moveTime, Ease easeType, Callback onMoveEnd);
    // Takes the camera's world yaw into the body and its pitch into the head, and movement back on.
    void ResetLookAt(Callback onMoveEnd);

    // --- lifecycle ---
    void Awake() override;
    void OnDestroy() override;

private:
    void OnSwitchCounterUIPanel(int paymentType);
    RigidBody* Body() const;
    IPlayerHeldBox* HeldBox() const;
    IPlayerHeldRack* HeldRack() const;
    // Switches every direct child of the player on or off.
    void SetChildrenActive(bool active);
    static void ShowControlScreen(bool show);

    Handle<LookWhatLook> myEyes;
    Handle<Transform> myHand;
    Handle<PMoveAndView> myLeg;
    Handle<BaseItem> onTakeBox;
    Handle<OutLineItem> onHoldMoveItem;
    Handle<GameObject> onPlaceObject;
};

}  // namespace mm
