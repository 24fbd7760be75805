/*
 * Runs the facade's delays and conditions as coroutines on the host component, and supplies the
 * toast that lives on the same object.
 */
#include "platform/TavroSdkHost.h"

#include <utility>

#include "host/GameObject.h"
#include "host/Routine.h"
#include "platform/TavroToast.h"
#include "platform/TavroToastView.h"

namespace mm {
namespace {

// Parameters are taken by value so that they live in the coroutine and outlast the call to After.
Routine CallAfter(float seconds, std::function<void()> callback) {
    co_await WaitRealSeconds{seconds};
    callback();
}

Routine CallWhen(std::function<bool()> condition, std::function<void()> callback) {
    // A named awaiter: g++ 12 mishandles a temporary awaiter built from a coroutine parameter.
    WaitUntil until{condition};
    co_await until;
    callback();
}

}  // namespace

void TavroSdkHost::After(float seconds, std::function<void()> callback) {
    StartRoutine(CallAfter(seconds, std::move(callback)));
}

void TavroSdkHost::When(std::function<bool()> condition, std::function<void()> callback) {
    StartRoutine(CallWhen(std::move(condition), std::move(callback)));
}

// Looks on the object each time, so a later call finds the toast made earlier and the view is
// built once.
TavroToast* TavroSdkHost::Toast() {
    if (TavroToast* toast = gameObject()->GetComponent<TavroToast>()) return toast;
    auto* toast = gameObject()->AddComponent<TavroToast>();
    BuildTavroToastView(*toast);
    return toast;
}

}  // namespace mm
