#pragma once
// Owning wrappers of a SQLite connection and a prepared statement: each closes or finalises what it holds
// when it goes, so that no error path can leak one. Both are move-only and thin; the SQL and its error
// handling stay with the caller.

#include <cstdint>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace mm {

class SqliteDb {
public:
    SqliteDb() = default;
    ~SqliteDb();
    SqliteDb(SqliteDb&& other) noexcept;
    SqliteDb& operator=(SqliteDb&& other) noexcept;
    SqliteDb(const SqliteDb&) = delete;
    SqliteDb& operator=(const SqliteDb&) = delete;

    // --- connection ---
    // Opens the file (or URI, with SQLITE_OPEN_URI in flags); answers the SQLite result code. A failed open
    // keeps the handle so that ErrorMessage can tell why; it is closed with the object.
    int Open(const std::string& file, int flags);
    void Close();
    sqlite3* Get() const { return db_; }
    explicit operator bool() const { return db_ != nullptr; }

    // --- errors ---
    // The last error of the connection (or the text of the open's result code without one).
    std::string ErrorMessage() const;
    int ErrorCode() const;
    int ExtendedErrorCode() const;

    // Runs statements that return no rows; answers the result code.
    int Exec(const char* sql);

private:
    sqlite3* db_ = nullptr;
    int openResult_ = 0;
};

class SqliteStatement {
public:
    SqliteStatement() = default;
    ~SqliteStatement();
    SqliteStatement(SqliteStatement&& other) noexcept;
    SqliteStatement& operator=(SqliteStatement&& other) noexcept;
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    // --- preparing ---
    // Prepares one constant statement (persistent: kept for the connection's life); answers the result
    // code. An earlier statement is finalised first.
    int Prepare(const SqliteDb& db, const char* sql, bool persistent = false);
    void Finalize();
    explicit operator bool() const { return statement_ != nullptr; }

    // --- running ---
    // One step: SQLITE_ROW, SQLITE_DONE or an error code.
    int Step();
    void Reset();
    // Steps a statement that returns no rows and resets it; true when it ran to its end.
    bool Run();

    // --- parameters (1-based) ---
    // The text is not copied: it must live until the statement has been stepped and reset.
    bool BindText(int index, std::string_view text);
    bool BindInt(int index, int value);
    bool BindInt64(int index, std::int64_t value);
    bool BindDouble(int index, double value);

    // --- columns of the current row (0-based) ---
    // The column's text, valid until the next step; empty for NULL.
    std::string_view ColumnText(int column) const;
    std::int64_t ColumnInt64(int column) const;
    int ColumnInt(int column) const;
    double ColumnDouble(int column) const;
    // SQLITE_INTEGER, SQLITE_FLOAT, SQLITE_TEXT, SQLITE_BLOB or SQLITE_NULL.
    int ColumnType(int column) const;

private:
    sqlite3_stmt* statement_ = nullptr;
};

}  // namespace mm
