/*
 * Applies changes to the player's account straight to the preference store, then reports them to
 * analytics, the task counters and listeners on the event bus. AddMoney and AddEnergy write the
 * balance first and announce it afterwards, so a listener that reads back sees the new value.
 * AddExp raises levels through AddLevel, while AddEnergy and CheckAndSetEnergyCd call each other
 * to keep the regeneration period in step with the energy. Saved money, prices, times and boxes
 * are checked on reading. Two things live in memory instead: the first-purchase flag and the list
 * of box keys used in this run.
 */
#include "data/DataManager.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "data/InvariantNumber.h"
#include "data/TaskTriggerReporter.h"
#include "data/TimeMangaer.h"
#include "data/UnixTimeText.h"
#include "framework/EventDispatcher.h"
#include "framework/GameTool.h"
#include "framework/InforData.h"
#include "framework/LocalizationManager.h"
#include "host/Engine.h"
#include "host/Log.h"
#include "host/PrefStore.h"
#include "platform/AnalyticsVocabulary.h"
#include "platform/TavroSdk.h"

namespace mm {
namespace {

namespace a = analytics;

constexpr const char* EnergyGainedTip = "tips.体力.得到";
constexpr const char* EnergyUsedTip = "tips.体力.使用";
constexpr const char* EnergyCdScene = "Energy_Cd";
constexpr const char* ProductScene = "product";
// ReadUnixTime turns this back into 0, which CheckAndSetEnergyCd takes as no period running.
constexpr const char* NoPeriod = "0";
constexpr float CentsPerUnit = 100.0f;

// Halves go to the even whole number (2.5 -> 2, 3.5 -> 4), whatever the rounding mode.
double RoundHalfEven(double x) {
    const double whole = std::floor(x);
    const double part = x - whole;
    if (part > 0.5) return whole + 1.0;
    if (part < 0.5) return whole;
    // floor keeps this right below zero too: -2.5 has whole -3 and part 0.5, -3 is odd, so the
    // result is -2.
    return std::fmod(whole, 2.0) == 0.0 ? whole : whole + 1.0;
}

int ClampToInt(double value) {
    if (value >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (value <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(value);
}

int ClampToInt(int64_t value) {
    return static_cast<int>(std::clamp<int64_t>(value, INT_MIN, INT_MAX));
}

std::string FloatText(float value) {
    char text[32];
    const auto [end, ec] = std::to_chars(text, text + sizeof text, value);
    return ec == std::errc() ? std::string(text, end) : std::string();
}

// "game_day" and "life_day" of the clock (0 without one).
void AddDays(KVItems& items) {
    TimeMangaer* clock = Engine::Exists() ? TimeMangaer::Instance() : nullptr;
    items.Add(a::key::game_day, clock ? clock->GameDay() : 0);
    items.Add(a::key::life_day, clock ? clock->PlayDays() : 0);
}

void Track(const char* eventName, const KVItems& items) {
    TavroSdk::Instance().Track(eventName, items);
}

// A saved amount of money: a value that is not finite or beyond the game's range is damaged; it is logged
// and replaced by the default, so that it is reported once.
float ReadMoney(const char* key, float defaultValue) {
    const float money = GameTool::GetFloat(key, defaultValue);
    // The limit itself is accepted, since AddMoney clamps to exactly ±MaxMoney.
    if (std::isfinite(money) && std::fabs(money) <= DataManager::MaxMoney) return money;
    GameTool::LogError("数据管理：存档的金额 " + std::string(key) + " = " + FloatText(money) +
                       " 无效，使用默认值 " + FloatText(defaultValue));
    GameTool::SetFloat(key, defaultValue);
    return defaultValue;
}

// A selling price the game could have stored for goods of this purchase price.
bool PriceInRange(float price, float purchasePrice) {
    if (!std::isfinite(price) || price < 0.0f) return false;
    // Goods bought at 2.5 may sell for up to 250; without a positive purchase price there is
    // nothing to multiply, and MaxMoney alone is the limit.
    const float cap =
        purchasePrice > 0.0f ? purchasePrice * DataManager::MaxPriceOverPurchase : DataManager::MaxMoney;
    return price <= std::min(cap, DataManager::MaxMoney);
}

std::string CaseKey(int index) {
    return DataManager::CaseDataPrefix + std::to_string(index);
}

}  // namespace

// --- money ---

float DataManager::GetCurrentMoney() {
    return ReadMoney(CurrentMoneyKey, DefaultMoney);
}

void DataManager::AddMoney(float money, std::string_view sceneType, std::string_view msg) {
    if (money == 0.0f) return;
    if (!std::isfinite(money)) {
        GameTool::LogError("数据管理：无效的金额变化【" + std::string(sceneType) + "】");
        return;
    }
    // Kept within the range a saved balance may have, so that a rich shop is never read back as damaged.
    GameTool::SetFloat(CurrentMoneyKey, std::clamp(GetCurrentMoney() + money, -MaxMoney, MaxMoney));

    // The rounding to cents applies to the reported amount; the balance and the day totals take
    // the change unrounded.
    KVItems items{{a::key::currency_action, std::string(money > 0.0f ? a::value::get : a::value::use)},
                  {a::key::currency_num, RoundHalfEven(static_cast<double>(money) * 100.0) / 100.0}};
    AddDays(items);
    items.Add(a::key::currency_type, std::string(a::value::money));
    items.Add(a::key::scene, std::string(sceneType));
    items.Add(a::key::message, std::string(msg));
    Track(a::event::Currency, items);

    if (money > 0.0f) {
        GameTool::SetFloat(IncomeKey, std::clamp(Income() + money, -MaxMoney, MaxMoney));
        // Gains round up for the task, so 0.30 still counts as 1.
        TaskTriggerReporter::Report(E_TaskTriggerId::Profit,
                                    ClampToInt(std::ceil(static_cast<double>(money))));
    } else {
        if (FirstTimeBuy) {
            KVItems buy{{a::key::game_action, std::string(a::value::buy)}};
            AddDays(buy);
            Track(a::event::Game, buy);
            FirstTimeBuy = false;
        }
        // The amount is negative here and is added as it is, so both cost totals run downwards
        // from 0.
        if (sceneType == ProductScene) {
            GameTool::SetFloat(CostByProductKey, std::clamp(ItemCost() + money, -MaxMoney, MaxMoney));
        } else {
            GameTool::SetFloat(CostByOtherKey, std::clamp(OtherCost() + money, -MaxMoney, MaxMoney));
        }
        // The sign is turned so that the task counts a positive cost; 12.5 spent reports 12.
        TaskTriggerReporter::Report(E_TaskTriggerId::MoneyCost,
                                    ClampToInt(RoundHalfEven(-static_cast<double>(money))));
    }

    char line[96];
    std::snprintf(line, sizeof line, "%.2f", static_cast<double>(money));
    GameTool::LogWarning("存款变化：" + std::string(line) + ":【" + std::string(sceneType) + "】");
    TriggerEventToUI();
}

// --- experience and level ---

int DataManager::GetCurrentExp() {
    return GameTool::GetInt(CurrentExpKey, 0);
}

int DataManager::GetCurrentLevel() {
    return GameTool::GetInt(CurrentLevelKey, DefaultLevel);
}

// Level 1 needs 7, level 2 needs 9. The 64-bit product keeps a huge saved level from overflowing
// before the clamp.
int DataManager::ExpNeedForLevel(int level) {
    // A damaged level below 1 needs what level 1 needs, so that the level-up loop always ends.
    const int64_t need = 2 * static_cast<int64_t>(std::max(level, DefaultLevel)) + 5;
    return ClampToInt(need);
}

float DataManager::GetCurrentExpProgress() {
    return static_cast<float>(GetCurrentExp()) / static_cast<float>(ExpNeedForLevel(GetCurrentLevel()));
}

// Passes as many levels as the total covers: at level 1 with 0 experience, 20 gained pays 7 for
// level 2 and 9 for level 3, and 4 stay.
void DataManager::AddExp(int exp) {
    if (exp == 0) return;
    int64_t total = static_cast<int64_t>(GetCurrentExp()) + exp;
    while (total >= ExpNeedForLevel(GetCurrentLevel())) {
        // Read before AddLevel, since afterwards the next level's larger need would be subtracted.
        const int need = ExpNeedForLevel(GetCurrentLevel());
        AddLevel(1);
        total -= need;
    }
    GameTool::Log("检测是否升级后还有经验: " + std::to_string(total));
    GameTool::SetInt(CurrentExpKey, ClampToInt(total));
    EventDispatcher::TriggerEvent(E_MessageType::OnPlayerDataChange,
                                  InforData{E_InforDataType::Exp, GetCurrentExpProgress()});
}

void DataManager::AddLevel(int level) {
    if (level < 0) return;
    const int newLevel = ClampToInt(static_cast<int64_t>(GetCurrentLevel()) + level);
    GameTool::SetInt(CurrentLevelKey, newLevel);

    const int64_t now = GameTool::GetCurrentUnixTimestamp();
    // The first level-up has no earlier time and reports 0; an unreadable time falls back to now
    // and reports 0 as well. This must be read before the new time overwrites it below.
    const int64_t elapsed = GameTool::HasKey(LevelUpTimeKey) ? now - ReadUnixTime(LevelUpTimeKey, now) : 0;
    GameTool::Log("升级！所用时间为：" + std::to_string(elapsed));
    KVItems items{{a::key::game_action, std::string(a::value::level_up)},
                  {a::key::shop_level, newLevel},
                  {a::key::upgrade_time, ClampToInt(elapsed)}};
    AddDays(items);
    Track(a::event::Game, items);
    GameTool::SetString(LevelUpTimeKey, UnixTimeText::Format(now));

    TaskTriggerReporter::Report(E_TaskTriggerId::OnLevelUp, 1);
    EventDispatcher::TriggerEvent(E_MessageType::OnPlayerDataChange,
                                  InforData{E_InforDataType::Level, static_cast<float>(newLevel)});
}

// --- energy ---

int DataManager::GetCurrentEnergy() {
    return GameTool::GetInt(CurrentEnergyKey, DefaultEnergy);
}

// Spending has no lower limit here, so a caller that must not overdraw has to compare with
// GetCurrentEnergy first.
void DataManager::AddEnergy(int energy, std::string_view sceneType, std::string_view msg) {
    if (energy == 0) return;
    const int current = GetCurrentEnergy();
    int64_t next = static_cast<int64_t>(current) + energy;
    if (energy > 0 && next > MaxEnergy) {
        // A balance already at or above the cap, such as a new account's 100, is neither raised
        // nor cut down to it.
        if (current >= MaxEnergy) return;
        // The gain shrinks to what fits, and analytics and the tip below show that: 45 plus 10
        // becomes a gain of 5.
        energy = MaxEnergy - current;
        next = MaxEnergy;
    }
    GameTool::SetInt(CurrentEnergyKey, ClampToInt(next));

    KVItems items{{a::key::currency_action, std::string(energy > 0 ? a::value::get : a::value::use)},
                  {a::key::currency_num, energy}};
    AddDays(items);
    items.Add(a::key::currency_type, std::string(a::value::energy));
    items.Add(a::key::scene, std::string(sceneType));
    items.Add(a::key::message, std::string(msg));
    Track(a::event::Currency, items);

    // Widened first because the absolute value of INT_MIN does not fit an int.
    const int64_t amount = std::llabs(static_cast<long long>(energy));
    const char* tipKey = energy > 0 ? EnergyGainedTip : EnergyUsedTip;
    const l10n::TextArg args[] = {l10n::TextArg(static_cast<long long>(amount))};
    const std::optional<std::string> tip = LocalizationManager::GetGameString(tipKey, args);
    if (!tip) GameTool::LogWarning("数据管理：找不到提示文本 " + std::string(tipKey));
    EventDispatcher::TriggerEvent(E_MessageType::ShowTipsString, tip.value_or(std::string(tipKey)));

    if (energy < 0) TaskTriggerReporter::Report(E_TaskTriggerId::EnergyCost, ClampToInt(amount));
    TriggerEventToUI();
    // Spending that drops below the cap starts a period here if none runs, and a gain that reaches
    // the cap ends one.
    CheckAndSetEnergyCd();
}

// Grants whole elapsed periods at once, so it also catches up on time when the game was not
// running. Start 1000, now 2500, energy 10: 1500 seconds are 2 points, the start moves to 2200 and
// the energy to 12.
void DataManager::CheckAndSetEnergyCd() {
    GameTool::Log("检查体力倒计时");
    const int64_t start = ReadUnixTime(EnergyStartCDTimeKey, 0);
    const int current = GetCurrentEnergy();
    if (current >= MaxEnergy) {
        GameTool::SetString(EnergyStartCDTimeKey, NoPeriod);
        return;
    }
    const int64_t now = GameTool::GetCurrentUnixTimestamp();
    // No period, or an unreadable start: one begins now and grants nothing yet.
    if (start <= 0) {
        GameTool::SetString(EnergyStartCDTimeKey, UnixTimeText::Format(now));
        return;
    }
    const int64_t diff = now - start;
    if (diff >= EnergyCd) {
        // The start is changed before AddEnergy, which calls this method again at its end; with
        // the old start left in place the same points would be granted over and over until the
        // cap.
        const int64_t points = diff / EnergyCd;
        if (current + points < MaxEnergy) {
            // The unfinished part of the period carries over.
            GameTool::SetString(EnergyStartCDTimeKey, UnixTimeText::Format(start + EnergyCd * points));
        } else {
            GameTool::SetString(EnergyStartCDTimeKey, NoPeriod);
        }
        AddEnergy(ClampToInt(points), EnergyCdScene, "");
        return;
    }
    // A period still running is left alone. A difference of exactly 0 passes on and merely writes
    // the same second again.
    if (diff > 0) return;
    // The clock went back: the period starts again now.
    GameTool::SetString(EnergyStartCDTimeKey, UnixTimeText::Format(now));
}

int64_t DataManager::GetEnergyCd() {
    return ReadUnixTime(EnergyStartCDTimeKey, 0) + EnergyCd - GameTool::GetCurrentUnixTimestamp();
}

// --- day totals ---

void DataManager::AddCustomersNum() {
    GameTool::SetInt(NumCustomersKey, CustomersNum() + 1);
}
float DataManager::Income() {
    return ReadMoney(IncomeKey, 0.0f);
}
float DataManager::ItemCost() {
    return ReadMoney(CostByProductKey, 0.0f);
}
float DataManager::OtherCost() {
    return ReadMoney(CostByOtherKey, 0.0f);
}
int DataManager::CustomersNum() {
    return GameTool::GetInt(NumCustomersKey, 0);
}

void DataManager::RestVlueData() {
    GameTool::SetFloat(IncomeKey, 0.0f);
    GameTool::SetFloat(CostByProductKey, 0.0f);
    GameTool::SetFloat(CostByOtherKey, 0.0f);
    GameTool::SetInt(NumCustomersKey, 0);
}

// --- product prices ---

void DataManager::SetProductPrice(int productId, float price) {
    const float cents = price * CentsPerUnit;  // single precision, as the price is shown
    // Tested after the multiplication, so a finite price that overflows on the way to cents is
    // refused too, and the stored one stays.
    if (!std::isfinite(cents)) {
        GameTool::LogError("数据管理：商品ID " + std::to_string(productId) + " 的价格无效，未保存");
        return;
    }
    // 0.125 gives 12.5 cents, which go to 12 and are stored as 0.12; 0.375 gives 37.5 and becomes
    // 0.38.
    const float rounded = static_cast<float>(RoundHalfEven(static_cast<double>(cents))) / CentsPerUnit;
    GameTool::SetFloat(ProductPricePrefix + std::to_string(productId), rounded);
}

float DataManager::GetProductPrice(int productId, float defaultPrice) {
    const std::string key = ProductPricePrefix + std::to_string(productId);
    // The stored kind decides the path: a float is checked, a text converted, and a whole number
    // rejected, its value serving just the log.
    const std::optional<PrefKind> kind = PrefStore::Get().KindOf(key);
    if (kind) {
        std::string text;
        if (*kind == PrefKind::Float) {
            const float price = GameTool::GetFloat(key, defaultPrice);
            if (PriceInRange(price, defaultPrice)) return price;
            text = FloatText(price);
        } else if (*kind == PrefKind::String) {
            // Older saves kept the price as text, some with a decimal comma.
            text = GameTool::GetString(key, "");
            std::string normalised = text;
            std::replace(normalised.begin(), normalised.end(), ',', '.');
            float parsed = 0.0f;
            if (InvariantNumber::TryParseFloat(normalised, parsed) && PriceInRange(parsed, defaultPrice)) {
                // Stored again through SetProductPrice, which writes a float, so the next read
                // takes the branch above.
                SetProductPrice(productId, parsed);
                return parsed;
            }
        } else {
            text = std::to_string(GameTool::GetInt(key, 0));
        }
        GameTool::LogWarning("无法解析商品ID " + std::to_string(productId) + " 的旧价格 '" +
                             Log::Quote(text) + "'，使用默认值 " + FloatText(defaultPrice));
    }
    // Reached without a saved price as well as with a rejected one; storing a usable default keeps
    // the warning from coming back.
    SetProductPrice(productId, defaultPrice);
    return defaultPrice;
}

// --- saved boxes ---

void DataManager::RememberCaseKey(const std::string& key) {
    if (std::find(hasSaveCaseKey.begin(), hasSaveCaseKey.end(), key) == hasSaveCaseKey.end())
        hasSaveCaseKey.push_back(key);
}

void DataManager::SaveCaseDataList(const std::vector<CaseData>& list) {
    // A shorter list must clear the old keys: GetCaseDataList scans past the count, so from 5
    // boxes down to 3 the records 3 and 4 would otherwise come back.
    if (static_cast<int64_t>(list.size()) < GameTool::GetInt(CaseDataCountKey, 0)) {
        for (const std::string& key : hasSaveCaseKey)
            if (GameTool::HasKey(key)) GameTool::DeleteKey(key);
        hasSaveCaseKey.clear();
    }
    GameTool::SetInt(CaseDataCountKey, static_cast<int>(list.size()));
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string key = CaseKey(static_cast<int>(i));
        GameTool::SetString(key, list[i].ToJson());
        RememberCaseKey(key);
    }
    GameTool::LogWarning("数据管理：保存了" + std::to_string(list.size()) + "个箱子数据");
}

void DataManager::UpdateCaseData(int index, const CaseData& data) {
    const std::string key = CaseKey(index);
    // After GetCaseDataList has consumed a record it is gone from the store, so an update does
    // nothing until the list has been saved again.
    if (!GameTool::HasKey(key)) return;
    if (std::find(hasSaveCaseKey.begin(), hasSaveCaseKey.end(), key) == hasSaveCaseKey.end()) return;
    GameTool::SetString(key, data.ToJson());
    GameTool::Save();
}

void DataManager::DeleteCaseData(int index) {
    const std::string key = CaseKey(index);
    if (!GameTool::HasKey(key)) return;
    // The count and the other indices stay as they are; GetCaseDataList skips the gap, so later
    // boxes move up in the list it returns.
    GameTool::DeleteKey(key);
    GameTool::Save();
}

std::vector<CaseData> DataManager::GetCaseDataList() {
    int count = GameTool::GetInt(CaseDataCountKey, 0);
    if (count > MaxSavedCases) {
        GameTool::LogError("数据管理：箱子数量存档无效：" + std::to_string(count));
        count = MaxSavedCases;
    }
    // Count 3 scans 0 to 98, count 150 scans 0 to 149; a negative count also falls back to 98.
    const int last = std::max(MinCaseScanIndex, count - 1);
    std::vector<CaseData> list;
    for (int i = 0; i <= last; ++i) {
        const std::string key = CaseKey(i);
        if (!GameTool::HasKey(key)) continue;
        RememberCaseKey(key);
        const std::string text = GameTool::GetString(key, "");
        if (text.empty()) continue;
        // A damaged record is dropped (logged) with the others read.
        if (std::optional<CaseData> data = CaseData::FromJson(text)) list.push_back(*data);
        GameTool::DeleteKey(key);
    }
    return list;
}

// --- announcement ---

void DataManager::TriggerEventToUI() {
    // The values are read from the store anew, so this belongs after the writes. The level is not
    // part of it; AddLevel announces that.
    EventDispatcher::TriggerEvent(E_MessageType::OnPlayerDataChange,
                                  InforData{E_InforDataType::Money, GetCurrentMoney()});
    EventDispatcher::TriggerEvent(E_MessageType::OnPlayerDataChange,
                                  InforData{E_InforDataType::San, static_cast<float>(GetCurrentEnergy())});
    EventDispatcher::TriggerEvent(E_MessageType::OnPlayerDataChange,
                                  InforData{E_InforDataType::Exp, GetCurrentExpProgress()});
}

// --- helpers ---

int64_t DataManager::ReadUnixTime(const char* key, int64_t fallback) {
    // A missing key gives the fallback silently, while an unreadable text logs an error; the
    // stored text is left for the caller to replace.
    if (!GameTool::HasKey(key)) return fallback;
    const std::string text = GameTool::GetString(key, "");
    int64_t value = fallback;
    if (!UnixTimeText::TryParse(text, value)) {
        GameTool::LogError("数据管理：无法解析时间 " + std::string(key) + " = '" + Log::Quote(text) + "'");
        return fallback;
    }
    return value;
}

void DataManager::ResetForTests() {
    // The preference store is not touched; it has to be reset separately.
    FirstTimeBuy = false;
    hasSaveCaseKey.clear();
}

}  // namespace mm
