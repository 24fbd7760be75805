#include "host/PrefStore.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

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
#include "host/SqliteHandle.h"

namespace mm {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Tick writes a change at the latest this long after it was made: a little under a second, so that with the
// frame that notices it and the write itself a crash still loses at most a second of play.
constexpr auto AutoFlushDelay = std::chrono::milliseconds(900);
// While the file cannot be written (full disk, read-only file or folder), how often Tick tries again.
constexpr auto WriteRetryDelay = std::chrono::seconds(2);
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
// A prefs table with extra columns or without its primary key is copied into the right layout; of rows
// with the same key the last one read wins, as when the rows are loaded.
constexpr const char* RebuildTableSql =
    "DROP TABLE IF EXISTS prefs_rebuilt;"
    "CREATE TABLE prefs_rebuilt(key TEXT PRIMARY KEY, kind INTEGER NOT NULL, value);"
    "INSERT OR REPLACE INTO prefs_rebuilt(key, kind, value) "
    "SELECT key, kind, value FROM prefs WHERE key IS NOT NULL AND kind IS NOT NULL;"
    "DROP TABLE prefs;"
    "ALTER TABLE prefs_rebuilt RENAME TO prefs;";
// The number of keys the last flush left in the file, so that the next start can tell when rows went missing.
constexpr const char* CreateMetaSql =
    "CREATE TABLE IF NOT EXISTS prefs_meta(name TEXT PRIMARY KEY, value INTEGER)";
constexpr const char* SelectKeyCountSql = "SELECT value FROM prefs_meta WHERE name = 'key_count'";
constexpr const char* SaveKeyCountSql =
    "INSERT INTO prefs_meta(name, value) VALUES('key_count', ?1) "
    "ON CONFLICT(name) DO UPDATE SET value = excluded.value";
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
    // Full disk, read-only file or folder, locked, I/O error, permission denied, out of memory: the file may
    // well be fine and is left alone.
    Environmental,
    // SQLite says the file itself is damaged (not a database, corrupt, failing integrity check).
    Damaged,
    // A sound database that is not a store of ours (no prefs table, or one without our columns).
    Foreign,
};

OpenResult Classify(int rc) {
    const int primary = rc & 0xff;
    if (primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB) return OpenResult::Damaged;
    return OpenResult::Environmental;
}

// How a file is opened: for writing, for reading, or for reading without any lock or journal (the last way
// in when not even the shared-memory index beside the file can be made).
enum class Access { Write, Read, ReadImmutable };

bool PathTaken(const std::string& path) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
}

// Why this process may not write the file or create its journal beside it, or empty when it may. Checked
// before SQLite opens a file for writing: SQLite would fall back to reading it and create the shared-memory
// index beside it with the file's own (read-only) mode, which would refuse writing even once the file may
// be written again.
std::string WriteRefusal(const std::string& path) {
    if (PathTaken(path) && access(path.c_str(), W_OK) != 0) return "the file is read-only";
    const fs::path parent = fs::absolute(path).parent_path();
    if (!PathTaken(path + CompanionSuffixes[0]) && access(parent.c_str(), W_OK) != 0)
        return "the folder is read-only";
    return "";
}

// A reading connection beside a read-only file gives the journal and the shared-memory index it (re)creates
// the file's read-only mode; once the file may be written again, SQLite would still refuse every write
// through them. They are ours, so they get the file's mode back.
void RepairCompanionModes(const std::string& path) {
    struct stat file {};
    if (stat(path.c_str(), &file) != 0 || access(path.c_str(), W_OK) != 0) return;
    for (const char* suffix : CompanionSuffixes) {
        const std::string companion = path + suffix;
        struct stat info {};
        if (stat(companion.c_str(), &info) != 0 || info.st_uid != geteuid() ||
            access(companion.c_str(), W_OK) == 0)
            continue;
        if (chmod(companion.c_str(), file.st_mode & 0777) == 0) {
            Log::Warning("Preferences: gave " + companion + " the mode of " + path +
                         " again, so that it can be written");
        }
    }
}

std::string TimeStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &tm);
    return text;
}

