// Reading whole scripts: every command's grammar, and every faulty line reported with its number before
// anything runs.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "boot/script/ScriptParser.h"

namespace mm::script {
namespace {

// Feeds text to ScriptParser::Parse and checks the Script it returns: a step for each line that
// could be read, an error with line number and message for each that could not. ParseOne and
// ErrorOf serve the single-line tests, one expecting exactly one good step and the other a
// refusal, while the last two tests parse longer texts. No engine or scene is set up, so paths
// such as Shop/Button are just words here. Both helpers note a wrong outcome without ending the
// test, and return an empty value where there is nothing to index.
ScriptStep ParseOne(const std::string& line) {
    const Script s = ScriptParser::Parse(line);
    EXPECT_TRUE(s.ok()) << line << ": " << (s.errors.empty() ? "" : s.errors[0].message);
    EXPECT_EQ(s.steps.size(), 1u) << line;
    return s.steps.empty() ? ScriptStep{} : s.steps[0];
}

// Returns the first message. If the line was accepted by mistake the result is empty, so the
// caller's search for its expected words fails too, and names the line.
std::string ErrorOf(const std::string& line) {
    const Script s = ScriptParser::Parse(line);
    EXPECT_FALSE(s.ok()) << line;
    return s.errors.empty() ? "" : s.errors[0].message;
}

TEST(ScriptParser, EveryCommandOfTheLanguageReads) {
    struct Case {
        const char* line;
        const char* command;
    };
    // The second column is the name of the command that was chosen, which can be two words long:
    // wait frames, wait seconds and wait until are separate commands, while the forms of expect
    // all share one. A duration of 0 is accepted, as in key E 0.
    const Case cases[] = {
        {"wait frames 10", "wait frames"},
        {"wait seconds 1.5", "wait seconds"},
        {"wait until screen HUD shown", "wait until"},
        {"wait until money >= 20 timeout 3", "wait until"},
        {"tap Shop/页面切换Tog组/许可证", "tap"},
        {"hold Shop/Button 1.2", "hold"},
        {"drag Shop/List 0 -300", "drag"},
        {"stick 0 1 2", "stick"},
        {"stick -0.5 0.25 0", "stick"},
        {"look 120 -40", "look"},
        {"key Space 0.1", "key"},
        {"key E 0", "key"},
        {"walk-to Computer", "walk-to"},
        {"walk-to Computer within 1.5", "walk-to"},
        {"look-at Computer", "look-at"},
        {"expect pref GameTime = 225", "expect"},
        {"expect state 手拿容器", "expect"},
        {"expect screen Shop hidden", "expect"},
        {"expect text HUD/txt_Money contains \"20\"", "expect"},
        {"expect count Customer* >= 1", "expect"},
        {"expect money > 19.5", "expect"},
        {"expect log \"货物物流：\"", "expect"},
        {"print pref CurrentMoney", "print"},
        {"print money", "print"},
        {"screenshot /tmp/shot.png", "screenshot"},
        {"quit", "quit"},
    };
    for (const Case& c : cases) {
        const ScriptStep step = ParseOne(c.line);
        // The step outlives the Script it was copied from, so command must point at something that
        // does not go away with the parsed script.
        ASSERT_NE(step.command, nullptr) << c.line;
        EXPECT_EQ(step.command->name, c.command) << c.line;
    }
}

TEST(ScriptParser, ArgumentsArriveReadAndConditionsTakeTheirDefaultComparison) {
    const ScriptStep hold = ParseOne("hold Shop/Button 1.25");
    EXPECT_EQ(hold.args.Text(0), "Shop/Button");
    // Positions count across kinds: the path is argument 0, so the number is argument 1 and not
    // number 0.
    EXPECT_DOUBLE_EQ(hold.args.Number(1), 1.25);

    const ScriptStep walk = ParseOne("walk-to Computer within 2.5");
    EXPECT_EQ(walk.args.Text(0), "Computer");
    EXPECT_DOUBLE_EQ(walk.args.Option("within", 1.0), 2.5);
    // With the option left out, the fallback given by the caller comes back; the 2.5 above differs
    // from it, which shows that the written value was used.
    EXPECT_DOUBLE_EQ(ParseOne("walk-to Computer").args.Option("within", 1.0), 1.0);

    const ScriptStep until = ParseOne("wait until pref GameTime >= 225 timeout 4");
    ASSERT_TRUE(until.args.condition);
    EXPECT_EQ(until.args.condition->read.entry->name, "pref");
    EXPECT_EQ(until.args.condition->read.args.Text(0), "GameTime");
    EXPECT_EQ(until.args.condition->op, CompareOp::GreaterEqual);
    // The expected value stays text, and the trailing timeout 4 is no part of it: it was taken off
    // the end and is found as an option below.
    EXPECT_EQ(until.args.condition->expected, "225");
    EXPECT_DOUBLE_EQ(until.args.Option("timeout", 10.0), 4.0);

    // Without OP: equality, except for the log, which is searched.
    EXPECT_EQ(ParseOne("expect state 空手").args.condition->op, CompareOp::Equal);
    // The last word is the value to compare with, so shown is checked like any other value, by
    // equality.
    EXPECT_EQ(ParseOne("expect screen HUD shown").args.condition->expected, "shown");
    EXPECT_EQ(ParseOne("expect log \"a b\"").args.condition->op, CompareOp::Contains);
    // A quoted value that looks like an operator is a value.
    const ScriptStep quoted = ParseOne("expect text A/B \">=\"");
    EXPECT_EQ(quoted.args.condition->op, CompareOp::Equal);
    EXPECT_EQ(quoted.args.condition->expected, ">=");
    // "timeout" is a value when it is not followed by a number at the end.
    EXPECT_EQ(ParseOne("wait until text A/B = timeout").args.condition->expected, "timeout");

    const ScriptStep print = ParseOne("print text HUD/txt_Money");
    ASSERT_TRUE(print.args.value);
    // The source holds the words of the value without the command in front.
    EXPECT_EQ(print.args.value->source, "text HUD/txt_Money");
}

TEST(ScriptParser, FaultyLinesSayWhatIsWrong) {
    struct Case {
        const char* line;
        const char* says;
    };
    // Each row names a part of the message, not all of it. The twenty nines exceed a 64-bit
    // integer and must be refused, not wrapped round. A timeout followed by -1 still counts as the
    // option, so the complaint is about its seconds. A quoted "tap" is not taken as a command.
    const Case cases[] = {
        {"tapp Shop/Button", "unknown command 'tapp'"},
        {"wait 3", "wait needs one of: frames, seconds, until"},
        {"wait frames", "missing N"},
        {"wait frames -1", "N must be a whole number"},
        {"wait frames 1.5", "N must be a whole number"},
        {"wait frames 99999999999999999999", "N must be a whole number"},
        {"wait seconds soon", "S must be a number of seconds"},
        {"wait until money >= 20 timeout -1", "S must be a number of seconds"},
        {"tap", "missing PATH"},
        {"tap A B", "too many words: B"},
        {"tap \"\"", "PATH is empty"},
        {"stick 2 0 1", "X must be a number from -1 to 1"},
        {"stick 0 0", "missing S"},
        {"look left 3", "DX must be a number"},
        {"key F5 1", "'F5' is not a key the game reads"},
        {"key NoSuchKey 1", "is not a key the game reads"},
        {"expect", "missing a value to read"},
        {"expect wealth > 3", "'wealth' is not a value the script can read"},
        {"expect money", "missing the expected value"},
        {"expect money >=", "missing the value after >="},
        {"expect money == 20", "'==' is not one of"},
        {"expect money = 20 30", "too many words"},
        {"expect pref", "missing KEY"},
        {"expect text Hello world contains x", "too many words"},
        {"print", "missing a value to read"},
        {"quit now", "too many words: now"},
        {"\"tap\" A", "unknown command"},
        {"expect log \"unclosed", "the quote is not closed"},
    };
    for (const Case& c : cases) {
        const std::string error = ErrorOf(c.line);
        EXPECT_NE(error.find(c.says), std::string::npos) << c.line << " -> " << error;
    }
}

TEST(ScriptParser, ReportsEveryFaultyLineWithItsNumberAndKeepsTheRest) {
    const Script s = ScriptParser::Parse(
        "\xEF\xBB\xBF# a comment\r\n"
        "wait frames 1\r\n"
        "\n"
        "   \t\n"
        "tapp X\n"
        "expect money = 20 # twenty\n"
        "stick 9 9 9");
    ASSERT_EQ(s.errors.size(), 2u);
    EXPECT_EQ(s.errors[0].line, 5);
    EXPECT_EQ(s.errors[1].line, 7);
    ASSERT_EQ(s.steps.size(), 2u);
    EXPECT_EQ(s.steps[0].line, 2);
    EXPECT_EQ(s.steps[1].line, 6);
    // The source ends before the comment, without the blank in front of it.
    EXPECT_EQ(s.steps[1].source, "expect money = 20");
}

TEST(ScriptParser, HostileTextNeverBreaksTheParser) {
    // Bytes of every value, NULs, long lines and deep quoting: each line is read or refused, nothing else.
    std::string text;
    // The newline byte splits its own line in two, so line numbers run ahead of b from there on.
    for (int b = 0; b < 256; ++b)
        text += "expect text A " + std::string(1, static_cast<char>(b)) + "\n";
    text += std::string(100000, 'x') + "\n";
    text += "tap " + std::string(5000, '"') + "\n";
    // The explicit length keeps what follows the NUL; built from the literal alone, the string
    // would end at wait.
    text += std::string("wait\0frames 1\n", 14);
    // An even number of backslashes makes 5000 escaped pairs, so the last quote still closes the
    // text.
    text += "expect log \"" + std::string(10000, '\\') + "\"\n";
    const Script s = ScriptParser::Parse(text);
    EXPECT_FALSE(s.ok());
    // One more than the newlines, for the empty rest after the last of them; this is the highest
    // number an error may carry.
    const int lines = static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;
    for (const ParseError& e : s.errors) {
        EXPECT_GE(e.line, 1);
        EXPECT_LE(e.line, lines);
        EXPECT_FALSE(e.message.empty());
    }
    // Only a few of the 256 bytes leave nothing to expect, such as blanks, # and a lone quote, so
    // a count near 200 would mean that ordinary bytes are being refused.
    EXPECT_GT(s.steps.size(), 200u) << "most single bytes are a text to expect";
}

}  // namespace
}  // namespace mm::script
