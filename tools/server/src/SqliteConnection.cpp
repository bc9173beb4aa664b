/*
 * Wraps the SQLite C API for the store: a connection keeps its compiled statements, and a Query
 * borrows one for a bind, step and read sequence. A statement that fails to compile travels as a
 * null pointer that bind skips, so the failure shows up as SQLITE_ERROR from step. Column reads
 * are valid only after step returned SQLITE_ROW.
 */
#include "SqliteConnection.h"

#include <sqlite3.h>

namespace server {

std::unique_ptr<SqliteConnection> SqliteConnection::open(const std::string& path,
                                                         std::string& error) {
    sqlite3* db = nullptr;
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(path.c_str(), &db, flags, nullptr) != SQLITE_OK) {
        // SQLite usually hands back a handle even when opening fails; its message must be copied
        // before the close frees it.
        error = db ? sqlite3_errmsg(db) : "out of memory";
        sqlite3_close(db);
        return nullptr;
    }
    // Another process on the same file (a second server, a backup) waits its turn, not fails.
    sqlite3_busy_timeout(db, 5000);
    return std::unique_ptr<SqliteConnection>(new SqliteConnection(db));
}

SqliteConnection::~SqliteConnection() {
    // sqlite3_close refuses with SQLITE_BUSY while statements remain, so they go first.
    for (auto& [sql, stmt] : statements_) sqlite3_finalize(stmt);
    sqlite3_close(db_);
}

bool SqliteConnection::exec(const char* sql) {
    return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

sqlite3_stmt* SqliteConnection::prepared(const char* sql) {
    // The key is the pointer, so a buffer refilled with other SQL would get the old statement.
    const auto found = statements_.find(sql);
    if (found != statements_.end()) return found->second;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr) != SQLITE_OK) {
        return nullptr;
    }
    statements_.emplace(sql, stmt);
    return stmt;
}

std::string SqliteConnection::lastError() const {
    return sqlite3_errmsg(db_);
}

Query::~Query() {
    if (!stmt_) return;
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
}

Query& Query::bind(int index, long long value) {
    if (stmt_) sqlite3_bind_int64(stmt_, index, value);
    return *this;
}

Query& Query::bind(int index, const std::string& text) {
    if (stmt_) {
        // SQLITE_TRANSIENT makes SQLite copy the text, so a temporary string may be bound.
        sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()),
                          SQLITE_TRANSIENT);
    }
    return *this;
}

int Query::step() {
    return stmt_ ? sqlite3_step(stmt_) : SQLITE_ERROR;
}

long long Query::integer(int column) const {
    return sqlite3_column_int64(stmt_, column);
}

std::string Query::text(int column) const {
    const auto* bytes = sqlite3_column_text(stmt_, column);
    return bytes ? std::string(reinterpret_cast<const char*>(bytes),
                               static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column)))
                 : std::string();
}

int Query::changes() const {
    return sqlite3_changes(db_);
}

}  // namespace server
