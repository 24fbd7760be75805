// The checkout's arithmetic: the terminal's input, the change the counter accepts, the cash customers hand
// over, amounts in cents.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "customers/CheckoutRules.h"

namespace mm::checkout {
namespace {

// Keys: a digit, '.' for the decimal key, '<' back, 'C' clear.
PosInput::Result PressAll(std::vector<std::string>& entries, const std::string& keys) {
    PosInput input(entries);
    PosInput::Result last = PosInput::Result::Ignored;
    for (const char k : keys) {
        if (k == '.')
            last = input.Dot();
        else if (k == '<')
            last = input.Back();
        else if (k == 'C') {
            input.Clear();
            last = PosInput::Result::Changed;
        } else
            last = input.Digit(k);
    }
    return last;
}

TEST(PosInput, TakesFourIntegerDigitsAndTwoDecimals) {
    struct Case {
        const char* keys;
        const char* shown;
        PosInput::Result last;
    };
    const Case cases[] = {
        {"", "0", PosInput::Result::Ignored},
        {"7", "7", PosInput::Result::Changed},
        {"007", "7", PosInput::Result::Changed},  // a leading 0 is replaced
        {"1234", "1234", PosInput::Result::Changed},
        {"12345", "1234.00", PosInput::Result::Completed},  // the fifth digit closes the amount
        {"123456", "1234.00", PosInput::Result::Ignored},
        {"0.5", "0.5", PosInput::Result::Changed},
        {".5", "0.5", PosInput::Result::Changed},  // the display starts at "0"
        {"12.345", "12.34", PosInput::Result::Ignored},
        {"12..3", "12.3", PosInput::Result::Changed},
        {"12<", "1", PosInput::Result::Changed},
        {"<<", "0", PosInput::Result::Ignored},
        {"99C", "0", PosInput::Result::Changed},
        {"1234.", "1234.", PosInput::Result::Changed},
        {"12345.", "1234.00", PosInput::Result::Ignored},
    };
    for (const Case& c : cases) {
        std::vector<std::string> entries{"0"};
        EXPECT_EQ(PressAll(entries, c.keys), c.last) << c.keys;
        EXPECT_EQ(PosInput::TextOf(entries), c.shown) << c.keys;
    }
}

TEST(PosInput, AFifthIntegerEntryIsRefusedAndADotNeedsRoom) {
    std::vector<std::string> entries{"1", "2", "3", "4", "5"};
    PosInput input(entries);
    EXPECT_EQ(input.Digit('6'), PosInput::Result::TooLong);
    EXPECT_EQ(input.Dot(), PosInput::Result::Ignored);
    EXPECT_EQ(input.Text(), "12345");
}

TEST(PosInput, ParsesTheTerminalsTextsInCents) {
    struct Case {
        const char* text;
        std::optional<std::int64_t> cents;
    };
    const Case cases[] = {
        {"0", 0},           {"12.3", 1230},          {"12.30", 1230},       {"12.", 1200},
        {".5", 50},         {"1234.00", 123400},     {"0.01", 1},           {".", std::nullopt},
        {"", std::nullopt}, {"1.2.3", std::nullopt}, {"1,5", std::nullopt}, {"-3", std::nullopt}};
    for (const Case& c : cases)
        EXPECT_EQ(PosInput::ParseCents(c.text), c.cents) << c.text;
}

TEST(CheckoutRules, ChangeIsAcceptedFromExactToJustUnderTwentyOver) {
    struct Case {
        std::int64_t over;  // change given minus change due, in cents
        bool accepted;
    };
    // −0.005 in the game's terms: short by a single cent is refused, exact is accepted.
    const Case cases[] = {{-100, false}, {-1, false},   {0, true},    {1, true},
                          {1999, true},  {2000, false}, {5000, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(ChangeAccepted(180 + c.over, 180), c.accepted) << c.over;
        EXPECT_EQ(OverGivenCents(180 + c.over, 180), c.over > 0 ? c.over : 0) << c.over;
    }
}

TEST(CheckoutRules, CustomersHandOverTheSmallestCoveringPieceOrFifties) {
    struct Case {
        std::int64_t total;
        std::int64_t handed;
    };
    // 50.01: a fifty, then the cent; 137: three fifties, since twenty does not cover 37.
    const Case cases[] = {{320, 500},   {2499, 5000}, {7000, 7000}, {13700, 15000},
                          {5001, 5001}, {1, 1},       {0, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(CashHandedOverCents(c.total, 0.5f, 0.0f, 0), c.handed) << c.total;
    // Exact payers pay the total, whatever it is.
    EXPECT_EQ(CashHandedOverCents(13737, 0.1f, 0.99f, 3), 13737);
    // One more piece, chosen among the ten.
    EXPECT_EQ(CashHandedOverCents(320, 0.5f, 0.81f, 0), 5500);
    EXPECT_EQ(CashHandedOverCents(320, 0.5f, 0.81f, 9), 501);
    EXPECT_EQ(CashHandedOverCents(320, 0.5f, 0.8f, 9), 500);
}

TEST(CheckoutRules, CentsRoundToTheNearestAndPrintWithTwoDecimals) {
    EXPECT_EQ(ToCents(0.1f + 0.2f), 30);
    EXPECT_EQ(ToCents(3.2f), 320);
    EXPECT_EQ(ToCents(-5.0), -500);
    EXPECT_EQ(CentsText(-500), "-5.00");
    EXPECT_EQ(CentsText(320), "3.20");
    EXPECT_EQ(CentsText(7), "0.07");
}

}  // namespace
}  // namespace mm::checkout
