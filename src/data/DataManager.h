#pragma once
// The player's account: money, experience and level, energy with its timed regeneration, the running totals
// of the current day, the selling price of every product and the list of delivered boxes. Every value lives
// in the preference store and is read from it on each access; nothing is cached. Changes are announced on
// the event bus (OnPlayerDataChange), reported to analytics and counted for the tasks.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data/CaseData.h"

namespace mm {

class DataManager {
public:
    DataManager() = delete;

    // --- preference-store keys ---
    static constexpr const char* CurrentMoneyKey = "CurrentMoney";
    static constexpr const char* CurrentExpKey = "CurrentExp";
    static constexpr const char* CurrentLevelKey = "CurrentLevel";
    static constexpr const char* CurrentEnergyKey = "CurrentEnergy";
    static constexpr const char* EnergyStartCDTimeKey = "EnergyStartCDTime";
    static constexpr const char* LevelUpTimeKey = "LEVELUP_TIME";
    static constexpr const char* IncomeKey = "INCOME";
    static constexpr const char* CostByProductKey = "COST_BY_PRODUCT";
    static constexpr const char* CostByOtherKey = "COST_BY_OTHER";
    static constexpr const char* NumCustomersKey = "NUM_CUSTOMERS";
    static constexpr const char* ProductPricePrefix = "ProductPrice_";
    static constexpr const char* CaseDataCountKey = "CaseData_Count";
    static constexpr const char* CaseDataPrefix = "CaseData_";

    // --- settings ---
    // Regeneration and gain cap (a new account's 100 lies above it).
    static constexpr int MaxEnergy = 50;
    // Seconds per regenerated energy point.
    static constexpr int EnergyCd = 600;
    // A new account's values.
    static constexpr float DefaultMoney = 20.0f;
    static constexpr int DefaultLevel = 1;
    static constexpr int DefaultEnergy = 100;
    // The box list scan covers at least the indices 0 to this.
    static constexpr int MinCaseScanIndex = 98;
    // More saved boxes than this are taken for damage.
    static constexpr int MaxSavedCases = 10000;
    // A saved amount of money (the balance, a day total) beyond ±this is taken for damage; the balance is
    // kept within it.
    static constexpr float MaxMoney = 1e9f;
    // A saved selling price above this many times the table's purchase price is taken for damage: the price
    // screen reaches 4.25 times with its default setting, and a remote setting may widen it.
    static constexpr float MaxPriceOverPurchase = 100.0f;

    // Set by the clock when this start of the game is the first of a new day; cleared by the first spending.
    static inline bool FirstTimeBuy = false;

    // --- money ---
    // The balance; a saved value that is not finite or beyond ±MaxMoney is logged and reset to the default.
    static float GetCurrentMoney();
    // money may be negative (spending); sceneType names the source, msg is a free text for analytics.
    static void AddMoney(float money, std::string_view sceneType, std::string_view msg);

    // --- experience and level ---
    static int GetCurrentExp();
    // Levels up as often as the experience allows.
    static void AddExp(int exp);
    // Experience / experience needed for the next level.
    static float GetCurrentExpProgress();
    // Experience needed to go from level to level + 1: 2 × level + 5.
    static int ExpNeedForLevel(int level);
    static int GetCurrentLevel();
    // Raises the level by level (0 or more).
    static void AddLevel(int level);

    // --- energy ---
    static int GetCurrentEnergy();
    // energy is negative for spending; gains stop at MaxEnergy.
    static void AddEnergy(int energy, std::string_view sceneType, std::string_view msg);
    // Applies the regeneration due by now.
    static void CheckAndSetEnergyCd();
    // Seconds left in the running regeneration period (negative when overdue or when none runs).
    static int64_t GetEnergyCd();

    // --- day totals ---
    static void AddCustomersNum();
    // Money gained since the last day reset.
    static float Income();
    // Money spent on goods since the last day reset (negative).
    static float ItemCost();
    // Other money spent since the last day reset (negative).
    static float OtherCost();
    static int CustomersNum();
    // Sets the four day totals to 0 (the day's settlement).
    static void RestVlueData();

    // --- product prices ---
    // Stores the price rounded to two decimals (price × 100 in single precision, halves to even).
    static void SetProductPrice(int productId, float price);
    // The stored price; a price saved as text by older versions is converted; otherwise (also for a price
    // that is not finite, negative or above the cap) the default is stored and returned.
    static float GetProductPrice(int productId, float defaultPrice);

    // --- saved boxes ---
    static void SaveCaseDataList(const std::vector<CaseData>& list);
    // Rewrites the saved box index (only one written or read in this run) and flushes the store.
    static void UpdateCaseData(int index, const CaseData& data);
    static void DeleteCaseData(int index);
    // The saved boxes in index order. Reading consumes them: the owner must save the list again.
    static std::vector<CaseData> GetCaseDataList();
    // Box keys written or read in this run.
    static const std::vector<std::string>& HasSaveCaseKey() { return hasSaveCaseKey; }

    // --- announcement ---
    // Raises OnPlayerDataChange with the money, the energy and the experience progress, in this order.
    static void TriggerEventToUI();

    // Back to the state of a fresh start of the program (tests).
    static void ResetForTests();

private:
    static int64_t ReadUnixTime(const char* key, int64_t fallback);
    static void RememberCaseKey(const std::string& key);

    static inline std::vector<std::string> hasSaveCaseKey;
};

}  // namespace mm
