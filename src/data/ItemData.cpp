/*
 * Reads cells of the item table as text, numbers or goods types and logs those it cannot use. The
 * typed reads all go through the text read, which fetches the cell from the shared DataController
 * and turns a blank one into an empty string. The enum overloads only translate the column into
 * its key and delegate, so both forms give the same result and messages.
 */
#include "data/ItemData.h"

#include "data/DataController.h"
#include "data/ExcelData.h"
#include "data/InvariantNumber.h"
#include "framework/GameTool.h"
#include "host/Log.h"

namespace mm {

int ItemData::ItemCount() {
    return DataController::GetCfgCount(DataController::Instance().dicItem);
}

std::string ItemData::ReadInfo(int id, std::string_view keyWord) {
    std::string cell = DataController::ReadCfg(DataController::Instance().dicItem, keyWord, id);
    // White space alone counts as empty; other text is returned just as it was read.
    if (ExcelData::IsBlank(cell)) {
        GameTool::LogWarning("物品ID " + std::to_string(id) + " 的字段 '" + std::string(keyWord) +
                             "' 数据为空");
        return "";
    }
    return cell;
}

std::string ItemData::ReadInfo(int id, E_ItemKeyWord keyWord) {
    return ReadInfo(id, ItemKeyWordName(keyWord));
}

int ItemData::ReadInt(int id, std::string_view keyWord, int defaultValue) {
    const std::string text = ReadInfo(id, keyWord);
    int value = 0;
    // An empty cell fails here too, so it logs both the warning from ReadInfo and the error below.
    // "12.5" is not cut to 12 but gives the default.
    if (InvariantNumber::TryParseInt(text, value)) return value;
    GameTool::LogError("无法将物品ID " + std::to_string(id) + " 的字段 '" + std::string(keyWord) +
                       "' 的值 '" + Log::Quote(text) + "' 转换为整数，使用默认值 " +
                       std::to_string(defaultValue));
    return defaultValue;
}

int ItemData::ReadInt(int id, E_ItemKeyWord keyWord, int defaultValue) {
    return ReadInt(id, ItemKeyWordName(keyWord), defaultValue);
}

float ItemData::ReadFloat(int id, std::string_view keyWord, float defaultValue) {
    const std::string text = ReadInfo(id, keyWord);
    float value = 0.0f;
    if (InvariantNumber::TryParseFloat(text, value)) return value;
    GameTool::LogError("无法将物品ID " + std::to_string(id) + " 的字段 '" + std::string(keyWord) +
                       "' 的值 '" + Log::Quote(text) + "' 转换为浮点数，使用默认值 " +
                       InvariantNumber::FormatFloat(defaultValue));
    return defaultValue;
}

float ItemData::ReadFloat(int id, E_ItemKeyWord keyWord, float defaultValue) {
    return ReadFloat(id, ItemKeyWordName(keyWord), defaultValue);
}

bool ItemData::ReadType(int id, E_GoodsType& goodsType) {
    const std::string text = ReadInfo(id, E_ItemKeyWord::type);
    // A cell of "NULL" or "-1" succeeds with Null, so only the return value tells a written Null
    // from an unreadable cell.
    if (TryParseGoodsType(text, goodsType)) return true;
    // The parser leaves goodsType alone on failure, so the caller's old value has to be replaced
    // here.
    goodsType = E_GoodsType::Null;
    GameTool::LogError("意外的商品类型：'" + Log::Quote(text) + "' 对应物品ID " + std::to_string(id) +
                       "，该物品类型未在游戏中定义");
    return false;
}

void ItemData::LogItem(int id) {
    // Leaving before the reads also avoids the warnings and errors they would log for bad cells.
    if (!GameTool::needDebugLogShow) return;
    // The shown name once the item-name table is loaded; before that the internal name says which item it is.
    const bool namesLoaded = ScriptStringTable && dic_OnLocaleChanged;
    const std::string name = namesLoaded ? ReadItemName(id) : ReadInfo(id, E_ItemKeyWord::name);
    const std::string type = ReadInfo(id, E_ItemKeyWord::type);
    // A price or level that cannot be read logs its own error and appears as 0, and the line is
    // still written.
    const float price = ReadFloat(id, E_ItemKeyWord::price, 0.0f);
    const int unlock = ReadInt(id, E_ItemKeyWord::ul, 0);
    GameTool::Log("物品名称：" + name + "， 类型：" + type + "， 价值：" +
                  InvariantNumber::FormatFloat(price) + "， 解锁等级：" + std::to_string(unlock));
}

}  // namespace mm
