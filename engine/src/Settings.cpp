/*
 * Keeps settings as key/value rows in one SQLite table, in a file or, when no file can be used, in
 * memory. The first read or write goes through db(), which opens the default file unless open() or
 * close() has already chosen a store. Single setters and erase() build a one-entry Batch, so
 * writes share one path through commit() and Db::apply(). Settings::Db holds what the methods
 * share: the connection, the file name and the last error.
 */
#include "eng/Settings.h"

#include <algorithm>
#include <climits>
#include <cstdio>

#include "SettingsRecovery.h"
#include "SqliteDb.h"
#include "eng/DataDir.h"
#include "eng/Log.h"

namespace eng {

namespace {
// `value` has no declared type, so SQLite keeps a number as a number and text as text, just as
// bound.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS settings (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID";
constexpr const char* kUpsert =
    "INSERT INTO settings (key, value) VALUES (?1, ?2) "
    "ON CONFLICT (key) DO UPDATE SET value = excluded.value";
constexpr const char* kSelect = "SELECT value FROM settings WHERE key = ?1";
}  // namespace

struct Settings::Db {
    detail::SqliteDb sql;
    std::string file;  // empty while in memory
    std::string error;
    bool readErrorTold = false;

    // Replaces the open database with an empty one. `error` is left alone, so lastError() still
    // tells why the file was given up.
    void useMemory() {
        file.clear();
        if (!sql.open(":memory:", kSchema))
            log("settings: in-memory store failed: %s", sql.error().c_str());
    }

    // Runs inside whatever transaction is current. A write returns no rows, so SQLITE_DONE means
    // success; erasing an unknown key ends that way too.
    bool apply(const Batch::Op& op) {
        if (op.kind == Batch::Op::Kind::Erase) {
            detail::Statement st(sql.handle(), "DELETE FROM settings WHERE key = ?1");
            st.bind(1, op.key);
            return st.step() == SQLITE_DONE;
        }
        detail::Statement st(sql.handle(), kUpsert);
        st.bind(1, op.key);
        if (op.kind == Batch::Op::Kind::Number)
            st.bind(2, op.number);
        else
            st.bind(2, op.text);
        return st.step() == SQLITE_DONE;
    }

    // Call this before anything else runs on the connection: sqlite3_errmsg() describes the latest
    // call alone.
    void fail(const char* what, const std::string& key) {
        error = std::string("settings: ") + what + " \"" + key +
                "\" failed: " + (sql.handle() ? sqlite3_errmsg(sql.handle()) : "no database");
        log("%s", error.c_str());
    }

    // A read that fails must not pass for a missing key: a player would see 0 coins and the
    // next save would store them. The first one of a run is told outside the debug log too.
    void failRead(const std::string& key) {
        fail("read", key);
        if (readErrorTold) return;
        readErrorTold = true;
        std::fprintf(stderr, "tumblewick: %s\n", error.c_str());
    }

    // Opens `path`, or tells why not: a damage code or check result in `damage`.
    bool openChecked(const std::string& path, std::string& damage) {
        damage.clear();
        if (sql.open(path, kSchema, true)) return true;
        if (detail::IsDamageCode(sql.errorCode())) damage = sql.error();
        return false;
    }

    bool startAfresh(const std::string& path, const std::string& damage) {
        // The damaged file must leave its path first, so that opening the path again creates an
        // empty database. If the rename fails, the caller falls back to memory.
        const std::string aside = detail::KeepAside(path);
        if (aside.empty()) return false;
        std::string again;
        if (!openChecked(path, again)) return false;
        error = "settings: the saved game in " + path + " is damaged (" + damage +
                "); it was kept as " + aside +
                " and a new one was started: coins, items and records begin again";
        detail::TellPlayer(error);
        file = path;
        return true;
    }

