#pragma once
// A notification of the task system (TaskStatusChanged, DailyTaskRewardClaimed): subscribers are called in
// the order they subscribed, on a copy of the list, so that a subscriber may unsubscribe while called.

#include <functional>
#include <map>
#include <utility>

namespace mm {

template <class... Args>
class TaskEvent {
public:
    using Callback = std::function<void(Args...)>;

    // Returns an id for Unsubscribe.
    int Subscribe(Callback callback) {
        subscribers_.emplace(nextId_, std::move(callback));
        return nextId_++;
    }
    void Unsubscribe(int id) { subscribers_.erase(id); }
    void Clear() { subscribers_.clear(); }
    std::size_t Count() const { return subscribers_.size(); }

    void Raise(Args... args) const {
        const auto copy = subscribers_;
        for (const auto& entry : copy)
            entry.second(args...);
    }

private:
    std::map<int, Callback> subscribers_;
    int nextId_ = 1;
};

}  // namespace mm
