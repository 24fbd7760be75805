#include "host/PrefStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <bit>
#include <cfloat>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <functional>
#include <system_error>
#include <unordered_map>
#include <vector>

#include "host/Log.h"

namespace mm {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Tick writes a change at the latest this long after it was made.
constexpr auto AutoFlushDelay = std::chrono::seconds(1);
// How long a statement waits for a lock held by another connection (say, the sqlite3 tool) before it fails;
// short, because the game waits with it.
constexpr int BusyTimeoutMs = 100;
// A rejected file is renamed to <path><CorruptInfix><YYYYmmdd-HHMMSS>[-n].
constexpr const char* CorruptInfix = ".corrupt-";
constexpr const char* CompanionSuffixes[] = {"-wal", "-shm"};

// Every statement is a constant; keys and values only ever travel as bound parameters.
constexpr const char* CountSchemaSql = "SELECT count(*) FROM sqlite_master";
constexpr const char* FindTableSql =
    "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'prefs'";
constexpr const char* TableInfoSql = "PRAGMA table_info(prefs)";
constexpr const char* QuickCheckSql = "PRAGMA quick_check";
constexpr const char* SelectAllSql = "SELECT key, kind, value FROM prefs";
constexpr const char* CreateTableSql =
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, kind INTEGER NOT NULL, value)";
constexpr const char* JournalWalSql = "PRAGMA journal_mode = WAL";
constexpr const char* SynchronousSql = "PRAGMA synchronous = NORMAL";
constexpr const char* BeginSql = "BEGIN IMMEDIATE";
constexpr const char* CommitSql = "COMMIT";
constexpr const char* RollbackSql = "ROLLBACK";
constexpr const char* DeleteAllSql = "DELETE FROM prefs";
constexpr const char* DeleteKeySql = "DELETE FROM prefs WHERE key = ?1";
constexpr const char* UpsertSql =
    "INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3) "
    "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value";

// Lets the map answer string_view lookups without building a std::string.
struct KeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view key) const noexcept { return std::hash<std::string_view>{}(key); }
};

struct Entry {
    PrefKind kind = PrefKind::Int;
    int intValue = 0;
    float floatValue = 0.0f;
    std::string text;
    // False for a pending delete: the entry stays until the flush has removed the row.
    bool live = false;
    bool dirty = false;
};

using EntryMap = std::unordered_map<std::string, Entry, KeyHash, std::equal_to<>>;
using Slot = EntryMap::value_type;

// Bitwise, so that 0.0 and -0.0 count as different values.
bool SameFloat(float a, float b) {
    return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}

// The outcome of one attempt to open a file.
enum class OpenResult {
    Ok,
    Transient,  // locked or out of memory: the file may be fine, leave it alone
    Invalid,    // not a database, not a store or corrupt: move it aside
};

OpenResult Classify(int rc) {
    const int primary = rc & 0xff;
    if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED || primary == SQLITE_NOMEM) {
        return OpenResult::Transient;
    }
    return OpenResult::Invalid;
}

bool PathTaken(const std::string& path) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
}

std::string TimeStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &tm);
    return text;
}

// Renames a rejected file and its WAL companions to a free time-stamped name next to it. The player's data is
// never deleted; when it cannot be moved, the caller must not create a fresh file in its place.
bool MoveAside(const std::string& path, std::string& movedTo) {
    const std::string base = path + CorruptInfix + TimeStamp();
    std::string target = base;
    const auto taken = [](const std::string& name) {
        return PathTaken(name) || PathTaken(name + CompanionSuffixes[0]) ||
               PathTaken(name + CompanionSuffixes[1]);
    };
    for (int counter = 1; taken(target); ++counter)
        target = base + "-" + std::to_string(counter);

    std::error_code ec;
    fs::rename(path, target, ec);
    if (ec) {
        Log::Error("Preferences: cannot move " + path + " aside to " + target + ": " + ec.message());
        return false;
    }
    for (const char* suffix : CompanionSuffixes) {
        if (!PathTaken(path + suffix)) continue;
        fs::rename(path + suffix, target + suffix, ec);
        // A stale journal next to a fresh file could be replayed into it, so this is as bad as the main file.
        if (ec) {
            Log::Error("Preferences: cannot move " + path + suffix + " aside: " + ec.message());
            return false;
        }
    }
    movedTo = target;
    return true;
}

