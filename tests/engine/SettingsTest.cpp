/*
 * Checks a persistent key-value store from the caller's side: conversions between types,
 * overwriting, erasing, and what remains after reopening, a sudden process end or a path that
 * cannot hold a database. The usual pattern is to write through one Settings, let it go out of
 * scope and read through a second one, so that the answer comes from the file. Where the store's
 * own word is not enough, the tests use SQLite directly. The debug log and the data folder are
 * process-wide, so tests that use them set them up first.
 */
#include "eng/Settings.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <filesystem>

#include "TempFolder.h"
#include "eng/DataDir.h"
#include "eng/Log.h"

namespace {

using eng::Settings;
using engtest::TempFolder;

TEST(Settings, MissingKeysReadAsZeroFalseAndEmpty) {
    TempFolder dir;
    Settings s;
    ASSERT_TRUE(s.open(dir.file("settings.db")));
    EXPECT_EQ(s.getInt("GameMoney"), 0);
    EXPECT_FALSE(s.getBool("GameMoney"));
    EXPECT_EQ(s.getString("NickName"), "");
    EXPECT_FALSE(s.has("NickName"));
}

// Keys and values that would break a store building SQL text out of them.
struct Value {
    const char* key;
    const char* text;
    int number;
};

// Each row runs as its own test, with its own folder and database.
class SettingsValues : public testing::TestWithParam<Value> {};

TEST_P(SettingsValues, SurviveReopening) {
    TempFolder dir;
    const Value v = GetParam();
    {
        Settings s;
        ASSERT_TRUE(s.open(dir.file("settings.db")));
        // A key holds a single value of whichever type was written last, so each type gets its own
        // suffix; otherwise the three writes would replace one another.
        s.setString(std::string(v.key) + "/text", v.text);
        s.setInt(std::string(v.key) + "/int", v.number);
        // The flag is derived from the number: 0 stores false, while INT_MIN, -1 and 7 all store
        // true.
        s.setBool(std::string(v.key) + "/bool", v.number != 0);
    }
    Settings reopened;
    ASSERT_TRUE(reopened.open(dir.file("settings.db")));
    EXPECT_EQ(reopened.getString(std::string(v.key) + "/text"), v.text);
    EXPECT_EQ(reopened.getInt(std::string(v.key) + "/int"), v.number);
    EXPECT_EQ(reopened.getBool(std::string(v.key) + "/bool"), v.number != 0);
    EXPECT_TRUE(reopened.has(std::string(v.key) + "/text"));
}

// The rows cover both limits of int, non-ASCII bytes, a line break, quotes and printf directives.
// The SQL fragments appear as key and as text, because either one could break out of a statement
// pasted together from strings.
INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsValues,
    testing::Values(Value{"NickName", "player", 1}, Value{"Item01", "", 0},
                    Value{"GameMoney", "\xea\xb9\x80\xec\xb2\xa0\xec\x88\x98", INT_MAX},
                    Value{"GamePoint8", "line\nbreak", INT_MIN},
                    Value{"x'); DROP TABLE settings; --", "'; DELETE FROM settings; --", -1},
                    Value{"%s%n", "\"quoted\"", 7}));

TEST(Settings, OverwriteReplacesTheValueAndTheType) {
    TempFolder dir;
    Settings s;
    ASSERT_TRUE(s.open(dir.file("settings.db")));
    s.setInt("GameMoney", 500);
    s.setInt("GameMoney", 120);
    s.setString("NickName", "first");
    s.setString("NickName", "second");
    // Stored as text but read back as a number below. Conversion works both ways: "7" reads as 7,
    // the number 120 reads as "120", and text with no leading digits, such as "second", reads as
    // 0.
    s.setString("GameRound1", "7");
    EXPECT_EQ(s.getInt("GameMoney"), 120);
    EXPECT_EQ(s.getString("NickName"), "second");
    EXPECT_EQ(s.getInt("GameRound1"), 7);
    EXPECT_EQ(s.getInt("NickName"), 0);
    EXPECT_EQ(s.getString("GameMoney"), "120");
}

TEST(Settings, EraseRemovesOnlyThatKey) {
    TempFolder dir;
    Settings s;
    ASSERT_TRUE(s.open(dir.file("settings.db")));
    s.setString("Password", "secret");
    s.setString("NickName", "player");
    s.erase("Password");
    // Erasing a key that was never stored is no error, which the empty lastError at the end
    // confirms.
    s.erase("never-set");
    EXPECT_FALSE(s.has("Password"));
    EXPECT_EQ(s.getString("Password"), "");
    EXPECT_EQ(s.getString("NickName"), "player");
    EXPECT_TRUE(s.lastError().empty()) << s.lastError();
}

// The write must be on disk when the call returns: nothing may be left for a clean shutdown.
class SettingsKilledAfterWrite : public testing::TestWithParam<bool> {};

