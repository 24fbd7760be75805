#pragma once
// The receiver of a character's animation events: forwards them to optional listeners.

#include <functional>

#include "host/Component.h"

namespace mm {

class AnimationEvents final : public Component {
public:
    std::function<void()> OnPickItemInHand;
    std::function<void()> OnDropItemInBag;
    std::function<void(int)> OnWaitingAnimSwitch;
    std::function<void()> OnFoodDown;

    void PickItemInHand() {
        if (OnPickItemInHand) OnPickItemInHand();
    }
    void DropItemInBag() {
        if (OnDropItemInBag) OnDropItemInBag();
    }
    void WaitingAnimSwitch(int animCount) {
        if (OnWaitingAnimSwitch) OnWaitingAnimSwitch(animCount);
    }
    void FoodDown() {
        if (OnFoodDown) OnFoodDown();
    }
    void EnableCustomerSmartPhoneProp(bool /*enable*/) {}
    void IdleAnimSwitch() {}
    void WalkAnimSwitch(int /*animCount*/) {}
};

}  // namespace mm