// Steps a statement that returns no rows and resets it; true on success.
bool Run(sqlite3_stmt* statement) {
    const int rc = sqlite3_step(statement);
    sqlite3_reset(statement);
    return rc == SQLITE_DONE;
}

bool BindText(sqlite3_stmt* statement, int index, std::string_view text) {
    // The bound text lives in the map until the statement has been stepped and reset.
    return sqlite3_bind_text64(statement, index, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8) ==
           SQLITE_OK;
}

std::string_view ColumnText(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    const int bytes = sqlite3_column_bytes(statement, column);
    return text ? std::string_view(text, static_cast<std::size_t>(bytes)) : std::string_view();
}

// Answers the single integer a query yields, or nullopt with the error code in rc.
std::optional<std::int64_t> QueryInt(sqlite3* db, const char* sql, int& rc) {
    sqlite3_stmt* statement = nullptr;
    rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    if (rc != SQLITE_OK) return std::nullopt;
    std::optional<std::int64_t> result;
    rc = sqlite3_step(statement);
    if (rc == SQLITE_ROW) {
        result = sqlite3_column_int64(statement, 0);
        rc = SQLITE_OK;
    }
    sqlite3_finalize(statement);
    return result;
}

}  // namespace

struct PrefStore::Impl {
    EntryMap entries;
    // Changed entries in the order of their first change since the last flush. Map nodes never move, so the
    // pointers stay valid until the flush (or a delete-all) drops them.
    std::vector<Slot*> dirty;
    // DeleteAll: the next flush first removes every row.
    bool clearPending = false;
    std::size_t clearedKeys = 0;
    Clock::time_point oldestChange{};

    std::string path;
    sqlite3* db = nullptr;
    sqlite3_stmt* begin = nullptr;
    sqlite3_stmt* commit = nullptr;
    sqlite3_stmt* rollback = nullptr;
    sqlite3_stmt* deleteAll = nullptr;
    sqlite3_stmt* deleteKey = nullptr;
    sqlite3_stmt* upsert = nullptr;

    bool HasPending() const { return !dirty.empty() || clearPending; }

    const Entry* Find(std::string_view key) const {
        const auto it = entries.find(key);
        return it != entries.end() && it->second.live ? &it->second : nullptr;
    }

    void NoteChange() {
        if (!HasPending()) oldestChange = Clock::now();
    }

    void MarkDirty(Slot& slot) {
        if (slot.second.dirty) return;
        NoteChange();
        slot.second.dirty = true;
        dirty.push_back(&slot);
    }

    Slot& SlotFor(std::string_view key) {
        auto it = entries.find(key);
        if (it == entries.end()) it = entries.emplace(std::string(key), Entry{}).first;
        return *it;
    }

    // Answers the entry to change, or nullptr when it already holds this kind and value.
    Entry* Change(Slot& slot, PrefKind kind, bool sameValue) {
        Entry& entry = slot.second;
        if (entry.live && entry.kind == kind && sameValue) return nullptr;
        if (kind != PrefKind::String) std::string().swap(entry.text);
        entry.kind = kind;
        entry.live = true;
        MarkDirty(slot);
        return &entry;
    }

    void SetInt(std::string_view key, int value) {
        Slot& slot = SlotFor(key);
        if (Entry* entry = Change(slot, PrefKind::Int, slot.second.intValue == value))
            entry->intValue = value;
    }

