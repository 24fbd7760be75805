#pragma once
// Typed reads of the item table (DataController.dicItem) with defaults and diagnostics. Reads before the
// tables have loaded find an empty table: they log and answer "" or the caller's default.

#include <string>
#include <string_view>

#include "data/E_GoodsType.h"
#include "data/E_ItemKeyWord.h"
#include "host/l10n/LocaleTextCallback.h"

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
    // The "ItemNameTable" of the selected locale, once loaded (InitItem).
    static std::shared_ptr<const l10n::StringTable> ScriptStringTable;
    // Callers to be told the new text after a locale change -> the entry each follows (an item id in decimal
    // or a table key). Missing until InitItem has the table.
    static std::optional<l10n::LocaleTextCallbackMap> dic_OnLocaleChanged;
    // Loads "ItemNameTable" for the selected locale and follows locale changes (start-up).
    static void InitItem();
    // The shown name of item _id (entry "item_" + id), "" when the table has none. A given callback is told
    // the new name after each locale change (the same callback reading another entry follows that one).
    static std::string ReadItemName(int _id,
                                    const l10n::LocaleTextCallback& _onSelectedLocaleChanged = nullptr);
    // The text of `key` in "ItemNameTable", with a callback as for ReadItemName.
    static std::string ReadLocalizationString(
        std::string_view key, const l10n::LocaleTextCallback& _onSelectedLocaleChanged = nullptr);
    // Stops following locale changes and forgets every callback (the player leaves the scene).
    static void RemoveMessageListener();
    // Forgets the table as well, back to the state before InitItem (a fresh localisation set-up).
    static void ForgetItemNameTable();
};

}  // namespace mm
