#pragma once
// One SQLite connection with its statements prepared once and kept: a statement is looked up by
// the address of its SQL text (always a string constant), reset and unbound after each use, so a
// request never pays for parsing SQL and never leaves a read snapshot open.

#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

struct sqlite3;
struct sqlite3_stmt;

namespace server {

class Query;

class SqliteConnection {
  public:
    /// Opens (creating if needed) `path`; nullptr with `error` on failure.
    static std::unique_ptr<SqliteConnection> open(const std::string& path, std::string& error);
    ~SqliteConnection();
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;

    /// Runs SQL text that returns no rows (pragmas, schema); false on error.
    bool exec(const char* sql);
    /// The statement for `sql`, prepared at its first use; nullptr when it does not compile.
    sqlite3_stmt* prepared(const char* sql);
    sqlite3* handle() const { return db_; }
    std::string lastError() const;

    /// Held by whoever uses the connection: SQLite connections are not shared between threads.
    std::mutex mutex;

  private:
    explicit SqliteConnection(sqlite3* db) : db_(db) {}
    sqlite3* db_;
    std::unordered_map<const char*, sqlite3_stmt*> statements_;
};

// One use of a kept statement; values are only ever bound, never spliced into SQL text.
class Query {
  public:
    Query(SqliteConnection& connection, const char* sql)
        : stmt_(connection.prepared(sql)), db_(connection.handle()) {}
    ~Query();
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;

    Query& bind(int index, long long value);
    Query& bind(int index, const std::string& text);
    /// SQLITE_ROW, SQLITE_DONE or an error code.
    int step();
    long long integer(int column) const;
    std::string text(int column) const;
    /// Rows changed by the last step.
    int changes() const;

  private:
    sqlite3_stmt* stmt_;
    sqlite3* db_;
};

}  // namespace server
