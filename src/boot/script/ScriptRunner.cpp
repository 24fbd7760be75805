/*
 * Plays parsed steps in order through the run function of their command entries and prints the
 * results. The steps share one context, which also receives the log lines written while the runner
 * exists. A run ends early on a failure, a quit or a kill; the first two return to the caller,
 * while a kill ends the process from inside Run.
 */
#include "boot/script/ScriptRunner.h"

#include <cstdlib>

#include "host/Engine.h"
#include "host/Log.h"
#include "progression/TutorialManager.h"

namespace mm::script {

ScriptRunner::ScriptRunner(Engine& engine, ScriptHost& host, std::FILE* out)
    : context_(engine, host), out_(out) {
    // The listener captures this, so it must be gone before the context is; the destructor removes
    // it before the members are destroyed.
    logListener_ =
        Log::AddListener([this](LogLevel, std::string_view text) { context_.AddLogLine(std::string(text)); });
}

ScriptRunner::~ScriptRunner() {
    Log::RemoveListener(logListener_);
}

int ScriptRunner::Run(const Script& script, const std::string& name) {
    // Reset here so that a reused runner reports on its latest run only.
    failedLine_ = 0;
    quitByScript_ = false;
    for (const ScriptStep& step : script.steps) {
        const Outcome outcome = step.command->run(context_, step.args);
        // Read after the command has run, since a command may take many frames.
        const long frame = context_.engine().frameCount();
        if (!outcome.ok) {
            failedLine_ = step.line;
            std::fprintf(out_, "script line %d, frame %ld: %s -> FAILED: %s\n", step.line, frame,
                         step.source.c_str(), outcome.detail.c_str());
            std::fprintf(out_, "%s: FAILED at line %d\n", name.c_str(), step.line);
            std::fflush(out_);
            return Failed;
        }
        if (outcome.detail.empty())
            std::fprintf(out_, "script line %d, frame %ld: %s -> ok\n", step.line, frame,
                         step.source.c_str());
        else
            std::fprintf(out_, "script line %d, frame %ld: %s -> ok (%s)\n", step.line, frame,
                         step.source.c_str(), outcome.detail.c_str());
        if (outcome.kill) {
            // No destructor runs and nothing is flushed: the next start sees what a killed game leaves.
            std::fprintf(out_, "%s: passed, killed at line %d\n", name.c_str(), step.line);
            std::fflush(out_);
            std::fflush(stderr);
            std::_Exit(Passed);
        }
        // A quit counts as passed: the loop ends and the summary below is still printed.
        if (outcome.quit) {
            quitByScript_ = true;
            break;
        }
    }
    std::fprintf(out_, "%s: passed, %zu commands\n", name.c_str(), script.steps.size());
    std::fflush(out_);
    return Passed;
}

int ScriptRunner::ReportParseErrors(const Script& script, const std::string& file, std::FILE* out) {
    for (const ParseError& e : script.errors)
        std::fprintf(out, "%s:%d: %s\n", file.c_str(), e.line, e.message.c_str());
    std::fprintf(out, "%s: %zu line%s could not be read; nothing was run\n", file.c_str(),
                 script.errors.size(), script.errors.size() == 1 ? "" : "s");
    std::fflush(out);
    return ParseErrorExit;
}

void ScriptRunner::PrepareFreshSave(const Script& script) {
    if (!script.playsTutorial) TutorialManager::SaveCompletedUnlessStarted();
}

}  // namespace mm::script