// "file:" URI of a path, every byte outside the unreserved set percent-encoded.
std::string FileUri(const std::string& path, const char* query) {
    static constexpr char Hex[] = "0123456789ABCDEF";
    std::string uri = "file:";
    for (const char c : fs::absolute(path).string()) {
        const auto byte = static_cast<unsigned char>(c);
        const bool plain = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
                           (byte >= '0' && byte <= '9') || byte == '/' || byte == '-' || byte == '.' ||
                           byte == '_' || byte == '~';
        if (plain) {
            uri += c;
        } else {
            uri += '%';
            uri += Hex[byte >> 4];
            uri += Hex[byte & 0xf];
        }
    }
    return uri + "?" + query;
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

// Answers the single integer a query yields, or nullopt with the error code in rc.
std::optional<std::int64_t> QueryInt(const SqliteDb& db, const char* sql, int& rc) {
    SqliteStatement statement;
    rc = statement.Prepare(db, sql);
    if (rc != SQLITE_OK) return std::nullopt;
    rc = statement.Step();
    if (rc != SQLITE_ROW) return std::nullopt;
    rc = SQLITE_OK;
    return statement.ColumnInt64(0);
}

// An open file: the connection and, when it may be written, the statements of a flush.
struct Connection {
    SqliteDb db;
    // Declared after the connection, so that they are finalised before it closes.
    SqliteStatement begin;
    SqliteStatement commit;
    SqliteStatement rollback;
    SqliteStatement deleteAll;
    SqliteStatement deleteKey;
    SqliteStatement upsert;
    SqliteStatement saveKeyCount;
    bool writable = false;

    bool Prepare() {
        const std::pair<const char*, SqliteStatement*> statements[] = {
            {BeginSql, &begin},
            {CommitSql, &commit},
            {RollbackSql, &rollback},
            {DeleteAllSql, &deleteAll},
            {DeleteKeySql, &deleteKey},
            {UpsertSql, &upsert},
            {SaveKeyCountSql, &saveKeyCount},
        };
        for (const auto& [sql, statement] : statements) {
            if (statement->Prepare(db, sql, true) != SQLITE_OK) return false;
        }
        return true;
    }

    void Close() {
        for (SqliteStatement* statement :
             {&begin, &commit, &rollback, &deleteAll, &deleteKey, &upsert, &saveKeyCount}) {
            statement->Finalize();
        }
        db.Close();
        writable = false;
    }
};

// What an opened file holds.
struct OpenedFile {
    Connection connection;
    EntryMap rows;
    // The key count the last flush wrote, when the file has one.
    std::optional<std::int64_t> savedKeyCount;
};

// The layout of the prefs table.
enum class Layout { Missing, Ours, Rebuild };

// Reads the rows of our kinds; other rows are skipped with a warning and stay in the file.
bool LoadRows(const SqliteDb& db, EntryMap& loaded, int& rc) {
    SqliteStatement select;
    rc = select.Prepare(db, SelectAllSql);
    if (rc != SQLITE_OK) return false;
    std::size_t skipped = 0;
    while ((rc = select.Step()) == SQLITE_ROW) {
        const int keyType = select.ColumnType(0);
        const int kindType = select.ColumnType(1);
        const int valueType = select.ColumnType(2);
        const std::int64_t kind = select.ColumnInt64(1);
        const std::string_view key = select.ColumnText(0);
        Entry entry;
        entry.live = keyType == SQLITE_TEXT && kindType == SQLITE_INTEGER;
        if (!entry.live) {
            // not a row of ours
        } else if (kind == static_cast<int>(PrefKind::Int) && valueType == SQLITE_INTEGER) {
            const std::int64_t number = select.ColumnInt64(2);
            entry.live = number >= INT_MIN && number <= INT_MAX;
            entry.kind = PrefKind::Int;
            entry.intValue = static_cast<int>(number);
        } else if (kind == static_cast<int>(PrefKind::Float) && valueType == SQLITE_FLOAT) {
            const double number = select.ColumnDouble(2);
            entry.live = !std::isfinite(number) || std::fabs(number) <= FLT_MAX;
            entry.kind = PrefKind::Float;
            entry.floatValue = entry.live ? static_cast<float>(number) : 0.0f;
        } else if (kind == static_cast<int>(PrefKind::String) && valueType == SQLITE_TEXT) {
            entry.kind = PrefKind::String;
            entry.text = select.ColumnText(2);
        } else {
            entry.live = false;
        }
        if (!entry.live) {
            ++skipped;
            Log::Warning("Preferences: skipped the row \"" + Log::Quote(key) + "\" (kind " +
                         Log::Quote(select.ColumnText(1)) + ", value type " + std::to_string(valueType) +
                         ")");
            continue;
        }
        loaded.insert_or_assign(std::string(key), std::move(entry));
    }
    if (rc != SQLITE_DONE) return false;
    if (skipped > 0)
        Log::Warning("Preferences: " + std::to_string(skipped) + " unreadable rows left in the file");
    return true;
}

// Checks that the file is a sound store and reads its rows.
OpenResult Validate(const SqliteDb& db, Layout& layout, EntryMap& loaded, std::string& reason) {
    int rc = SQLITE_OK;
    const auto objects = QueryInt(db, CountSchemaSql, rc);  // the first read: fails on a non-database
    if (!objects) return Classify(rc);
    const auto tables = QueryInt(db, FindTableSql, rc);
    if (!tables) return Classify(rc);
    if (*tables == 0) {
        if (*objects != 0) {
            reason = "the database holds no prefs table";
            return OpenResult::Foreign;
        }
        layout = Layout::Missing;  // an empty database: a new store
        return OpenResult::Ok;
    }

    SqliteStatement info;
    rc = info.Prepare(db, TableInfoSql);
    if (rc != SQLITE_OK) return Classify(rc);
    int columns = 0;
    int ourColumns = 0;
    bool keyIsPrimary = false;
    bool otherPrimary = false;
    while ((rc = info.Step()) == SQLITE_ROW) {
        const std::string_view name = info.ColumnText(1);
        const bool primary = info.ColumnInt(5) != 0;
        ++columns;
        if (name == "key") {
            keyIsPrimary = primary;
            ++ourColumns;
        } else if (name == "kind" || name == "value") {
            ++ourColumns;
        }
        if (name != "key") otherPrimary = otherPrimary || primary;
    }
    if (rc != SQLITE_DONE) return Classify(rc);
    if (ourColumns != 3) {
        reason = "the prefs table has another layout";
        return OpenResult::Foreign;
    }
    layout = columns == 3 && keyIsPrimary && !otherPrimary ? Layout::Ours : Layout::Rebuild;

    SqliteStatement check;
    rc = check.Prepare(db, QuickCheckSql);
    if (rc != SQLITE_OK) return Classify(rc);
    rc = check.Step();
    if (rc != SQLITE_ROW) return Classify(rc);
    if (check.ColumnText(0) != "ok") {
        reason = "integrity check: " + Log::Quote(check.ColumnText(0));
        std::replace(reason.begin(), reason.end(), '\n', ' ');
        return OpenResult::Damaged;
    }

    if (!LoadRows(db, loaded, rc)) return Classify(rc);
    return OpenResult::Ok;
}

std::optional<std::int64_t> ReadKeyCount(const SqliteDb& db) {
    int rc = SQLITE_OK;
    return QueryInt(db, SelectKeyCountSql, rc);  // no meta table yet: no count
}

// Runs statements in one transaction; answers the result code of the first failure.
int RunInTransaction(SqliteDb& db, const char* sql) {
    int rc = db.Exec(BeginSql);
    if (rc != SQLITE_OK) return rc;
    rc = db.Exec(sql);
    if (rc == SQLITE_OK) rc = db.Exec(CommitSql);
    if (rc != SQLITE_OK) {
        const int failed = db.ExtendedErrorCode();
        if (!sqlite3_get_autocommit(db.Get())) db.Exec(RollbackSql);
        return failed;
    }
    return SQLITE_OK;
}

// Makes a written file ready for the flushes: our table layout, the key count table, the WAL journal and the
// statements. Answers the result code of the first failure.
int PrepareForWriting(const std::string& file, Layout layout, Connection& connection) {
    SqliteDb& db = connection.db;
    if (layout == Layout::Missing && db.Exec(CreateTableSql) != SQLITE_OK) return db.ExtendedErrorCode();
    if (layout == Layout::Rebuild) {
        const int rc = RunInTransaction(db, RebuildTableSql);
        if (rc != SQLITE_OK) return rc;
        Log::Warning("Preferences: rewrote the prefs table of " + file + " in the store's layout");
    }
    if (db.Exec(CreateMetaSql) != SQLITE_OK) return db.ExtendedErrorCode();

    SqliteStatement journal;
    if (journal.Prepare(db, JournalWalSql) == SQLITE_OK && journal.Step() == SQLITE_ROW) {
        if (journal.ColumnText(0) != "wal") {
            Log::Warning("Preferences: WAL journal not available for " + file + ", using " +
                         std::string(journal.ColumnText(0)));
        }
    } else {
        Log::Warning("Preferences: cannot switch " + file + " to the WAL journal: " + db.ErrorMessage());
    }
    journal.Finalize();
    db.Exec(SynchronousSql);
    if (!connection.Prepare()) return db.ExtendedErrorCode();
    return SQLITE_OK;
}

// One attempt to open a file. Nothing is written to it before it has been validated; a file opened for
// reading is never written at all.
OpenResult OpenFile(const std::string& file, Access access, OpenedFile& out, std::string& reason) {
    Connection& connection = out.connection;
    SqliteDb& db = connection.db;
    int flags = SQLITE_OPEN_READONLY;
    std::string name = file;
    if (access == Access::Write) flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    if (access == Access::ReadImmutable) {
        flags |= SQLITE_OPEN_URI;
        name = FileUri(file, "immutable=1");
    }
    const auto fail = [&](OpenResult result) {
        if (reason.empty()) reason = db.ErrorMessage();
        connection.Close();
        out.rows.clear();
        // Without locks and journal the file is read as it lies, possibly in the middle of a checkpoint:
        // what looks damaged that way is no proof that it is.
        if (access == Access::ReadImmutable && result == OpenResult::Damaged)
            return OpenResult::Environmental;
        return result;
    };
    const int rc = db.Open(name, flags);
    if (rc != SQLITE_OK) return fail(Classify(rc));
    if (access == Access::Write && sqlite3_db_readonly(db.Get(), "main") == 1) {
        reason = "the file is read-only";
        return fail(OpenResult::Environmental);
    }
    sqlite3_busy_timeout(db.Get(), BusyTimeoutMs);
    // Until the file is accepted nothing may be written to it, not even a checkpoint on close.
    sqlite3_db_config(db.Get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    Layout layout = Layout::Ours;
    const OpenResult valid = Validate(db, layout, out.rows, reason);
    if (valid != OpenResult::Ok) return fail(valid);
    out.savedKeyCount = ReadKeyCount(db);
    if (access != Access::Write) return OpenResult::Ok;

    const int prepared = PrepareForWriting(file, layout, connection);
    if (prepared != SQLITE_OK) {
        reason = std::string(sqlite3_errstr(prepared)) + " while preparing the file for writing";
        // A damage found while writing is the file's; anything else (full disk ...) leaves it alone.
        return fail(Classify(prepared));
    }
    sqlite3_db_config(db.Get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    connection.writable = true;
    return OpenResult::Ok;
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

    // The file in use (for writing, or only for reading while writing is refused); empty without one.
    std::string path;
    Connection connection;
    // The file the store belongs to while it cannot be written: the flushes try to open it again. Empty for a
    // memory-only store and for a file that could not even be read (which this session leaves alone).
    std::string retryPath;
    Clock::time_point nextRetry{};
    // A failed write was logged; the next failures are not, until a write works again.
    bool writeFailing = false;
    std::uint64_t writesCommitted = 0;
    // The file could not even be read: this session never writes to it.
    bool leftAlone = false;

    // The file's key count is wrong (rows went missing behind the store's back): the next flush corrects it.
    bool countStale = false;

    bool HasPending() const { return !dirty.empty() || clearPending || countStale; }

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

    std::size_t LiveKeys() const {
        return static_cast<std::size_t>(
            std::count_if(entries.begin(), entries.end(), [](const Slot& slot) { return slot.second.live; }));
    }

    // --- file ---
    void Adopt(const std::string& file, OpenedFile& opened);
    void ReportKeyCount(const std::string& file, const OpenedFile& opened);
    bool OpenFresh(const std::string& file);
    bool OpenForReading(const std::string& file, const std::string& writeReason);
    void RetryWriting(bool now);
    void CloseFile();
    bool WriteSlot(const Slot& slot);
    bool Flush();
    void Tick();
};

void PrefStore::Impl::Adopt(const std::string& file, OpenedFile& opened) {
    // Unflushed changes made before the open win over the file's rows; a pending delete-all drops them all.
    DropClean();
    if (!clearPending) {
        for (auto& [key, entry] : opened.rows)
            entries.try_emplace(key, std::move(entry));
    }
    connection.Close();  // its statements go before the connection they belong to
    connection = std::move(opened.connection);
    path = file;
}

void PrefStore::Impl::ReportKeyCount(const std::string& file, const OpenedFile& opened) {
    if (!opened.savedKeyCount || static_cast<std::int64_t>(opened.rows.size()) >= *opened.savedKeyCount)
        return;
    NoteChange();
    countStale = true;
    Log::Warning("Preferences: " + file + " holds " + std::to_string(opened.rows.size()) +
                 " readable keys; the last save wrote " + std::to_string(*opened.savedKeyCount));
}

// After a damaged or foreign file was moved aside.
bool PrefStore::Impl::OpenFresh(const std::string& file) {
    std::string reason;
    OpenedFile opened;
    if (OpenFile(file, Access::Write, opened, reason) != OpenResult::Ok) {
        Log::Error("Preferences: cannot create " + file + " (" + reason +
                   "); keeping the preferences in memory");
        DropClean();
        retryPath = file;  // nothing is left there to protect
        return false;
    }
    Adopt(file, opened);
    return true;
}

// The file is there but refuses writing: read what can be read and play on with it; the flushes try writing
// again. A file that cannot even be read is left as it is for this whole session.
bool PrefStore::Impl::OpenForReading(const std::string& file, const std::string& writeReason) {
    std::string reason;
    OpenedFile opened;
    // Without a journal beside it (the state after a clean exit) the file alone is the whole save: it is read
    // without locks, so that nothing is created beside it. With one, SQLite reads both.
    const bool journal = PathTaken(file + CompanionSuffixes[0]);
    OpenResult result = OpenResult::Environmental;
    if (journal) result = OpenFile(file, Access::Read, opened, reason);
    if (result == OpenResult::Environmental) {
        reason.clear();
        result = OpenFile(file, Access::ReadImmutable, opened, reason);
    }
    if (result == OpenResult::Ok) {
        ReportKeyCount(file, opened);
        const std::size_t keys = opened.rows.size();
        Adopt(file, opened);
        retryPath = file;
        nextRetry = Clock::now() + WriteRetryDelay;
        Log::Error("Preferences: cannot write " + file + " (" + writeReason + "); read its " +
                   std::to_string(keys) + " keys, playing on and saving once writing works again");
        return false;
    }
    if (result == OpenResult::Damaged || result == OpenResult::Foreign) {
        Log::Error("Preferences: " + file + " is not a valid store (" + reason + ")");
        std::string movedTo;
        if (MoveAside(file, movedTo)) {
            Log::Error("Preferences: moved the rejected file to " + movedTo + " and started a fresh store");
            return OpenFresh(file);
        }
    }
    DropClean();
    leftAlone = true;
    Log::Error("Preferences: cannot read " + file + " (" + writeReason + "; " + reason +
               "); it is left untouched and this session keeps its preferences in memory");
    return false;
}

void PrefStore::Impl::RetryWriting(bool now) {
    if (connection.writable || retryPath.empty()) return;
    const Clock::time_point time = Clock::now();
    if (!now && time < nextRetry) return;
    nextRetry = time + WriteRetryDelay;
    if (!WriteRefusal(retryPath).empty()) return;
    RepairCompanionModes(retryPath);
    // The values read are in memory; the reading connection goes first, since a connection of the same
    // process opened beside it would share its read-only view of the shared-memory index.
    connection.Close();
    std::string reason;
    OpenedFile opened;
    if (OpenFile(retryPath, Access::Write, opened, reason) != OpenResult::Ok) return;
    const std::string file = retryPath;
    Adopt(file, opened);
    retryPath.clear();
    Log::Info("Preferences: " + file + " can be written again");
}

void PrefStore::Impl::CloseFile() {
    connection.Close();
    path.clear();
    retryPath.clear();
}

bool PrefStore::Impl::WriteSlot(const Slot& slot) {
    const Entry& entry = slot.second;
    SqliteStatement& upsert = connection.upsert;
    if (!entry.live) return connection.deleteKey.BindText(1, slot.first) && connection.deleteKey.Run();
    if (!upsert.BindText(1, slot.first)) return false;
    upsert.BindInt(2, static_cast<int>(entry.kind));
    bool bound = true;
    switch (entry.kind) {
        case PrefKind::Int:
            bound = upsert.BindInt(3, entry.intValue);
            break;
        case PrefKind::Float:
            bound = upsert.BindDouble(3, static_cast<double>(entry.floatValue));
            break;
        case PrefKind::String:
            bound = upsert.BindText(3, entry.text);
            break;
    }
    return bound && upsert.Run();
}

bool PrefStore::Impl::Flush() {
    if (!HasPending()) return true;
    if (leftAlone) return false;
    // Without a file the changes stay pending, so that a later Open writes them.
    if (!connection.db && retryPath.empty()) return true;
    if (!connection.writable) return false;
    Connection& c = connection;
    bool ok = c.begin.Run();
    if (ok && clearPending) ok = c.deleteAll.Run();
    for (std::size_t i = 0; ok && i < dirty.size(); ++i)
        ok = WriteSlot(*dirty[i]);
    if (ok) ok = c.saveKeyCount.BindInt64(1, static_cast<std::int64_t>(LiveKeys())) && c.saveKeyCount.Run();
    if (ok) ok = c.commit.Run();
    if (!ok) {
        if (!writeFailing) {
            Log::Error("Preferences: writing " + path + " failed (" + c.db.ErrorMessage() + ", code " +
                       std::to_string(c.db.ExtendedErrorCode()) +
                       "); the changes are kept and written as soon as writing works again");
        }
        writeFailing = true;
        if (!sqlite3_get_autocommit(c.db.Get())) c.rollback.Run();
        // Nothing was written; try again a full delay later rather than every frame.
        oldestChange = Clock::now();
        return false;
    }
    ++writesCommitted;
    if (writeFailing) Log::Info("Preferences: writing " + path + " works again");
    writeFailing = false;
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
    countStale = false;
    return true;
}

void PrefStore::Impl::Tick() {
    if (!HasPending()) return;
    if (Clock::now() - oldestChange < AutoFlushDelay) return;
    RetryWriting(false);
    if (!connection.writable) return;
    Flush();
}

PrefStore::PrefStore() : impl_(std::make_unique<Impl>()) {}

PrefStore::~PrefStore() {
    Close();
}

bool PrefStore::Open(const std::string& path) {
    Close();
    impl_->writeFailing = false;
    impl_->leftAlone = false;
    impl_->countStale = false;
    if (path.empty()) {
        impl_->DropClean();
        return true;
    }

    std::error_code ec;
    const fs::path parent = fs::path(path).parent_path();
    if (!parent.empty()) fs::create_directories(parent, ec);
    if (ec) Log::Error("Preferences: cannot create the folder " + parent.string() + ": " + ec.message());
    if (fs::is_directory(path, ec)) {
        impl_->DropClean();
        Log::Error("Preferences: " + path + " is a folder; keeping the preferences in memory");
        return false;
    }

    std::string reason = WriteRefusal(path);
    if (reason.empty()) RepairCompanionModes(path);
    OpenedFile opened;
    const OpenResult result =
        reason.empty() ? OpenFile(path, Access::Write, opened, reason) : OpenResult::Environmental;
    if (result == OpenResult::Ok) {
        impl_->ReportKeyCount(path, opened);
        impl_->Adopt(path, opened);
        Log::Info("Preferences: opened " + path + " (" + std::to_string(impl_->entries.size()) + " keys)");
        return true;
    }
    if (result == OpenResult::Environmental) {
        if (PathTaken(path)) return impl_->OpenForReading(path, reason);
        // Nothing there to protect: keep the values in memory and create the file once that works.
        impl_->DropClean();
        impl_->retryPath = path;
        impl_->nextRetry = Clock::now() + WriteRetryDelay;
        Log::Error("Preferences: cannot create " + path + " (" + reason +
                   "); keeping the preferences in memory and trying again");
        return false;
    }

    Log::Error("Preferences: " + path + " is not a valid store (" + reason + ")");
    std::string movedTo;
    if (!MoveAside(path, movedTo)) {
        impl_->DropClean();
        Log::Error("Preferences: keeping the preferences in memory; " + path + " is left as it is");
        return false;
    }
    Log::Error("Preferences: moved the rejected file to " + movedTo + " and started a fresh store");
    return impl_->OpenFresh(path);
}

void PrefStore::Close() {
    if (!impl_->connection.db && impl_->retryPath.empty()) {
        impl_->leftAlone = false;
        return;
    }
    // The last chance to save: try the file once more even if the last attempt was only a moment ago.
    impl_->RetryWriting(true);
    const std::string file = impl_->path.empty() ? impl_->retryPath : impl_->path;
    if (!impl_->Flush() && impl_->HasPending()) {
        Log::Error("Preferences: " + std::to_string(PendingChanges()) +
                   " unsaved changes could not be written to " + file);
    } else {
        Log::Info("Preferences: saved and closed " + file);
    }
    impl_->CloseFile();
}

const std::string& PrefStore::Path() const {
    return impl_->path;
}

bool PrefStore::Writable() const {
    return impl_->connection.writable;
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
        Log::Warning("Preferences: refused NaN for \"" + Log::Quote(key) + "\"");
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
    impl_->RetryWriting(false);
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

std::uint64_t PrefStore::WritesCommitted() const {
    return impl_->writesCommitted;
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
