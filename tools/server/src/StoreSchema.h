#pragma once
// The schema both stores create and migrate, in the SQL the two dialects share: migration steps
// by the version they lead to. Step 1 is the schema of the first server, which had no version
// table: on its SQLite files every CREATE is a no-op and only the version row is added. Step 2
// keeps each account's last login, for the item uploads of every instance; step 3 the failed
// password checks, so every instance throttles guesses by the same counts; step 4 the indexes
// the web site's rankings read, so a top 100 costs a hundred index entries at any size.

#include <array>

#include "AccountStore.h"

namespace server {

inline constexpr std::array<const char*, kSchemaVersion> kMigrations{R"sql(
CREATE TABLE IF NOT EXISTS accounts (
    nickname TEXT PRIMARY KEY,
    password_hash TEXT NOT NULL,
    coins INTEGER NOT NULL,
    item1 INTEGER NOT NULL DEFAULT 0, item2 INTEGER NOT NULL DEFAULT 0,
    item3 INTEGER NOT NULL DEFAULT 0, item4 INTEGER NOT NULL DEFAULT 0,
    item5 INTEGER NOT NULL DEFAULT 0);
CREATE TABLE IF NOT EXISTS records (
    nickname TEXT NOT NULL REFERENCES accounts(nickname),
    game_code INTEGER NOT NULL,
    point INTEGER NOT NULL,
    round INTEGER NOT NULL,
    PRIMARY KEY (nickname, game_code));
CREATE TABLE IF NOT EXISTS orders (
    order_id TEXT PRIMARY KEY,
    nickname TEXT NOT NULL,
    coins INTEGER NOT NULL);
)sql",
                                                                     R"sql(
ALTER TABLE accounts ADD COLUMN last_login_address TEXT;
ALTER TABLE accounts ADD COLUMN last_login_at BIGINT;
)sql",
                                                                     R"sql(
CREATE TABLE login_failures (
    key TEXT PRIMARY KEY,
    failures INTEGER NOT NULL,
    last_at BIGINT NOT NULL);
)sql",
                                                                     R"sql(
CREATE INDEX records_by_point ON records (game_code, point DESC, nickname);
CREATE INDEX records_by_round ON records (game_code, round DESC, nickname);
)sql"};

}  // namespace server