    void SetFloat(std::string_view key, float value) {
        Slot& slot = SlotFor(key);
        if (Entry* entry = Change(slot, PrefKind::Float, SameFloat(slot.second.floatValue, value))) {
            entry->floatValue = value;
        }
    }

    void SetString(std::string_view key, std::string_view value) {
        Slot& slot = SlotFor(key);
        if (Entry* entry = Change(slot, PrefKind::String, slot.second.text == value)) {
            entry->text.assign(value);  // reuses the string's buffer
        }
    }

    void Delete(std::string_view key) {
        const auto it = entries.find(key);
        if (it == entries.end() || !it->second.live) return;
        it->second.live = false;
        std::string().swap(it->second.text);
        MarkDirty(*it);
    }

    void Clear() {
        NoteChange();
        clearedKeys += entries.size();
        dirty.clear();
        entries.clear();
        clearPending = true;
    }

    // Keeps only the unflushed changes (the base for the next file's content).
    void DropClean() {
        if (clearPending) return;  // a pending delete-all already dropped everything else
        std::erase_if(entries, [](const Slot& slot) { return !slot.second.dirty; });
    }

    // --- file ---
    OpenResult TryOpen(const std::string& file, std::string& reason);
    OpenResult Validate(bool& needsTable, EntryMap& loaded, std::string& reason);
    bool LoadRows(EntryMap& loaded, int& rc);
    bool Prepare();
    void CloseFile();
    bool WriteSlot(const Slot& slot);
    bool Flush();
    void Tick();
};

