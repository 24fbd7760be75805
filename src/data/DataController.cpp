/*
 * Fills the item and licence tables, raises isInit and then logs the items; ReadCfg and
 * GetCfgCount answer lookups on a table handed to them. The two loaders run the same three steps
 * in the same order, one of them spreading the steps over frames. A table is keyed by column name
 * first and by the row's id text second.
 */
#include "data/DataController.h"

#include "data/ItemData.h"
#include "framework/GameTool.h"
#include "host/StartupStatus.h"

namespace mm {

Routine DataController::LoadDataAsync() {
    LoadItemTable();
    co_await WaitFrame{};
    LoadLicenceTable();
    co_await WaitFrame{};
    FinishLoading();
}

void DataController::LoadData() {
    LoadItemTable();
    LoadLicenceTable();
    FinishLoading();
}

void DataController::Clear() {
    dicItem.clear();
    dicLicence.clear();
    isInit = false;
}

void DataController::LoadItemTable() {
    GameTool::LogDivider(LogDividerLength);
    GameTool::Log("Data控制：读取物品配置表");
    ExcelData::LoadExcelFormCSV(ItemCfgName, dicItem);
    // An empty map is what counts as a failed load.
    if (dicItem.empty())
        StartupStatus::Fail("the item table " + std::string(ItemCfgName) + " cannot be read");
}

void DataController::LoadLicenceTable() {
    ExcelData::LoadExcelFormCSV(LicenceCfgName, dicLicence);
    if (dicLicence.empty())
        StartupStatus::Fail("the licence table " + std::string(LicenceCfgName) + " cannot be read");
}

void DataController::FinishLoading() {
    // Raised before the report below, so code reached through ItemData already finds the tables
    // marked as loaded.
    isInit = true;
    GameTool::Log("所有的配置表内容已读入");
    GameTool::LogDivider(LogDividerLength);
    const int count = ItemData::ItemCount();
    for (int id = 0; id < count; ++id)
        ItemData::LogItem(id);
}

std::string DataController::ReadCfg(const ExcelTable* table, std::string_view keyName, int id) {
    if (!table) {
        GameTool::LogError("传入字典为空");
        return "";
    }
    // Rows are looked up by text, so id 7 matches "7" but not "07".
    const std::string idText = std::to_string(id);
    const auto column = table->find(std::string(keyName));
    if (column != table->end()) {
        if (const auto cell = column->second.find(idText); cell != column->second.end()) return cell->second;
        GameTool::LogError("CSV读取失败：未在找到ID为【" + idText + "】的【" + std::string(keyName) + "】");
        return "";
    }
    GameTool::LogError("CSV读取失败：表格中并没有为【" + std::string(keyName) + "】的属性");
    return "";
}

int DataController::GetCfgCount(const ExcelTable* table) {
    if (!table) return 0;
    // Unlike ReadCfg, this logs nothing when the table or the column is missing.
    const auto column = table->find("ID");
    return column == table->end() ? 0 : static_cast<int>(column->second.size());
}

}  // namespace mm
