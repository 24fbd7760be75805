// The cashier's arithmetic: the hire prices, the salary snapped to 5, the weighted salary draw, the time
// left as the worker shows it, and the saved record with hostile texts.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "customers/WokerRules.h"
#include "host/Log.h"
#include "host/Random.h"

namespace mm::test {
namespace {

using namespace mm::woker;

// Checks the hiring arithmetic with tables of inputs and expected results, mostly placed on either
// side of a rounding step or limit. The functions are called directly, without a booted game; only
// the salary draw depends on outside state, the global Random seed. Prices, times and records
// share one scale of 600 time units a day, which also bounds the longest saved time.
TEST(WokerPrice, PricesFollowSalaryPeriodAndDiscount) {
    struct Case {
        int full, salary, days, discount, cash, san;
    };
    const Case cases[] = {
        {250, 225, 1, 0, 225, 5},     // 25 below the full salary: 5 energy a day
        {250, 225, 7, 7, 1464, 32},   // 225 × 7 × 0.93 = 1464.75; 0.93 × 25 / 5 × 7 = 32.55
        {250, 250, 30, 30, 5250, 0},  // the full salary costs no energy
        {250, 150, 1, 0, 150, 20},    // full - 100: 20 energy a day before the discount
        {275, 175, 15, 15, 2231, 255}, {220, 120, 30, 30, 2520, 420},
    };
    // Both amounts drop their fraction only at the end: 175 × 15 × 0.85 = 2231.25 gives 2231 cash,
    // and 100 / 5 × 15 × 0.85 gives 255 energy.
    for (const Case& c : cases) {
        const Price p = PriceFor(c.full, c.salary, c.days, c.discount);
        EXPECT_EQ(p.cash, c.cash) << c.full << "/" << c.salary << "/" << c.days;
        EXPECT_EQ(p.san, c.san) << c.full << "/" << c.salary << "/" << c.days;
    }
}

TEST(WokerPrice, SalarySnapsToFiveWithHalvesToEven) {
    // Halves go to the even multiple of 5: 222.5 / 5 = 44.5 becomes 44, so 220, while 227.5 / 5 =
    // 45.5 becomes 46, so 230.
    const std::map<float, int> cases{{225.0f, 225}, {226.0f, 225}, {228.0f, 230}, {222.5f, 220},
                                     {227.5f, 230}, {232.5f, 230}, {150.0f, 150}, {249.9f, 250}};
    for (const auto& [value, snapped] : cases)
        EXPECT_EQ(SnapSalary(value), snapped) << value;
}

TEST(WokerSalary, DrawBoundariesFollowTheRunningWeights) {
    // The weights 20, 30 and 50 add up to the limits 20, 50 and 100, and a draw takes the first
    // cost whose limit lies above it. So 19 still gives 220 and 20 already gives 250.
    const std::map<int, int> cases{{0, 220}, {19, 220}, {20, 250}, {49, 250}, {50, 275}, {99, 275}};
    for (const auto& [r, salary] : cases)
        EXPECT_EQ(SalaryForDraw(r, DefaultCosts, DefaultCostWeights), salary) << r;
}

TEST(WokerSalary, ListsOfDifferentLengthsAreAnErrorAndGiveTheFirstCost) {
    std::vector<std::string> errors;
    const int id = Log::AddListener([&](LogLevel level, std::string_view text) {
        if (level == LogLevel::Error) errors.emplace_back(text);
    });
    EXPECT_EQ(SalaryForDraw(60, {220, 250, 275}, {50, 50}), 220);
    // Two empty lists have equal lengths but still log the mismatch, and 0 stands in for the
    // absent first cost.
    EXPECT_EQ(SalaryForDraw(60, {}, {}), 0);
    // The listener writes to a local vector by reference, so it has to be removed before the test
    // returns.
    Log::RemoveListener(id);
    EXPECT_EQ(errors, (std::vector<std::string>{WeightsMismatch, WeightsMismatch}));
}

TEST(WokerSalary, ManySeedsDrawTheSalariesInTheirWeights) {
    std::map<int, int> seen;
    constexpr int Draws = 20000;
    for (int seed = 1; seed <= Draws; ++seed) {
        // Reseeding before each draw tests the first value after a seed, and makes the counts
        // repeatable.
        Random::Seed(static_cast<std::uint64_t>(seed));
        ++seen[DrawSalary(DefaultCosts, DefaultCostWeights)];
    }
    // The size is checked before the lookups, since operator[] would add a missing salary with
    // count 0.
    ASSERT_EQ(seen.size(), 3u);
    // 20 %, 30 % and 50 %, within two points.
    EXPECT_NEAR(seen[220] / static_cast<double>(Draws), 0.20, 0.02);
    EXPECT_NEAR(seen[250] / static_cast<double>(Draws), 0.30, 0.02);
    EXPECT_NEAR(seen[275] / static_cast<double>(Draws), 0.50, 0.02);
}

TEST(WokerTime, TimeLeftReadsInHoursBelowADayElseDaysAndHours) {
    // An hour is 600 / 24 = 25 units and part hours are dropped: 1199 leaves 599 after one day,
    // and 599 / 25 = 23.96 reads as 23h. Negative time reads as 0h.
    const std::map<float, std::string> cases{
        {600.0f, "(1d00h)"}, {599.9f, "(23h)"},    {575.0f, "(23h)"},      {574.9f, "(22h)"},
        {25.0f, "(1h)"},     {24.9f, "(0h)"},      {0.0f, "(0h)"},         {-3.0f, "(0h)"},
        {625.0f, "(1d01h)"}, {4200.0f, "(7d00h)"}, {18000.0f, "(30d00h)"}, {1199.0f, "(1d23h)"}};
    for (const auto& [remaining, text] : cases)
        EXPECT_EQ(RemainingTime2Info(remaining), text) << remaining;
    EXPECT_EQ(HireTime(1), 600);
    EXPECT_EQ(HireTime(30), 18000);
}

TEST(WokerRecord, RoundTripsAndRefusesHostileTexts) {
    const Record r{1, "2,0,1", 595};
    const std::string text = BuildRecord(r);
    EXPECT_EQ(text, "1;2,0,1;595");
    std::string error;
    const std::optional<Record> back = ParseRecord(text, &error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->sex, 1);
    EXPECT_EQ(back->dressedID, "2,0,1");
    EXPECT_EQ(back->remaining, 595);
    EXPECT_TRUE(ParseRecord("0;0,0,0;0", &error));
    // 18000 is the longest hire, HireTime(30), and is still accepted; 18001 below is refused.
    EXPECT_TRUE(ParseRecord("0;4,1,0;18000", &error));

    const char* hostile[] = {"",
                             "1;2,0,1",
                             "1;2,0,1;595;7",
                             "2;2,0,1;595",
                             "x;2,0,1;595",
                             "1;2,0;595",
                             "1;2,0,1,3;595",
                             "1;a,b,c;595",
                             "1;-1,0,0;595",
                             "1;2,0,1;-5",
                             "1;2,0,1;18001",
                             "1;2,0,1;5.5",
                             "1;2,0,1;99999999999",
                             " 1;2,0,1;595",
                             "1;2,0,1;595 "};
    for (const char* h : hostile) {
        // Clearing first makes sure the message checked below comes from this text and not from
        // the one before.
        error.clear();
        EXPECT_FALSE(ParseRecord(h, &error)) << h;
        EXPECT_FALSE(error.empty()) << h;
    }
}

}  // namespace
}  // namespace mm::test
