// Game overs from 64 clients at once against the real server: every answered win is in the
// stored balance exactly once, best records are kept, a wrong password is refused while the
// right one is remembered, and an answer is only given once its change survives a kill.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>
#include <vector>

#include "GameLoad.h"
#include "LoadClient.h"
#include "ServerProcess.h"
#include "shared/ServerRequest.h"

namespace {

using server_load::LoadPlan;
using server_load::LoadResult;
using server_load::Player;
using server_load::StoredState;
using testing_server::ServerProcess;

constexpr int kClients = 64;
constexpr int kGameCode = 3;
// Every client of the test comes from 127.0.0.1, where real players would come from 64.
const std::string kOneAddressForAll = R"({"maxConnectionsPerAddress": 1024})";
// The wrong passwords sent during the load must meet the cache, never the guessing throttle: on
// a slow machine a nickname's delay could otherwise catch its own right-password game overs.
const std::string kOneAddressNoThrottle =
    R"({"maxConnectionsPerAddress": 1024, "loginFreeFailures": 1000, "loginLockFailures": 1001})";

std::vector<Player> Players(int count) {
    std::vector<Player> players;
    for (int i = 0; i < count; ++i) {
        players.push_back({"p" + std::to_string(i), "pass " + std::to_string(i * 13 + 5)});
    }
    return players;
}

std::vector<StoredState> ReadAll(int port, const std::vector<Player>& players) {
    std::vector<StoredState> states;
    for (const Player& p : players) {
        const std::optional<StoredState> s = server_load::ReadStored(port, p, kGameCode);
        EXPECT_TRUE(s) << p.nickname;
        states.push_back(s.value_or(StoredState{}));
    }
    return states;
}

// A data dir that outlives one server run.
struct KeptDataDir {
    KeptDataDir() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "tw-server-kept-XXXXXX").string();
        if (mkdtemp(pattern.data())) path = pattern;
    }
    ~KeptDataDir() {
        std::error_code ec;
        if (!path.empty()) std::filesystem::remove_all(path, ec);
    }
    std::string path;
};

// A game over with a wrong password, carrying a win and a point no real request carries.
int SendWrongPassword(int port, const Player& player) {
    const std::string wrong = player.password + "!";
    const wire::GameoverValues v{player.nickname, wrong, 100000, 0, kGameCode, 2000000000, 1};
    const std::array<int, 5> items{9, 9, 9, 9, 9};
    const wire::ServerRequest r = wire::GameoverRequest(v, items);
    return server_load::Post(port, r.path, r.body).status;
}

TEST(GameoverLoadTest, SixtyFourClientsLoseNoWinAndApplyNoneTwice) {
    ServerProcess server({}, kOneAddressNoThrottle);
    ASSERT_TRUE(server.running());
    // Four clients share each account, so their game overs race on one balance.
    LoadPlan plan;
    plan.port = server.port();
    plan.clients = kClients;
    plan.players = Players(16);
    plan.requestsPerClient = 25;
    plan.gameCode = kGameCode;
    for (const Player& p : plan.players) ASSERT_TRUE(server_load::CreatePlayer(plan.port, p));
    // A login puts each right password in the server's credential cache before the load.
    for (const Player& p : plan.players) ASSERT_TRUE(server_load::CreatePlayer(plan.port, p));
    const std::vector<StoredState> before = ReadAll(plan.port, plan.players);

    LoadResult result;
    std::atomic<bool> loaded{false};
    std::thread load([&] {
        result = server_load::RunLoad(plan);
        loaded = true;
    });
    // Spread over the load (the throttle is out of the way: see kOneAddressNoThrottle).
    std::vector<int> wrongStatuses;
    for (std::size_t i = 0; !loaded && i < 24; ++i) {
        wrongStatuses.push_back(SendWrongPassword(plan.port, plan.players[i % 8]));
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    load.join();

    ASSERT_FALSE(wrongStatuses.empty());
    EXPECT_EQ(wrongStatuses, std::vector<int>(wrongStatuses.size(), 403));
    EXPECT_EQ(result.ok, kClients * plan.requestsPerClient);
    EXPECT_EQ(result.refused + result.otherStatus + result.unanswered, 0);
    const std::vector<StoredState> after = ReadAll(plan.port, plan.players);
    for (std::size_t i = 0; i < plan.players.size(); ++i) {
        const server_load::PlayerTally& t = result.tallies[i];
        EXPECT_EQ(after[i].coins, before[i].coins + t.confirmedCoins) << plan.players[i].nickname;
        EXPECT_EQ(after[i].bestPoint, std::max(before[i].bestPoint, t.confirmedBestPoint))
            << plan.players[i].nickname;
    }
}

TEST(GameoverLoadTest, EveryAnsweredWinSurvivesAKillMidLoad) {
    KeptDataDir dataDir;
    ASSERT_FALSE(dataDir.path.empty());
    ServerProcess server({"--data-dir", dataDir.path}, kOneAddressForAll);
    ASSERT_TRUE(server.running());
    LoadPlan plan;
    plan.port = server.port();
    plan.clients = kClients;
    plan.players = Players(kClients);
    plan.duration = std::chrono::milliseconds(800);
    plan.gameCode = kGameCode;
    for (const Player& p : plan.players) ASSERT_TRUE(server_load::CreatePlayer(plan.port, p));
    const std::vector<StoredState> before = ReadAll(plan.port, plan.players);

    LoadResult result;
    std::thread load([&] { result = server_load::RunLoad(plan); });
    // Killed while requests are in flight: some are answered, some never will be.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    server.killNow();
    load.join();
    ASSERT_GT(result.ok, 0);

    ServerProcess again({"--data-dir", dataDir.path}, kOneAddressForAll);
    ASSERT_TRUE(again.running());
    const std::vector<StoredState> after = ReadAll(again.port(), plan.players);
    for (std::size_t i = 0; i < plan.players.size(); ++i) {
        const server_load::PlayerTally& t = result.tallies[i];
        const long long applied = after[i].coins - before[i].coins;
        EXPECT_GE(applied, t.confirmedCoins)
            << "an answered win was lost: " << plan.players[i].nickname;
        EXPECT_LE(applied, t.confirmedCoins + t.unconfirmedCoins) << plan.players[i].nickname;
        EXPECT_GE(after[i].bestPoint, t.confirmedBestPoint) << plan.players[i].nickname;
    }
}

}  // namespace
