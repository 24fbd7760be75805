/*
 * Turns script text into steps that hold a command table entry and its checked arguments. Parse
 * cuts the text into lines and words. ParseLine then finds the command, reads its params string
 * into a Grammar and fits the words to it, optional pairs from the end first, then the fixed
 * placeholders from the front. Conditions and values have their own readers, and a value brings a
 * second params string from the value table. A failed check returns false with the reason in the
 * error string; Parse files it under the line number and goes on, so one pass reports several
 * faulty lines.
 */
#include "boot/script/ScriptParser.h"

#include <cmath>

namespace mm::script {
namespace {

// The largest count or number of seconds a script may ask for: far beyond any run, far below overflow.
constexpr double MaxCount = 1e9;
constexpr double MaxSeconds = 1e7;

// Selects the check TakeWord makes on a single word. Condition and Expr may span several words, so
// ParseLine hands them to ParseCondition and ParseValue instead.
enum class Kind { Count, Seconds, Axis, Number, Op, Choice, KeyName, Condition, Expr, Text };

// The name is a view into the table's params string, which must outlive it. For a Choice it is the
// whole list of alternatives, such as "a|b", that IsChoice searches.
struct Param {
    std::string_view name;
    Kind kind = Kind::Text;
};

struct OptionalParam {
    std::string_view word;  // "timeout"
    Param value;
};

struct Grammar {
    std::vector<Param> fixed;
    std::vector<OptionalParam> optional;
};

// The '|' test comes first, so a list of alternatives is a Choice whatever its parts are called. A
// placeholder not listed here, such as PATH, becomes Text and only has to be non-empty.
Kind KindOf(std::string_view placeholder) {
    if (placeholder.find('|') != std::string_view::npos) return Kind::Choice;
    if (placeholder == "N") return Kind::Count;
    if (placeholder == "S") return Kind::Seconds;
    if (placeholder == "X" || placeholder == "Y") return Kind::Axis;
    if (placeholder == "DX" || placeholder == "DY" || placeholder == "D") return Kind::Number;
    if (placeholder == "OP") return Kind::Op;
    if (placeholder == "NAME") return Kind::KeyName;
    if (placeholder == "CONDITION") return Kind::Condition;
    if (placeholder == "EXPR") return Kind::Expr;
    return Kind::Text;
}

// The parts are views into the text, and a run of blanks yields no empty part. Without the min, a
// last part with no blank after it would end at npos.
std::vector<std::string_view> SplitBlanks(std::string_view text) {
    std::vector<std::string_view> parts;
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == ' ') {
            ++i;
            continue;
        }
        const std::size_t end = std::min(text.find(' ', i), text.size());
        parts.push_back(text.substr(i, end - i));
        i = end;
    }
    return parts;
}

// Splits on blanks, so "PATH [timeout S]" arrives as "PATH", "[timeout" and "S]". The last two
// lose their brackets and become one optional entry, timeout with a Seconds value, while PATH goes
// to the fixed list in its written order.
Grammar GrammarOf(std::string_view params) {
    Grammar g;
    const std::vector<std::string_view> parts = SplitBlanks(params);
    for (std::size_t i = 0; i < parts.size(); ++i) {
        std::string_view p = parts[i];
        if (p.starts_with('[') && i + 1 < parts.size() && parts[i + 1].ends_with(']')) {
            std::string_view value = parts[i + 1];
            value.remove_suffix(1);
            g.optional.push_back({p.substr(1), {value, KindOf(value)}});
            ++i;
            continue;
        }
        g.fixed.push_back({p, KindOf(p)});
    }
    return g;
}

// Compares whole alternatives, so part of one does not match. For "down|up" the ends are 4 and 7;
// after the last one i becomes 8, past the size, and the loop stops.
bool IsChoice(std::string_view choices, std::string_view word) {
    std::size_t i = 0;
    while (i <= choices.size()) {
        const std::size_t end = std::min(choices.find('|', i), choices.size());
        if (choices.substr(i, end - i) == word) return true;
        i = end + 1;
    }
    return false;
}

