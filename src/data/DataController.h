#pragma once
// Loads the two configuration tables once during start-up and answers raw cell lookups.

#include <string>
#include <string_view>

#include "data/ExcelData.h"
#include "framework/Singleton.h"
#include "host/Routine.h"

namespace mm {

class DataController : public Singleton<DataController> {
public:
    static constexpr std::string_view ItemCfgName = "ItemCfg";
    static constexpr std::string_view LicenceCfgName = "LicenceCfg";
    static constexpr int LogDividerLength = 50;

    // Both tables have been loaded.
    static inline bool isInit = false;
    // The item table "ItemCfg": every product and rack that can be ordered.
    ExcelTable dicItem;
    // The licence table "LicenceCfg": every licence and service that can be bought.
    ExcelTable dicLicence;

    // --- loading ---
    // The loader's routine: the item table, a frame, the licence table, a frame, then isInit and the report.
    Routine LoadDataAsync();
    // The same steps without the frame pauses.
    void LoadData();
    // Forgets both tables and isInit (a reload starts from nothing).
    void Clear();

    // --- raw reads ---
    // The cell of column keyName, row id (its decimal text); "" with an error logged when the table, the
    // column or the row is missing.
    static std::string ReadCfg(const ExcelTable* table, std::string_view keyName, int id);
    static std::string ReadCfg(const ExcelTable& table, std::string_view keyName, int id) {
        return ReadCfg(&table, keyName, id);
    }
    // The number of row ids in the column "ID"; 0 without a table or that column.
    static int GetCfgCount(const ExcelTable* table);
    static int GetCfgCount(const ExcelTable& table) { return GetCfgCount(&table); }

private:
    friend class Singleton<DataController>;
    DataController() = default;

    void LoadItemTable();
    void LoadLicenceTable();
    void FinishLoading();
};

}  // namespace mm
