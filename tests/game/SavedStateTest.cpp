/*
 * Runs the saved-state load against real database files in a temporary directory, which is made
 * new for each test and removed afterwards. A test writes keys through the settings store or the
 * password helpers, calls the load, then compares the global counters and the returned account.
 * Settings and the secure store share one database file, so a password can be followed as it moves
 * from plain to secure storage. The stores and counters are process-wide, which is why setup
 * resets the counters before opening the stores and teardown closes both before deleting the
 * directory.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "eng/SecureStore.h"
#include "eng/Settings.h"
#include "shared/Globals.h"
#include "shared/SavedState.h"
#include "shared/SettingsKeys.h"

namespace {

namespace fs = std::filesystem;

class SavedStateTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp writes the unique name over the six X characters in place, so the pattern has to
        // be a writable array and not a pointer to a literal.
        char pattern[] = "/tmp/tw-state-XXXXXX";
        dir = mkdtemp(pattern);
        ResetGlobals();
        Open();
    }
    void TearDown() override {
        eng::SecureStore::shared().close();
        eng::Settings::shared().close();
        fs::remove_all(dir);
    }
    void Open() {
        // A failed ASSERT returns from this helper alone. The calling test still runs on, with the
        // failure recorded.
        ASSERT_TRUE(eng::Settings::shared().open(Db()));
        ASSERT_TRUE(eng::SecureStore::shared().open(Db(), (dir / "secret.key").string()));
    }
    void Close() {
        eng::SecureStore::shared().close();
        eng::Settings::shared().close();
    }
    std::string Db() const { return (dir / "settings.db").string(); }

    // Every byte the database left on disk: the file and its journals.
    std::string DatabaseBytes() const {
        std::string bytes;
        // The empty suffix reads the main file. A journal that does not exist gives a failed
        // stream, which adds no bytes.
        for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
            std::ifstream in(Db() + suffix, std::ios::binary);
            bytes.append(std::istreambuf_iterator<char>(in), {});
        }
        return bytes;
    }

    fs::path dir;
};

TEST_F(SavedStateTest, FreshInstallReadsZerosAndEmptyStrings) {
    // Non-zero marks are needed here: setup has already zeroed the counters, so without them a
    // load that wrote nothing would pass too.
    g_iGameMoney = 9;
    g_Itemcount[2] = 9;
    g_GamePoint[7] = 9;
    g_GameRound[0] = 9;
    SavedAccount account = LoadSavedState();
    EXPECT_EQ(g_iGameMoney, 0);
    for (int v : g_Itemcount) EXPECT_EQ(v, 0);
    for (int v : g_GamePoint) EXPECT_EQ(v, 0);
    for (int v : g_GameRound) EXPECT_EQ(v, 0);
    EXPECT_EQ(account.nickname, "");
    EXPECT_EQ(account.password, "");
}

TEST_F(SavedStateTest, EveryKeyLandsInItsGlobal) {
    auto& s = eng::Settings::shared();
    s.setInt("GameMoney", 4321);
    // Key numbers start at 1 and array slots at 0: Item01 is stored as 11 and must arrive in
    // g_Itemcount[0], Item06 as 16 in slot 5.
    for (int k = 1; k <= 6; ++k) s.setInt("Item0" + std::to_string(k), 10 + k);
    for (int n = 1; n <= 8; ++n) {
        s.setInt("GamePoint" + std::to_string(n), 100 * n);
        // Rounds are stored as n + 1, so no slot matches its own number: GameRound1 holds 2, read
        // back below as slot 0 plus 2.
        s.setInt("GameRound" + std::to_string(n), n + 1);
    }
    s.setString("NickName", "mipo");
    SavePassword("pw1");

    SavedAccount account = LoadSavedState();
    EXPECT_EQ(g_iGameMoney, 4321);
    for (int k = 0; k < 6; ++k) EXPECT_EQ(g_Itemcount[k], 11 + k) << k;
    for (int n = 0; n < 8; ++n) {
        EXPECT_EQ(g_GamePoint[n], 100 * (n + 1)) << n;
        EXPECT_EQ(g_GameRound[n], n + 2) << n;
    }
    EXPECT_EQ(account.nickname, "mipo");
    EXPECT_EQ(account.password, "pw1");
}

TEST_F(SavedStateTest, PlainPasswordMovesOnceAndLeavesNoTraceInTheDatabaseFile) {
    const std::string secret = "Plain-Pw-7f3a9c";
    eng::Settings::shared().setString(KEY_PASSWORD, secret);
    // This shows that the byte search can find the password while it is there. Without it the
    // later search for nothing could pass for the wrong reason.
    ASSERT_NE(DatabaseBytes().find(secret),
              std::string::npos);  // the fixture is as old builds left it

    EXPECT_EQ(LoadSavedState().password, secret);
    EXPECT_FALSE(eng::Settings::shared().has(KEY_PASSWORD));
    EXPECT_EQ(eng::SecureStore::shared().get(KEY_PASSWORD), secret);

    // The files are searched after both stores have closed, so the check covers what stays on
    // disk, journals included. Reopening then shows that the password outlives the process's open
    // handles.
    Close();
    EXPECT_EQ(DatabaseBytes().find(secret), std::string::npos);
    Open();
    EXPECT_EQ(LoadPassword(), secret);
    EXPECT_FALSE(eng::Settings::shared().has(KEY_PASSWORD));
}

TEST_F(SavedStateTest, SecurePasswordWinsOverAStalePlainCopy) {
    SavePassword("newer");
    eng::Settings::shared().setString(KEY_PASSWORD, "older");
    EXPECT_EQ(LoadPassword(), "newer");
    EXPECT_FALSE(eng::Settings::shared().has(KEY_PASSWORD));
}

TEST_F(SavedStateTest, PlainPasswordStaysWhenTheSecureStoreIsUnavailable) {
    // With the secure store closed there is nowhere to move the password, so the plain entry must
    // survive the load. Removing it would lose the last copy.
    eng::SecureStore::shared().close();
    eng::Settings::shared().setString(KEY_PASSWORD, "keep-me");
    EXPECT_EQ(LoadPassword(), "keep-me");
    EXPECT_TRUE(eng::Settings::shared().has(KEY_PASSWORD));
}

}  // namespace

namespace {

TEST_F(SavedStateTest, HandEditedCountsLoadClampedToZeroAndIntMax) {
    auto& settings = eng::Settings::shared();
    // Stored beyond int through a batch of text values, as a hand edit in a database tool would.
    eng::Settings::Batch edit;
    // 9999999999 less twice 2^32 is 1410065407, the value a plain cut to 32 bits would give. The
    // load has to stop at INT_MAX instead, and negative counts at 0.
    edit.setString(KEY_GAMEMONEY, "9999999999").setInt(kItemKeys[0], -3);
    edit.setString(kItemKeys[1], "-9999999999").setInt(kGamePointKeys[0], -1);
    // A value within range, in the last round slot, shows that clamping leaves ordinary counts
    // alone.
    edit.setInt(kGameRoundKeys[7], 12);
    ASSERT_TRUE(settings.commit(edit));
    LoadSavedState();
    EXPECT_EQ(g_iGameMoney, INT_MAX) << "not wrapped to 1410065407";
    EXPECT_EQ(g_Itemcount[0], 0);
    EXPECT_EQ(g_Itemcount[1], 0);
    EXPECT_EQ(g_GamePoint[0], 0);
    EXPECT_EQ(g_GameRound[7], 12);
}

TEST_F(SavedStateTest, AReadErrorKeepsTheCoinsTheRunHasInsteadOfZero) {
    eng::Settings::shared().setInt(KEY_GAMEMONEY, 800);
    g_iGameMoney = 800;
    g_Itemcount[2] = 4;
    // The table vanishes under the open store, as a damaged page would make it unreadable.
    sqlite3* db = nullptr;
    // A second connection to the same file drops the table, so the settings store stays open and
    // meets the error only when it reads.
    ASSERT_EQ(sqlite3_open(Db().c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "DROP TABLE settings", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    // Capture starts just before the load, so the text searched below comes from the load alone.
    testing::internal::CaptureStderr();
    LoadSavedState();
    const std::string told = testing::internal::GetCapturedStderr();
    EXPECT_EQ(g_iGameMoney, 800);
    EXPECT_EQ(g_Itemcount[2], 4);
    EXPECT_NE(told.find("Item01"), std::string::npos) << "the first failed read is told: " << told;
}

}  // namespace
