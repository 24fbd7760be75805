#pragma once
// Reads a whole script before anything runs, so a typo on the last line is reported before the first
// command moves a finger. Every line is checked against the command tables (ScriptCommand.h): the command
// must exist and its words must fit its placeholders.

#include <string>
#include <string_view>
#include <vector>

#include "boot/script/ScriptCommand.h"

namespace mm::script {

struct ScriptStep {
    int line = 0;        // 1-based
    std::string source;  // the line as written, without its comment
    const CommandEntry* command = nullptr;
    Args args;
};

struct ParseError {
    int line = 0;
    std::string message;
};

// A script that holds this line plays a fresh save's tutorial; any other starts with it finished.
inline constexpr std::string_view TutorialHeader = "# tutorial: on";

struct Script {
    std::vector<ScriptStep> steps;
    std::vector<ParseError> errors;
    bool playsTutorial = false;
    bool ok() const { return errors.empty(); }
};

class ScriptParser {
public:
    // Parses the text of a script; every faulty line is listed in `errors`.
    static Script Parse(std::string_view text);
    // Parses one line's words (without the line number); false with the reason in `error`.
    static bool ParseLine(const std::vector<Word>& words, ScriptStep& step, std::string& error);
    // The usage line of a command or value: its name and params ("tap PATH").
    static std::string Usage(std::string_view name, std::string_view params);
};

}  // namespace mm::script
