/*
 * Checks the preference store against real SQLite files in temporary folders. A test writes
 * through the store, then looks at the file through a separate connection or a second store, so
 * what is in memory and what reached the disk are judged apart. Changes gather as pending keys
 * until a flush, a tick after the deadline, a close or the destructor writes them. Other tests
 * hand the store damaged or foreign files and expect the original to be kept under a new name. The
 * last one kills a child process to prove that ticking alone saves the data.
 */
#include "host/PrefStore.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <cctype>
#include <cfloat>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <variant>
#include <vector>

#include "host/Log.h"

namespace mm {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// A fresh folder under the system temp folder, removed with its content.
class TempDir {
public:
    TempDir() {
        std::string pattern = (fs::temp_directory_path() / "prefstore-XXXXXX").string();
        // mkdtemp replaces the X characters in place, so it needs a writable string. The path
        // stays empty if the folder cannot be made.
        if (mkdtemp(pattern.data())) path_ = pattern;
    }
    ~TempDir() {
        // The overload with an error code does not throw on a failed removal, as an exception
        // leaving a destructor would end the test program.
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    std::string File(const std::string& name = "prefs.sqlite") const { return (path_ / name).string(); }
    const fs::path& Path() const { return path_; }

private:
    fs::path path_;
};

// A second, independent connection: what another process or the sqlite3 tool sees in the file.
class RawDb {
public:
    // Creates the file when it is missing, which the helpers that build foreign databases rely on.
    explicit RawDb(const std::string& path) {
        sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    }
    ~RawDb() { sqlite3_close(db_); }
    // A copy would close the same connection a second time.
    RawDb(const RawDb&) = delete;
    RawDb& operator=(const RawDb&) = delete;

    bool Exec(const char* sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }
    sqlite3* Handle() { return db_; }

    // Every visible row as key -> "kind|typeof(value)|value".
    std::map<std::string, std::string> Rows() {
        std::map<std::string, std::string> rows;
        sqlite3_stmt* statement = nullptr;
        // A failed prepare, for example when the table does not exist, gives an empty map just as
        // an empty table does.
        if (sqlite3_prepare_v2(db_, "SELECT key, kind, typeof(value), value FROM prefs", -1, &statement,
                               nullptr) != SQLITE_OK) {
            return rows;
        }
        while (sqlite3_step(statement) == SQLITE_ROW) {
            rows[Text(statement, 0)] =
                Text(statement, 1) + "|" + Text(statement, 2) + "|" + Text(statement, 3);
        }
        // sqlite3_close refuses to close a connection that still has unfinalized statements.
        sqlite3_finalize(statement);
        return rows;
    }

private:
    // Takes the length from SQLite instead of stopping at the first zero byte, so "nul" and "nul",
    // zero, "inside" remain two different keys in the map. The text is fetched first because that
    // call may convert the value and change its byte count. NULL becomes an empty string.
    static std::string Text(sqlite3_stmt* statement, int column) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
        return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement, column)))
                    : "";
    }

    sqlite3* db_ = nullptr;
};

// Collects the log lines written while it lives.
class LogCapture {
public:
    // The listener holds this object's address, so the destructor has to unregister it before the
    // lines go away.
    LogCapture()
        : id_(Log::AddListener([this](LogLevel level, std::string_view text) {
              lines_.emplace_back(level, std::string(text));
          })) {}
    ~LogCapture() { Log::RemoveListener(id_); }
    // Counts lines of exactly this level; more severe ones are not included.
    int Count(LogLevel level) const {
        int count = 0;
        for (const auto& line : lines_)
            count += line.first == level ? 1 : 0;
        return count;
    }

private:
    // Members are initialised in declaration order, so the list exists before the initialiser of
    // id_ registers the listener that fills it.
    std::vector<std::pair<LogLevel, std::string>> lines_;
    int id_;
};

