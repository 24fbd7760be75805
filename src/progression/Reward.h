#pragma once
// One reward of a task: what it pays and how much.

#include "progression/RewardType.h"

namespace mm {

struct Reward {
    RewardType type = RewardType::Cash;
    int amount = 0;

    bool operator==(const Reward&) const = default;
};

}  // namespace mm
