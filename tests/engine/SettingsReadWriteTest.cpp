// Reads that cannot wrap or hide an error, and batches that are saved whole or not at all.

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <string>

#include "TempFolder.h"
#include "eng/Settings.h"

namespace {

using eng::Settings;
using engtest::TempFolder;

// Runs SQL on the settings file through a second connection, as a hand edit would.
void Edit(const std::string& file, const char* sql) {
    // The ASSERT macros return from this helper only, so a failed open is reported here while the
    // calling test carries on with an unedited file.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    // SQLite allocates the message when a statement fails and leaves the pointer null on success.
    // Hence the null check before streaming it, and the unconditional sqlite3_free, which accepts
    // null.
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

TEST(SettingsRead, ValuesBeyondIntSaturateInsteadOfWrapping) {
    TempFolder dir;
    const std::string file = dir.file("settings.db");
    {
        // The first open creates the settings table that the raw INSERT needs, and the store is
        // gone again before the edit.
        Settings s;
        ASSERT_TRUE(s.open(file));
    }
    // The rows name no columns, so they depend on the table having exactly a key and a value, in
    // that order.
    Edit(file,
         "INSERT INTO settings VALUES ('GameMoney', 9999999999), ('Item01', -5), "
         "('Item02', -9999999999), ('Item03', '12abc'), ('Item04', 2147483647), "
         "('Item05', 1e30)");
    Settings s;
    ASSERT_TRUE(s.open(file));
    // Out-of-range numbers clamp to the nearer limit: 9999999999 and 1e30 become 2147483647, and
    // -9999999999 becomes INT_MIN. Text yields its leading digits, so '12abc' reads as 12. Item01
    // and Item04 show that values already in range, the exact maximum included, come back
    // unchanged.
    const struct {
        const char* key;
        int value;
    } cases[] = {{"GameMoney", INT_MAX}, {"Item01", -5},      {"Item02", INT_MIN},
                 {"Item03", 12},         {"Item04", INT_MAX}, {"Item05", INT_MAX}};
    for (const auto& c : cases) {
        EXPECT_EQ(s.readInt(c.key), c.value) << c.key;
    }
}

TEST(SettingsRead, AFailedReadIsAnErrorNotAZero) {
    TempFolder dir;
    const std::string file = dir.file("settings.db");
    Settings s;
    ASSERT_TRUE(s.open(file));
    s.setInt("GameMoney", 500);
    s.setString("NickName", "kim");
    // The table vanishes under a store that is still open, so the reads below fail in the database
    // itself and do not merely find no row.
    Edit(file, "DROP TABLE settings");

    testing::internal::CaptureStderr();
    // nullopt marks a read that failed. The getInt call below turns the same failure into a plain
    // 0, so a caller that must tell the two apart needs readInt.
    EXPECT_EQ(s.readInt("GameMoney"), std::nullopt);
    EXPECT_EQ(s.readString("NickName"), std::nullopt);
    EXPECT_EQ(s.getInt("GameMoney"), 0);
    const std::string told = testing::internal::GetCapturedStderr();
    EXPECT_NE(s.lastError().find("GameMoney"), std::string::npos) << s.lastError();
    EXPECT_NE(told.find("GameMoney"), std::string::npos) << told;
    EXPECT_EQ(told.find("NickName"), std::string::npos) << "told once per run, not per read";
}

TEST(SettingsRead, MissingKeysAreNoError) {
    TempFolder dir;
    Settings s;
    ASSERT_TRUE(s.open(dir.file("settings.db")));
    // The optional holds a value here: an absent key is an ordinary 0 or empty text, unlike the
    // failed reads of the previous test.
    EXPECT_EQ(s.readInt("GameMoney"), 0);
    EXPECT_EQ(s.readString("NickName"), "");
    EXPECT_TRUE(s.lastError().empty());
}

TEST(SettingsBatch, CommitsEveryWriteTogether) {
    TempFolder dir;
    const std::string file = dir.file("settings.db");
    {
        Settings s;
        ASSERT_TRUE(s.open(file));
        // Stored outside the batch, so that the erase inside it has a row to remove.
        s.setString("Password", "old");
        // A batch is built without a store and only collects the changes; they reach the database
        // when commit is given the batch.
        Settings::Batch batch;
        batch.setInt("GameMoney", 120).setInt("Item01", 4).setBool("Seen", true);
        batch.setString("NickName", "kim").erase("Password");
        EXPECT_TRUE(s.commit(batch));
    }
    Settings s;
    ASSERT_TRUE(s.open(file));
    EXPECT_EQ(s.getInt("GameMoney"), 120);
    EXPECT_EQ(s.getInt("Item01"), 4);
    EXPECT_TRUE(s.getBool("Seen"));
    EXPECT_EQ(s.getString("NickName"), "kim");
    EXPECT_FALSE(s.has("Password"));
    EXPECT_TRUE(s.commit(Settings::Batch{})) << "an empty batch is nothing to do";
}

TEST(SettingsBatch, AWriteThatFailsLeavesEveryValueAsItWas) {
    TempFolder dir;
    const std::string file = dir.file("settings.db");
    Settings s;
    ASSERT_TRUE(s.open(file));
    s.setInt("GameMoney", 100);
    s.setInt("Item01", 1);
    // The last write of the batch is refused by the database itself.
    Edit(file,
         "CREATE TRIGGER refuse BEFORE INSERT ON settings WHEN NEW.key = 'Item06' "
         "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    // Item06 is put last so that the writes of 40 and 2 come before the refused one. RAISE(ABORT)
    // undoes only its own statement in SQLite, so commit itself has to take the earlier writes
    // back.
    Settings::Batch batch;
    batch.setInt("GameMoney", 40).setInt("Item01", 2).setInt("Item06", 1);
    EXPECT_FALSE(s.commit(batch));
    EXPECT_NE(s.lastError().find("Item06"), std::string::npos) << s.lastError();
    EXPECT_EQ(s.getInt("GameMoney"), 100);
    EXPECT_EQ(s.getInt("Item01"), 1);
    s.setInt("Item02", 7);
    EXPECT_EQ(s.getInt("Item02"), 7) << "no transaction is left open";
}

}  // namespace

namespace {

// A child that commits coin and item batches as fast as it can, killed at random moments: every
// reopened store holds one whole batch, never a mix of two.
TEST(SettingsBatch, KillNineNeverLeavesHalfABatch) {
    TempFolder dir;
    const std::string file = dir.file("settings.db");
    const char* keys[] = {"GameMoney", "Item01", "Item02", "Item03", "Item04", "Item05", "Item06"};
    std::srand(2026);
    int kills = 0;
    for (int round = 0; round < 100; ++round) {
        // No store is open in the parent at this point, since the one below dies with each round.
        // SQLite connections must not be carried across a fork.
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            Settings s;
            // _exit skips the destructors and exit handlers inherited from the test process. A
            // child ending this way was not signalled, so it adds nothing to the kill count and
            // the final check fails.
            if (!s.open(file)) _exit(2);
            // Counting goes on from the last committed value, so each batch differs from the one
            // before it. The loop has no exit: only the signal ends it.
            for (int k = s.getInt("GameMoney") + 1;; ++k) {
                Settings::Batch batch;
                // All seven keys get the same number, so any two that differ after a kill reveal a
                // batch that was split.
                for (const char* key : keys) batch.setInt(key, k);
                s.commit(batch);
            }
        }
        // Waits between 2000 and 21999 microseconds, so kills can land during the open, inside a
        // commit or between two commits.
        usleep(static_cast<useconds_t>(2000 + std::rand() % 20000));
        kill(child, SIGKILL);
        int status = 0;
        // The child has to be gone before the store is reopened, or it could still be writing
        // while the values are compared.
        ASSERT_EQ(waitpid(child, &status, 0), child);
        kills += WIFSIGNALED(status);
        Settings s;
        ASSERT_TRUE(s.open(file));
        // A kill before the very first commit is fine too: every key then reads 0 and they still
        // agree.
        const int coins = s.getInt("GameMoney");
        for (const char* key : keys)
            ASSERT_EQ(s.getInt(key), coins) << key << " after kill " << kills;
    }
    EXPECT_EQ(kills, 100);
}

}  // namespace
