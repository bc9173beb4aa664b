#pragma once
// The key-value settings store: coins, items and records survive restarts and power cuts. Values
// live in an SQLite database in WAL mode with synchronous=FULL; every write is its own committed
// transaction, so a value set is on disk when the call returns. Main thread only.

#include <memory>
#include <string>

namespace eng {

class Settings {
  public:
    /// The default database file, "settings.db" in the data folder (see DataDir.h).
    static constexpr const char* kFileName = "settings.db";

    /// The process-wide store. It opens the default file on first use unless open() or close()
    /// was called before.
    static Settings& shared();

    Settings();
    ~Settings();
    Settings(const Settings&) = delete;
    Settings& operator=(const Settings&) = delete;

    /// Opens (creating when missing) the database at `file`, closing the current one. When the
    /// file cannot be opened or is not a usable database the error is logged, kept in
    /// lastError(), and the store goes on in memory; the file is left untouched. Returns whether
    /// the file is in use.
    bool open(const std::string& file);
    /// Closes the file; later calls work on an empty in-memory store.
    void close();
    /// Whether values go to a file (false after a failed open and after close()).
    [[nodiscard]] bool isPersistent() const;
    /// The file in use, empty when in memory.
    [[nodiscard]] const std::string& file() const;
    /// The last open or write error, empty when none.
    [[nodiscard]] const std::string& lastError() const;

    /// Missing keys read as 0, false and "". A value stored as another type is converted the
    /// way SQLite converts it (a numeric string reads as its number, anything else as 0).
    [[nodiscard]] int getInt(const std::string& key);
    [[nodiscard]] bool getBool(const std::string& key);
    [[nodiscard]] std::string getString(const std::string& key);
    /// Stores and commits at once. A failed write is logged and kept in lastError().
    void setInt(const std::string& key, int value);
    void setBool(const std::string& key, bool value);
    void setString(const std::string& key, const std::string& value);
    [[nodiscard]] bool has(const std::string& key);
    void erase(const std::string& key);

  private:
    struct Db;
    Db& db();

    std::unique_ptr<Db> db_;
    bool opened_ = false;  // open() or close() called; shared() then skips the default file
};

}  // namespace eng
