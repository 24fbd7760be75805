/*
 * Prices a hire, draws and snaps the daily salary, formats the time left and turns a hired cashier
 * into one line of text and back. The functions keep no state: tables come in as arguments or from
 * the header. DrawSalary feeds SalaryForDraw, which holds no randomness itself, so a given draw
 * can be repeated. HireTime sets the unit in which MaxRemaining, and through it ParseRecord,
 * bounds a saved time.
 */
#include "customers/WokerRules.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>

#include "customers/Npc_Dressed.h"
#include "data/GameDefine.h"
#include "data/TimeMangaer.h"
#include "framework/GameTool.h"
#include "host/Random.h"

namespace mm::woker {
namespace {

// The whole text must be a number in int range: "12x", "+1" and " 1" are refused, because
// from_chars stops at the first bad character and skips neither spaces nor a plus sign.
bool WholeNumber(std::string_view text, int& value) {
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end;
}

}  // namespace

int SnapSalary(float value) {
    // With the default rounding mode 222.5 / 5 = 44.5 goes to 44 and gives 220, while 227.5 / 5 =
    // 45.5 goes to 46 and gives 230.
    return static_cast<int>(std::nearbyint(value / static_cast<float>(SalaryStep))) * SalaryStep;
}

Price PriceFor(int fullSalary, int salary, int days, int discountPercent) {
    // In whole numbers: the factor (100 - discount) / 100 is applied last, so that 225 × 7 × 0.93 is
    // exactly 1464.75 before it is cut to 1464.
    const long long keep = 100 - discountPercent;
    Price p;
    p.cash = static_cast<int>(static_cast<long long>(salary) * days * keep / 100);
    const long long below = std::max(0, fullSalary - salary);
    // Full 250, salary 225, 7 days and 7 percent off: 25 × 7 × 93 / 500 = 32.55, cut to 32.
    p.san = static_cast<int>(below * days * keep / (100LL * SalaryStep));
    return p;
}

int SalaryForDraw(int r, const std::vector<int>& costs, const std::vector<int>& weights) {
    if (costs.size() != weights.size() || costs.empty()) {
        GameTool::LogError(WeightsMismatch);
        return costs.empty() ? 0 : costs.front();
    }
    int running = 0;
    for (std::size_t i = 0; i < costs.size(); ++i) {
        running += weights[i];
        // With weights 20, 30, 50 a draw of 19 takes the first cost, 20 the second and 50 the
        // third.
        if (r < running) return costs[i];
    }
    // A draw at or above the sum of the weights lands here, so weights totalling less than 100
    // give the rest to the last cost.
    return costs.back();
}

int DrawSalary(const std::vector<int>& costs, const std::vector<int>& weights) {
    return SalaryForDraw(Random::Range(0, 100), costs, weights);
}

int HireTime(int days) {
    return TimeMangaer::HoursToSecondsByGameDefineDayTime(days * 24);
}

std::string RemainingTime2Info(float remaining) {
    const int day = GameDefine::OneDayTime;
    const float left = remaining > 0.0f ? remaining : 0.0f;
    const float hourUnits = static_cast<float>(day) / 24.0f;
    if (left < static_cast<float>(day))
        return "(" + std::to_string(static_cast<int>(left / hourUnits)) + "h)";
    const int days = static_cast<int>(left / static_cast<float>(day));
    const int hours = static_cast<int>((left - static_cast<float>(days * day)) / hourUnits);
    const std::string hh = (hours < 10 ? "0" : "") + std::to_string(hours);
    return "(" + std::to_string(days) + "d" + hh + "h)";
}

int MaxRemaining() {
    // Takes the last entry as the longest, so DefaultDays must stay in ascending order.
    return HireTime(DefaultDays.back());
}

std::string BuildRecord(const Record& r) {
    return std::to_string(r.sex) + ";" + r.dressedID + ";" + std::to_string(r.remaining);
}

std::optional<Record> ParseRecord(const std::string& text, std::string* error) {
    auto fail = [&](const std::string& why) -> std::optional<Record> {
        if (error) *error = "收银员：存档数据不正确【" + text + "】：" + why;
        return std::nullopt;
    };
    const std::vector<std::string> parts = GameTool::SplitString(text, ';');
    if (parts.size() != 3) return fail("not three parts");
    Record r;
    if (!WholeNumber(parts[0], r.sex) || (r.sex != 0 && r.sex != 1)) return fail("sex");
    int s = 0, h = 0, b = 0;
    if (!ParseDressedID(parts[1], s, h, b) || s < 0 || h < 0 || b < 0) return fail("appearance");
    r.dressedID = parts[1];
    if (!WholeNumber(parts[2], r.remaining) || r.remaining < 0 || r.remaining > MaxRemaining())
        return fail("remaining time");
    return r;
}

}  // namespace mm::woker
