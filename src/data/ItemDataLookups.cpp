// ItemData's lookups into the item-name string table, and the callbacks told new names on a locale change.

#include <charconv>
#include <vector>

#include "data/ItemData.h"
#include "framework/GameTool.h"
#include "framework/LocalizationManager.h"
#include "host/l10n/LocalizationSystem.h"

namespace mm {
namespace {

constexpr const char* ItemEntryPrefix = "item_";
constexpr int NotListening = 0;

// InitItem stores the id it gets from the localization system here and RemoveMessageListener sets
// it back, so the listener is added at most once at a time.
int localeListenerId = NotListening;

// Accepts the text only when the number uses it up to the last character: "12" gives 12, while "",
// "12a" and a number too large for an int answer false. After "12a" value may already hold 12, so
// use it only when the answer is true.
bool IsWholeNumber(std::string_view s, int& value) {
    const auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    return !s.empty() && ec == std::errc() && ptr == s.data() + s.size();
}

std::string ReadEntry(std::string_view entry, std::string_view follow,
                      const l10n::LocaleTextCallback& callback) {
    if (!ItemData::ScriptStringTable || !ItemData::dic_OnLocaleChanged) {
        GameTool::LogError("ItemNameTable未初始化");
        return "";
    }
    // Registered before the lookup, so a key that this language lacks still gets its callback on
    // the next locale change. A callback already in the map has its text overwritten.
    if (callback) (*ItemData::dic_OnLocaleChanged)[callback] = std::string(follow);
    const std::string* text = ItemData::ScriptStringTable->Find(entry);
    return text ? *text : "";
}

void OnSelectedLocaleChanged(const l10n::Locale& locale) {
    auto table = l10n::LocalizationSystem::Get().GetTable(ItemNameTable, locale.name);
    if (!table) {
        GameTool::LogError("异步设置ItemNameTable失败");
        return;
    }
    // The table follows the locale even with nobody to tell, so later reads answer in the new language.
    ItemData::ScriptStringTable = std::move(table);
    if (!ItemData::dic_OnLocaleChanged || ItemData::dic_OnLocaleChanged->empty()) return;

    // A callback may read again and so change the map: work on a copy, and drop callers that went away.
    std::vector<std::pair<l10n::LocaleTextCallback, std::string>> calls;
    for (auto it = ItemData::dic_OnLocaleChanged->begin(); it != ItemData::dic_OnLocaleChanged->end();) {
        if (auto fn = it->first.lock()) {
            calls.emplace_back(std::move(fn), it->second);
            ++it;
        } else {
            it = ItemData::dic_OnLocaleChanged->erase(it);
        }
    }
    for (const auto& [fn, follow] : calls) {
        // follow is "12" for a caller of ReadItemName(12), so it is read again through the
        // prefixed key; other text is looked up as it stands.
        int id = 0;
        (*fn)(IsWholeNumber(follow, id) ? ItemData::ReadItemName(id)
                                        : ItemData::ReadLocalizationString(follow));
    }
}

}  // namespace

std::shared_ptr<const l10n::StringTable> ItemData::ScriptStringTable;
std::optional<l10n::LocaleTextCallbackMap> ItemData::dic_OnLocaleChanged;

// Without a table nothing is changed, so a later call can try again. A call after
// RemoveMessageListener adds the listener anew and keeps the existing map.
void ItemData::InitItem() {
    if (ScriptStringTable && dic_OnLocaleChanged && localeListenerId != NotListening) return;
    l10n::LocalizationSystem& system = l10n::LocalizationSystem::Get();
    auto table = system.GetTable(ItemNameTable);
    if (!table) return;
    ScriptStringTable = std::move(table);
    if (localeListenerId == NotListening) {
        localeListenerId = system.AddSelectedLocaleChangedListener(OnSelectedLocaleChanged);
    }
    if (!dic_OnLocaleChanged) dic_OnLocaleChanged.emplace();
}

std::string ItemData::ReadItemName(int _id, const l10n::LocaleTextCallback& _onSelectedLocaleChanged) {
    // Item 31 is looked up as "item_31", but only "31" is remembered for its callback.
    const std::string id = std::to_string(_id);
    return ReadEntry(ItemEntryPrefix + id, id, _onSelectedLocaleChanged);
}

std::string ItemData::ReadLocalizationString(std::string_view key,
                                             const l10n::LocaleTextCallback& _onSelectedLocaleChanged) {
    return ReadEntry(key, key, _onSelectedLocaleChanged);
}

void ItemData::RemoveMessageListener() {
    if (localeListenerId != NotListening) {
        l10n::LocalizationSystem::Get().RemoveSelectedLocaleChangedListener(localeListenerId);
        localeListenerId = NotListening;
    }
    if (dic_OnLocaleChanged) dic_OnLocaleChanged->clear();
}

void ItemData::ForgetItemNameTable() {
    // The listener goes first, so no locale change can fill ScriptStringTable again. After the
    // resets, reads log an error and answer "" until InitItem succeeds.
    RemoveMessageListener();
    dic_OnLocaleChanged.reset();
    ScriptStringTable.reset();
}

}  // namespace mm
