#pragma once
// The saved customers: the index under "IN_SHOP_NPC_DATA" ("count@id,sex;id,sex", "0@-1" when absent) and
// one record per customer under its id ("state;x,y,z;s,h,b;n@id,id,..."; "0" for no goods). Plain text
// functions, so that the rules can be checked without a scene.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

#include "customers/E_NpcInShopBehaviourState.h"

namespace mm::NpcSaveData {

inline constexpr const char* IndexKey = "IN_SHOP_NPC_DATA";
inline constexpr const char* DefaultIndex = "0@-1";

// --- index ---
struct Index {
    int count = 0;
    // The raw entries (possibly empty or without ","); none when the count is 0.
    std::vector<std::string> entries;
};
// Reads an index. An empty text, one without "@" or with a count that is no integer is refused with the
// log text that says why.
std::optional<Index> ParseIndex(std::string_view text, std::string* error = nullptr);
// The index with the entry "id,sex" added: the only entry when the count is 0 (or the index unreadable),
// otherwise appended.
std::string AddEntry(std::string_view index, std::string_view npcID, int sex);
// The index without id's entries (and without empty ones), counted anew; "0@" when none remain.
std::string RemoveEntry(std::string_view index, std::string_view npcID);
// The id of an entry ("" when it has no ",") and its sex (false when it is no integer).
bool ParseEntry(std::string_view entry, std::string& npcID, int& sex);

// --- record ---
struct Record {
    E_NpcInShopBehaviourState state = E_NpcInShopBehaviourState::准备入店;
    glm::vec3 position{0.0f};
    std::string dressedID;
    std::vector<int> goods;  // item ids in basket order
};
std::string BuildRecord(const Record& record);
// Reads a record. Refused (with the reason) unless it has the four groups, a known state, three position
// numbers, an appearance id of three integers and a goods group whose count matches its item ids (at most
// MaxGoods). Ranges of the appearance and item ids are the caller's to check.
std::optional<Record> ParseRecord(std::string_view text, std::string* error = nullptr);
inline constexpr int MaxGoods = 64;

}  // namespace mm::NpcSaveData
