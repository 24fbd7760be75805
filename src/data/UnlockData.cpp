/*
 * Keeps a list of licence rows with an owned flag beside one current row id per family, and
 * converts both to and from a single saved string. A row enters the list the first time it is
 * checked; that first check and each purchase save the state, which also gathers the owned names
 * searched by CheckServerLockByName. CheckServerLock and UnlockLicence call each other and rely on
 * the entry existing before the inner call. LoadData tests ids against the licence table, so the
 * table must be loaded before it runs.
 */
#include "data/UnlockData.h"

#include <algorithm>
#include <array>

#include "data/DataController.h"
#include "data/ExcelData.h"
#include "data/InvariantNumber.h"
#include "framework/E_MessageType.h"
#include "framework/EventDispatcher.h"
#include "framework/GameTool.h"
#include "host/Log.h"

namespace mm {
namespace {

constexpr char PartSeparator = ';';
constexpr char EntrySeparator = '&';
constexpr char FieldSeparator = ',';
// Four family ids, then the entries.
constexpr std::size_t FamilyCount = 4;
constexpr std::size_t EntriesPart = FamilyCount;
// An entries part shorter than this ("&0,True" at the least) holds none.
constexpr std::size_t MinEntriesLength = 3;
// "ul" 0: owned from the start.
constexpr int FreeUnlockLevel = 0;

constexpr const char* NameColumn = "name";
constexpr const char* TypeColumn = "type";
constexpr const char* UnlockColumn = "ul";
constexpr const char* LevelColumn = "level";

struct NameWord {
    const char* word;
    const char* translated;
};
// Checked in this order; the first word the name contains is replaced.
constexpr std::array<NameWord, 6> NameWords{{
    {"License", "进货许可证"},
    {"Section", "扩建许可证"},
    {"CounterLT", "收银台"},
    {"Counter", "计数器"},
    {"ClearLT", "纸箱"},
    {"CashierLT", "收银员"},
}};

// Licence ids are row indices from 0, so with an empty table no id is valid, and NoLicence (-1)
// never is.
bool IsLicenceRow(int id) {
    return id >= 0 && id < UnlockData::ItemCount();
}

void ReplaceAll(std::string& text, std::string_view word, std::string_view by) {
    // The search resumes behind the inserted text, so a replacement that contains the word itself
    // cannot loop.
    for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + by.size()))
        text.replace(at, word.size(), by);
}

// Listeners must be registered for exactly (int, std::string). A mismatch is only logged, so the
// purchase, saved before this call, still stands.
void RaiseUpgrade(int level, const std::string& type) {
    try {
        EventDispatcher::TriggerEvent<int, std::string>(E_MessageType::OnUpgradeLicence, level, type);
    } catch (const EventTypeMismatch& e) {
        GameTool::LogError(std::string_view(e.what()));
    }
}

}  // namespace

// --- loading and saving ---

