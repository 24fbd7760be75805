#pragma once
// A callback that fires at most once when two sources race (a reply and a time-out): Invoke calls Complete
// when it is set and, with clear, forgets it, so that a later Invoke does nothing.

#include <functional>
#include <utility>

namespace mm {

template <class T = void>
class ActionHandler {
public:
    ActionHandler() = default;
    explicit ActionHandler(std::function<void(const T&)> complete) : Complete(std::move(complete)) {}

    void Invoke(const T& value, bool clear) {
        if (!Complete) return;
        // Taken out first: the callback may start another round that sets a new Complete.
        std::function<void(const T&)> callback = Complete;
        if (clear) Complete = nullptr;
        callback(value);
    }

    std::function<void(const T&)> Complete;
};

template <>
class ActionHandler<void> {
public:
    ActionHandler() = default;
    explicit ActionHandler(std::function<void()> complete) : Complete(std::move(complete)) {}

    void Invoke(bool clear) {
        if (!Complete) return;
        std::function<void()> callback = Complete;
        if (clear) Complete = nullptr;
        callback();
    }

    std::function<void()> Complete;
};

}  // namespace mm
