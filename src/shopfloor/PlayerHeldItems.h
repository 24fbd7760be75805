#pragma once
// What the player needs of the things it carries. The box (MyBox) and the movable rack (BaseMovableItem)
// implement these next to their item base, so the player reaches them without knowing their classes:
//
//   class MyBox : public BaseItem, public IPlayerHeldBox { ... };
//   player->TakeTheBox(this);                // the box, when it is picked up
//
// A carried box or rack that does not implement its interface is still held and handled (its
// OnHandleByPlayer runs); only the box- or rack-specific requests are skipped.

namespace mm {

class GameObject;
class RackLayout;
class TrashCan;

class IPlayerHeldBox {
public:
    virtual ~IPlayerHeldBox() = default;
    // A carton (纸箱), which has a lid the player can open and close.
    virtual bool IsCarton() const = 0;
    // Opens or closes the carton's lid.
    virtual void SwitchBox() = 0;
    // The shelf layer the player looks at while holding the box (nullptr: none); the box checks it at once.
    virtual void SetTargetStorage(RackLayout* layer) = 0;
    // The trash can the player looks at while holding the box (nullptr: none).
    virtual void SetTargetTrashCan(TrashCan* trashCan) = 0;
};

class IPlayerHeldRack {
public:
    virtual ~IPlayerHeldRack() = default;
    // Sets the carried rack down where it floats (置立, saved); false when the place is not valid.
    virtual bool TryPlace() = 0;
    // Puts the rack back where it was before the move.
    virtual void CancelMove() = 0;
    // Turns the carried rack by degrees (-90 left, +90 right).
    virtual void SetPlaceRotate(int degrees) = 0;
};

}  // namespace mm
