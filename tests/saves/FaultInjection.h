#pragma once
// What the save tests attack the game with: a real tmpfs that can be filled up (in a mount namespace of the
// test process's own), SQLite's own error injection (a VFS that wraps the default one and fails writes on
// demand), a child process running as an unprivileged user, a scratch folder and a log capture.

#include <grp.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host/Log.h"

namespace mm::test {

namespace fs = std::filesystem;

// A fresh folder under the system temp folder, removed with its content.
class ScratchDir {
public:
    ScratchDir() {
        std::string pattern = (fs::temp_directory_path() / "minimart-saves-XXXXXX").string();
        if (mkdtemp(pattern.data())) path_ = pattern;
    }
    ~ScratchDir() {
        std::error_code ec;
        fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(path_, ec);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    const fs::path& Path() const { return path_; }
    std::string File(const std::string& name = "prefs.sqlite") const { return (path_ / name).string(); }

private:
    fs::path path_;
};

// The log lines written while it lives.
class LogLines {
public:
    LogLines()
        : id_(Log::AddListener([this](LogLevel level, std::string_view text) {
              lines_.emplace_back(level, std::string(text));
          })) {}
    ~LogLines() { Log::RemoveListener(id_); }
    LogLines(const LogLines&) = delete;
    LogLines& operator=(const LogLines&) = delete;

    int Count(LogLevel level) const {
        int count = 0;
        for (const auto& line : lines_)
            count += line.first == level ? 1 : 0;
        return count;
    }
    int Containing(std::string_view part) const {
        int count = 0;
        for (const auto& line : lines_)
            count += line.second.find(part) != std::string::npos ? 1 : 0;
        return count;
    }
    std::string All() const {
        std::string all;
        for (const auto& line : lines_)
            all += line.second + "\n";
        return all;
    }

private:
    std::vector<std::pair<LogLevel, std::string>> lines_;
    int id_;
};

// The names in a folder that start with the moved-aside infix of the store.
inline std::vector<std::string> MovedAsideCopies(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& item : fs::directory_iterator(folder)) {
        const std::string name = item.path().filename().string();
        if (name.find(".corrupt-") != std::string::npos) names.push_back(name);
    }
    return names;
}

// --- a real tmpfs ---

// Moves the test process into a mount namespace of its own (once), so that the mounts it makes are seen
// by nobody else and vanish with it. Answers false with the reason when the system does not allow it.
inline bool PrivateMounts(std::string& reason) {
    static int state = 0;  // 0 not tried, 1 done, -1 refused
    static std::string refusal;
    if (state == 0) {
        if (unshare(CLONE_NEWNS) != 0) {
            refusal = std::string("unshare(CLONE_NEWNS): ") + std::strerror(errno);
            state = -1;
        } else if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
            refusal = std::string("making the mounts private: ") + std::strerror(errno);
            state = -1;
        } else {
            state = 1;
        }
    }
    reason = refusal;
    return state == 1;
}

// A small tmpfs mounted at a fresh folder; Fill() takes every free byte, Free() gives them back.
class Tmpfs {
public:
    explicit Tmpfs(std::size_t bytes) {
        std::string reason;
        if (!PrivateMounts(reason)) {
            error_ = reason;
            return;
        }
        const std::string options = "size=" + std::to_string(bytes) + ",mode=0777";
        if (mount("tmpfs", dir_.Path().c_str(), "tmpfs", 0, options.c_str()) != 0) {
            error_ = std::string("mount -t tmpfs: ") + std::strerror(errno);
            return;
        }
        mounted_ = true;
    }
    ~Tmpfs() {
        if (mounted_) umount2(dir_.Path().c_str(), MNT_DETACH);
    }
    Tmpfs(const Tmpfs&) = delete;
    Tmpfs& operator=(const Tmpfs&) = delete;

    bool Mounted() const { return mounted_; }
    const std::string& Error() const { return error_; }
    std::string File(const std::string& name = "prefs.sqlite") const { return (dir_.Path() / name).string(); }
    const fs::path& Path() const { return dir_.Path(); }

    // Writes a filler file until the file system reports it full.
    void Fill() {
        const std::string filler = File("filler");
        FILE* file = std::fopen(filler.c_str(), "ab");
        if (!file) return;
        std::setvbuf(file, nullptr, _IONBF, 0);
        const std::vector<char> block(4096, '\0');
        while (std::fwrite(block.data(), 1, block.size(), file) == block.size()) {
        }
        // The last partial block: byte by byte to the very end.
        while (std::fwrite(block.data(), 1, 1, file) == 1) {
        }
        std::fclose(file);
    }
    void Free() {
        std::error_code ec;
        fs::remove(File("filler"), ec);
    }

private:
    ScratchDir dir_;
    bool mounted_ = false;
    std::string error_;
};

// --- SQLite's own error injection ---

// A VFS that forwards to the default one and fails on demand: while diskFull is set every write and every
// growth of the shared-memory index fails as on a full disk; failAfterWrites = n lets n more writes through
// first. Installed as the default VFS while it lives, so the store under test uses it unchanged.
class FaultVfs {
public:
    FaultVfs() {
        real_ = sqlite3_vfs_find(nullptr);
        vfs_ = *real_;
        vfs_.zName = "minimart-fault";
        vfs_.szOsFile = static_cast<int>(sizeof(File)) + real_->szOsFile;
        vfs_.pAppData = this;
        vfs_.xOpen = &Open;
        sqlite3_vfs_register(&vfs_, 1);
        Current() = this;
    }
    ~FaultVfs() {
        sqlite3_vfs_unregister(&vfs_);
        Current() = nullptr;
    }
    FaultVfs(const FaultVfs&) = delete;
    FaultVfs& operator=(const FaultVfs&) = delete;