OpenResult PrefStore::Impl::TryOpen(const std::string& file, std::string& reason) {
    int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    const auto fail = [&](OpenResult result) {
        if (reason.empty()) reason = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        CloseFile();
        return result;
    };
    if (rc != SQLITE_OK) return fail(Classify(rc));
    if (sqlite3_db_readonly(db, "main") == 1) {
        reason = "the file is read-only";
        return fail(OpenResult::Invalid);
    }
    sqlite3_busy_timeout(db, BusyTimeoutMs);
    // Until the file is accepted nothing may be written to it, not even a checkpoint on close.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    bool needsTable = false;
    EntryMap loaded;
    const OpenResult valid = Validate(needsTable, loaded, reason);
    if (valid != OpenResult::Ok) return fail(valid);

    if (needsTable && sqlite3_exec(db, CreateTableSql, nullptr, nullptr, nullptr) != SQLITE_OK) {
        return fail(Classify(sqlite3_errcode(db)));
    }
    sqlite3_stmt* journal = nullptr;
    if (sqlite3_prepare_v2(db, JournalWalSql, -1, &journal, nullptr) == SQLITE_OK &&
        sqlite3_step(journal) == SQLITE_ROW) {
        if (ColumnText(journal, 0) != "wal") {
            Log::Warning("Preferences: WAL journal not available for " + file + ", using " +
                         std::string(ColumnText(journal, 0)));
        }
    } else {
        Log::Warning("Preferences: cannot switch " + file + " to the WAL journal: " + sqlite3_errmsg(db));
    }
    sqlite3_finalize(journal);
    sqlite3_exec(db, SynchronousSql, nullptr, nullptr, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    if (!Prepare()) return fail(Classify(sqlite3_errcode(db)));

    // Unflushed changes made before the open win over the file's rows; a pending delete-all drops them all.
    if (!clearPending) {
        for (auto& [key, entry] : loaded)
            entries.try_emplace(key, std::move(entry));
    }
    path = file;
    return OpenResult::Ok;
}

OpenResult PrefStore::Impl::Validate(bool& needsTable, EntryMap& loaded, std::string& reason) {
    int rc = SQLITE_OK;
    const auto objects = QueryInt(db, CountSchemaSql, rc);  // the first read: fails on a non-database
    if (!objects) return Classify(rc);
    const auto tables = QueryInt(db, FindTableSql, rc);
    if (!tables) return Classify(rc);
    if (*tables == 0) {
        if (*objects != 0) {
            reason = "the database holds no prefs table";
            return OpenResult::Invalid;
        }
        needsTable = true;  // an empty database: a new store
        return OpenResult::Ok;
    }

    sqlite3_stmt* info = nullptr;
    rc = sqlite3_prepare_v2(db, TableInfoSql, -1, &info, nullptr);
    if (rc != SQLITE_OK) return Classify(rc);
    int columns = 0;
    bool keyIsPrimary = false;
    bool otherPrimary = false;
    bool unknownColumn = false;
    while ((rc = sqlite3_step(info)) == SQLITE_ROW) {
        const std::string_view name = ColumnText(info, 1);
        const bool primary = sqlite3_column_int(info, 5) != 0;
        ++columns;
        if (name == "key") {
            keyIsPrimary = primary;
        } else if (name == "kind" || name == "value") {
            otherPrimary = otherPrimary || primary;
        } else {
            unknownColumn = true;
        }
    }
    sqlite3_finalize(info);
    if (rc != SQLITE_DONE) return Classify(rc);
    if (columns != 3 || unknownColumn || !keyIsPrimary || otherPrimary) {
        reason = "the prefs table has another layout";
        return OpenResult::Invalid;
    }

    sqlite3_stmt* check = nullptr;
    rc = sqlite3_prepare_v2(db, QuickCheckSql, -1, &check, nullptr);
    if (rc != SQLITE_OK) return Classify(rc);
    rc = sqlite3_step(check);
    const bool intact = rc == SQLITE_ROW && ColumnText(check, 0) == "ok";
    if (rc == SQLITE_ROW && !intact) {
        reason = "integrity check: " + std::string(ColumnText(check, 0));
        std::replace(reason.begin(), reason.end(), '\n', ' ');
    }
    sqlite3_finalize(check);
    if (rc != SQLITE_ROW) return Classify(rc);
    if (!intact) return OpenResult::Invalid;

    if (!LoadRows(loaded, rc)) return Classify(rc);
    return OpenResult::Ok;
}

bool PrefStore::Impl::LoadRows(EntryMap& loaded, int& rc) {
    sqlite3_stmt* select = nullptr;
    rc = sqlite3_prepare_v2(db, SelectAllSql, -1, &select, nullptr);
    if (rc != SQLITE_OK) return false;
    std::size_t skipped = 0;
    while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
        const int keyType = sqlite3_column_type(select, 0);
        const int kindType = sqlite3_column_type(select, 1);
        const int valueType = sqlite3_column_type(select, 2);
        const std::int64_t kind = sqlite3_column_int64(select, 1);
        const std::string_view key = ColumnText(select, 0);
        Entry entry;
        entry.live = keyType == SQLITE_TEXT && kindType == SQLITE_INTEGER;
        if (!entry.live) {
            // not a row of ours
        } else if (kind == static_cast<int>(PrefKind::Int) && valueType == SQLITE_INTEGER) {
            const std::int64_t number = sqlite3_column_int64(select, 2);
            entry.live = number >= INT_MIN && number <= INT_MAX;
            entry.kind = PrefKind::Int;
            entry.intValue = static_cast<int>(number);
        } else if (kind == static_cast<int>(PrefKind::Float) && valueType == SQLITE_FLOAT) {
            const double number = sqlite3_column_double(select, 2);
            entry.live = !std::isfinite(number) || std::fabs(number) <= FLT_MAX;
            entry.kind = PrefKind::Float;
            entry.floatValue = entry.live ? static_cast<float>(number) : 0.0f;
        } else if (kind == static_cast<int>(PrefKind::String) && valueType == SQLITE_TEXT) {
            entry.kind = PrefKind::String;
            entry.text = ColumnText(select, 2);
        } else {
            entry.live = false;
        }
        if (!entry.live) {
            ++skipped;
            Log::Warning("Preferences: skipped the row \"" + std::string(key) + "\" (kind " +
                         std::string(ColumnText(select, 1)) + ", value type " + std::to_string(valueType) +
                         ")");
            continue;
        }
        loaded.insert_or_assign(std::string(key), std::move(entry));
    }
    sqlite3_finalize(select);
    if (rc != SQLITE_DONE) return false;
    if (skipped > 0)
        Log::Warning("Preferences: " + std::to_string(skipped) + " unreadable rows left in the file");
    return true;
}

