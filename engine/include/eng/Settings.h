#pragma once
// The key-value settings store: coins, items and records survive restarts and power cuts. Values
// live in an SQLite database in WAL mode with synchronous=FULL; every write is its own committed
// transaction, and a Batch of writes is one transaction, so a value set is on disk when the call
// returns and values saved together are never found half saved. Main thread only.

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace eng {

class Settings {
  public:
    /// The default database file, "settings.db" in the data folder (see DataDir.h).
    static constexpr const char* kFileName = "settings.db";

    /// Writes that are committed together or not at all (Settings::commit).
    class Batch {
      public:
        Batch& setInt(const std::string& key, int value);
        Batch& setBool(const std::string& key, bool value);
        Batch& setString(const std::string& key, const std::string& value);
        Batch& erase(const std::string& key);
        [[nodiscard]] bool empty() const { return ops_.empty(); }

      private:
        friend class Settings;
        struct Op {
            enum class Kind { Number, Text, Erase } kind;
            std::string key;
            long long number = 0;
            std::string text;
        };
        std::vector<Op> ops_;
    };

    /// The process-wide store. It opens the default file on first use unless open() or close()
    /// was called before.
    static Settings& shared();

    Settings();
    ~Settings();
    Settings(const Settings&) = delete;
    Settings& operator=(const Settings&) = delete;

    /// Opens (creating when missing, readable by the owner only) the database at `file`,
    /// closing the current one. A damaged database (not a database, damaged pages, a damaged
    /// write-ahead log) is renamed aside untouched with a time stamp, the player is told on
    /// stderr and in the log, and a fresh file is started; lastError() then says so. When the
    /// file cannot be used at all (a folder, no such folder) the error is logged, kept in
    /// lastError(), and the store goes on in memory. Returns whether a file is in use.
    bool open(const std::string& file);
    /// Closes the file; later calls work on an empty in-memory store.
    void close();
    /// Whether values go to a file (false after a failed open and after close()).
    [[nodiscard]] bool isPersistent() const;
    /// The file in use, empty when in memory.
    [[nodiscard]] const std::string& file() const;
    /// The last open, read or write error (or the kept-aside damaged file), empty when none.
    [[nodiscard]] const std::string& lastError() const;

    /// The stored value; a missing key reads as 0 or "", a value beyond int saturates at
    /// INT_MIN or INT_MAX (never wraps), a value stored as another type is converted the way
    /// SQLite converts it. nullopt when the database could not be read: the error is in
    /// lastError() and the first such error of a run is told on stderr.
    [[nodiscard]] std::optional<int> readInt(const std::string& key);
    [[nodiscard]] std::optional<std::string> readString(const std::string& key);
    /// readInt / readString with a read error taken as 0, false and "".
    [[nodiscard]] int getInt(const std::string& key);
    [[nodiscard]] bool getBool(const std::string& key);
    [[nodiscard]] std::string getString(const std::string& key);
    /// Stores and commits at once. A failed write is logged and kept in lastError().
    void setInt(const std::string& key, int value);
    void setBool(const std::string& key, bool value);
    void setString(const std::string& key, const std::string& value);
    [[nodiscard]] bool has(const std::string& key);
    void erase(const std::string& key);
    /// Applies every write of `batch` in one transaction: all are on disk when it returns true;
    /// on false none is, and the error is logged and kept in lastError().
    bool commit(const Batch& batch);

  private:
    struct Db;
    Db& db();

    std::unique_ptr<Db> db_;
    bool opened_ = false;  // open() or close() called; shared() then skips the default file
};

}  // namespace eng
