#pragma once
// The words of the script language: splitting a line into words, reading numbers and comparing values.
//
// A line is words separated by blanks. A word in double quotes may hold blanks and '#'; inside quotes \" is
// a quote and \\ a backslash. A word that begins with '#' outside quotes starts a comment that runs to the
// end of the line ('#' inside a word is text: Item#3).

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mm::script {

struct Word {
    std::string text;
    bool quoted = false;
};

// Splits one line into words. False, with the reason in `error`, on an unterminated quote, an unknown escape
// or a quote glued to other characters ("a"b).
bool SplitWords(std::string_view line, std::vector<Word>& words, std::string& error);

// The whole text as a finite decimal number ("225", "225.0", "-1.5e3"); nullopt for anything else, "nan"
// and "inf" included.
std::optional<double> ReadNumber(std::string_view text);

enum class CompareOp { Equal, NotEqual, Less, LessEqual, Greater, GreaterEqual, Contains };

// "=", "!=", "<", "<=", ">", ">=" or "contains"; nullopt for anything else.
std::optional<CompareOp> ReadCompareOp(std::string_view text);
const char* CompareOpText(CompareOp op);

// Compares as numbers when both sides read as numbers (so a saved "225.0" equals "225"), else as text
// (byte order for < and >). `contains` always looks for the text.
bool CompareValues(std::string_view actual, CompareOp op, std::string_view expected);

// Shortest text that reads back as the same number ("225", "0.1", "1e+20").
std::string NumberText(double value);

// Shell-style name pattern: '*' any run of characters, '?' one character (a whole UTF-8 sequence), the rest
// literally.
bool MatchesPattern(std::string_view pattern, std::string_view name);

}  // namespace mm::script