// A file that cannot be opened reads as an empty string, so callers that need real content check
// for that.
std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The stream is a temporary that closes at the end of the statement, so the bytes are written out
// before the function returns.
void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// True for "prefs.sqlite.corrupt-YYYYmmdd-HHMMSS", optionally followed by "-<counter>".
bool IsCorruptCopyName(const std::string& name) {
    const std::string prefix = "prefs.sqlite.corrupt-";
    // In this pattern d stands for any digit and every other character for itself: eight digits, a
    // dash, six digits.
    const std::string stamp = "dddddddd-dddddd";
    // The length check comes before the loop, which indexes the name at prefix plus stamp without
    // checking again.
    if (name.rfind(prefix, 0) != 0 || name.size() < prefix.size() + stamp.size()) return false;
    for (std::size_t i = 0; i < stamp.size(); ++i) {
        const char c = name[prefix.size() + i];
        if (stamp[i] == 'd' ? !std::isdigit(static_cast<unsigned char>(c)) : c != stamp[i]) return false;
    }
    // What follows the stamp may be empty or a dash with digits. "-1" passes, while "-" alone and
    // "-wal" fail, which keeps journals out of the count.
    const std::string counter = name.substr(prefix.size() + stamp.size());
    if (counter.empty()) return true;
    return counter.size() > 1 && counter[0] == '-' &&
           counter.find_first_not_of("0123456789", 1) == std::string::npos;
}

// The names of the moved-aside copies of prefs.sqlite in the folder (not their journals).
std::vector<std::string> CorruptCopies(const TempDir& dir) {
    std::vector<std::string> names;
    for (const auto& item : fs::directory_iterator(dir.Path())) {
        const std::string name = item.path().filename().string();
        if (IsCorruptCopyName(name)) names.push_back(name);
    }
    return names;
}

// Builds the local-time stamp used in the names of moved-aside files. It has to agree with the
// store's own format, or the test that occupies those names in advance would not cause a clash.
std::string StampAt(std::time_t when) {
    std::tm tm{};
    localtime_r(&when, &tm);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &tm);
    return text;
}

using Stored = std::variant<int, float, std::string>;

// A variant holds one alternative at a time, so exactly one of the three calls runs.
void Set(PrefStore& store, const std::string& key, const Stored& value) {
    if (const int* i = std::get_if<int>(&value)) store.SetInt(key, *i);
    if (const float* f = std::get_if<float>(&value)) store.SetFloat(key, *f);
    if (const std::string* s = std::get_if<std::string>(&value)) store.SetString(key, *s);
}

TEST(PrefStore, EveryKindRoundTripsThroughAReopenWithItsKindAndColumnType) {
    const TempDir dir;
    // None of the three folders exists yet, so Open has to create them.
    const std::string path = (dir.Path() / "not" / "yet" / "there" / "prefs.sqlite").string();
    const std::vector<std::pair<std::string, Stored>> cases = {
        {"zero", 0},
        {"negative", -1},
        {"min", INT_MIN},
        {"max", INT_MAX},
        {"tenth", 0.1f},
        {"negative zero", -0.0f},
        {"largest float", FLT_MAX},
        {"denormal", std::numeric_limits<float>::denorm_min()},
        {"infinity", std::numeric_limits<float>::infinity()},
        {"empty text", std::string()},
        {"text", std::string("Supermarket")},
        {"chinese text", std::string("果蔬架 冷冻")},
    };
    {
        PrefStore store;
        ASSERT_TRUE(store.Open(path));
        EXPECT_EQ(store.Path(), path);
        for (const auto& [key, value] : cases)
            Set(store, key, value);
        // No explicit flush: the destructor writes.
    }
    ASSERT_TRUE(fs::exists(path));

    PrefStore store;
    ASSERT_TRUE(store.Open(path));
    RawDb raw(path);
    const auto rows = raw.Rows();
    static const char* const columnType[] = {"integer", "real", "text"};
    for (const auto& [key, value] : cases) {
        SCOPED_TRACE(key);
        // The order of the types in the variant matches the stored kind numbers: int 0, float 1,
        // string 2. Reordering either side breaks this cast and the column lookup below.
        ASSERT_EQ(store.KindOf(key), static_cast<PrefKind>(value.index()));
        if (const int* i = std::get_if<int>(&value)) {
            EXPECT_EQ(store.GetInt(key, 42), *i);
        } else if (const float* f = std::get_if<float>(&value)) {
            // Comparing bits tells -0.0 from 0.0, which an ordinary comparison treats as equal.
            EXPECT_EQ(std::bit_cast<std::uint32_t>(store.GetFloat(key, 42.0f)),
                      std::bit_cast<std::uint32_t>(*f));
        } else {
            EXPECT_EQ(store.GetString(key, "x"), std::get<std::string>(value));
        }
        // For 0.1f the prefix is "1|real|". The value itself is not compared here, as its text
        // form is SQLite's and the getters have already checked it.
        const std::string prefix = std::to_string(value.index()) + "|" + columnType[value.index()] + "|";
        EXPECT_EQ(rows.at(key).rfind(prefix, 0), 0u) << rows.at(key);
    }
    EXPECT_EQ(rows.size(), cases.size());
}

