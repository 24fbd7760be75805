#pragma once
// The contract between the player and everything on the shop floor it can look at and act on. The player
// keeps it this way (see LookWhatLook and PBehaviour):
//   1. while an item is the gaze target, OnLookMe is called once every frame, then TryGetHandleScript
//      <BaseItem> is asked for what the info panel shows (nothing when it answers false);
//   2. when the gaze moves elsewhere, the old target's OnNotLookMe is called exactly once, before the new
//      target's first OnLookMe;
//   3. a short press goes to the held box if any, else to the gaze target (OnHandleByPlayer); a long press
//      goes to the held box's OnHandleByPlayer, else to the gaze target's OnLongPressHandleByPlayer;
//   4. nothing of this is called while the player is at the counter (收银, 结算).

#include "host/Object.h"

namespace mm {

class PBehaviour;

class ISensedByplayer {
public:
    virtual ~ISensedByplayer() = default;

    // The item is in sight (every frame while it is the gaze target).
    virtual void OnLookMe(PBehaviour* player) = 0;
    // The item left the sight (once).
    virtual void OnNotLookMe(PBehaviour* player) = 0;
    // Short press of the function button.
    virtual void OnHandleByPlayer(PBehaviour* player) = 0;
    // Long press of the function button.
    virtual void OnLongPressHandleByPlayer(PBehaviour* player) = 0;

    // Hands out the object that stands for this item in the info panel and the screen rules: the item's
    // stand-in (HandleStandIn) when it is a T, else the item itself when it is a T; answers false (and
    // nullptr) otherwise.
    template <class T>
    bool TryGetHandleScript(T*& script) {
        if (Object* standIn = HandleStandIn()) {
            if (T* s = dynamic_cast<T*>(standIn)) {
                script = s;
                return true;
            }
        }
        if (T* self = dynamic_cast<T*>(this)) {
            script = self;
            return true;
        }
        script = nullptr;
        return false;
    }

protected:
    // What an item stands for, tried before the item itself: a shelf layer or rack handle answers its rack.
    // Most items stand for themselves (nullptr).
    virtual Object* HandleStandIn() { return nullptr; }
};

}  // namespace mm
