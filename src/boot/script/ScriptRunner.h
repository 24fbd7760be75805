#pragma once
// Runs a parsed script against the running game, one command after the other, and writes one line per
// command with its line number, the frame it finished in and its result:
//
//   script line 4, frame 75: expect scene = Main_Game_1 -> ok (scene is Main_Game_1)
//   script line 5, frame 75: expect money = 30 -> FAILED: money is 20
//
// The run stops at the first command that fails. Exit codes: 0 when every command held, 1 when one failed,
// 2 for a script that does not parse (see ParseErrorExit).

#include <cstdio>
#include <string>

#include "boot/script/ScriptContext.h"
#include "boot/script/ScriptParser.h"

namespace mm::script {

class ScriptRunner {
public:
    static constexpr int Passed = 0;
    static constexpr int Failed = 1;
    static constexpr int ParseErrorExit = 2;

    ScriptRunner(Engine& engine, ScriptHost& host, std::FILE* out = stdout);
    ~ScriptRunner();
    ScriptRunner(const ScriptRunner&) = delete;
    ScriptRunner& operator=(const ScriptRunner&) = delete;

    // Runs every step; answers Passed or Failed. `name` heads the summary line.
    int Run(const Script& script, const std::string& name = "script");
    // Before the game starts: a fresh save begins with the tutorial finished, so that a script plays the
    // shop as a returning player does, unless the script holds the line "# tutorial: on". A save that
    // already holds a step (a second start, `# after:`) is left as it is.
    static void PrepareFreshSave(const Script& script);
    // Writes the parse errors of a script ("FILE:3: unknown command 'tapp'") and answers ParseErrorExit.
    static int ReportParseErrors(const Script& script, const std::string& file, std::FILE* out);

    // The line of the step that failed in the last run; 0 when none failed.
    int failedLine() const { return failedLine_; }
    // Whether the last run ended at a `quit` (a windowed game then ends too instead of playing on).
    bool quitByScript() const { return quitByScript_; }
    ScriptContext& context() { return context_; }

private:
    ScriptContext context_;
    std::FILE* out_;
    int logListener_ = 0;
    int failedLine_ = 0;
    bool quitByScript_ = false;
};

}  // namespace mm::script