    // SQLite ignores a log whose header is damaged, so the database itself is still sound: the
    // log alone is kept aside and the values saved before it stay in use.
    void keepDamagedLogAside(const std::string& path) {
        const std::string wal = path + "-wal";
        if (!detail::WalHeaderIsDamaged(wal)) return;
        const std::string aside = detail::KeepLogAside(path);
        error = "settings: the journal " + wal + " of the saved game is damaged; it was kept as " +
                (aside.empty() ? std::string("is (it could not be renamed)") : aside) +
                " and the values saved before it are used";
        detail::TellPlayer(error);
    }
};

Settings::Batch& Settings::Batch::setInt(const std::string& key, int value) {
    ops_.push_back({Op::Kind::Number, key, value, {}});
    return *this;
}

Settings::Batch& Settings::Batch::setBool(const std::string& key, bool value) {
    return setInt(key, value ? 1 : 0);
}

Settings::Batch& Settings::Batch::setString(const std::string& key, const std::string& value) {
    ops_.push_back({Op::Kind::Text, key, 0, value});
    return *this;
}

Settings::Batch& Settings::Batch::erase(const std::string& key) {
    ops_.push_back({Op::Kind::Erase, key, 0, {}});
    return *this;
}

Settings& Settings::shared() {
    static Settings settings;
    return settings;
}

Settings::Settings() : db_(std::make_unique<Db>()) {}
// Defined here because unique_ptr needs the complete Db to delete it, and Db is completed in this
// file.
Settings::~Settings() = default;

// Returns whether values are saved in a file. lastError() can be set after true as well: a log
// kept aside or a damaged game started afresh leaves its message there.
bool Settings::open(const std::string& file) {
    opened_ = true;
    Db& d = *db_;
    d.error.clear();
    // Must come before SQLite opens the file, because SQLite could later write a new log over the
    // damaged one.
    d.keepDamagedLogAside(file);
    std::string damage;
    if (d.openChecked(file, damage)) {
        d.file = file;
        return true;
    }
    if (!damage.empty() && d.startAfresh(file, damage)) return true;
    // Built before useMemory(), whose own open replaces the error text used here.
    d.error = "settings: cannot use " + file + " (" + (damage.empty() ? d.sql.error() : damage) +
              "); settings are kept in memory for this run";
    log("%s", d.error.c_str());
    d.useMemory();
    return false;
}

void Settings::close() {
    // Stops db() from opening the default file at the next access; later values go to memory
    // alone.
    opened_ = true;
    db_->useMemory();
}

bool Settings::isPersistent() const {
    return !db_->file.empty();
}
const std::string& Settings::file() const {
    return db_->file;
}
const std::string& Settings::lastError() const {
    return db_->error;
}

Settings::Db& Settings::db() {
    if (!opened_) {
        opened_ = true;
        if (datadir::ensure())
            open(datadir::file(kFileName));
        else
            db_->useMemory();
    }
    return *db_;
}

// nullopt means the read failed, while a key never set gives 0, so a caller about to change and
// save a value can stop.
std::optional<int> Settings::readInt(const std::string& key) {
    Db& d = db();
    detail::Statement st(d.sql.handle(), kSelect);
    st.bind(1, key);
    const int result = st.step();
    if (result == SQLITE_DONE) return 0;
    if (result != SQLITE_ROW) {
        d.failRead(key);
        return std::nullopt;
    }
    const long long value = sqlite3_column_int64(st.get(), 0);
    // A stored integer can be 64 bits wide: 3000000000 becomes 2147483647 here, where a plain cast
    // would turn it negative.
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

std::optional<std::string> Settings::readString(const std::string& key) {
    Db& d = db();
    detail::Statement st(d.sql.handle(), kSelect);
    st.bind(1, key);
    const int result = st.step();
    if (result == SQLITE_DONE) return std::string();
    if (result != SQLITE_ROW) {
        d.failRead(key);
        return std::nullopt;
    }
    // Fetch the text before its byte count, because the fetch may convert the value: a stored
    // number 7 becomes "7", length 1. The explicit length keeps zero bytes inside the text.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 0));
    return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(st.get(), 0)))
                : std::string();
}

int Settings::getInt(const std::string& key) {
    return readInt(key).value_or(0);
}

bool Settings::getBool(const std::string& key) {
    return getInt(key) != 0;
}

std::string Settings::getString(const std::string& key) {
    return readString(key).value_or(std::string());
}

void Settings::setInt(const std::string& key, int value) {
    Batch batch;
    commit(batch.setInt(key, value));
}

void Settings::setBool(const std::string& key, bool value) {
    setInt(key, value ? 1 : 0);
}

void Settings::setString(const std::string& key, const std::string& value) {
    Batch batch;
    commit(batch.setString(key, value));
}

// Tells an unset key from a stored 0 or empty text, which the getters cannot.
bool Settings::has(const std::string& key) {
    Db& d = db();
    detail::Statement st(d.sql.handle(), "SELECT 1 FROM settings WHERE key = ?1");
    st.bind(1, key);
    const int result = st.step();
    if (result != SQLITE_ROW && result != SQLITE_DONE) d.failRead(key);
    return result == SQLITE_ROW;
}

void Settings::erase(const std::string& key) {
    Batch batch;
    commit(batch.erase(key));
}

bool Settings::commit(const Batch& batch) {
    Db& d = db();
    if (batch.ops_.empty()) return true;
    if (batch.ops_.size() == 1) {
        // One statement is already its own transaction.
        if (d.apply(batch.ops_.front())) return true;
        d.fail(batch.ops_.front().kind == Batch::Op::Kind::Erase ? "erase" : "set",
               batch.ops_.front().key);
        return false;
    }
    // IMMEDIATE takes the write lock now, so a busy database is noticed before any operation has
    // been applied.
    if (!d.sql.exec("BEGIN IMMEDIATE")) {
        d.fail("batch of", batch.ops_.front().key);
        return false;
    }
    for (const Batch::Op& op : batch.ops_) {
        if (!d.apply(op)) {
            // The message is taken before ROLLBACK, which would replace SQLite's error text.
            d.fail("batch write of", op.key);
            d.sql.exec("ROLLBACK");
            return false;
        }
    }
    if (!d.sql.exec("COMMIT")) {
        d.fail("batch commit after", batch.ops_.back().key);
        // A failed COMMIT, on a busy database for one, can leave the transaction open, and the
        // next BEGIN would then be refused.
        d.sql.exec("ROLLBACK");
        return false;
    }
    return true;
}

}  // namespace eng
