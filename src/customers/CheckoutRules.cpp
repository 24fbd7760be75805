/*
 * Computes a checkout's money in whole cents and turns terminal key presses into an amount. The
 * free functions hold no state: a total goes in as cents, the customer's cash is built from it and
 * the player's change is checked against what is due. The terminal input edits a key list that its
 * creator owns, one string per key, so that list must outlive the input object. Text joins the
 * list and the parser reads that text back as cents.
 */
#include "customers/CheckoutRules.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace mm::checkout {

std::int64_t ToCents(double amount) {
    // Rounding NaN or infinity to an integer has no defined result, so they stop here.
    if (!std::isfinite(amount)) return 0;
    return std::llround(amount * 100.0);
}

float FromCents(std::int64_t cents) {
    return static_cast<float>(static_cast<double>(cents) / 100.0);
}

std::string CentsText(std::int64_t cents) {
    // The sign is written separately because integer division drops it for small amounts: -5 / 100
    // is 0, yet the text must be "-0.05".
    const std::int64_t whole = std::llabs(cents);
    char text[40];
    std::snprintf(text, sizeof text, "%s%lld.%02lld", cents < 0 ? "-" : "",
                  static_cast<long long>(whole / 100), static_cast<long long>(whole % 100));
    return text;
}

// For a total of 6234 no single piece covers it, so 5000 is added; 1234 is then left, the smallest
// piece covering it is 2000, and 7000 is handed over. A total of 0 skips the loop.
std::int64_t CashHandedOverCents(std::int64_t totalCents, float exactDraw, float extraDraw, int extraIndex) {
    if (exactDraw <= ExactPayerChance) return totalCents;
    std::int64_t received = 0;
    while (received < totalCents) {
        // Smallest first: the first piece that covers the rest on its own.
        int piece = DenominationCents.front();
        for (auto it = DenominationCents.rbegin(); it != DenominationCents.rend(); ++it)
            if (received + *it >= totalCents) {
                piece = *it;
                break;
            }
        received += piece;
    }
    if (extraDraw > ExtraPieceAbove) {
        // An index outside the table is pulled to its nearest end, so the lookup stays in range.
        const int index = std::clamp(extraIndex, 0, static_cast<int>(DenominationCents.size()) - 1);
        received += DenominationCents[static_cast<std::size_t>(index)];
    }
    return received;
}

bool ChangeAccepted(std::int64_t givenCents, std::int64_t dueCents) {
    const std::int64_t diff = givenCents - dueCents;
    return diff >= 0 && diff < MaxOverGivenCents;
}

std::int64_t OverGivenCents(std::int64_t givenCents, std::int64_t dueCents) {
    return std::max<std::int64_t>(0, givenCents - dueCents);
}

// --- the terminal ---

PosInput::Result PosInput::Digit(char digit) {
    const auto dot = std::find(entries_.begin(), entries_.end(), ".");
    const bool hasDot = dot != entries_.end();
    // Without a point the search ends at the end of the list, so this counts all entries.
    const auto integerDigits = static_cast<int>(dot - entries_.begin());
    const std::string key(1, digit);
    if (hasDot) {
        const auto decimals = static_cast<int>(entries_.end() - dot) - 1;
        if (decimals >= PosDecimals) return Result::Ignored;
        entries_.push_back(key);
        return Result::Changed;
    }
    // A lone "0" is replaced, not extended: "0" then 5 gives "5".
    if (integerDigits == 1) {
        if (entries_.front() == "0")
            entries_.front() = key;
        else
            entries_.push_back(key);
        return Result::Changed;
    }
    if (integerDigits >= PosIntegerDigits) {
        if (integerDigits > PosIntegerDigits) return Result::TooLong;
        // Four digits are the most an amount has: the fifth key closes the amount instead.
        entries_.insert(entries_.end(), {".", "0", "0"});
        // "1234" followed by any digit becomes "1234.00"; the pressed digit is dropped.
        return Result::Completed;
    }
    entries_.push_back(key);
    return Result::Changed;
}

PosInput::Result PosInput::Dot() {
    if (std::find(entries_.begin(), entries_.end(), ".") != entries_.end()) return Result::Ignored;
    // Room for the point: at most four digits before it.
    if (entries_.size() > static_cast<std::size_t>(PosIntegerDigits)) return Result::Ignored;
    entries_.emplace_back(".");
    return Result::Changed;
}

PosInput::Result PosInput::Back() {
    if (entries_.empty()) return Result::Ignored;
    entries_.pop_back();
    return Result::Changed;
}

std::string PosInput::TextOf(const std::vector<std::string>& entries) {
    std::string text;
    for (const std::string& entry : entries)
        text += entry;
    return text.empty() ? "0" : text;
}

std::optional<std::int64_t> PosInput::Cents() const {
    return ParseCents(Text());
}

std::optional<std::int64_t> PosInput::ParseCents(std::string_view text) {
    std::int64_t whole = 0;
    std::int64_t fraction = 0;
    int decimals = 0;
    int digits = 0;
    bool dot = false;
    bool roundUp = false;
    for (const char c : text) {
        if (c == '.') {
            if (dot) return std::nullopt;
            dot = true;
            continue;
        }
        if (c < '0' || c > '9') return std::nullopt;
        ++digits;
        if (!dot) {
            // Bounds the whole part to about 10^13, so the later multiplication by 100 still fits
            // in 64 bits.
            if (whole > 1'000'000'000'000LL) return std::nullopt;
            whole = whole * 10 + (c - '0');
        } else if (decimals < 2) {
            fraction = fraction * 10 + (c - '0');
            ++decimals;
        } else if (decimals == 2) {
            // Just the third decimal rounds: "1.995" gives 199 + 1 = 200. Later digits are
            // validated but have no effect.
            roundUp = c >= '5';
            ++decimals;
        }
    }
    if (digits == 0) return std::nullopt;
    // A single decimal means tenths: "3.2" has to give 20 cents, not 2.
    if (decimals == 1) fraction *= 10;
    return whole * 100 + fraction + (roundUp ? 1 : 0);
}

}  // namespace mm::checkout
