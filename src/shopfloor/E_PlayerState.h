#pragma once
// What the player is doing; decides whether it may walk and what its hands and eyes are allowed to touch.

namespace mm {

enum class E_PlayerState : int {
    空手 = 0,      // empty-handed: walks freely, can pick up a box or a rack
    手拿容器 = 1,  // holding a container: carries one box in the hand
    收银 = 2,      // cashiering: stands at the checkout counter, cannot walk
    结算 = 3,      // settling: a payment is being taken at the counter, cannot walk
};

// True in the two counter states, where the player neither walks nor looks at items.
constexpr bool IsCounterState(E_PlayerState s) {
    return s == E_PlayerState::收银 || s == E_PlayerState::结算;
}

}  // namespace mm
