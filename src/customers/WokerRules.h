#pragma once
// The arithmetic of the hired cashier: the daily salary drawn for a worker on offer, the salary snapped to
// steps of 5, the money and energy prices of a hire, the time left as shown above the worker, and the saved
// record "WOKER_CASHIER" ("sex;appearance;remaining").
//
// Prices: with k = (100 - discount) / 100, money = int(s × days × k) and energy = int(k × (full - s) / 5 ×
// days): every 5 of salary below the full one costs one energy a day.

#include <optional>
#include <string>
#include <vector>

namespace mm::woker {

// The periods offered, their discounts in percent (by toggle position) and the salary table.
inline const std::vector<int> DefaultDays{1, 7, 15, 30};
inline const std::vector<int> DefaultDayDiscounts{0, 7, 15, 30};
inline const std::vector<int> DefaultCosts{220, 250, 275};
inline const std::vector<int> DefaultCostWeights{20, 30, 50};
constexpr int SalaryStep = 5;
// The slider runs from full - SalaryRange to full and starts at full - SalaryStart.
constexpr int SalaryRange = 100;
constexpr int SalaryStart = 25;
constexpr const char* WeightsMismatch = "The length of defaultWorkerCost and weights must be the same.";

struct Price {
    int cash = 0;
    int san = 0;
};

// value / 5 rounded to the nearest whole number (halves to even), times 5.
int SnapSalary(float value);
Price PriceFor(int fullSalary, int salary, int days, int discountPercent);
// The full salary for a draw r in [0, sum of weights): the first cost whose running weight exceeds r.
// Lists of different lengths (or empty) log WeightsMismatch and give the first cost (0 without any).
int SalaryForDraw(int r, const std::vector<int>& costs, const std::vector<int>& weights);
// A draw of a uniform whole number in [0, 100) through SalaryForDraw.
int DrawSalary(const std::vector<int>& costs, const std::vector<int>& weights);

// Time units of a whole hire: days × 24 game hours.
int HireTime(int days);
// "({0}h)" below one day, else "({0}d{1:D2}h)"; negative times read as 0.
std::string RemainingTime2Info(float remaining);

// --- the saved record ---
struct Record {
    int sex = 0;            // 1 male, 0 female
    std::string dressedID;  // "set,hair,body"
    int remaining = 0;      // whole time units left
};
// The longest hire there is (30 days); a saved time above it is out of range.
int MaxRemaining();
std::string BuildRecord(const Record& r);
// Exactly "sex;s,h,b;remaining" with sex 0 or 1, three whole numbers for the appearance and a remaining
// time in 0..MaxRemaining(); anything else is refused with the reason in *error.
std::optional<Record> ParseRecord(const std::string& text, std::string* error);

}  // namespace mm::woker
