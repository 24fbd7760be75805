#pragma once
// The state of an asynchronous request to the asset service: done or not, succeeded or failed, a progress
// fraction, the result and, on failure, the reason. Requests complete in a later frame; callers either
// keep the handle and wait (co_await WaitUntil{[op = handle.get()] { return op->IsDone(); }}; capture the
// plain pointer: g++ 12 destroys a closure made inside a co_await expression twice) or add a completion
// callback. Dropping the last handle releases the request.

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace mm {

enum class AsyncOperationStatus { None, Succeeded, Failed };

template <class T>
class AssetOperation {
public:
    using Callback = std::function<void(const AssetOperation&)>;

    // --- state ---
    bool IsDone() const { return status_ != AsyncOperationStatus::None; }
    AsyncOperationStatus status() const { return status_; }
    bool Succeeded() const { return status_ == AsyncOperationStatus::Succeeded; }
    // Meaningful once the request succeeded.
    const T& result() const { return result_; }
    // Why the request failed (empty otherwise).
    const std::string& Error() const { return error_; }
    // 0 to 1; 1 once done.
    float PercentComplete() const { return IsDone() ? 1.0f : percent_; }

    // Runs callback when the request completes, or at once when it already has.
    void OnCompleted(Callback callback) {
        if (IsDone()) {
            callback(*this);
            return;
        }
        callbacks_.push_back(std::move(callback));
    }

    // --- used by the service ---
    void SetPercent(float percent) { percent_ = percent < 0.0f ? 0.0f : (percent > 1.0f ? 1.0f : percent); }
    void Succeed(T result) {
        if (IsDone()) return;
        result_ = std::move(result);
        status_ = AsyncOperationStatus::Succeeded;
        RunCallbacks();
    }
    void Fail(std::string error) {
        if (IsDone()) return;
        error_ = std::move(error);
        status_ = AsyncOperationStatus::Failed;
        RunCallbacks();
    }

private:
    void RunCallbacks() {
        std::vector<Callback> callbacks;
        callbacks.swap(callbacks_);
        for (auto& callback : callbacks)
            callback(*this);
    }

    AsyncOperationStatus status_ = AsyncOperationStatus::None;
    float percent_ = 0.0f;
    T result_{};
    std::string error_;
    std::vector<Callback> callbacks_;
};

// A request as callers hold it; empty when there is none (or it was released).
template <class T>
using AssetHandle = std::shared_ptr<AssetOperation<T>>;

}  // namespace mm
