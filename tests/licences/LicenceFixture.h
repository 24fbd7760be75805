#pragma once
// A licence table of its own in DataController, a clean unlock state and preference store, a record of
// every OnUpgradeLicence and a capture of the log.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "data/DataController.h"
#include "data/ExcelData.h"
#include "data/UnlockData.h"
#include "framework/EventDispatcher.h"
#include "framework/GameTool.h"
#include "host/Log.h"
#include "support/EngineFixture.h"

namespace mm::test {

// Rows chosen for the cases: free rows (ul 0) 0, 4 and 8; goods 0 to 3 and 5; space 6 and 7; services 9
// and 10; row 11 has a level that is no number.
inline constexpr const char* LicenceTable =
    "编号,内部名称,类别,图标,需求玩家等级,许可等级,价格\n"
    "ID,name,type,imgname,ul,level,price\n"
    ",,,licence_default,99,1,\n"
    "0,License 1,goods,licence_goods,0,1,40\n"
    "1,License 2,goods,licence_goods,3,2,150\n"
    "2,License 3,goods,licence_goods,6,3,400\n"
    "3,License 4,goods,licence_goods,9,4,800\n"
    "4,Counter 1,warehouse,licence_warehouse,0,1,0\n"
    "5,License 5,goods,licence_goods,13,5,1500\n"
    "6,Section 1,space,licence_space,1,1,60\n"
    "7,Section 2,space,licence_space,2,2,120\n"
    "8,CounterLT 1,moneytable,licence_counter,0,1,0\n"
    "9,CashierLT,server,service_cashier,7,1,30\n"
    "10,ClearLT,server,service_clear,1,1,5\n"
    "11,Odd name,goods,licence_goods,1,oops,1.5\n";
inline constexpr int LicenceRows = 12;

class LicenceFixture : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        EventDispatcher::Cleanup();
        UnlockData::Reset();
        GameTool::needDebugLogShow = true;
        DataController::Instance().Clear();
        std::string error;
        ASSERT_TRUE(ExcelData::Parse(
            LicenceTable, DataController::Instance().dicLicence, [](LogLevel, const std::string&) {}, error))
            << error;
        EventDispatcher::AddListener(
            E_MessageType::OnUpgradeLicence, this,
            [this](int level, std::string type) { upgrades.emplace_back(level, type); });
        logId = Log::AddListener([this](LogLevel level, std::string_view text) {
            if (level == LogLevel::Error) errors.emplace_back(text);
            lines.emplace_back(text);
        });
    }

    void TearDown() override {
        Log::RemoveListener(logId);
        EventDispatcher::Cleanup();
        UnlockData::Reset();
        DataController::Instance().Clear();
        GameTool::needDebugLogShow = false;
        EngineFixture::TearDown();
    }

    // Loads the state from a saved text (none: a new player).
    void LoadFrom(const std::string& saved) {
        GameTool::SetString(UnlockData::SaveKey, saved);
        UnlockData::LoadData();
    }
    static std::string Saved() { return GameTool::GetString(UnlockData::SaveKey); }
    static std::vector<int> FamilyIDs() {
        return {UnlockData::goodsLicenceID, UnlockData::spaceLicenceID, UnlockData::warehouseLicenceID,
                UnlockData::moneytableLicenceID};
    }
    bool Logged(const std::string& text) const {
        for (const std::string& l : lines)
            if (l == text) return true;
        return false;
    }

    std::vector<std::pair<int, std::string>> upgrades;
    std::vector<std::string> errors;
    std::vector<std::string> lines;
    int logId = 0;
};

}  // namespace mm::test