TEST_P(SettingsKilledAfterWrite, KeepsTheValue) {
    TempFolder dir;
    const std::string file = dir.file("settings.db");
    const bool sigkill = GetParam();
    // The child does all the writing and the parent opens the file only after the child has ended,
    // so no connection crosses the fork.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        Settings s;
        if (!s.open(file)) _exit(2);
        s.setInt("GameMoney", 4321);
        s.setString("NickName", "survivor");
        // With the parameter true, the process dies here. With false, _exit ends it just as
        // abruptly for the store, since the destructor of s does not run either way.
        if (sigkill) raise(SIGKILL);
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // Confirms that the child ended the intended way. A failed open exits with 2 and is caught
    // here, so it cannot pass for a lost value.
    if (sigkill)
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    else
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    Settings s;
    ASSERT_TRUE(s.open(file));
    EXPECT_EQ(s.getInt("GameMoney"), 4321);
    EXPECT_EQ(s.getString("NickName"), "survivor");
}

INSTANTIATE_TEST_SUITE_P(Exit, SettingsKilledAfterWrite, testing::Values(false, true),
                         [](const auto& p) { return p.param ? "SIGKILL" : "_exit"; });

TEST(Settings, DatabaseFileIsInWriteAheadLogMode) {
    TempFolder dir;
    {
        // Writes and closes first, so the raw connection below sees what stays in the file. SQLite
        // records write-ahead mode in the database header, which is why another connection can
        // report it.
        Settings s;
        ASSERT_TRUE(s.open(dir.file("settings.db")));
        s.setInt("GameMoney", 1);
    }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(dir.file("settings.db").c_str(), &db, SQLITE_OPEN_READONLY, nullptr),
              SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &st, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    // The text belongs to the statement, so it has to be compared before the statement is
    // finalized.
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), "wal");
    sqlite3_finalize(st);
    sqlite3_close(db);
}

// Places where no database can be: the store must say so and go on in memory. (Damaged
// databases are kept aside instead: SettingsRecoveryTest.)
struct Unusable {
    const char* what;
    const char* name;
    bool folder;  // make a folder of that name
};

class SettingsUnusableFile : public testing::TestWithParam<Unusable> {};

TEST_P(SettingsUnusableFile, FallsBackToMemoryWithAClearError) {
    TempFolder dir;
    const Unusable u = GetParam();
    const std::string file = dir.file(u.name);
    // A folder at the path is something SQLite cannot open. In the other case nothing is created,
    // and the parent folders are simply absent.
    if (u.folder) std::filesystem::create_directory(file);
    // Emptied so that a match on the path can only come from the open below.
    eng::debuglog::clear();

    Settings s;
    EXPECT_FALSE(s.open(file)) << u.what;
    EXPECT_FALSE(s.isPersistent());
    EXPECT_NE(s.lastError().find(file), std::string::npos) << s.lastError();
    EXPECT_TRUE(eng::debuglog::contains(file));
    // The failed open must leave the path as it was: the folder is neither removed nor replaced,
    // and no folder appears where there was none.
    EXPECT_EQ(std::filesystem::is_directory(file), u.folder);

    // The store stays usable after the failure; the value lives in memory and lasts no longer than
    // s.
    s.setInt("GameMoney", 9);
    EXPECT_EQ(s.getInt("GameMoney"), 9);
}

INSTANTIATE_TEST_SUITE_P(Cases, SettingsUnusableFile,
                         testing::Values(Unusable{"a folder", "settings.db", true},
                                         Unusable{"missing parent folder",
                                                  "no/such/folder/settings.db", false}));

TEST(Settings, ADatabaseWithoutTheTableGetsIt) {
    TempFolder dir;
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(dir.file("settings.db").c_str(), &db), SQLITE_OK);
    // Gives the store a sound database that belongs to something else, so open has to add its own
    // table and not treat the file as damaged.
    ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE other (a)", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);

    Settings s;
    ASSERT_TRUE(s.open(dir.file("settings.db"))) << s.lastError();
    s.setInt("GameMoney", 3);
    EXPECT_EQ(s.getInt("GameMoney"), 3);
}

TEST(Settings, CloseKeepsLaterValuesInMemoryOnly) {
    TempFolder dir;
    Settings s;
    ASSERT_TRUE(s.open(dir.file("settings.db")));
    s.setInt("GameMoney", 10);
    // Closing drops the view of the file and does not copy it: the 10 reads as 0 right after, and
    // the 20 goes to memory only. The file still holds 10, as the reopened store shows.
    s.close();
    EXPECT_FALSE(s.isPersistent());
    EXPECT_EQ(s.getInt("GameMoney"), 0);
    s.setInt("GameMoney", 20);

    Settings reopened;
    ASSERT_TRUE(reopened.open(dir.file("settings.db")));
    EXPECT_EQ(reopened.getInt("GameMoney"), 10);
}

TEST(Settings, FirstUseOpensTheDataFolderFileCreatingTheFolder) {
    TempFolder dir;
    const std::string folder = dir.file("nested/data");
    eng::datadir::set(folder);
    {
        Settings s;
        // No open was called: the first access opens settings.db in the data folder, creating both
        // missing folder levels. The second store below does the same on a read.
        s.setInt("GameMoney", 77);
        EXPECT_TRUE(s.isPersistent());
        EXPECT_EQ(s.file(), folder + "/settings.db");
    }
    Settings reopened;
    EXPECT_EQ(reopened.getInt("GameMoney"), 77);
    // The folder setting outlives this test, so it must not go on pointing into the temporary
    // folder.
    eng::datadir::set("");
}

}  // namespace
