#pragma once
// The preference store: typed values (int, float, string) under text keys, kept in memory and written to
// SQLite (prefs.sqlite in the data folder, table prefs(key TEXT PRIMARY KEY, kind INTEGER NOT NULL, value)
// with kind 0 = int, 1 = float, 2 = string; prefs_meta(name, value) holds the key count of the last flush).
// Writes go to memory; Flush() writes the changed keys in one transaction (WAL journal). The store flushes by
// itself at most one second after a change (Tick), on request and when closed.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace mm {

enum class PrefKind { Int = 0, Float = 1, String = 2 };

class PrefStore {
public:
    PrefStore();
    ~PrefStore();
    PrefStore(const PrefStore&) = delete;
    PrefStore& operator=(const PrefStore&) = delete;

    // --- opening ---
    // Opens (or creates) the store file and reads it. Only a file that SQLite reports as damaged (not a
    // database, corrupt, failing its integrity check) or that is not a store (no prefs table with our
    // columns) is moved aside next to the original with a time-stamped name, with an error logged and a
    // fresh store started. A file that cannot be written for any other reason (full disk, read-only file or
    // folder, locked, I/O error) is left untouched: its values are read without writing, one error is logged
    // and the flushes keep trying until writing works. A file that cannot even be read is left alone for the
    // whole session, which keeps its preferences in memory. A prefs table with extra columns or without its
    // primary key is read and rewritten in the store's layout. An empty path gives a memory-only store.
    // Returns true when the file is open for writing (or the path is empty).
    bool Open(const std::string& path);
    // Flushes and closes the file; the values stay readable in memory.
    void Close();
    // The file whose values were read (open for writing or, while writing is refused, only for reading).
    const std::string& Path() const;
    // The file is open and the flushes can write it.
    bool Writable() const;

    // --- values ---
    bool HasKey(std::string_view key) const;
    std::optional<PrefKind> KindOf(std::string_view key) const;
    // A get of a missing key or of a key holding another kind answers the default.
    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = "") const;
    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // --- persistence ---
    // Writes every changed key in one transaction. Returns false when the write failed or the file cannot be
    // written now (logged once; the changes stay pending and a later flush writes them).
    bool Flush();
    // Called once per frame; flushes when the oldest unflushed change is 0.9 s old (steady wall time, so that
    // a crash loses at most a second of play even in simulated-time runs). While the file cannot be written
    // it tries to open it for writing again every two seconds.
    void Tick();
    // Number of keys changed since the last flush.
    std::size_t PendingChanges() const;
    // Transactions written to the file since the program started: each is one consistent moment of the save.
    std::uint64_t WritesCommitted() const;

    // The store the game uses (GameTool and every save key go through it).
    static PrefStore& Get();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace mm
