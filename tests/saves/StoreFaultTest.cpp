// The preference store under the faults of a player's machine: a full disk (at start, during a run, in the
// middle of a flush; on a real tmpfs and through SQLite's own error injection), a read-only file or folder
// (as an unprivileged user), a lock held by another process, tables of another layout and rows that went
// missing. Each fault hits a save holding a known value; once the fault is gone the value is there.

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "host/PrefStore.h"
#include "saves/FaultInjection.h"

namespace mm::test {
namespace {

using namespace std::chrono_literals;

constexpr int KnownMoney = 4321;
constexpr int NewMoney = 5000;
// Longer than the store's retry delay for a file it cannot write.
constexpr auto RetryWait = 2100ms;

// The money row of the file as another program reads it; -1 when there is none. Read without locks when
// there is no journal beside the file, so that it works on a full disk or in a read-only folder too.
int FileMoney(const std::string& path) {
    sqlite3* db = nullptr;
    const bool journal = fs::exists(path + "-wal");
    const std::string name = journal ? path : "file:" + path + "?immutable=1";
    int money = -1;
    if (sqlite3_open_v2(name.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = 'money'", -1, &statement, nullptr) ==
                SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW) {
            money = sqlite3_column_int(statement, 0);
        }
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return money;
}

bool Exec(const std::string& path, const char* sql) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    const bool ok = sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

// Closes a connection of another program with its journal kept beside the file.
bool LeaveJournal(const std::string& path) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    int persist = 1;
    sqlite3_file_control(db, "main", SQLITE_FCNTL_PERSIST_WAL, &persist);
    const bool ok = sqlite3_exec(db, "UPDATE prefs SET value = value WHERE key = 'money'", nullptr, nullptr,
                                 nullptr) == SQLITE_OK;
    sqlite3_close(db);
    std::error_code ec;
    fs::remove(path + "-shm", ec);  // as after a reboot: the index is rebuilt by the next reader
    return ok && fs::exists(path + "-wal");
}

// A save holding the known value, closed cleanly: no journal is left beside the file.
void WriteKnownSave(const std::string& path) {
    PrefStore store;
    ASSERT_TRUE(store.Open(path));
    store.SetInt("money", KnownMoney);
    store.SetString("name", "corner shop");
    store.Close();
    ASSERT_FALSE(fs::exists(path + "-wal"));
    ASSERT_EQ(FileMoney(path), KnownMoney);
}

// --- a full disk, on a real tmpfs and through SQLite's error injection ---

enum class DiskKind { Tmpfs, InjectedVfs };

// A folder whose disk can be filled up and emptied again.
class FullableDisk {
public:
    explicit FullableDisk(DiskKind kind) : kind_(kind) {
        if (kind == DiskKind::Tmpfs) {
            tmpfs_ = std::make_unique<Tmpfs>(std::size_t{1} << 20);
        } else {
            vfs_ = std::make_unique<FaultVfs>();
        }
    }
    std::string Unavailable() const { return tmpfs_ && !tmpfs_->Mounted() ? tmpfs_->Error() : ""; }
    std::string File() const { return tmpfs_ ? tmpfs_->File() : dir_.File(); }
    fs::path Folder() const { return tmpfs_ ? tmpfs_->Path() : dir_.Path(); }
    void Fill() {
        if (tmpfs_) tmpfs_->Fill();
        if (vfs_) vfs_->diskFull = true;
    }
    void Free() {
        if (tmpfs_) tmpfs_->Free();
        if (vfs_) {
            vfs_->diskFull = false;
            vfs_->failAfterWrites = -1;
        }
    }
    // Lets a few more writes through before the disk is full (the vfs) or leaves a little room (tmpfs).
    void FillDuringNextWrite() {
        if (vfs_) vfs_->failAfterWrites = 2;
        if (tmpfs_) {
            tmpfs_->Fill();
            // Room for the first pages of a flush, not for all of them.
            const std::string filler = tmpfs_->File("filler");
            fs::resize_file(filler, fs::file_size(filler) - 3 * 4096);
        }
    }
    DiskKind kind() const { return kind_; }

private:
    DiskKind kind_;
    ScratchDir dir_;
    std::unique_ptr<Tmpfs> tmpfs_;
    std::unique_ptr<FaultVfs> vfs_;
};

class DiskFull : public ::testing::TestWithParam<DiskKind> {
protected:
    void SetUp() override {
        disk = std::make_unique<FullableDisk>(GetParam());
        if (!disk->Unavailable().empty()) GTEST_SKIP() << "no tmpfs for this test: " << disk->Unavailable();
        path = disk->File();
        WriteKnownSave(path);
    }
    std::unique_ptr<FullableDisk> disk;
    std::string path;
};

// Far more than a WAL frame or two, so that the flush must find new room on the disk.
std::string BigValue() {
    return std::string(200 * 1024, 'x');
}

TEST_P(DiskFull, AtStartTheSaveIsReadAndKeptAndWrittenOnceSpaceReturns) {
    disk->Fill();
    LogLines log;
    PrefStore store;
    EXPECT_FALSE(store.Open(path));
    EXPECT_FALSE(store.Writable());
    EXPECT_EQ(store.GetInt("money"), KnownMoney) << "the player plays on with the saved values";
    EXPECT_EQ(store.GetString("name"), "corner shop");
    EXPECT_TRUE(MovedAsideCopies(disk->Folder()).empty()) << log.All();
    EXPECT_EQ(log.Count(LogLevel::Error), 1) << log.All();

    store.SetInt("money", NewMoney);
    store.SetString("big", BigValue());
    EXPECT_FALSE(store.Flush());
    std::this_thread::sleep_for(RetryWait);
    store.Tick();  // still full: nothing written, nothing more logged
    EXPECT_EQ(log.Count(LogLevel::Error), 1) << log.All();

    disk->Free();
    std::this_thread::sleep_for(RetryWait);
    store.Tick();
    EXPECT_TRUE(store.Writable());
    EXPECT_EQ(store.PendingChanges(), 0u);
    store.Close();
    EXPECT_EQ(FileMoney(path), NewMoney);
    EXPECT_TRUE(MovedAsideCopies(disk->Folder()).empty());
}

TEST_P(DiskFull, DuringARunTheChangesWaitAndOneErrorIsLogged) {
    PrefStore store;
    ASSERT_TRUE(store.Open(path));
    LogLines log;
    disk->Fill();
    store.SetInt("money", NewMoney);
    store.SetString("big", BigValue());
    EXPECT_FALSE(store.Flush());
    store.SetInt("money", NewMoney + 1);
    EXPECT_FALSE(store.Flush());
    EXPECT_EQ(log.Count(LogLevel::Error), 1) << log.All();
    EXPECT_EQ(store.GetInt("money"), NewMoney + 1);

    disk->Free();
    EXPECT_TRUE(store.Flush());
    store.Close();
    EXPECT_EQ(FileMoney(path), NewMoney + 1);
}

TEST_P(DiskFull, DuringAFlushTheFileKeepsTheLastSaveUntilTheWriteWorks) {
    PrefStore store;
    ASSERT_TRUE(store.Open(path));
    disk->FillDuringNextWrite();
    store.SetInt("money", NewMoney);
    store.SetString("big", BigValue());
    EXPECT_FALSE(store.Flush());
    EXPECT_EQ(FileMoney(path), KnownMoney) << "a failed flush writes nothing";

    disk->Free();
    EXPECT_TRUE(store.Flush());
    store.Close();
    EXPECT_EQ(FileMoney(path), NewMoney);
}

INSTANTIATE_TEST_SUITE_P(Disks, DiskFull, ::testing::Values(DiskKind::Tmpfs, DiskKind::InjectedVfs),
                         [](const ::testing::TestParamInfo<DiskKind>& info) {
                             return info.param == DiskKind::Tmpfs ? std::string("Tmpfs")
                                                                  : "SqliteErrorInjection";
                         });

// --- read-only file and folder, as a user without root's rights ---

struct ReadOnlyCase {
    const char* name;
    mode_t fileMode;
    mode_t folderMode;
    // A journal is left beside the file (as after a crash), so that reading it needs the shared index.
    bool journal;
    // What the player does to let the game write again.
    bool (*allowWriting)(const fs::path& folder, const std::string& file);
};

TEST(ReadOnlySave, IsReadAndLeftInPlaceAndWrittenOnceWritingIsAllowed) {
    const ReadOnlyCase cases[] = {
        {"a read-only file", 0444, 0755, false,
         [](const fs::path&, const std::string& file) { return chmod(file.c_str(), 0644) == 0; }},
        {"a read-only file with a journal beside it", 0444, 0755, true,
         [](const fs::path&, const std::string& file) { return chmod(file.c_str(), 0644) == 0; }},
        {"a read-only folder", 0644, 0555, false,
         [](const fs::path& folder, const std::string&) { return chmod(folder.c_str(), 0755) == 0; }},
    };
    for (const ReadOnlyCase& c : cases) {
        SCOPED_TRACE(c.name);
        const ScratchDir dir;
        const std::string path = dir.File();
        WriteKnownSave(path);
        if (c.journal) {
            ASSERT_TRUE(LeaveJournal(path));
        }
        constexpr uid_t Nobody = 65534;
        ASSERT_EQ(chown(dir.Path().c_str(), Nobody, Nobody), 0);
        ASSERT_EQ(chown(path.c_str(), Nobody, Nobody), 0);
        if (c.journal) {
            ASSERT_EQ(chown((path + "-wal").c_str(), Nobody, Nobody), 0);
        }
        ASSERT_EQ(chmod(path.c_str(), c.fileMode), 0);
        ASSERT_EQ(chmod(dir.Path().c_str(), c.folderMode), 0);

        std::string reason;
        const int status = RunAsNobody(
            [&] {
                PrefStore store;
                bool ok = ChildCheck(!store.Open(path), "the open reports that writing is refused");
                ok = ChildCheck(store.GetInt("money") == KnownMoney, "the saved value is read") && ok;
                ok = ChildCheck(!store.Writable(), "the store knows it cannot write") && ok;
                ok = ChildCheck(MovedAsideCopies(dir.Path()).empty(), "the file is not moved aside") && ok;
                store.SetInt("money", NewMoney);
                ok = ChildCheck(!store.Flush(), "the flush fails while writing is refused") && ok;
                ok = ChildCheck(c.allowWriting(dir.Path(), path), "the player allows writing") && ok;
                std::this_thread::sleep_for(RetryWait);
                store.Tick();
                ok = ChildCheck(store.Writable() && store.PendingChanges() == 0, "the change is written") &&
                     ok;
                store.Close();
                return ok;
            },
            reason);
        if (status < 0) GTEST_SKIP() << reason;
        EXPECT_EQ(status, 0);
        EXPECT_EQ(FileMoney(path), NewMoney);
        EXPECT_TRUE(MovedAsideCopies(dir.Path()).empty());
    }
}

// --- a lock held by another process ---

TEST(LockedSave, ChangesWaitForTheLockAndTheSaveIsKept) {
    const ScratchDir dir;
    const std::string path = dir.File();
    WriteKnownSave(path);

    int locked[2];
    int release[2];
    ASSERT_EQ(pipe(locked), 0);
    ASSERT_EQ(pipe(release), 0);
    const pid_t holder = fork();
    ASSERT_GE(holder, 0);
    if (holder == 0) {
        // Another program (say, the sqlite3 tool) in the middle of a write transaction.
        sqlite3* db = nullptr;
        sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
        const bool ok = sqlite3_exec(db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) == SQLITE_OK;
        const char signal = ok ? 1 : 0;
        if (write(locked[1], &signal, 1) != 1) _exit(2);
        char go = 0;
        if (read(release[0], &go, 1) != 1) _exit(3);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        _exit(ok ? 0 : 1);
    }
    char signal = 0;
    ASSERT_EQ(read(locked[0], &signal, 1), 1);
    ASSERT_EQ(signal, 1) << "the other process holds the lock";

    PrefStore store;
    store.Open(path);
    EXPECT_EQ(store.GetInt("money"), KnownMoney);
    store.SetInt("money", NewMoney);
    EXPECT_FALSE(store.Flush()) << "the lock is held";
    EXPECT_TRUE(MovedAsideCopies(dir.Path()).empty());

    const char go = 1;
    ASSERT_EQ(write(release[1], &go, 1), 1);
    int status = 0;
    ASSERT_EQ(waitpid(holder, &status, 0), holder);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    store.Close();  // the last flush tries the file once more
    EXPECT_EQ(FileMoney(path), NewMoney);
    for (int fd : {locked[0], locked[1], release[0], release[1]})
        close(fd);
}

// --- tables of another layout, rows gone missing ---

TEST(SaveLayout, ATableWithAnExtraColumnOrWithoutItsPrimaryKeyIsReadAndRewritten) {
    const struct {
        const char* name;
        const char* sql;
    } cases[] = {
        {"an extra column",
         "CREATE TABLE prefs(key TEXT PRIMARY KEY, kind INTEGER NOT NULL, value, note TEXT);"
         "INSERT INTO prefs VALUES('money', 0, 4321, 'added by a tool'), ('name', 2, 'corner shop', NULL)"},
        {"no primary key (the last of two rows wins)",
         "CREATE TABLE prefs(key TEXT, kind INTEGER, value);"
         "INSERT INTO prefs VALUES('money', 0, 1), ('name', 2, 'corner shop'), ('money', 0, 4321)"},
        {"the primary key on two columns",
         "CREATE TABLE prefs(key TEXT, kind INTEGER, value, PRIMARY KEY(key, kind));"
         "INSERT INTO prefs VALUES('money', 0, 4321), ('name', 2, 'corner shop')"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ScratchDir dir;
        const std::string path = dir.File();
        ASSERT_TRUE(Exec(path, c.sql));
        {
            PrefStore store;
            EXPECT_TRUE(store.Open(path));
            EXPECT_EQ(store.GetInt("money"), KnownMoney);
            EXPECT_EQ(store.GetString("name"), "corner shop");
            store.SetInt("money", NewMoney);
        }
        EXPECT_TRUE(MovedAsideCopies(dir.Path()).empty());
        EXPECT_EQ(FileMoney(path), NewMoney);
        PrefStore reopened;
        LogLines log;
        EXPECT_TRUE(reopened.Open(path));
        EXPECT_EQ(reopened.GetString("name"), "corner shop");
        EXPECT_EQ(log.Containing("rewrote"), 0) << "the file now has the store's layout";
    }
}

TEST(SaveLayout, FewerKeysThanTheLastSaveWroteAreReportedOnce) {
    const ScratchDir dir;
    const std::string path = dir.File();
    WriteKnownSave(path);
    ASSERT_TRUE(Exec(path, "DELETE FROM prefs WHERE key = 'name'"));  // behind the store's back
    {
        LogLines log;
        PrefStore store;
        EXPECT_TRUE(store.Open(path));
        EXPECT_EQ(log.Containing("the last save wrote 2"), 1) << log.All();
        EXPECT_EQ(store.GetInt("money"), KnownMoney);
    }
    LogLines log;
    PrefStore again;
    EXPECT_TRUE(again.Open(path));
    EXPECT_EQ(log.Containing("the last save wrote"), 0) << "the close wrote the new count";
}

}  // namespace
}  // namespace mm::test