bool PrefStore::Impl::Prepare() {
    const std::pair<const char*, sqlite3_stmt**> statements[] = {
        {BeginSql, &begin},         {CommitSql, &commit},       {RollbackSql, &rollback},
        {DeleteAllSql, &deleteAll}, {DeleteKeySql, &deleteKey}, {UpsertSql, &upsert},
    };
    for (const auto& [sql, statement] : statements) {
        if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, statement, nullptr) != SQLITE_OK)
            return false;
    }
    return true;
}

void PrefStore::Impl::CloseFile() {
    for (sqlite3_stmt** statement : {&begin, &commit, &rollback, &deleteAll, &deleteKey, &upsert}) {
        sqlite3_finalize(*statement);
        *statement = nullptr;
    }
    if (db) sqlite3_close(db);
    db = nullptr;
    path.clear();
}

bool PrefStore::Impl::WriteSlot(const Slot& slot) {
    const Entry& entry = slot.second;
    if (!entry.live) return BindText(deleteKey, 1, slot.first) && Run(deleteKey);
    if (!BindText(upsert, 1, slot.first)) return false;
    sqlite3_bind_int(upsert, 2, static_cast<int>(entry.kind));
    bool bound = true;
    switch (entry.kind) {
        case PrefKind::Int:
            bound = sqlite3_bind_int(upsert, 3, entry.intValue) == SQLITE_OK;
            break;
        case PrefKind::Float:
            bound = sqlite3_bind_double(upsert, 3, static_cast<double>(entry.floatValue)) == SQLITE_OK;
            break;
        case PrefKind::String:
            bound = BindText(upsert, 3, entry.text);
            break;
    }
    return bound && Run(upsert);
}

bool PrefStore::Impl::Flush() {
    // Without a file the changes stay pending, so that a later Open writes them.
    if (!db || !HasPending()) return true;
    bool ok = Run(begin);
    if (ok && clearPending) ok = Run(deleteAll);
    for (std::size_t i = 0; ok && i < dirty.size(); ++i)
        ok = WriteSlot(*dirty[i]);
    if (ok) ok = Run(commit);
    if (!ok) {
        Log::Error("Preferences: writing " + path + " failed: " + sqlite3_errmsg(db));
        if (!sqlite3_get_autocommit(db)) Run(rollback);
        // Nothing was written; try again a full delay later rather than every frame.
        oldestChange = Clock::now();
        return false;
    }
    for (Slot* slot : dirty) {
        if (slot->second.live) {
            slot->second.dirty = false;
        } else {
            entries.erase(entries.find(slot->first));
        }
    }
    dirty.clear();
    clearPending = false;
    clearedKeys = 0;
    return true;
}

void PrefStore::Impl::Tick() {
    if (!db || !HasPending()) return;
    if (Clock::now() - oldestChange < AutoFlushDelay) return;
    Flush();
}

PrefStore::PrefStore() : impl_(std::make_unique<Impl>()) {}

PrefStore::~PrefStore() {
    Close();
}

