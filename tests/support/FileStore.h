#pragma once
// Test games whose save must live in a real file, as a played game's does: the store is switched to
// prefs.sqlite in a folder, and what the file holds can be read back the way another program would see it.

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "host/PrefStore.h"
#include "host/SqliteHandle.h"

namespace mm::test {

inline std::filesystem::path FileStorePath(const std::filesystem::path& dir) {
    return dir / "prefs.sqlite";
}

// The fixture's pending delete-all is spent on a scratch file first, so that it does not clear the file.
inline void OpenFileStore(const std::filesystem::path& dir) {
    PrefStore& store = PrefStore::Get();
    store.Close();
    ASSERT_TRUE(store.Open((dir / ("scratch-" + std::to_string(::getpid()) + ".sqlite")).string()));
    store.Flush();
    store.Close();
    ASSERT_TRUE(store.Open(FileStorePath(dir).string()));
}

// The value written to the file under `key` (nothing when the file has no such key).
inline std::optional<std::string> ValueOnDisk(const std::filesystem::path& dir, std::string_view key) {
    SqliteDb db;
    if (db.Open(FileStorePath(dir).string(), SQLITE_OPEN_READONLY) != SQLITE_OK) return std::nullopt;
    SqliteStatement read;
    if (read.Prepare(db, "SELECT value FROM prefs WHERE key = ?1") != SQLITE_OK || !read.BindText(1, key))
        return std::nullopt;
    if (read.Step() != SQLITE_ROW) return std::nullopt;
    return std::string(read.ColumnText(0));
}

}  // namespace mm::test
