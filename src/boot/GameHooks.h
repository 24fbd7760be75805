#pragma once
// Connects the screens' hooks to the systems that own their values, once the game is registered: the
// heads-up display reads the customers inside (NpcManager), the player's payment state, the tutorial's step
// and the delivery queue; the price screen reads the remote maximum energy usage M.

namespace mm::boot {

class GameHooks {
public:
    static void Install();
};

}  // namespace mm::boot
