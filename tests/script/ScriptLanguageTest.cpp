// The words of the script language: splitting lines, numbers, comparisons and name patterns.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "boot/script/ScriptLanguage.h"

namespace mm::script {
namespace {

// Checks the word-level functions of the script language one by one, with no state shared between
// tests. Most tests walk a table of cases and stream the failing input into the message, so a
// further rule usually needs just another row. SplitWords answers whether a line could be read and
// hands back the words and the error through references. Texts reduces those words to their text
// so that a whole line compares in one go, which leaves the quoted flag to a test of its own.
std::vector<std::string> Texts(const std::vector<Word>& words) {
    std::vector<std::string> out;
    for (const Word& w : words)
        out.push_back(w.text);
    return out;
}

TEST(ScriptWords, SplitsAtBlanksKeepsQuotedTextWholeAndStopsAtComments) {
    struct Case {
        const char* line;
        std::vector<std::string> words;
    };
    // An empty pair of quotes yields an empty word, while an empty line yields no word at all. In
    // the script itself the escapes are \" and \\, each giving one character. A # straight after a
    // closing quote does start a comment, unlike the one glued to money.
    const Case cases[] = {
        {"tap Shop/页面切换Tog组/许可证", {"tap", "Shop/页面切换Tog组/许可证"}},
        {"  wait\tframes   3  ", {"wait", "frames", "3"}},
        {"expect text A/B contains \"Hello, world # not a comment\"",
         {"expect", "text", "A/B", "contains", "Hello, world # not a comment"}},
        {"print money # a comment", {"print", "money"}},
        {"print money# glued", {"print", "money#", "glued"}},  // # inside a word is text
        {"# only a comment", {}},
        {"", {}},
        {"expect pref K = \"\"", {"expect", "pref", "K", "=", ""}},
        {"expect log \"say \\\"hi\\\" \\\\ there\"", {"expect", "log", "say \"hi\" \\ there"}},
        {"expect log \"x\"# comment", {"expect", "log", "x"}},
    };
    for (const Case& c : cases) {
        std::vector<Word> words;
        std::string error;
        ASSERT_TRUE(SplitWords(c.line, words, error)) << c.line << ": " << error;
        EXPECT_EQ(Texts(words), c.words) << c.line;
    }
}

TEST(ScriptWords, RefusesBrokenQuotes) {
    const char* lines[] = {"expect log \"open", "expect log \"bad \\n escape\"", "expect log ab\"c\"",
                           "expect log \"a\"b", "expect log \"ends in backslash\\"};
    for (const char* line : lines) {
        std::vector<Word> words;
        std::string error;
        EXPECT_FALSE(SplitWords(line, words, error)) << line;
        EXPECT_FALSE(error.empty()) << line;
    }
}

TEST(ScriptWords, MarksQuotedWords) {
    std::vector<Word> words;
    std::string error;
    ASSERT_TRUE(SplitWords("expect text P \">=\"", words, error));
    ASSERT_EQ(words.size(), 4u);
    // The text of a quoted >= equals that of the operator, so this flag is what tells them apart.
    EXPECT_FALSE(words[2].quoted);
    EXPECT_TRUE(words[3].quoted);
}

TEST(ScriptNumbers, ReadOnlyWholeFiniteDecimalNumbers) {
    const std::pair<const char*, std::optional<double>> cases[] = {
        {"225", 225.0},
        {"225.0", 225.0},
        {"-1.5", -1.5},
        {"+2", 2.0},
        {".5", 0.5},
        {"1e3", 1000.0},
        {"", std::nullopt},
        {"12a", std::nullopt},
        {" 1", std::nullopt},
        {"nan", std::nullopt},
        {"inf", std::nullopt},
        {"-inf", std::nullopt},
        {"1e999", std::nullopt},
        {"0x10", std::nullopt},
        {"-", std::nullopt},
        {"True", std::nullopt},
    };
    // Comparing optionals keeps a refused text distinct from a 0. The whole text must be a number:
    // 12a does not read as 12, and 1e999 is refused instead of becoming infinity.
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(ReadNumber(text), expected) << "'" << text << "'";
}

TEST(ScriptCompare, NumbersWhenBothSidesAreNumbersElseText) {
    struct Case {
        const char* actual;
        const char* op;
        const char* expected;
        bool holds;
    };
    const Case cases[] = {
        {"225.0", "=", "225", true},    // a saved float equals the whole number
        {"225", "!=", "225.0", false},  //
        {"9", "<", "10", true},         // as numbers, not as text ("9" > "10")
        {"20", ">=", "20", true},       //
        {"20", ">", "20", false},       //
        {"19.99", "<=", "20", true},    //
        {"en", "=", "en", true},        // text
        {"en", "=", "EN", false},       // text compares exactly
        {"False", "!=", "True", true},  //
        {"abc", "<", "abd", true},      // byte order
        {"10", "<", "9a", true},        // one side text: text order
        {"Hello, world", "contains", "lo, w", true},
        {"Hello", "contains", "", true},
        {"Hello", "contains", "hello", false},
        {"", "=", "", true},
    };
    for (const Case& c : cases) {
        const std::optional<CompareOp> op = ReadCompareOp(c.op);
        // Stops the test before an empty optional is dereferenced below.
        ASSERT_TRUE(op) << c.op;
        EXPECT_EQ(CompareValues(c.actual, *op, c.expected), c.holds)
            << c.actual << " " << c.op << " " << c.expected;
        // Writing the operator back must give the spelling it was read from.
        EXPECT_EQ(std::string(CompareOpText(*op)), c.op);
    }
    EXPECT_FALSE(ReadCompareOp("=="));
    EXPECT_FALSE(ReadCompareOp("=<"));
}

TEST(ScriptCompare, NumberTextIsTheShortestThatReadsBack) {
    // A whole value drops its fraction, and 0.1, which a double cannot hold exactly, shows no
    // stray digits.
    EXPECT_EQ(NumberText(225.0), "225");
    EXPECT_EQ(NumberText(0.1), "0.1");
    EXPECT_EQ(NumberText(-2.5), "-2.5");
}

TEST(ScriptPattern, StarsAndQuestionMarksMatchLikeAShell) {
    struct Case {
        const char* pattern;
        const char* name;
        bool matches;
    };
    // The pattern has to cover the whole name, so exact does not match exactly. A star may match
    // nothing: in **x both do. In a*b*c the stars take XX and YY, and the name must still end in
    // c.
    const Case cases[] = {
        {"Customer*", "Customer-1798027200", true},
        {"Customer*", "customer", false},
        {"*", "", true},
        {"*Box*", "CardBox.Small", true},
        {"Box?", "Box1", true},
        {"Box?", "Box", false},
        {"Box?", "Box12", false},
        {"货架?", "货架一", true},  // ? is one character, not one byte
        {"?架", "货架", true},
        {"a*b*c", "aXXbYYc", true},
        {"a*b*c", "aXXbYY", false},
        {"exact", "exact", true},
        {"exact", "exactly", false},
        {"**x", "x", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MatchesPattern(c.pattern, c.name), c.matches) << c.pattern << " ~ " << c.name;
}

}  // namespace
}  // namespace mm::script
