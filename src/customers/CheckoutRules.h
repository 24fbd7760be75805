#pragma once
// The checkout's arithmetic, kept apart from the objects so that it can be checked on its own: money in
// whole cents, the cash a customer hands over, which change the counter accepts, and the terminal's input
// (at most four integer digits and two decimals).
//
// Amounts are compared in cents: 0.1 + 0.2 is 30 cents, never 0.30000001 against 0.3.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mm::checkout {

// The denominations in cents, largest first (there is no 100 and no 2).
inline constexpr std::array<int, 10> DenominationCents{5000, 2000, 1000, 500, 100, 50, 25, 10, 5, 1};
// The same as the game names them.
inline constexpr std::array<float, 10> Denominations{50.0f, 20.0f, 10.0f, 5.0f,  1.0f,
                                                     0.5f,  0.25f, 0.1f,  0.05f, 0.01f};
// Draws at or below this pay the exact amount (10 %).
inline constexpr float ExactPayerChance = 0.1f;
// Draws above this add one more piece (20 %).
inline constexpr float ExtraPieceAbove = 0.8f;
// Change given over the change due by this many cents or more is refused.
inline constexpr std::int64_t MaxOverGivenCents = 2000;
// The terminal takes this many integer digits and this many decimals.
inline constexpr int PosIntegerDigits = 4;
inline constexpr int PosDecimals = 2;

// An amount in whole cents, rounded to the nearest (halves away from zero); non-finite amounts give 0.
std::int64_t ToCents(double amount);
// Cents as the amount the account books.
float FromCents(std::int64_t cents);
// Cents written with two decimals and "." ("-5.00", "3.20").
std::string CentsText(std::int64_t cents);

// The cash handed over for a total, from three uniform draws in [0, 1] (exact payer, extra piece) and the
// index of the extra piece among the ten denominations. Without the exact draw the pieces grow by the
// smallest single piece that covers what is still due, or by 50 when none does.
std::int64_t CashHandedOverCents(std::int64_t totalCents, float exactDraw, float extraDraw, int extraIndex);

// Whether change given for change due is accepted: not short by a cent, and over by less than 20.
bool ChangeAccepted(std::int64_t givenCents, std::int64_t dueCents);
// How much of the change given is over the change due (0 when not over).
std::int64_t OverGivenCents(std::int64_t givenCents, std::int64_t dueCents);

// The terminal's input: one entry per digit or ".".
class PosInput {
public:
    enum class Result {
        Changed,    // the input took the key
        Ignored,    // no room for it (a third decimal, a second ".")
        TooLong,    // a fifth integer digit was refused
        Completed,  // a fifth digit after four: ".00" was appended instead of the digit
    };

    explicit PosInput(std::vector<std::string>& entries) : entries_(entries) {}

    Result Digit(char digit);
    Result Dot();
    Result Back();
    void Clear() { entries_.clear(); }
    // The typed text; "0" when nothing is typed.
    std::string Text() const { return TextOf(entries_); }
    static std::string TextOf(const std::vector<std::string>& entries);
    // The typed amount in cents; none for a text that is no number (a lone ".").
    std::optional<std::int64_t> Cents() const;

    // Cents of a text of digits with at most one "." (the terminal's own texts); none otherwise.
    static std::optional<std::int64_t> ParseCents(std::string_view text);

private:
    std::vector<std::string>& entries_;
};

}  // namespace mm::checkout
