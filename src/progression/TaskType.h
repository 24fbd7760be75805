#pragma once
// The two kinds of task: daily tasks reset every task day and pay once; endless achievements pay each
// time their goal is reached and then raise it.

#include <string_view>

namespace mm {

enum class TaskType : int {
    Daily = 0,
    InfiniteAchievement = 1,
};

// "Daily" or "InfiniteAchievement"; "" for a number that names no value.
constexpr std::string_view TaskTypeName(TaskType type) {
    switch (type) {
        case TaskType::Daily:
            return "Daily";
        case TaskType::InfiniteAchievement:
            return "InfiniteAchievement";
    }
    return "";
}

}  // namespace mm