// Checks one word against a simple placeholder and records it.
bool TakeWord(const Param& param, const Word& word, Args& args, std::string& error) {
    double number = 0.0;
    const std::optional<double> read = ReadNumber(word.text);
    switch (param.kind) {
        case Kind::Count:
            // The floor test refuses fractions, not spellings: "3.0" passes as 3, "2.5" fails.
            if (!read || *read < 0.0 || *read > MaxCount || std::floor(*read) != *read) {
                error = std::string(param.name) + " must be a whole number from 0 to 1000000000, not '" +
                        word.text + "'";
                return false;
            }
            number = *read;
            break;
        case Kind::Seconds:
            if (!read || *read < 0.0 || *read > MaxSeconds) {
                error =
                    std::string(param.name) + " must be a number of seconds from 0, not '" + word.text + "'";
                return false;
            }
            number = *read;
            break;
        case Kind::Axis:
            if (!read || *read < -1.0 || *read > 1.0) {
                error = std::string(param.name) + " must be a number from -1 to 1, not '" + word.text + "'";
                return false;
            }
            number = *read;
            break;
        case Kind::Number:
            if (!read) {
                error = std::string(param.name) + " must be a number, not '" + word.text + "'";
                return false;
            }
            number = *read;
            break;
        case Kind::Op:
            // Quoting marks a word as text, so a quoted "=" is refused as an operator.
            if (word.quoted || !ReadCompareOp(word.text)) {
                error = "'" + word.text + "' is not one of = != < <= > >= contains";
                return false;
            }
            break;
        case Kind::Choice:
            if (!IsChoice(param.name, word.text)) {
                error = "'" + word.text + "' is not one of " + std::string(param.name);
                return false;
            }
            break;
        case Kind::KeyName:
            if (!GameKey(word.text)) {
                error = "'" + word.text + "' is not a key the game reads (" + GameKeyNames() + ")";
                return false;
            }
            break;
        case Kind::Text:
            if (word.text.empty()) {
                error = std::string(param.name) + " is empty";
                return false;
            }
            break;
        case Kind::Condition:
        case Kind::Expr:
            break;
    }
    // Both lists grow together, so one index finds a placeholder's word and its number; kinds
    // without a number store 0. A refused word has returned before this point and adds nothing.
    args.words.push_back(word.text);
    args.numbers.push_back(number);
    return true;
}

const ValueEntry* FindValue(std::string_view name) {
    for (const ValueEntry& v : Values())
        if (v.name == name) return &v;
    return nullptr;
}

std::string ValueNames() {
    std::string names;
    for (const ValueEntry& v : Values())
        names += (names.empty() ? "" : ", ") + std::string(v.name);
    return names;
}

// Puts the quotes back so that an empty or blank-holding word stays visible in messages. Inner
// quotes and backslashes are not escaped again, so the result is for reading, not for parsing.
std::string Joined(std::span<const Word> words) {
    std::string text;
    for (const Word& w : words) {
        if (!text.empty()) text += ' ';
        text += w.quoted ? "\"" + w.text + "\"" : w.text;
    }
    return text;
}