bool PrefStore::Open(const std::string& path) {
    Close();
    impl_->DropClean();
    if (path.empty()) return true;

    std::error_code ec;
    const fs::path parent = fs::path(path).parent_path();
    if (!parent.empty()) fs::create_directories(parent, ec);
    if (ec) Log::Error("Preferences: cannot create the folder " + parent.string() + ": " + ec.message());
    if (fs::is_directory(path, ec)) {
        Log::Error("Preferences: " + path + " is a folder; keeping the preferences in memory");
        return false;
    }

    std::string reason;
    OpenResult result = impl_->TryOpen(path, reason);
    if (result == OpenResult::Ok) {
        Log::Info("Preferences: opened " + path + " (" + std::to_string(impl_->entries.size()) + " keys)");
        return true;
    }
    if (result == OpenResult::Transient || !PathTaken(path)) {
        Log::Error("Preferences: cannot open " + path + " (" + reason +
                   "); keeping the preferences in memory");
        return false;
    }

    Log::Error("Preferences: " + path + " is not a valid store (" + reason + ")");
    std::string movedTo;
    if (!MoveAside(path, movedTo)) {
        Log::Error("Preferences: keeping the preferences in memory; " + path + " is left as it is");
        return false;
    }
    Log::Error("Preferences: moved the rejected file to " + movedTo + " and started a fresh store");
    reason.clear();
    result = impl_->TryOpen(path, reason);
    if (result != OpenResult::Ok) {
        Log::Error("Preferences: cannot create " + path + " (" + reason +
                   "); keeping the preferences in memory");
        return false;
    }
    return true;
}

void PrefStore::Close() {
    if (!impl_->db) return;
    impl_->Flush();
    impl_->CloseFile();
}

const std::string& PrefStore::Path() const {
    return impl_->path;
}

bool PrefStore::HasKey(std::string_view key) const {
    return impl_->Find(key) != nullptr;
}

std::optional<PrefKind> PrefStore::KindOf(std::string_view key) const {
    const Entry* entry = impl_->Find(key);
    if (!entry) return std::nullopt;
    return entry->kind;
}

int PrefStore::GetInt(std::string_view key, int defaultValue) const {
    const Entry* entry = impl_->Find(key);
    return entry && entry->kind == PrefKind::Int ? entry->intValue : defaultValue;
}

float PrefStore::GetFloat(std::string_view key, float defaultValue) const {
    const Entry* entry = impl_->Find(key);
    return entry && entry->kind == PrefKind::Float ? entry->floatValue : defaultValue;
}

std::string PrefStore::GetString(std::string_view key, std::string_view defaultValue) const {
    const Entry* entry = impl_->Find(key);
    return entry && entry->kind == PrefKind::String ? entry->text : std::string(defaultValue);
}

void PrefStore::SetInt(std::string_view key, int value) {
    impl_->SetInt(key, value);
}

void PrefStore::SetFloat(std::string_view key, float value) {
    // SQLite stores NaN as NULL, which would not read back as a float; keep the previous value instead.
    if (std::isnan(value)) {
        Log::Warning("Preferences: refused NaN for \"" + std::string(key) + "\"");
        return;
    }
    impl_->SetFloat(key, value);
}

void PrefStore::SetString(std::string_view key, std::string_view value) {
    impl_->SetString(key, value);
}

void PrefStore::DeleteKey(std::string_view key) {
    impl_->Delete(key);
}

void PrefStore::DeleteAll() {
    impl_->Clear();
}

bool PrefStore::Flush() {
    return impl_->Flush();
}

void PrefStore::Tick() {
    impl_->Tick();
}

std::size_t PrefStore::PendingChanges() const {
    // A pending delete-all counts the keys it dropped, and at least one: rows unknown to the map go too.
    const std::size_t cleared = impl_->clearPending ? std::max<std::size_t>(impl_->clearedKeys, 1) : 0;
    return impl_->dirty.size() + cleared;
}

PrefStore& PrefStore::Get() {
    // The log is touched first so that it outlives the store (statics end in reverse order) and the final
    // flush at exit can still report.
    static const bool logReady =
        (Log::Info("Preferences: main store created (memory only until opened)"), true);
    static PrefStore store;
    (void)logReady;
    return store;
}

}  // namespace mm