void UnlockData::LoadData() {
    // Both lists are emptied first because the code below only appends to them; a second load
    // would otherwise keep the old entries and reject the saved ones as duplicates.
    dicServerUnlockState.clear();
    unlockServersName.clear();
    // A new player's state is written out and then read back below, so both cases go through the
    // same parser.
    if (GameTool::GetString(SaveKey).empty()) {
        goodsLicenceID = spaceLicenceID = warehouseLicenceID = moneytableLicenceID = NoLicence;
        SaveData();
    }
    const std::string text = GameTool::GetString(SaveKey);
    const std::vector<std::string> parts = GameTool::SplitString(text, PartSeparator);

    // The order must match the ids in StateText, since the saved text carries no family names.
    int* const families[FamilyCount] = {&goodsLicenceID, &spaceLicenceID, &warehouseLicenceID,
                                        &moneytableLicenceID};
    for (std::size_t i = 0; i < FamilyCount; ++i) {
        *families[i] = NoLicence;
        if (i >= parts.size()) {
            GameTool::LogError("许可证：存档缺少第" + std::to_string(i + 1) +
                               "个许可证类型ID，按无许可证读取：" + Log::Quote(text));
            continue;
        }
        int id = NoLicence;
        // Accepted are -1 and ids of existing rows. A bad id costs only its own family, which
        // stays at NoLicence while the others are still read.
        if (!InvariantNumber::TryParseInt(parts[i], id) || (id != NoLicence && !IsLicenceRow(id))) {
            GameTool::LogError("许可证：存档中的许可证类型ID【" + parts[i] + "】无效，按无许可证读取");
            continue;
        }
        *families[i] = id;
    }
    if (parts.size() > EntriesPart + 1)
        GameTool::LogError("许可证：存档中多余的内容被忽略：" + Log::Quote(text));

    const std::string entries = parts.size() > EntriesPart ? parts[EntriesPart] : std::string();
    if (entries.size() >= MinEntriesLength) {
        // Each entry is written with a leading '&', so the first one is cut off before splitting:
        // "&0,True&2,True" gives "0,True" and "2,True".
        for (const std::string& entry :
             GameTool::SplitString(std::string_view(entries).substr(1), EntrySeparator)) {
            const std::vector<std::string> fields = GameTool::SplitString(entry, FieldSeparator);
            int id = 0;
            bool owned = false;
            if (fields.size() != 2 || !InvariantNumber::TryParseInt(fields[0], id) ||
                !GameTool::TryParseBool(fields[1], owned)) {
                GameTool::LogError("许可证：无法读取的存档条目【" + entry + "】，已跳过");
                continue;
            }
            if (!IsLicenceRow(id)) {
                GameTool::LogError("许可证：存档条目【" + entry + "】的ID不在许可证表中，已跳过");
                continue;
            }
            if (FindEntry(id)) {
                GameTool::LogWarning("许可证：存档条目【" + entry + "】重复，保留第一条");
                continue;
            }
            // A row recorded as locked becomes owned when the table now lists it as free. This
            // changes memory only; the saved text follows at the next SaveData.
            if (!owned && ReadInt(id, UnlockColumn) == FreeUnlockLevel) owned = true;
            dicServerUnlockState.emplace_back(id, owned);
            if (!owned) continue;
            // Owned entries are applied after the four leading ids and overwrite them. Service
            // rows have no family and are skipped here.
            if (int* family = FamilyID(ReadInfo(id, TypeColumn))) *family = id;
        }
    }
    GatherOwnedNames();
}

void UnlockData::SaveData() {
    GatherOwnedNames();
    GameTool::SetString(SaveKey, StateText());
}

// With goods licence 2 current and rows 0 and 2 owned, the text is "2;-1;-1;-1;&0,True&2,True".
// LoadData depends on this layout, including the ';' after the fourth id.
std::string UnlockData::StateText() {
    std::string text;
    for (const int id : {goodsLicenceID, spaceLicenceID, warehouseLicenceID, moneytableLicenceID})
        text += std::to_string(id) + PartSeparator;
    for (const auto& [id, owned] : dicServerUnlockState)
        text += EntrySeparator + std::to_string(id) + FieldSeparator + GameTool::BoolText(owned);
    return text;
}

void UnlockData::Reset() {
    goodsLicenceID = spaceLicenceID = warehouseLicenceID = moneytableLicenceID = NoLicence;
    dicServerUnlockState.clear();
    unlockServersName.clear();
}

// Names are only added here, never removed; LoadData and Reset empty the list. Rows sharing a name
// put it in once.
void UnlockData::GatherOwnedNames() {
    for (const auto& [id, owned] : dicServerUnlockState) {
        if (!owned) continue;
        std::string name = ReadInfo(id, NameColumn);
        if (std::find(unlockServersName.begin(), unlockServersName.end(), name) == unlockServersName.end())
            unlockServersName.push_back(std::move(name));
    }
}

// --- licences ---

bool UnlockData::CheckServerLock(int id) {
    // An unknown id is refused before it can be recorded, so the list holds only ids that were in
    // the table.
    if (!IsLicenceRow(id)) {
        GameTool::LogError("许可证：ID【" + std::to_string(id) + "】不在许可证表中");
        return false;
    }
    if (!FindEntry(id)) {
        // The entry must exist before UnlockLicence is called, because that method calls back into
        // CheckServerLock. Finding the entry, the inner call returns false and the unlock goes on;
        // without it the two would recurse endlessly.
        dicServerUnlockState.emplace_back(id, false);
        if (ReadInt(id, UnlockColumn) == FreeUnlockLevel) UnlockLicence(id, ReadInfo(id, TypeColumn));
        SaveData();
    }
    // The entry is looked up again because adding to the vector may have moved its elements, and
    // the unlock above may have changed the flag.
    return FindEntry(id)->second;
}

// Compares with the raw "name" cell, not with the translated name from ReadInfoAndTransLate.
bool UnlockData::CheckServerLockByName(std::string_view serverName) {
    return std::find(unlockServersName.begin(), unlockServersName.end(), serverName) !=
           unlockServersName.end();
}