// A value and its own placeholders: `pref CurrentMoney`. Consumes the words it uses from `words`.
bool ParseValue(std::span<const Word>& words, ValueRead& read, std::string& error) {
    if (words.empty()) {
        error = "missing a value to read (one of: " + ValueNames() + ")";
        return false;
    }
    // A quoted word is never taken as a value's name.
    read.entry = words.front().quoted ? nullptr : FindValue(words.front().text);
    if (!read.entry) {
        error =
            "'" + words.front().text + "' is not a value the script can read (one of: " + ValueNames() + ")";
        return false;
    }
    const Grammar g = GrammarOf(read.entry->params);
    if (words.size() < 1 + g.fixed.size()) {
        // The value's name takes one word, so size - 1 is the index of the first placeholder left
        // unfilled: with two fixed placeholders and two words given, fixed[1] is the missing one.
        error = "missing " + std::string(g.fixed[words.size() - 1].name) +
                " (usage: " + ScriptParser::Usage(read.entry->name, read.entry->params) + ")";
        return false;
    }
    for (std::size_t i = 0; i < g.fixed.size(); ++i)
        if (!TakeWord(g.fixed[i], words[1 + i], read.args, error)) return false;
    read.source = Joined(words.subspan(0, 1 + g.fixed.size()));
    // The caller's span moves only on success, past the name and its placeholders. What follows,
    // such as an operator and the expected text, is left for the caller.
    words = words.subspan(1 + g.fixed.size());
    return true;
}

// Takes the span by copy and must use it up. After the value come either one word, compared with
// the entry's default operator, or an operator and one word: "money = 30" leaves "=" and "30" once
// ParseValue has taken "money".
bool ParseCondition(std::span<const Word> words, Condition& condition, std::string& error) {
    if (!ParseValue(words, condition.read, error)) return false;
    if (words.size() == 1) {
        // A lone unquoted operator means the expected value was forgotten. Quoted, it is the text
        // to compare with.
        if (!words[0].quoted && ReadCompareOp(words[0].text)) {
            error = "missing the value after " + words[0].text;
            return false;
        }
        condition.op = condition.read.entry->defaultOp;
        condition.expected = words[0].text;
        return true;
    }
    if (words.size() == 2) {
        const std::optional<CompareOp> op = words[0].quoted ? std::nullopt : ReadCompareOp(words[0].text);
        if (!op) {
            error = "'" + words[0].text + "' is not one of = != < <= > >= contains";
            return false;
        }
        condition.op = *op;
        condition.expected = words[1].text;
        return true;
    }
    if (words.empty()) {
        error = "missing the expected value after '" + condition.read.source + "'";
        return false;
    }
    error = "too many words after '" + condition.read.source + "': " + Joined(words) +
            " (quote a value that holds blanks)";
    return false;
}

const CommandEntry* FindCommand(const std::vector<Word>& words, std::size_t& used) {
    if (words.empty() || words[0].quoted) return nullptr;
    // Two-word names are tried before one-word names, so a command "a b" wins over a command "a"
    // that is given the argument b. A quoted second word cannot be part of a name and stays an
    // argument.
    if (words.size() >= 2 && !words[1].quoted) {
        const std::string two = words[0].text + " " + words[1].text;
        for (const CommandEntry& c : Commands())
            if (c.name == two) {
                used = 2;
                return &c;
            }
    }
    for (const CommandEntry& c : Commands())
        if (c.name == words[0].text) {
            used = 1;
            return &c;
        }
    return nullptr;
}

// Lists the second words of the commands that begin with this word, for the error on an incomplete
// name. The added blank keeps longer first words from matching; an empty result means the word
// begins no two-word command.
std::string FormsOf(std::string_view first) {
    std::string forms;
    for (const CommandEntry& c : Commands())
        if (c.name.starts_with(std::string(first) + " "))
            forms += (forms.empty() ? "" : ", ") + std::string(c.name.substr(first.size() + 1));
    return forms;
}

std::string CommandNames() {
    std::string names;
    for (const CommandEntry& c : Commands()) {
        const std::string_view first = c.name.substr(0, c.name.find(' '));
        if (names.find(std::string(first) + ",") != std::string::npos || names.ends_with(std::string(first)))
            continue;
        names += (names.empty() ? "" : ", ") + std::string(first);
    }
    return names;
}

}  // namespace

std::string ScriptParser::Usage(std::string_view name, std::string_view params) {
    return params.empty() ? std::string(name) : std::string(name) + " " + std::string(params);
}

