#pragma once
// Typed reads of the item table (DataController.dicItem) with defaults and diagnostics. Reads before the
// tables have loaded find an empty table: they log and answer "" or the caller's default.

#include <string>
#include <string_view>

#include "data/E_GoodsType.h"
#include "data/E_ItemKeyWord.h"

namespace mm {

class ItemData {
public:
    // --- item table ---
    // Number of item rows (ids 0 to ItemCount() - 1).
    static int ItemCount();
    // The raw cell; "" with the warning "物品ID {0} 的字段 '{1}' 数据为空" when it is empty or missing.
    static std::string ReadInfo(int id, std::string_view keyWord);
    static std::string ReadInfo(int id, E_ItemKeyWord keyWord);
    // The cell as an integer (optional white space and sign); defaultValue, with an error logged, otherwise.
    static int ReadInt(int id, std::string_view keyWord, int defaultValue);
    static int ReadInt(int id, E_ItemKeyWord keyWord, int defaultValue);
    // The cell as an invariant decimal number ("12.5", never "12,5"); defaultValue, with an error logged,
    // otherwise.
    static float ReadFloat(int id, std::string_view keyWord, float defaultValue);
    static float ReadFloat(int id, E_ItemKeyWord keyWord, float defaultValue);
    // The "type" column as a name or number of a defined E_GoodsType; false with goodsType = Null otherwise.
    static bool ReadType(int id, E_GoodsType& goodsType);
    // One diagnostic line for the item (only while the diagnostic log is on).
    static void LogItem(int id);

    // --- localised lookups ---
};

}  // namespace mm
