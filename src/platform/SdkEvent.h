#pragma once
// A multicast notification without arguments (OnVideoRewardSuccessEvent): subscribers are called in the
// order they subscribed, on a copy of the list.

#include <functional>
#include <map>
#include <utility>

namespace mm {

class SdkEvent {
public:
    // Returns an id for Unsubscribe.
    int Subscribe(std::function<void()> callback) {
        subscribers_.emplace(nextId_, std::move(callback));
        return nextId_++;
    }
    void Unsubscribe(int id) { subscribers_.erase(id); }
    void Clear() { subscribers_.clear(); }
    std::size_t Count() const { return subscribers_.size(); }

    void Raise() const {
        const auto copy = subscribers_;
        for (const auto& [id, callback] : copy)
            callback();
    }

private:
    std::map<int, std::function<void()>> subscribers_;
    int nextId_ = 1;
};

}  // namespace mm
