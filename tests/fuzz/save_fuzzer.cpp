// libFuzzer target for the readers of saved records: the first byte picks the reader, the rest is the text
// the preference store holds for it. Every reader must take any text without fault; a record it accepts must
// be written back and read again as the same record, and the task list it saves must parse within the
// JSON limits. Built with -DMINIMART_FUZZ=ON under clang; run e.g.
//   save_fuzzer -close_fd_mask=2 -dict=tests/fuzz/save.dict corpus/ tests/fuzz/save_corpus/
// The same entry point replays tests/fuzz/save_corpus/ in every build (save_corpus_replay, in CTest).
// Readers: 0 tasks ("ALL_TASK_PROCESS"), 1 boxes ("CaseData_" + index), 2 racks (a rack record),
// 3 old racks ("StorageData_" + index). Customers join as their records land.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "data/CaseData.h"
#include "data/OldDataController.h"
#include "data/RackItemData.h"
#include "host/BoundedJson.h"
#include "host/DataPaths.h"
#include "host/Log.h"
#include "host/PrefStore.h"
#include "progression/TaskManager.h"

namespace {

using namespace mm;

enum Reader : std::uint8_t { Tasks = 0, Boxes = 1, Racks = 2, OldRacks = 3, ReaderCount = 4 };

void Check(bool condition) {
    if (!condition) __builtin_trap();
}

void ReadTasks(const std::string& text) {
    PrefStore& store = PrefStore::Get();
    store.DeleteAll();
    store.SetString(TaskManager::AllTaskProcessKey, text);
    TaskManager::ResetForTests();
    TaskManager::Initialize();
    for (const TaskData* task : TaskManager::AllTaskData())
        Check(task->level >= TaskData::FirstLevel && task->currentCount >= 0);
    nlohmann::json saved;
    std::string error;
    Check(BoundedJson::Parse(store.GetString(TaskManager::AllTaskProcessKey), saved, error) &&
          saved.is_array());
}

void ReadBox(const std::string& text) {
    const std::optional<CaseData> box = CaseData::FromJson(text);
    if (!box) return;
    const std::optional<CaseData> again = CaseData::FromJson(box->ToJson());
    Check(again && *again == *box);
}

void ReadRack(const std::string& text) {
    const std::optional<RackItemData> rack = RackItemData::FromJson(text);
    if (!rack) return;
    const std::optional<RackItemData> again = RackItemData::FromJson(rack->ToJson());
    Check(again && *again == *rack);
}

void ReadOldRack(const std::string& text) {
    PrefStore& store = PrefStore::Get();
    store.DeleteAll();
    store.SetInt(OldDataController::CountKey, 1);
    store.SetString(std::string(OldDataController::EntryKeyPrefix) + "0", text);
    OldDataController::allOldRack.reset();
    OldDataController::StartHandleOldData();
    Check(!store.HasKey(std::string(OldDataController::EntryKeyPrefix) + "0"));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    DataPaths::SetAssetFolder(MINIMART_ASSET_DIR);
    Log::SetStderrLevel(LogLevel::Error);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    switch (static_cast<Reader>(data[0] % ReaderCount)) {
        case Tasks:
            ReadTasks(text);
            break;
        case Boxes:
            ReadBox(text);
            break;
        case Racks:
            ReadRack(text);
            break;
        case OldRacks:
            ReadOldRack(text);
            break;
        case ReaderCount:
            break;
    }
    return 0;
}
