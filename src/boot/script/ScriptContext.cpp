/*
 * Steps the run frame by frame through the host until the first refused frame, whose reason is
 * kept and stops all further stepping.
 */
#include "boot/script/ScriptContext.h"

#include "host/Engine.h"

namespace mm::script {

bool ScriptContext::Frame() {
    if (!ended_.empty()) return false;
    if (host_.StepFrame()) return true;
    ended_ = "the run ended (window closed, quit requested or the frame limit reached)";
    return false;
}

bool ScriptContext::Frames(long count) {
    for (long i = 0; i < count; ++i)
        if (!Frame()) return false;
    return true;
}

bool ScriptContext::StepUntil(const std::function<bool()>& done, double timeoutSeconds) {
    const double until = engine_.unscaledTime() + timeoutSeconds;
    while (!done()) {
        // Tested after done(), so a condition met by the latest frame still counts as success past
        // the deadline.
        if (engine_.unscaledTime() >= until) return false;
        if (!Frame()) return false;
    }
    return true;
}

void ScriptContext::AddLogLine(std::string line) {
    log_.push_back(std::move(line));
    if (log_.size() > MaxLogLines) log_.pop_front();
}

}  // namespace mm::script
