#pragma once
// What a task reward pays.

#include <string_view>

namespace mm {

enum class RewardType : int {
    Cash = 0,  // money
    San = 1,   // energy
};

// "Cash" or "San"; "" for a number that names no value.
constexpr std::string_view RewardTypeName(RewardType type) {
    switch (type) {
        case RewardType::Cash:
            return "Cash";
        case RewardType::San:
            return "San";
    }
    return "";
}

}  // namespace mm