TEST(PrefStore, AGetOfAMissingKeyOrOfAnotherKindAnswersTheDefault) {
    // No file is opened, so this exercises the in-memory behaviour alone.
    PrefStore store;
    store.SetInt("int", 5);
    store.SetFloat("float", 2.5f);
    store.SetString("string", "7");
    struct Case {
        const char* key;
        std::optional<PrefKind> kind;
        int asInt;
        float asFloat;
        std::string asString;
    };
    // Nothing is converted between kinds: the string "7" asked for as an int gives the default -1,
    // not 7.
    const Case cases[] = {
        {"int", PrefKind::Int, 5, -1.0f, "default"},
        {"float", PrefKind::Float, -1, 2.5f, "default"},
        {"string", PrefKind::String, -1, -1.0f, "7"},
        {"missing", std::nullopt, -1, -1.0f, "default"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(store.HasKey(c.key), c.kind.has_value());
        EXPECT_EQ(store.KindOf(c.key), c.kind);
        EXPECT_EQ(store.GetInt(c.key, -1), c.asInt);
        EXPECT_EQ(store.GetFloat(c.key, -1.0f), c.asFloat);
        EXPECT_EQ(store.GetString(c.key, "default"), c.asString);
    }

    // A set of another kind replaces the value and its kind.
    store.SetString("int", "now text");
    EXPECT_EQ(store.KindOf("int"), PrefKind::String);
    EXPECT_EQ(store.GetInt("int", -1), -1);
    EXPECT_EQ(store.GetString("int"), "now text");
}

TEST(PrefStore, PendingChangesCountChangedKeysAndIgnoreUnchangedWrites) {
    const TempDir dir;
    PrefStore store;
    ASSERT_TRUE(store.Open(dir.File()));
    store.SetFloat("clock", 1.0f);
    store.SetFloat("clock", 2.0f);
    store.SetInt("day", 3);
    // Three writes touch two keys, and clock counts once.
    EXPECT_EQ(store.PendingChanges(), 2u);
    ASSERT_TRUE(store.Flush());
    EXPECT_EQ(store.PendingChanges(), 0u);

    store.SetFloat("clock", 2.0f);
    store.SetInt("day", 3);
    store.DeleteKey("never set");
    EXPECT_EQ(store.PendingChanges(), 0u) << "writing the stored value again is not a change";

    LogCapture log;
    store.SetFloat("clock", std::nanf(""));
    EXPECT_EQ(store.GetFloat("clock"), 2.0f) << "NaN cannot be stored and is refused";
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_EQ(store.PendingChanges(), 0u);
}

TEST(PrefStore, DeletesAndDeleteAllArePersisted) {
    const TempDir dir;
    const std::string path = dir.File();
    {
        PrefStore store;
        ASSERT_TRUE(store.Open(path));
        store.SetInt("a", 1);
        store.SetInt("b", 2);
        store.SetInt("c", 3);
        ASSERT_TRUE(store.Flush());
        store.DeleteKey("b");
        // Key c is already in the file as 3, then set and deleted within one batch. The delete
        // must win, or the old or the new value would come back on reopening.
        store.SetInt("c", 30);
        store.DeleteKey("c");
        EXPECT_FALSE(store.HasKey("b"));
        EXPECT_EQ(store.GetInt("c", -1), -1);
        // No flush precedes this call, so the single row found afterwards shows that Close wrote
        // the pending deletes.
        store.Close();
        // Still readable after the file is closed.
        EXPECT_EQ(store.GetInt("a"), 1);
        EXPECT_FALSE(store.HasKey("b"));
        EXPECT_TRUE(store.Path().empty());
    }
    {
        RawDb raw(path);
        EXPECT_EQ(raw.Rows().size(), 1u);
        // A row the store cannot read (an unknown kind) is still removed by a delete-all.
        ASSERT_TRUE(raw.Exec("INSERT INTO prefs VALUES('from a newer version', 9, x'00')"));
    }
    {
        PrefStore store;
        ASSERT_TRUE(store.Open(path));
        EXPECT_EQ(store.GetInt("a"), 1);
        EXPECT_FALSE(store.HasKey("b"));
        EXPECT_FALSE(store.HasKey("c"));
        store.DeleteAll();
        EXPECT_FALSE(store.HasKey("a"));
        store.SetString("after", "kept");
        // One change is the removal of a, the only key that was loaded, and the other is the new
        // key.
        EXPECT_EQ(store.PendingChanges(), 2u);
        ASSERT_TRUE(store.Flush());
    }
    RawDb raw(path);
    // The new key was set after the delete-all and must survive it, so the write has to clear the
    // table before inserting.
    EXPECT_EQ(raw.Rows(), (std::map<std::string, std::string>{{"after", "2|text|kept"}}));

    PrefStore store;
    ASSERT_TRUE(store.Open(path));
    EXPECT_FALSE(store.HasKey("a"));
    EXPECT_EQ(store.GetString("after"), "kept");
}

TEST(PrefStore, FlushWritesEveryChangeInOneTransaction) {
    const TempDir dir;
    const std::string path = dir.File();
    PrefStore store;
    ASSERT_TRUE(store.Open(path));
    RawDb raw(path);

    store.SetInt("money", 100);
    store.SetString("name", "shop");
    EXPECT_TRUE(raw.Rows().empty()) << "nothing is visible before the flush";
    ASSERT_TRUE(store.Flush());
    EXPECT_EQ(raw.Rows(),
              (std::map<std::string, std::string>{{"money", "0|integer|100"}, {"name", "2|text|shop"}}));

    store.SetInt("money", 50);
    store.DeleteKey("name");
    store.SetFloat("volume", 0.5f);
    EXPECT_EQ(raw.Rows().size(), 2u);
    EXPECT_EQ(raw.Rows().at("money"), "0|integer|100");
    ASSERT_TRUE(store.Flush());
    EXPECT_EQ(raw.Rows(),
              (std::map<std::string, std::string>{{"money", "0|integer|50"}, {"volume", "1|real|0.5"}}));

    // A write that fails half-way leaves none of the batch in the file, and the batch stays pending.
    ASSERT_TRUE(
        raw.Exec("CREATE TRIGGER refuse BEFORE INSERT ON prefs WHEN NEW.key = 'poison' "
                 "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    // The trigger rejects just the key poison. Money and level are valid, so seeing either in the
    // file after the failure would mean that the batch was not undone as a whole.
    store.SetInt("money", 10);
    store.SetInt("level", 2);
    store.SetInt("poison", 1);
    {
        LogCapture log;
        EXPECT_FALSE(store.Flush());
        EXPECT_EQ(log.Count(LogLevel::Error), 1);
    }
    EXPECT_EQ(raw.Rows(),
              (std::map<std::string, std::string>{{"money", "0|integer|50"}, {"volume", "1|real|0.5"}}));
    EXPECT_EQ(store.PendingChanges(), 3u);
    ASSERT_TRUE(raw.Exec("DROP TRIGGER refuse"));
    ASSERT_TRUE(store.Flush());
    // With the trigger gone the same batch goes through: money, volume, level and poison.
    EXPECT_EQ(raw.Rows().size(), 4u);
    EXPECT_EQ(raw.Rows().at("money"), "0|integer|10");
}

TEST(PrefStore, TickFlushesOnceTheOldestChangeIsASecondOld) {
    const TempDir dir;
    const std::string path = dir.File();
    PrefStore store;
    ASSERT_TRUE(store.Open(path));
    RawDb raw(path);

    // Taken before the write, so the store's own time for this change is the same or slightly
    // later. Waiting until 1050 ms instead of 1000 leaves room for that gap.
    const auto firstChange = std::chrono::steady_clock::now();
    store.SetInt("first", 1);
    store.Tick();
    EXPECT_EQ(store.PendingChanges(), 1u);
    EXPECT_TRUE(raw.Rows().empty());

    std::this_thread::sleep_until(firstChange + 600ms);
    store.SetInt("second", 2);  // a later change does not push the deadline back
    // At this point the first change is about 1050 ms old and the second about 450 ms. A deadline
    // restarted by the second write would not be due until 1600 ms, and the tick would write
    // nothing.
    std::this_thread::sleep_until(firstChange + 1050ms);
    store.Tick();
    EXPECT_EQ(store.PendingChanges(), 0u);
    EXPECT_EQ(raw.Rows().size(), 2u);
}

struct InvalidFile {
    const char* name;
    void (*make)(const std::string& path);
};

// The fixed seed produces the same bytes on every run, so a failure can be repeated.
void MakeRandomBytes(const std::string& path) {
    std::mt19937 random(1234);
    std::string bytes(8192, '\0');
    for (char& byte : bytes)
        byte = static_cast<char>(random() & 0xff);
    WriteBytes(path, bytes);
}

void MakeOtherDatabase(const std::string& path) {
    RawDb raw(path);
    raw.Exec("CREATE TABLE scores(player TEXT, points INTEGER); INSERT INTO scores VALUES('me', 10)");
}

// The table has the expected name but the columns name and data, so checking for the table's
// existence alone would not reveal the mismatch.
void MakeOtherPrefsLayout(const std::string& path) {
    RawDb raw(path);
    raw.Exec("CREATE TABLE prefs(name TEXT, data); INSERT INTO prefs VALUES('money', 10)");
}

// The inner block ends first so that the store writes and closes the file before its bytes are
// read. 200 values of 100 bytes make over 20000 bytes, well past the overwritten range of 4096 to
// 8191. The start of the file, with SQLite's header, stays intact, so the damage lies deeper than
// a header check.
void MakeCorruptStore(const std::string& path) {
    {
        PrefStore store;
        store.Open(path);
        for (int i = 0; i < 200; ++i)
            store.SetString("key" + std::to_string(i), std::string(100, 'v'));
    }
    std::string bytes = ReadBytes(path);
    constexpr std::size_t PageSize = 4096;
    for (std::size_t i = PageSize; i < 2 * PageSize && i < bytes.size(); ++i)
        bytes[i] = '\xAB';
    WriteBytes(path, bytes);
}

TEST(PrefStore, AnInvalidFileIsMovedAsideIntactAndAFreshStoreStarts) {
    const InvalidFile cases[] = {
        {"random bytes", MakeRandomBytes},
        {"a database without a prefs table", MakeOtherDatabase},
        {"a prefs table of another layout", MakeOtherPrefsLayout},
        {"a corrupt store", MakeCorruptStore},
    };
    for (const InvalidFile& c : cases) {
        SCOPED_TRACE(c.name);
        const TempDir dir;
        const std::string path = dir.File();
        c.make(path);
        // Read before the store opens the file, as this is the reference for the byte comparison
        // with the moved copy.
        const std::string original = ReadBytes(path);
        ASSERT_FALSE(original.empty());

        LogCapture log;
        PrefStore store;
        EXPECT_TRUE(store.Open(path));
        EXPECT_GE(log.Count(LogLevel::Error), 1);
        EXPECT_FALSE(store.HasKey("money"));

        const auto copies = CorruptCopies(dir);
        ASSERT_EQ(copies.size(), 1u);
        EXPECT_EQ(ReadBytes(dir.File(copies[0])), original) << "the player's file is kept byte for byte";

        store.SetInt("money", 7);
        store.Close();
        // Opening again must find the new file valid. A second copy in the folder would mean that
        // the fresh store was itself rejected.
        PrefStore reopened;
        EXPECT_TRUE(reopened.Open(path));
        EXPECT_EQ(reopened.GetInt("money"), 7);
        EXPECT_EQ(CorruptCopies(dir).size(), 1u);
    }
}

TEST(PrefStore, AMovedAsideFileTakesItsJournalAlongAndNeverOverwritesAnEarlierCopy) {
    const TempDir dir;
    const std::string path = dir.File();
    {
        // A foreign database in WAL mode whose last changes are still in the journal.
        RawDb raw(path);
        ASSERT_TRUE(
            raw.Exec("PRAGMA journal_mode = WAL; CREATE TABLE scores(points); INSERT INTO scores VALUES(1)"));
        // Normally the last connection to close folds the journal into the main file and deletes
        // it. Turning that off leaves the -wal file behind, holding the table and its row.
        sqlite3_db_config(raw.Handle(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    }
    ASSERT_TRUE(fs::exists(path + "-wal"));
    const std::string mainBytes = ReadBytes(path);
    const std::string walBytes = ReadBytes(path + "-wal");

    // Earlier copies under the names this second (or the next ones) would get.
    const std::time_t now = std::time(nullptr);
    std::vector<std::string> earlier;
    // Takes the names for the current second and the next two, because the clock may move on
    // before Open picks its name.
    for (std::time_t t = now; t <= now + 2; ++t) {
        earlier.push_back(path + ".corrupt-" + StampAt(t));
        WriteBytes(earlier.back(), "earlier copy");
    }

    PrefStore store;
    ASSERT_TRUE(store.Open(path));
    for (const std::string& name : earlier)
        EXPECT_EQ(ReadBytes(name), "earlier copy");

    std::string moved;
    // Which of the three seconds Open used is unknown, so the counter is looked for after each of
    // them.
    for (const std::string& name : earlier) {
        if (fs::exists(name + "-1")) moved = name + "-1";
    }
    ASSERT_FALSE(moved.empty()) << "the copy gets a counter after the taken name";
    EXPECT_EQ(ReadBytes(moved), mainBytes);
    EXPECT_EQ(ReadBytes(moved + "-wal"), walBytes);
    // Opened after the byte comparisons, because SQLite may fold the journal into the copy. It
    // finds a journal by the main file's name plus -wal, so the row is readable only if both were
    // renamed alike.
    RawDb copy(moved);
    sqlite3_stmt* statement = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(copy.Handle(), "SELECT points FROM scores", -1, &statement, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(statement, 0), 1) << "the journal's rows come back with the copy";
    sqlite3_finalize(statement);
}

TEST(PrefStore, RowsOfAnUnknownKindOrAWrongValueTypeAreSkippedWithAWarningAndLeftInTheFile) {
    const TempDir dir;
    const std::string path = dir.File();
    {
        RawDb raw(path);
        // The value column has no declared type, so SQLite keeps each value's type as given and 3
        // stays an integer. 1099511627776 is 2 to the power of 40, too large for an int. SQLite
        // also accepts a NULL in this text primary key.
        ASSERT_TRUE(
            raw.Exec("CREATE TABLE prefs(key TEXT PRIMARY KEY, kind INTEGER NOT NULL, value);"
                     "INSERT INTO prefs VALUES('good', 0, 12);"
                     "INSERT INTO prefs VALUES('unknown kind', 7, 1);"
                     "INSERT INTO prefs VALUES('int as text', 0, 'twelve');"
                     "INSERT INTO prefs VALUES('float as integer', 1, 3);"
                     "INSERT INTO prefs VALUES('string as blob', 2, x'414243');"
                     "INSERT INTO prefs VALUES('int too large', 0, 1099511627776);"
                     "INSERT INTO prefs VALUES('kind as text', 'zero', 1);"
                     "INSERT INTO prefs VALUES(NULL, 0, 1);"));
    }
    constexpr int BadRows = 7;
    LogCapture log;
    PrefStore store;
    ASSERT_TRUE(store.Open(path));
    EXPECT_GE(log.Count(LogLevel::Warning), BadRows);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    EXPECT_TRUE(CorruptCopies(dir).empty());
    EXPECT_EQ(store.GetInt("good"), 12);
    // Six of the seven bad rows are checked by key; the seventh has a NULL key and cannot be asked
    // for.
    for (const char* key : {"unknown kind", "int as text", "float as integer", "string as blob",
                            "int too large", "kind as text"}) {
        EXPECT_FALSE(store.HasKey(key)) << key;
    }
    // A real change makes the close write to the file, so the count of eight rows afterwards shows
    // that a save leaves the skipped rows alone.
    store.SetInt("good", 13);
    store.Close();
    RawDb raw(path);
    sqlite3_stmt* statement = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(raw.Handle(), "SELECT count(*) FROM prefs", -1, &statement, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(statement, 0), BadRows + 1);
    sqlite3_finalize(statement);
}

TEST(PrefStore, HostileKeysAndValuesRoundTripIntact) {
    const TempDir dir;
    const std::string path = dir.File();
    // The keys are also the source of the values, so each text passes through both columns. The
    // string with a zero inside is given its length of 10, as the literal would otherwise end
    // after "nul".
    const std::vector<std::string> texts = {
        "it's",
        "\"double\" and 'single' quotes",
        "a;b;c",
        "'; DROP TABLE prefs; --",
        "\"); DELETE FROM prefs; --",
        "",
        "?1 :key @value $x",
        "100% %s %n \\ \\0",
        "超市 收银台 价格标签",
        std::string("nul\0inside", 10),
        std::string("nul"),
        std::string(1, '\0'),
        std::string(100000, 'k'),
    };
    const std::string longValue(1 << 20, 'v');
    {
        PrefStore store;
        ASSERT_TRUE(store.Open(path));
        for (const std::string& text : texts)
            store.SetString(text, "value:" + text);
        store.SetString("long value", longValue);
    }
    PrefStore store;
    ASSERT_TRUE(store.Open(path));
    for (const std::string& text : texts) {
        SCOPED_TRACE(text.substr(0, 40));
        EXPECT_EQ(store.GetString(text, "missing"), "value:" + text);
    }
    EXPECT_EQ(store.GetString("long value"), longValue);
    RawDb raw(path);
    // One row per text plus the long value: no two keys were merged and none of the SQL fragments
    // ran.
    EXPECT_EQ(raw.Rows().size(), texts.size() + 1);
}

TEST(PrefStore, AMemoryOnlyStoreKeepsItsChangesUntilAFileIsOpened) {
    const TempDir dir;
    const std::string path = dir.File();
    {
        PrefStore store;
        ASSERT_TRUE(store.Open(path));
        store.SetInt("money", 1);
        store.SetInt("level", 4);
    }
    PrefStore store;
    EXPECT_TRUE(store.Path().empty());
    store.SetInt("money", 99);
    // Without a file a flush reports success but keeps the change pending, so that it can still
    // reach a file opened later.
    EXPECT_TRUE(store.Flush());
    EXPECT_EQ(store.PendingChanges(), 1u);

    ASSERT_TRUE(store.Open(path));
    EXPECT_EQ(store.GetInt("money"), 99) << "the unflushed change wins over the file";
    EXPECT_EQ(store.GetInt("level"), 4);
    ASSERT_TRUE(store.Flush());
    EXPECT_EQ(RawDb(path).Rows().at("money"), "0|integer|99");

    // Another file starts from its own content only.
    ASSERT_TRUE(store.Open(dir.File("other.sqlite")));
    EXPECT_FALSE(store.HasKey("money"));
    EXPECT_FALSE(store.HasKey("level"));
}

TEST(PrefStore, AProcessKilledASecondAfterAWriteKeepsTheWrite) {
    const TempDir dir;
    const std::string path = dir.File();
    // The pipe tells the parent that the child has made its writes, so the wait before the kill is
    // measured from then and not from the fork.
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(pipeFds[0]);
        PrefStore store;
        store.Open(path);
        store.SetInt("money", 4321);
        store.SetString("name", "corner shop");
        const char written = 1;
        // _exit skips destructors and exit handlers, so the child neither flushes the store on its
        // way out nor runs the test program's own shutdown.
        if (write(pipeFds[1], &written, 1) != 1) _exit(2);
        // The game's frame loop; never flushed by hand. Give up if nobody kills us.
        const auto giveUp = std::chrono::steady_clock::now() + 30s;
        while (std::chrono::steady_clock::now() < giveUp) {
            store.Tick();
            std::this_thread::sleep_for(5ms);
        }
        _exit(3);
    }
    // With the parent's write end closed, a child that dies early makes the read return 0 and the
    // test fail, instead of blocking for good.
    close(pipeFds[1]);
    char written = 0;
    ASSERT_EQ(read(pipeFds[0], &written, 1), 1);
    close(pipeFds[0]);
    // The writes become due after one second and the child ticks about every 5 ms, so 1500 ms
    // leaves roughly half a second for the flush.
    std::this_thread::sleep_for(1500ms);
    // SIGKILL cannot be caught, so no destructor in the child gets to save anything; what the
    // parent reads back must come from a tick.
    ASSERT_EQ(kill(child, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // Confirms that the child was still in its loop when killed and had not left through one of
    // its exit codes.
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGKILL);

    PrefStore store;
    ASSERT_TRUE(store.Open(path));
    EXPECT_EQ(store.GetInt("money"), 4321);
    EXPECT_EQ(store.GetString("name"), "corner shop");
}

}  // namespace
}  // namespace mm
