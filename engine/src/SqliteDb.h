#pragma once
// The small part of SQLite the settings and secure stores share: a connection set up for
// durability and statements with bound parameters, so keys and values are never SQL text.

#include <sqlite3.h>

#include <cstddef>
#include <string>

namespace eng::detail {

class SqliteDb {
  public:
    SqliteDb() = default;
    ~SqliteDb() { close(); }
    SqliteDb(const SqliteDb&) = delete;
    SqliteDb& operator=(const SqliteDb&) = delete;

    /// Opens `file` (":memory:" for none) in WAL mode with synchronous=FULL and secure_delete
    /// on, and runs `schema`. A new file is created readable by its owner only (SQLite gives its
    /// journal files the same mode). On failure the connection is closed, error() says why and
    /// errorCode() is SQLite's extended code.
    /// With `checkFirst` the file must pass SQLite's quick page and index check before anything
    /// is written to it; a file that fails is closed unchanged with errorCode() SQLITE_CORRUPT.
    bool open(const std::string& file, const char* schema, bool checkFirst = false);
    void close();
    [[nodiscard]] bool isOpen() const { return db_ != nullptr; }
    [[nodiscard]] sqlite3* handle() const { return db_; }
    [[nodiscard]] const std::string& error() const { return error_; }
    [[nodiscard]] int errorCode() const { return errorCode_; }
    /// Runs SQL without results; false with error() and errorCode() set.
    bool exec(const char* sql);

  private:
    bool passesQuickCheck();

    sqlite3* db_ = nullptr;
    std::string error_;
    int errorCode_ = SQLITE_OK;
};

/// One prepared statement, finalized when it goes out of scope.
class Statement {
  public:
    Statement(sqlite3* db, const char* sql);
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    [[nodiscard]] bool ok() const { return stmt_ != nullptr; }
    Statement& bind(int index, const std::string& text);
    Statement& bind(int index, long long value);
    Statement& bindBlob(int index, const void* data, std::size_t size);
    /// SQLITE_ROW, SQLITE_DONE or an error code (also when preparing failed).
    int step();
    [[nodiscard]] sqlite3_stmt* get() const { return stmt_; }

  private:
    sqlite3_stmt* stmt_ = nullptr;
    int prepareResult_;
};

}  // namespace eng::detail
