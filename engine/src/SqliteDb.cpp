#include "SqliteDb.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace eng::detail {

namespace {

// Coins, records and the secure store's sealed values are the player's alone. An existing file
// made before this rule is narrowed too.
void MakePrivate(const std::string& file) {
    if (file.empty() || file == ":memory:") return;
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return;  // SQLite will report why it cannot use the file
    struct stat st {};
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & 0777) != 0600) {
        fchmod(fd, 0600);
    }
    ::close(fd);
}

}  // namespace

bool SqliteDb::passesQuickCheck() {
    Statement st(db_, "PRAGMA quick_check");
    const int result = st.step();
    if (result == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 0));
        if (text && std::string(text) == "ok") return true;
        error_ = text ? text : "quick_check failed";
        errorCode_ = SQLITE_CORRUPT;
        return false;
    }
    error_ = sqlite3_errmsg(db_);
    errorCode_ = sqlite3_extended_errcode(db_);
    if (errorCode_ == SQLITE_OK || errorCode_ == SQLITE_ROW || errorCode_ == SQLITE_DONE)
        errorCode_ = result;
    return false;
}

bool SqliteDb::open(const std::string& file, const char* schema, bool checkFirst) {
    close();
    error_.clear();
    errorCode_ = SQLITE_OK;
    MakePrivate(file);
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(file.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
        error_ = db_ ? sqlite3_errmsg(db_) : "out of memory";
        errorCode_ = db_ ? sqlite3_extended_errcode(db_) : SQLITE_NOMEM;
        close();
        return false;
    }
    sqlite3_extended_result_codes(db_, 1);
    // Another connection of this process (the secure store) may hold a write lock for a moment.
    sqlite3_busy_timeout(db_, 2000);
    if (checkFirst && !passesQuickCheck()) {
        // Closing the last connection would fold the write-ahead log into the damaged file.
        sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        close();
        return false;
    }
    // SQLite reads the file lazily: a file that is not a database shows up here, not at open.
    // Erased values (a password moved to the secure store) are overwritten, not just unlinked,
    // whatever SQLite's build default.
    if (!exec("PRAGMA journal_mode=WAL") || !exec("PRAGMA synchronous=FULL") ||
        !exec("PRAGMA secure_delete=ON") || !exec(schema)) {
        close();
        return false;
    }
    return true;
}

void SqliteDb::close() {
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

bool SqliteDb::exec(const char* sql) {
    char* message = nullptr;
    const int result = sqlite3_exec(db_, sql, nullptr, nullptr, &message);
    if (result == SQLITE_OK) return true;
    error_ = message ? message : sqlite3_errmsg(db_);
    errorCode_ = sqlite3_extended_errcode(db_);
    if (errorCode_ == SQLITE_OK) errorCode_ = result;
    sqlite3_free(message);
    return false;
}

Statement::Statement(sqlite3* db, const char* sql)
    : prepareResult_(db ? sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) : SQLITE_MISUSE) {}

Statement& Statement::bind(int index, const std::string& text) {
    if (stmt_)
        sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()),
                          SQLITE_TRANSIENT);
    return *this;
}

Statement& Statement::bind(int index, long long value) {
    if (stmt_) sqlite3_bind_int64(stmt_, index, value);
    return *this;
}

Statement& Statement::bindBlob(int index, const void* data, std::size_t size) {
    if (stmt_) sqlite3_bind_blob(stmt_, index, data, static_cast<int>(size), SQLITE_TRANSIENT);
    return *this;
}

int Statement::step() {
    if (!stmt_) return prepareResult_ == SQLITE_OK ? SQLITE_MISUSE : prepareResult_;
    return sqlite3_step(stmt_);
}

}  // namespace eng::detail
