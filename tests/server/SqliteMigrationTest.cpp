// A file written by the first server, whose schema had no version table, is migrated in place
// at start: every account, record and credited order is still there and still in force, and
// the columns added since take their first values.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <string>

#include "AccountStore.h"

namespace {

using server::AccountStore;

// The first server's schema and a little of everything it kept, as it wrote them.
constexpr const char* kFirstSchemaFile = R"sql(
PRAGMA journal_mode=WAL;
CREATE TABLE accounts (
    nickname TEXT PRIMARY KEY,
    password_hash TEXT NOT NULL,
    coins INTEGER NOT NULL,
    item1 INTEGER NOT NULL DEFAULT 0, item2 INTEGER NOT NULL DEFAULT 0,
    item3 INTEGER NOT NULL DEFAULT 0, item4 INTEGER NOT NULL DEFAULT 0,
    item5 INTEGER NOT NULL DEFAULT 0);
CREATE TABLE records (
    nickname TEXT NOT NULL REFERENCES accounts(nickname),
    game_code INTEGER NOT NULL,
    point INTEGER NOT NULL,
    round INTEGER NOT NULL,
    PRIMARY KEY (nickname, game_code));
CREATE TABLE orders (
    order_id TEXT PRIMARY KEY,
    nickname TEXT NOT NULL,
    coins INTEGER NOT NULL);
INSERT INTO accounts VALUES ('old', '$argon2id$kept', 777, 1, 2, 3, 4, 5);
INSERT INTO records VALUES ('old', 3, 90, 4);
INSERT INTO orders VALUES ('GPA.1', 'old', 1000);
)sql";

int Version(const std::string& path) {
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_stmt* stmt = nullptr;
    int version = -1;
    if (sqlite3_prepare_v2(db, "SELECT version FROM schema_version", -1, &stmt, nullptr) ==
            SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW) {
        version = sqlite3_column_int(stmt, 0);
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return version;
}

TEST(SqliteMigrationTest, FileOfTheFirstSchemaIsMigratedInPlaceWithoutLoss) {
    char pattern[] = "/tmp/tw-migrate-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string dir = pattern;
    const std::string path = dir + "/server.sqlite";
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, kFirstSchemaFile, nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);

    for (int start = 0; start < 2; ++start) {  // the second start finds nothing to migrate
        std::string error;
        auto store = AccountStore::open("sqlite:" + path, error);
        ASSERT_NE(store, nullptr) << error;
        EXPECT_EQ(Version(path), server::kSchemaVersion);
        EXPECT_EQ(store->passwordHash("old"), "$argon2id$kept");
        const auto account = store->account("old");
        ASSERT_TRUE(account);
        EXPECT_EQ(account->coins, 777 + 10 * start);
        EXPECT_EQ(account->items, (std::array<int, 5>{1, 2, 3, 4, 5}));
        const auto records = store->records("old");
        ASSERT_EQ(records.size(), 1u);
        EXPECT_EQ(records[0].point, 90);
        int balance = 0;
        EXPECT_EQ(store->creditOrder("GPA.1", "old", 1000, 0, balance),
                  AccountStore::CreditResult::AlreadyCredited);
        AccountStore::GameResult result;
        result.coinChange = 10;
        result.items = account->items;
        if (start == 0) {
            ASSERT_TRUE(store->applyGameResult("old", result));
            EXPECT_FALSE(store->lastLogin("old"));
            EXPECT_TRUE(store->rememberLogin("old", server::LoginMark{"10.1.1.1", 99}));
        } else {
            EXPECT_EQ(store->lastLogin("old").value_or(server::LoginMark{}).address, "10.1.1.1");
        }
    }
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

}  // namespace
