/*
 * Moves SQL through a connection and its statements: a caller opens, prepares, binds, steps, reads
 * columns and resets, in that order. SQLite's result codes go back unchanged where a call answers
 * an int, while the binders and Run reduce them to true or false. A null handle marks an object
 * that holds nothing, and the calls that must answer a code without one give SQLITE_MISUSE or the
 * result of the last open.
 */
#include "host/SqliteHandle.h"

#include <sqlite3.h>

#include <utility>

namespace mm {

// --- SqliteDb ---

SqliteDb::~SqliteDb() {
    Close();
}

// Nulling the source leaves one owner, so the handle is closed once.
SqliteDb::SqliteDb(SqliteDb&& other) noexcept
    : db_(std::exchange(other.db_, nullptr)), openResult_(other.openResult_) {}

SqliteDb& SqliteDb::operator=(SqliteDb&& other) noexcept {
    if (this != &other) {
        Close();
        db_ = std::exchange(other.db_, nullptr);
        openResult_ = other.openResult_;
    }
    return *this;
}

int SqliteDb::Open(const std::string& file, int flags) {
    Close();
    // SQLite usually sets db_ even when the open fails, so a non-null handle does not prove
    // success; the returned code does.
    openResult_ = sqlite3_open_v2(file.c_str(), &db_, flags, nullptr);
    return openResult_;
}

void SqliteDb::Close() {
    // A statement still open keeps the connection alive until it is finalised.
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

std::string SqliteDb::ErrorMessage() const {
    // Before any open the stored code is 0, which reads as SQLite's text for no error.
    return db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(openResult_);
}

int SqliteDb::ErrorCode() const {
    return db_ ? sqlite3_errcode(db_) : openResult_;
}

int SqliteDb::ExtendedErrorCode() const {
    return db_ ? sqlite3_extended_errcode(db_) : openResult_;
}

int SqliteDb::Exec(const char* sql) {
    if (!db_) return SQLITE_MISUSE;
    return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
}

// --- SqliteStatement ---

SqliteStatement::~SqliteStatement() {
    Finalize();
}

SqliteStatement::SqliteStatement(SqliteStatement&& other) noexcept
    : statement_(std::exchange(other.statement_, nullptr)) {}

SqliteStatement& SqliteStatement::operator=(SqliteStatement&& other) noexcept {
    if (this != &other) {
        Finalize();
        statement_ = std::exchange(other.statement_, nullptr);
    }
    return *this;
}

int SqliteStatement::Prepare(const SqliteDb& db, const char* sql, bool persistent) {
    Finalize();
    if (!db) return SQLITE_MISUSE;
    // The length -1 reads to the terminating NUL. The tail pointer is null, so SQL after the first
    // statement is ignored.
    return sqlite3_prepare_v3(db.Get(), sql, -1, persistent ? SQLITE_PREPARE_PERSISTENT : 0, &statement_,
                              nullptr);
}

void SqliteStatement::Finalize() {
    if (statement_) sqlite3_finalize(statement_);
    statement_ = nullptr;
}

int SqliteStatement::Step() {
    return statement_ ? sqlite3_step(statement_) : SQLITE_MISUSE;
}

void SqliteStatement::Reset() {
    if (statement_) sqlite3_reset(statement_);
}

bool SqliteStatement::Run() {
    // The code is taken before the reset. A statement that yields a row gives SQLITE_ROW and so
    // counts as false.
    const int rc = Step();
    Reset();
    return rc == SQLITE_DONE;
}

bool SqliteStatement::BindText(int index, std::string_view text) {
    // A view whose data pointer is null binds NULL, not an empty string.
    return statement_ && sqlite3_bind_text64(statement_, index, text.data(), text.size(), SQLITE_STATIC,
                                             SQLITE_UTF8) == SQLITE_OK;
}

bool SqliteStatement::BindInt(int index, int value) {
    return statement_ && sqlite3_bind_int(statement_, index, value) == SQLITE_OK;
}

bool SqliteStatement::BindInt64(int index, std::int64_t value) {
    return statement_ && sqlite3_bind_int64(statement_, index, value) == SQLITE_OK;
}

bool SqliteStatement::BindDouble(int index, double value) {
    return statement_ && sqlite3_bind_double(statement_, index, value) == SQLITE_OK;
}

std::string_view SqliteStatement::ColumnText(int column) const {
    // Needs a current row. The text is fetched before the byte count because the fetch may convert
    // the value and change its size.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
    const int bytes = sqlite3_column_bytes(statement_, column);
    return text ? std::string_view(text, static_cast<std::size_t>(bytes)) : std::string_view();
}

std::int64_t SqliteStatement::ColumnInt64(int column) const {
    return sqlite3_column_int64(statement_, column);
}

int SqliteStatement::ColumnInt(int column) const {
    return sqlite3_column_int(statement_, column);
}

double SqliteStatement::ColumnDouble(int column) const {
    return sqlite3_column_double(statement_, column);
}

int SqliteStatement::ColumnType(int column) const {
    // Ask before reading the column as another type, since a conversion leaves this answer
    // undefined.
    return sqlite3_column_type(statement_, column);
}

}  // namespace mm
