#pragma once
// Records written into a store behind the server's back, as the site's tests seed it: the same
// goal-kick leaders (and a nickname an older server let hold markup) for the HTTP and the
// browser tests.

#include <gtest/gtest.h>

#include <string>

#include "AccountStore.h"

namespace testing_server {

inline constexpr const char* kMarkupName = "<b>bo</b>&'\"";

inline void PlayRecord(server::AccountStore& store, const std::string& nickname, int code,
                       int point, int round) {
    store.create(nickname, "unused-hash", 0);
    server::AccountStore::GameResult result;
    result.record = server::Record{code, point, round};
    ASSERT_TRUE(store.applyGameResult(nickname, result)) << nickname;
}

/// The goal kick's four leaders: amy 120 points, cat and dan tied on 90, the markup name on 150;
/// stage rounds 6, 16 (all cleared), 2 and 3.
inline void SeedGoalKickLeaders(server::AccountStore& store) {
    PlayRecord(store, "amy", 1, 120, 6);
    PlayRecord(store, "cat", 1, 90, 16);
    PlayRecord(store, "dan", 1, 90, 2);
    PlayRecord(store, kMarkupName, 1, 150, 3);
}

}  // namespace testing_server
