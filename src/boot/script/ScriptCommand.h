#pragma once
// The commands and values of the script language, in two tables (ScriptCommands.cpp). A new command is one
// entry in Commands() and one function; a new value that `expect`, `wait until` and `print` can read is one
// entry in Values() and one function.
//
// An entry's `params` is its grammar after its name, one placeholder per word:
//   N        a whole number >= 0          S      seconds >= 0 (game time)
//   X Y      a number from -1 to 1        DX DY D  any number
//   OP       = != < <= > >= contains      a|b    one of the words listed
//   NAME     an SDL key name (E, Space)   CONDITION  a value, then [OP] VALUE (the rest of the line)
//   EXPR     a value (the rest of the line)
//   [word X] an optional word and its value, at the end of the line
// Any other placeholder (PATH, OBJECT, KEY, FILE, VALUE ...) is one word of text.

#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "boot/script/ScriptLanguage.h"
#include "host/Input.h"

namespace mm::script {

class ScriptContext;
struct Condition;
struct ValueRead;

// What the parser made of a line's words, in the order of the entry's placeholders.
struct Args {
    std::vector<std::string> words;
    std::vector<double> numbers;  // the number each word reads as (0 for text)
    std::map<std::string, double, std::less<>> options;
    std::shared_ptr<const Condition> condition;  // CONDITION
    std::shared_ptr<const ValueRead> value;      // EXPR

    const std::string& Text(std::size_t i) const { return words.at(i); }
    double Number(std::size_t i) const { return numbers.at(i); }
    double Option(std::string_view name, double otherwise) const {
        auto it = options.find(name);
        return it == options.end() ? otherwise : it->second;
    }
};

// The result of a command: done, or failed and why; `detail` is shown after the command in the output.
struct Outcome {
    bool ok = true;
    std::string detail;
    bool quit = false;  // the script ends after this command
    bool kill = false;  // the program stops after this command as a killed process does: nothing is saved

    static Outcome Done(std::string detail = {}) { return {true, std::move(detail)}; }
    static Outcome Failed(std::string why) { return {false, std::move(why)}; }
};

// A value read from the game: the value as text, or why it cannot be read.
struct Reading {
    bool ok = true;
    std::string value;

    static Reading Of(std::string value) { return {true, std::move(value)}; }
    static Reading Missing(std::string why) { return {false, std::move(why)}; }
};

using CommandFn = Outcome (*)(ScriptContext&, const Args&);
using ValueFn = Reading (*)(ScriptContext&, const Args&);

struct CommandEntry {
    std::string_view name;  // one word, or two for the forms of wait ("wait frames")
    std::string_view params;
    std::string_view summary;
    CommandFn run;
};

struct ValueEntry {
    std::string_view name;
    std::string_view params;
    std::string_view summary;
    // The comparison of `expect NAME ... VALUE` written without OP.
    CompareOp defaultOp;
    ValueFn read;
};

// One value with its arguments: `money`, `pref CurrentMoney`, `text Shop/标题`.
struct ValueRead {
    const ValueEntry* entry = nullptr;
    Args args;
    std::string source;  // as written, for the output
};

// `money >= 20`: a value, a comparison and the expected value.
struct Condition {
    ValueRead read;
    CompareOp op = CompareOp::Equal;
    std::string expected;
};

std::span<const CommandEntry> Commands();
std::span<const ValueEntry> Values();

// The game's key for an SDL key name ("E", "Space", "Escape"), when the game reads that key.
std::optional<Key> GameKey(std::string_view sdlName);
// The names GameKey takes, for messages.
std::string GameKeyNames();

// Reads the value and compares it; the detail names the value seen ("money is 20").
Outcome Evaluate(ScriptContext& context, const Condition& condition);

}  // namespace mm::script
