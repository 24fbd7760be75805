/*
 * Keeps one process-wide record behind the static calls: each report is logged, but only the first
 * sets the flag and the reason.
 */
#include "host/StartupStatus.h"

#include "host/Log.h"

namespace mm {
namespace {

struct State {
    bool failed = false;
    std::string reason;
};

// Built on the first call, so no static initialisation order matters.
State& Current() {
    static State state;
    return state;
}

}  // namespace

void StartupStatus::Fail(std::string_view reason) {
    Log::Error("Start-up failed: " + std::string(reason));
    State& state = Current();
    if (state.failed) return;
    state.failed = true;
    state.reason = reason;
}

bool StartupStatus::Failed() {
    return Current().failed;
}

const std::string& StartupStatus::Reason() {
    return Current().reason;
}

void StartupStatus::ResetForTests() {
    Current() = State{};
}

}  // namespace mm
