#pragma once
// The unlock state of licences and services: whether each licence row looked at so far is owned, and the
// row id of each family's current licence ("goods", "space", "warehouse", "moneytable"; "server" rows are
// services and have no family). Saved in one preference-store key after every change; every purchase is
// announced with OnUpgradeLicence (int level, string type). Also the typed reads of the licence table.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "data/E_ItemKeyWord.h"

namespace mm {

class UnlockData {
public:
    static constexpr const char* SaveKey = "Licences";
    // The licence families and the service type, as the table's "type" column writes them.
    static constexpr const char* GoodsType = "goods";
    static constexpr const char* SpaceType = "space";
    static constexpr const char* WarehouseType = "warehouse";
    static constexpr const char* MoneytableType = "moneytable";
    static constexpr const char* ServerType = "server";
    // A family without a current licence.
    static constexpr int NoLicence = -1;

    // --- state ---
    static inline int goodsLicenceID = NoLicence;
    static inline int spaceLicenceID = NoLicence;
    static inline int warehouseLicenceID = NoLicence;
    static inline int moneytableLicenceID = NoLicence;
    // Licence row id -> owned, in the order the rows were first looked at.
    static inline std::vector<std::pair<int, bool>> dicServerUnlockState;
    // The name of every owned row, gathered when the state is saved or loaded.
    static inline std::vector<std::string> unlockServersName;

    // --- loading and saving ---
    // Reads "Licences" (a new player's state is saved as "-1;-1;-1;-1;"); unreadable entries are skipped.
    static void LoadData();
    // Writes the state under "Licences" and gathers the owned names.
    static void SaveData();
    // The saved text of the current state.
    static std::string StateText();
    // Back to the state before LoadData (nothing looked at, no family ids); writes nothing.
    static void Reset();

    // --- licences ---
    // True when row id is owned. A row looked at for the first time is recorded (and unlocked at once when
    // its "ul" is 0) and the state saved.
    static bool CheckServerLock(int id);
    // True when an owned row has this name (as of the last save or load).
    static bool CheckServerLockByName(std::string_view serverName);
    // Marks row id of family type as owned, saves and raises OnUpgradeLicence (level, type); nothing when it
    // is owned already.
    static void UnlockLicence(int id, const std::string& type);
    // The family's level: the "level" of its current licence row; 0 without one or for any other type.
    static int LevelOnThisTime(std::string_view type);

    // --- the licence table ---
    // Number of licence rows.
    static int ItemCount();
    // The raw cell ("" with an error logged when the row or column is missing).
    static std::string ReadInfo(int id, std::string_view keyWord);
    static std::string ReadInfo(int id, E_ItemKeyWord keyWord);
    // The cell as a number; an empty cell reads 0, text that is no number logs an error and reads 0.
    static int ReadInt(int id, std::string_view keyWord);
    static int ReadInt(int id, E_ItemKeyWord keyWord);
    static float ReadFloat(int id, std::string_view keyWord);
    static float ReadFloat(int id, E_ItemKeyWord keyWord);
    // The cell; for "name" the first known word is replaced by its Chinese name ("CounterLT 2" -> "收银台
    // 2").
    static std::string ReadInfoAndTransLate(int id, std::string_view keyWord);
    static std::string ReadInfoAndTransLate(int id, E_ItemKeyWord keyWord);

private:
    // The family id of type, or nullptr for "server" and unknown types.
    static int* FamilyID(std::string_view type);
    // The map entry of id, or nullptr.
    static std::pair<int, bool>* FindEntry(int id);
    static void GatherOwnedNames();
};

}  // namespace mm
