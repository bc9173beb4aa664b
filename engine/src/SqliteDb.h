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

    /// Opens `file` (":memory:" for none) in WAL mode with synchronous=FULL and runs `schema`.
    /// On failure the connection is closed and error() says why.
    bool open(const std::string& file, const char* schema);
    void close();
    [[nodiscard]] bool isOpen() const { return db_ != nullptr; }
    [[nodiscard]] sqlite3* handle() const { return db_; }
    [[nodiscard]] const std::string& error() const { return error_; }

  private:
    bool exec(const char* sql);

    sqlite3* db_ = nullptr;
    std::string error_;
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