    bool diskFull = false;
    int failAfterWrites = -1;
    int failedCalls = 0;

private:
    struct File {
        sqlite3_file base;
        sqlite3_file* real;
    };

    static FaultVfs*& Current() {
        static FaultVfs* current = nullptr;
        return current;
    }
    static sqlite3_file* Real(sqlite3_file* file) { return reinterpret_cast<File*>(file)->real; }

    // True when this write is to fail.
    static bool WriteFails() {
        FaultVfs* vfs = Current();
        if (!vfs) return false;
        if (vfs->failAfterWrites == 0) vfs->diskFull = true;
        if (vfs->failAfterWrites > 0) --vfs->failAfterWrites;
        if (vfs->diskFull) ++vfs->failedCalls;
        return vfs->diskFull;
    }

    static int Open(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* outFlags) {
        auto* self = static_cast<FaultVfs*>(vfs->pAppData);
        auto* wrapper = reinterpret_cast<File*>(file);
        wrapper->real = reinterpret_cast<sqlite3_file*>(wrapper + 1);
        wrapper->base.pMethods = nullptr;
        const int rc = self->real_->xOpen(self->real_, name, wrapper->real, flags, outFlags);
        if (wrapper->real->pMethods) wrapper->base.pMethods = &Methods();
        return rc;
    }

    static const sqlite3_io_methods& Methods() {
        static const sqlite3_io_methods methods = {
            3,
            [](sqlite3_file* f) {
                const int rc = Real(f)->pMethods->xClose(Real(f));
                return rc;
            },
            [](sqlite3_file* f, void* buffer, int amount, sqlite3_int64 offset) {
                return Real(f)->pMethods->xRead(Real(f), buffer, amount, offset);
            },
            [](sqlite3_file* f, const void* buffer, int amount, sqlite3_int64 offset) {
                if (WriteFails()) return SQLITE_FULL;
                return Real(f)->pMethods->xWrite(Real(f), buffer, amount, offset);
            },
            [](sqlite3_file* f, sqlite3_int64 size) {
                sqlite3_int64 now = 0;
                Real(f)->pMethods->xFileSize(Real(f), &now);
                if (size > now && WriteFails()) return SQLITE_FULL;
                return Real(f)->pMethods->xTruncate(Real(f), size);
            },
            [](sqlite3_file* f, int flags) { return Real(f)->pMethods->xSync(Real(f), flags); },
            [](sqlite3_file* f, sqlite3_int64* size) { return Real(f)->pMethods->xFileSize(Real(f), size); },
            [](sqlite3_file* f, int lock) { return Real(f)->pMethods->xLock(Real(f), lock); },
            [](sqlite3_file* f, int lock) { return Real(f)->pMethods->xUnlock(Real(f), lock); },
            [](sqlite3_file* f, int* out) { return Real(f)->pMethods->xCheckReservedLock(Real(f), out); },
            [](sqlite3_file* f, int op, void* arg) {
                return Real(f)->pMethods->xFileControl(Real(f), op, arg);
            },
            [](sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); },
            [](sqlite3_file* f) { return Real(f)->pMethods->xDeviceCharacteristics(Real(f)); },
            [](sqlite3_file* f, int page, int size, int extend, void volatile** out) {
                // A full disk cannot grow the shared-memory index beside a WAL database.
                FaultVfs* vfs = Current();
                if (extend && vfs && vfs->diskFull) {
                    ++vfs->failedCalls;
                    return SQLITE_IOERR_SHMSIZE;
                }
                return Real(f)->pMethods->xShmMap(Real(f), page, size, extend, out);
            },
            [](sqlite3_file* f, int offset, int n, int flags) {
                return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags);
            },
            [](sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); },
            [](sqlite3_file* f, int deleteFlag) { return Real(f)->pMethods->xShmUnmap(Real(f), deleteFlag); },
            [](sqlite3_file* f, sqlite3_int64 offset, int amount, void** out) {
                return Real(f)->pMethods->xFetch(Real(f), offset, amount, out);
            },
            [](sqlite3_file* f, sqlite3_int64 offset, void* p) {
                return Real(f)->pMethods->xUnfetch(Real(f), offset, p);
            },
        };
        return methods;
    }

    sqlite3_vfs* real_ = nullptr;
    sqlite3_vfs vfs_{};
};

// --- an unprivileged user ---

// Runs body in a child process as the user "nobody" (65534) and answers its exit status (0 = the body
// returned true); -1 with the reason when the switch is not possible (not root). The body reports its
// failed checks on stderr.
inline int RunAsNobody(const std::function<bool()>& body, std::string& reason) {
    if (geteuid() != 0) {
        reason = "the test is not run as root, so it cannot switch to another user";
        return -1;
    }
    const pid_t child = fork();
    if (child < 0) {
        reason = std::string("fork: ") + std::strerror(errno);
        return -1;
    }
    if (child == 0) {
        constexpr gid_t Nobody = 65534;
        if (setgroups(0, nullptr) != 0 || setgid(Nobody) != 0 || setuid(Nobody) != 0) _exit(77);
        _exit(body() ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 77) {
        reason = "cannot switch to the user nobody";
        return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// A check inside a child process: prints what failed and answers the condition.
inline bool ChildCheck(bool condition, const char* what) {
    if (!condition) std::fprintf(stderr, "check failed in the child: %s\n", what);
    return condition;
}

}  // namespace mm::test
