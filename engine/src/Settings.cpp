#include "eng/Settings.h"

#include "SqliteDb.h"
#include "eng/DataDir.h"
#include "eng/Log.h"

namespace eng {

namespace {
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS settings (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID";
}

struct Settings::Db {
    detail::SqliteDb sql;
    std::string file;  // empty while in memory
    std::string error;

    void useMemory() {
        file.clear();
        if (!sql.open(":memory:", kSchema))
            log("settings: in-memory store failed: %s", sql.error().c_str());
    }

    template <typename Bind>
    void write(const char* what, const std::string& key, Bind bindValue) {
        detail::Statement st(sql.handle(),
                             "INSERT INTO settings (key, value) VALUES (?1, ?2) "
                             "ON CONFLICT (key) DO UPDATE SET value = excluded.value");
        st.bind(1, key);
        bindValue(st);
        if (st.step() != SQLITE_DONE) fail(what, key);
    }

    void fail(const char* what, const std::string& key) {
        error = std::string("settings: ") + what + " \"" + key +
                "\" failed: " + (sql.handle() ? sqlite3_errmsg(sql.handle()) : "no database");
        log("%s", error.c_str());
    }
};

Settings& Settings::shared() {
    static Settings settings;
    return settings;
}

Settings::Settings() : db_(std::make_unique<Db>()) {}
Settings::~Settings() = default;

bool Settings::open(const std::string& file) {
    opened_ = true;
    db_->error.clear();
    if (db_->sql.open(file, kSchema)) {
        db_->file = file;
        return true;
    }
    db_->error = "settings: cannot use " + file + " (" + db_->sql.error() +
                 "); settings are kept in memory for this run";
    log("%s", db_->error.c_str());
    db_->useMemory();
    return false;
}

void Settings::close() {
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

int Settings::getInt(const std::string& key) {
    detail::Statement st(db().sql.handle(), "SELECT value FROM settings WHERE key = ?1");
    st.bind(1, key);
    return st.step() == SQLITE_ROW ? sqlite3_column_int(st.get(), 0) : 0;
}

bool Settings::getBool(const std::string& key) {
    return getInt(key) != 0;
}

std::string Settings::getString(const std::string& key) {
    detail::Statement st(db().sql.handle(), "SELECT value FROM settings WHERE key = ?1");
    st.bind(1, key);
    if (st.step() != SQLITE_ROW) return {};
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 0));
    return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(st.get(), 0)))
                : std::string();
}

void Settings::setInt(const std::string& key, int value) {
    db().write("set", key,
               [&](detail::Statement& st) { st.bind(2, static_cast<long long>(value)); });
}

void Settings::setBool(const std::string& key, bool value) {
    setInt(key, value ? 1 : 0);
}

void Settings::setString(const std::string& key, const std::string& value) {
    db().write("set", key, [&](detail::Statement& st) { st.bind(2, value); });
}

bool Settings::has(const std::string& key) {
    detail::Statement st(db().sql.handle(), "SELECT 1 FROM settings WHERE key = ?1");
    st.bind(1, key);
    return st.step() == SQLITE_ROW;
}

void Settings::erase(const std::string& key) {
    Db& d = db();
    detail::Statement st(d.sql.handle(), "DELETE FROM settings WHERE key = ?1");
    st.bind(1, key);
    if (st.step() != SQLITE_DONE) d.fail("erase", key);
}

}  // namespace eng
