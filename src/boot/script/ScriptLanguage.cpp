/*
 * Splits a script line into words, and reads, compares and prints the values written in them.
 * SplitWords explains bad quoting through its error text, while ReadNumber and ReadCompareOp
 * answer nullopt for text they do not accept. CompareValues leans on ReadNumber to choose between
 * numeric and text order, so a change to what counts as a number also changes how comparisons come
 * out. MatchesPattern tests names against a glob independently of the rest. No state is kept
 * between calls.
 */
#include "boot/script/ScriptLanguage.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>

namespace mm::script {
namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Length of the UTF-8 sequence that starts with this byte (1 for a stray continuation byte).
std::size_t SequenceLength(unsigned char lead) {
    // Tested from the highest bound down, since a longer lead also passes the lower ones: 0xE6,
    // the first byte of 游, gives 3.
    if (lead >= 0xF0) return 4;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC0) return 2;
    return 1;
}

}  // namespace

bool SplitWords(std::string_view line, std::vector<Word>& words, std::string& error) {
    words.clear();
    std::size_t i = 0;
    while (i < line.size()) {
        if (IsBlank(line[i])) {
            ++i;
            continue;
        }
        // Only reached at the start of a word, so `a #b` drops the comment while `a#b` stays one
        // word.
        if (line[i] == '#') break;
        Word word;
        if (line[i] == '"') {
            // Set even when the text is empty, so "" still yields a word.
            word.quoted = true;
            ++i;
            bool closed = false;
            while (i < line.size()) {
                const char c = line[i++];
                if (c == '"') {
                    closed = true;
                    break;
                }
                if (c != '\\') {
                    word.text += c;
                    continue;
                }
                // The bounds test comes first, because a backslash may be the last character of
                // the line.
                if (i >= line.size() || (line[i] != '"' && line[i] != '\\')) {
                    error = "only \\\" and \\\\ may follow a backslash inside quotes";
                    return false;
                }
                word.text += line[i++];
            }
            if (!closed) {
                error = "the quote is not closed";
                return false;
            }
            // Refuses `"a"b` instead of silently making two words; a comment may follow the quote
            // directly.
            if (i < line.size() && !IsBlank(line[i]) && line[i] != '#') {
                error = "a closing quote must end its word";
                return false;
            }
        } else {
            while (i < line.size() && !IsBlank(line[i])) {
                if (line[i] == '"') {
                    error = "a quote must start its word";
                    return false;
                }
                word.text += line[i++];
            }
        }
        words.push_back(std::move(word));
    }
    return true;
}

std::optional<double> ReadNumber(std::string_view text) {
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    // from_chars takes "inf" and "nan"; a number here starts with a digit, a sign or a point.
    const char first = text.front() == '-' && text.size() > 1 ? text[1] : text.front();
    if (!(first >= '0' && first <= '9') && first != '.') return std::nullopt;
    double value = 0.0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be used up, so `5kg` is no number, and a value too large for a double is
    // refused through ec.
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::optional<CompareOp> ReadCompareOp(std::string_view text) {
    if (text == "=") return CompareOp::Equal;
    if (text == "!=") return CompareOp::NotEqual;
    if (text == "<") return CompareOp::Less;
    if (text == "<=") return CompareOp::LessEqual;
    if (text == ">") return CompareOp::Greater;
    if (text == ">=") return CompareOp::GreaterEqual;
    if (text == "contains") return CompareOp::Contains;
    return std::nullopt;
}

const char* CompareOpText(CompareOp op) {
    switch (op) {
        case CompareOp::Equal:
            return "=";
        case CompareOp::NotEqual:
            return "!=";
        case CompareOp::Less:
            return "<";
        case CompareOp::LessEqual:
            return "<=";
        case CompareOp::Greater:
            return ">";
        case CompareOp::GreaterEqual:
            return ">=";
        case CompareOp::Contains:
            return "contains";
    }
    return "?";
}

bool CompareValues(std::string_view actual, CompareOp op, std::string_view expected) {
    // Contains works on the text as written, even when both sides are numbers: 10 contains 1.
    if (op == CompareOp::Contains) return actual.find(expected) != std::string_view::npos;
    const std::optional<double> a = ReadNumber(actual);
    const std::optional<double> b = ReadNumber(expected);
    // -1 / 0 / 1 for actual below, equal to, above expected.
    int order = 0;
    // Both sides must be numbers to compare as such. Then 10 is above 9 and 1.0 equals 1; as text,
    // 10 would sort before 9. With one number and one word, the text order decides.
    if (a && b) {
        order = *a < *b ? -1 : (*a > *b ? 1 : 0);
    } else {
        const int c = actual.compare(expected);
        order = c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    switch (op) {
        case CompareOp::Equal:
            return order == 0;
        case CompareOp::NotEqual:
            return order != 0;
        case CompareOp::Less:
            return order < 0;
        case CompareOp::LessEqual:
            return order <= 0;
        case CompareOp::Greater:
            return order > 0;
        case CompareOp::GreaterEqual:
            return order >= 0;
        case CompareOp::Contains:
            break;
    }
    return false;
}

std::string NumberText(double value) {
    char buffer[32];
    // Without a precision, to_chars writes the shortest text that reads back as the same double,
    // so 0.1 stays "0.1". That fits easily in 32 characters.
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (ec != std::errc()) return std::to_string(value);
    return std::string(buffer, end);
}

bool MatchesPattern(std::string_view pattern, std::string_view name) {
    // Iterative glob with one backtrack point: the latest '*'.
    std::size_t p = 0, n = 0;
    std::size_t starAt = std::string_view::npos, resumeAt = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            // The star first stands for nothing; resumeAt marks where the rest of the pattern
            // began matching.
            starAt = p++;
            resumeAt = n;
            continue;
        }
        if (p < pattern.size() && pattern[p] == '?') {
            ++p;
            // Steps over a whole character, so one ? matches 游 and not just its first byte.
            n += SequenceLength(static_cast<unsigned char>(name[n]));
            continue;
        }
        if (p < pattern.size() && pattern[p] == name[n]) {
            ++p;
            ++n;
            continue;
        }
        // With no star behind, no earlier choice can be changed and the mismatch is final.
        if (starAt == std::string_view::npos) return false;
        // Lets the latest star swallow one more character and retries. For `a*c` on `abcc` the
        // star takes nothing, then `b`, then `bc`, after which the last `c` ends both texts.
        // Earlier stars need no retry, as the latest can absorb whatever they could.
        p = starAt + 1;
        resumeAt += SequenceLength(static_cast<unsigned char>(name[resumeAt]));
        n = resumeAt;
    }
    // Stars left over match the empty rest, so `ab*` accepts `ab`.
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size() && n == name.size();
}

}  // namespace mm::script
