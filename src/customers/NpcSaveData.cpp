/*
 * Converts the saved-customer index and the per-customer records between text and structs, keeping
 * no state and touching no storage itself. AddEntry and RemoveEntry both read the old index
 * through ParseIndex and return a whole new text, which the caller has to store. BuildRecord and
 * ParseRecord are a pair: group order and separators must change in both together. Parsers report
 * failure through an empty optional or false, with a reason only where the caller passes an error
 * string.
 */
#include "customers/NpcSaveData.h"

#include "data/InvariantNumber.h"
#include "framework/GameTool.h"

namespace mm::NpcSaveData {
namespace {

std::string JoinEntries(const std::vector<std::string>& entries) {
    std::string out;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (i > 0) out += ';';
        out += entries[i];
    }
    return out;
}

bool ParseIntText(std::string_view text, int& value) {
    return InvariantNumber::TryParseInt(text, value);
}

// Error texts are optional: a null pointer drops the message, so callers such as AddEntry can
// parse silently.
void SetError(std::string* error, std::string text) {
    if (error) *error = std::move(text);
}

}  // namespace

std::optional<Index> ParseIndex(std::string_view text, std::string* error) {
    if (text.empty()) {
        SetError(error, "NPC管理：无顾客NPC存档数据");
        return std::nullopt;
    }
    const std::size_t at = text.find('@');
    if (at == std::string_view::npos) {
        SetError(error, "NPC管理：存档数据格式不正确");
        return std::nullopt;
    }
    Index index;
    if (!ParseIntText(text.substr(0, at), index.count) || index.count < 0) {
        SetError(error, "NPC管理：无法解析存档NPC数量");
        return std::nullopt;
    }
    // With a count of 0 the text after "@" is never split, so the "-1" of "0@-1" does not become
    // an entry. A positive count is not compared with the number of entries.
    if (index.count > 0) index.entries = GameTool::SplitString(text.substr(at + 1), ';');
    return index;
}

bool ParseEntry(std::string_view entry, std::string& npcID, int& sex) {
    const std::size_t comma = entry.find(',');
    if (comma == std::string_view::npos) {
        // Clearing the id keeps a value from an earlier entry from surviving when the caller
        // reuses the string.
        npcID.clear();
        return false;
    }
    npcID = std::string(entry.substr(0, comma));
    return ParseIntText(entry.substr(comma + 1), sex);
}

// Does not look for the id first, so adding one twice lists it twice.
std::string AddEntry(std::string_view index, std::string_view npcID, int sex) {
    const std::string entry = std::string(npcID) + "," + std::to_string(sex);
    const std::optional<Index> parsed = ParseIndex(index);
    if (!parsed || parsed->count == 0) return "1@" + entry;
    // A successful parse guarantees the "@", so the find cannot miss here. The new count comes
    // from the stored one, not from the entries: "1@Customer-5,1" plus Customer-9 with sex 0 gives
    // "2@Customer-5,1;Customer-9,0".
    return std::to_string(parsed->count + 1) + "@" + std::string(index.substr(index.find('@') + 1)) + ";" +
           entry;
}

// Drops every entry with the id, duplicates included. An unreadable index leaves the list empty
// and so yields "0@", which ParseIndex accepts as a count of 0.
std::string RemoveEntry(std::string_view index, std::string_view npcID) {
    std::vector<std::string> kept;
    if (const std::optional<Index> parsed = ParseIndex(index))
        for (const std::string& e : parsed->entries) {
            if (e.empty()) continue;
            const std::size_t comma = e.find(',');
            // An entry without a comma is compared as a whole, so a malformed one can still be
            // removed by its text.
            const std::string_view id = comma == std::string::npos ? std::string_view(e)
                                                                   : std::string_view(e).substr(0, comma);
            if (id != npcID) kept.push_back(e);
        }
    return std::to_string(kept.size()) + "@" + JoinEntries(kept);
}

// The appearance id is written unchanged; it must be three comma-separated integers, or
// ParseRecord refuses the record. Goods 7 and 9 end the text as "2@7,9", an empty basket as "0".
std::string BuildRecord(const Record& record) {
    std::string out = std::string(NpcInShopStateName(record.state)) + ";" +
                      InvariantNumber::FormatFloat(record.position.x) + "," +
                      InvariantNumber::FormatFloat(record.position.y) + "," +
                      InvariantNumber::FormatFloat(record.position.z) + ";" + record.dressedID;
    out += ";" + std::to_string(record.goods.size());
    if (!record.goods.empty()) {
        out += "@";
        for (std::size_t i = 0; i < record.goods.size(); ++i) {
            if (i > 0) out += ",";
            out += std::to_string(record.goods[i]);
        }
    }
    return out;
}

std::optional<Record> ParseRecord(std::string_view text, std::string* error) {
    const std::vector<std::string> parts = GameTool::SplitString(text, ';');
    if (parts.size() != 4) {
        SetError(error, "Npc: 错误数据，删除存档");
        return std::nullopt;
    }
    Record r;
    const std::optional<E_NpcInShopBehaviourState> state = NpcInShopStateFromName(parts[0]);
    if (!state) {
        SetError(error, "Npc: 存档状态不正确【" + parts[0] + "】");
        return std::nullopt;
    }
    r.state = *state;
    const std::vector<std::string> pos = GameTool::SplitString(parts[1], ',');
    if (pos.size() != 3 || !InvariantNumber::TryParseFloat(pos[0], r.position.x) ||
        !InvariantNumber::TryParseFloat(pos[1], r.position.y) ||
        !InvariantNumber::TryParseFloat(pos[2], r.position.z)) {
        SetError(error, "Npc: 存档位置不正确【" + parts[1] + "】");
        return std::nullopt;
    }
    const std::vector<std::string> dress = GameTool::SplitString(parts[2], ',');
    // Only checks that the three parts are integers; the values are discarded and the original
    // text is kept.
    int dummy = 0;
    if (dress.size() != 3 || !ParseIntText(dress[0], dummy) || !ParseIntText(dress[1], dummy) ||
        !ParseIntText(dress[2], dummy)) {
        SetError(error, "Npc: 存档外观不正确【" + parts[2] + "】");
        return std::nullopt;
    }
    r.dressedID = parts[2];
    const std::string& goods = parts[3];
    const std::size_t at = goods.find('@');
    int n = 0;
    // Without "@", substr takes the whole group, which is how a plain "0" parses. The limit is
    // checked before the ids are split.
    if (!ParseIntText(goods.substr(0, at), n) || n < 0 || n > MaxGoods) {
        SetError(error, "Npc: 存档商品数量不正确【" + goods + "】");
        return std::nullopt;
    }
    if (n > 0) {
        const std::vector<std::string> ids =
            at == std::string::npos ? std::vector<std::string>() : GameTool::SplitString(goods.substr(at + 1), ',');
        if (static_cast<int>(ids.size()) != n) {
            SetError(error, "Npc: 存档商品数量与商品不符【" + goods + "】");
            return std::nullopt;
        }
        for (const std::string& id : ids) {
            int value = 0;
            if (!ParseIntText(id, value)) {
                SetError(error, "Npc: 存档商品编号不正确【" + id + "】");
                return std::nullopt;
            }
            r.goods.push_back(value);
        }
    } else if (at != std::string::npos && at + 1 < goods.size()) {
        // A count of 0 may be followed by a bare "@" but not by ids: "0@" passes, "0@5" is
        // refused.
        SetError(error, "Npc: 存档商品数量与商品不符【" + goods + "】");
        return std::nullopt;
    }
    return r;
}

}  // namespace mm::NpcSaveData