// Expects a fresh step, since arguments are appended and never cleared here. The line number and
// source are left to the caller, and after a failure the step may be partly filled.
bool ScriptParser::ParseLine(const std::vector<Word>& words, ScriptStep& step, std::string& error) {
    std::size_t used = 0;
    step.command = FindCommand(words, used);
    if (!step.command) {
        const std::string forms = words.empty() ? "" : FormsOf(words[0].text);
        if (!forms.empty())
            error = words[0].text + " needs one of: " + forms;
        else
            error = "unknown command '" + (words.empty() ? "" : words[0].text) +
                    "' (commands: " + CommandNames() + ")";
        return false;
    }
    const Grammar g = GrammarOf(step.command->params);
    std::span<const Word> rest(words.data() + used, words.size() - used);
    Args& args = step.args;

    // Optional words come last, so they are taken from the end first.
    bool took = true;
    // Taking one pair exposes the pair before it, so the passes repeat until none matches, and
    // options may stand in any order. With "timeout 5" at the end, the keyword is the second word
    // from the end and 5 is checked by the option's own kind.
    while (took) {
        took = false;
        for (const OptionalParam& o : g.optional) {
            // The size test also keeps size() - 2 from wrapping below zero. An option given twice
            // is taken once; the other pair stays in rest and meets the fixed placeholders.
            if (rest.size() < 2 || args.options.contains(o.word)) continue;
            const Word& keyword = rest[rest.size() - 2];
            if (keyword.quoted || keyword.text != o.word) continue;
            Args value;
            if (!TakeWord(o.value, rest.back(), value, error)) return false;
            // Only the number of an option is kept; TakeWord has just added it, so front() exists.
            args.options.emplace(std::string(o.word), value.numbers.front());
            rest = rest.first(rest.size() - 2);
            took = true;
        }
    }

    const std::string usage = Usage(step.command->name, step.command->params);
    for (const Param& p : g.fixed) {
        if (p.kind == Kind::Condition) {
            auto condition = std::make_shared<Condition>();
            if (!ParseCondition(rest, *condition, error)) return false;
            args.condition = std::move(condition);
            // ParseCondition worked on its own copy of the span, so rest is emptied here;
            // otherwise the words it used would be reported as too many.
            rest = {};
            continue;
        }
        if (p.kind == Kind::Expr) {
            auto read = std::make_shared<ValueRead>();
            // This call shortens rest itself, so placeholders after the value go on from the words
            // it left.
            if (!ParseValue(rest, *read, error)) return false;
            args.value = std::move(read);
            continue;
        }
        if (rest.empty()) {
            error = "missing " + std::string(p.name) + " (usage: " + usage + ")";
            return false;
        }
        if (!TakeWord(p, rest.front(), args, error)) return false;
        rest = rest.subspan(1);
    }
    if (!rest.empty()) {
        error = "too many words: " + Joined(rest) + " (usage: " + usage + "; quote a text that holds blanks)";
        return false;
    }
    return true;
}

Script ScriptParser::Parse(std::string_view text) {
    Script script;
    int number = 0;
    std::size_t start = 0;
    // The <= lets the last line through without a newline. A text that ends in one yields a final
    // empty line, which has no words and is skipped, and start then passes the size and ends the
    // loop.
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        ++number;
        // A UTF-8 byte order mark would otherwise stick to the first word or hide the tutorial
        // header.
        if (number == 1 && line.starts_with("\xEF\xBB\xBF")) line.remove_prefix(3);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // Tested on the raw line because SplitWords drops it as a comment.
        if (line.starts_with(TutorialHeader)) script.playsTutorial = true;
        std::vector<Word> words;
        std::string error;
        if (!SplitWords(line, words, error)) {
            script.errors.push_back({number, error});
            continue;
        }
        if (words.empty()) continue;
        ScriptStep step;
        step.line = number;
        step.source = Joined(words);
        if (!ParseLine(words, step, error)) {
            script.errors.push_back({number, error});
            continue;
        }
        script.steps.push_back(std::move(step));
    }
    return script;
}

}  // namespace mm::script