void UnlockData::UnlockLicence(int id, const std::string& type) {
    if (!IsLicenceRow(id)) {
        GameTool::LogError("许可证：无法解锁不在许可证表中的ID【" + std::to_string(id) + "】");
        return;
    }
    // This call also records a row not seen before, so FindEntry below cannot return null. A free
    // row is unlocked inside it, with the type from the table, and then there is nothing left to
    // do here.
    if (CheckServerLock(id)) return;
    FindEntry(id)->second = true;
    // Buying a lower row later does not set the family back: with 4 current, unlocking 2 keeps 4.
    // NoLicence is -1, so the first purchase always replaces it.
    if (int* family = FamilyID(type)) *family = std::max(*family, id);
    SaveData();
    GameTool::LogWarning("成功解锁[" + type + "]许可证:" + std::to_string(id));
    // Raised last, so listeners find the state saved, the names gathered and the level taken from
    // the updated family id. For a service the level is 0.
    RaiseUpgrade(LevelOnThisTime(type), type);
}

int UnlockData::LevelOnThisTime(std::string_view type) {
    const int* family = FamilyID(type);
    if (!family || *family == NoLicence) return 0;
    return ReadInt(*family, LevelColumn);
}

// Returns the address of the static field so that callers can both read and change the family's
// current id through it.
int* UnlockData::FamilyID(std::string_view type) {
    if (type == GoodsType) return &goodsLicenceID;
    if (type == SpaceType) return &spaceLicenceID;
    if (type == WarehouseType) return &warehouseLicenceID;
    if (type == MoneytableType) return &moneytableLicenceID;
    return nullptr;
}

// The pointer goes into the vector and is valid only until an entry is added or the list is
// cleared, so it must not be kept.
std::pair<int, bool>* UnlockData::FindEntry(int id) {
    const auto it = std::find_if(dicServerUnlockState.begin(), dicServerUnlockState.end(),
                                 [id](const auto& entry) { return entry.first == id; });
    return it == dicServerUnlockState.end() ? nullptr : &*it;
}

// --- the licence table ---

int UnlockData::ItemCount() {
    return DataController::GetCfgCount(DataController::Instance().dicLicence);
}

std::string UnlockData::ReadInfo(int id, std::string_view keyWord) {
    return DataController::ReadCfg(DataController::Instance().dicLicence, keyWord, id);
}

std::string UnlockData::ReadInfo(int id, E_ItemKeyWord keyWord) {
    return ReadInfo(id, ItemKeyWordName(keyWord));
}

int UnlockData::ReadInt(int id, std::string_view keyWord) {
    const std::string text = ReadInfo(id, keyWord);
    // A blank cell is an ordinary 0 and is not logged. In the "ul" column it therefore means owned
    // from the start.
    if (ExcelData::IsBlank(text)) return 0;
    int value = 0;
    if (InvariantNumber::TryParseInt(text, value)) return value;
    GameTool::LogError("无法将许可证ID " + std::to_string(id) + " 的字段 '" + std::string(keyWord) +
                       "' 的值 '" + Log::Quote(text) + "' 转换为整数，使用默认值 0");
    return 0;
}

int UnlockData::ReadInt(int id, E_ItemKeyWord keyWord) {
    return ReadInt(id, ItemKeyWordName(keyWord));
}

float UnlockData::ReadFloat(int id, std::string_view keyWord) {
    const std::string text = ReadInfo(id, keyWord);
    if (ExcelData::IsBlank(text)) return 0.0f;
    float value = 0.0f;
    if (InvariantNumber::TryParseFloat(text, value)) return value;
    GameTool::LogError("无法将许可证ID " + std::to_string(id) + " 的字段 '" + std::string(keyWord) +
                       "' 的值 '" + Log::Quote(text) + "' 转换为浮点数，使用默认值 0");
    return 0.0f;
}

float UnlockData::ReadFloat(int id, E_ItemKeyWord keyWord) {
    return ReadFloat(id, ItemKeyWordName(keyWord));
}

std::string UnlockData::ReadInfoAndTransLate(int id, std::string_view keyWord) {
    std::string cell = ReadInfo(id, keyWord);
    if (keyWord != NameColumn) return cell;
    // "CounterLT" must stay ahead of "Counter" in NameWords. Swapped, "CounterLT 2" would match
    // "Counter" first and become "计数器LT 2".
    for (const NameWord& w : NameWords) {
        if (cell.find(w.word) == std::string::npos) continue;
        ReplaceAll(cell, w.word, w.translated);
        break;
    }
    return cell;
}

std::string UnlockData::ReadInfoAndTransLate(int id, E_ItemKeyWord keyWord) {
    return ReadInfoAndTransLate(id, ItemKeyWordName(keyWord));
}

}  // namespace mm
