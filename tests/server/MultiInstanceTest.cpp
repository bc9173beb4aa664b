// Several server processes on one PostgreSQL database, as behind a load balancer: game overs to
// shared accounts through both at once lose no win and apply none twice; a login, the failed
// password checks and a changed password count on every instance; and each answers its health
// check while the store does and stops once it does not.

#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <sodium.h>

#include <algorithm>
#include <memory>
#include <thread>
#include <vector>

#include "GameLoad.h"
#include "HttpExchange.h"
#include "LoadAudit.h"
#include "PasswordHash.h"
#include "RawConnection.h"
#include "ServerProcess.h"
#include "ThrowawayPostgres.h"
#include "shared/ServerReply.h"
#include "shared/ServerRequest.h"

namespace {

using server_load::LoadPlan;
using server_load::LoadResult;
using server_load::Player;
using server_load::StoredState;
using testing_server::HttpExchange;
using testing_server::RawConnection;
using testing_server::ServerProcess;
using testing_server::ThrowawayPostgres;

constexpr int kGameCode = 4;
const std::string kOneAddressForAll = R"({"maxConnectionsPerAddress": 1024})";

std::string Get(int port, const std::string& path) {
    RawConnection c(port);
    if (!c.connected()) return "";
    c.send("GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n");
    return c.readAll(3000);
}

bool StartsWith(const std::string& text, const std::string& prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

class MultiInstanceTest : public testing::Test {
  protected:
    void SetUp() override {
        cluster_ = std::make_unique<ThrowawayPostgres>();
        ASSERT_EQ(cluster_->error(), "");
        database_ = cluster_->newDatabase();
        ASSERT_EQ(cluster_->error(), "");
    }
    std::unique_ptr<ServerProcess> instance(const std::string& config = kOneAddressForAll) {
        return std::make_unique<ServerProcess>(std::vector<std::string>{"--database", database_},
                                               config);
    }
    std::unique_ptr<ThrowawayPostgres> cluster_;
    std::string database_;
};

TEST_F(MultiInstanceTest, GameOversThroughTwoInstancesLoseNoWinAndApplyNoneTwice) {
    auto first = instance();
    auto second = instance();
    ASSERT_TRUE(first->running() && second->running());
    std::vector<Player> players;
    for (int i = 0; i < 8; ++i)
        players.push_back({"m" + std::to_string(i), "pw" + std::to_string(i)});
    // Created through one instance, logged in through the other: the account is shared.
    for (const Player& p : players) ASSERT_TRUE(server_load::CreatePlayer(first->port(), p));
    for (const Player& p : players) ASSERT_TRUE(server_load::CreatePlayer(second->port(), p));
    std::vector<StoredState> before;
    for (const Player& p : players) {
        before.push_back(
            server_load::ReadStored(first->port(), p, kGameCode).value_or(StoredState{}));
    }

    std::vector<LoadResult> results(2);
    std::vector<std::thread> loads;
    for (int i = 0; i < 2; ++i) {
        loads.emplace_back([&, i] {
            LoadPlan plan;
            plan.port = (i == 0 ? first : second)->port();
            plan.clients = 16;
            plan.players = players;
            plan.requestsPerClient = 15;
            plan.gameCode = kGameCode;
            results[i] = server_load::RunLoad(plan);
        });
    }
    for (auto& load : loads) load.join();

    for (const LoadResult& r : results) {
        EXPECT_EQ(r.ok, 16 * 15);
        EXPECT_EQ(r.refused + r.otherStatus + r.unanswered, 0);
    }
    for (std::size_t i = 0; i < players.size(); ++i) {
        const auto after = server_load::ReadStored(second->port(), players[i], kGameCode);
        ASSERT_TRUE(after) << players[i].nickname;
        const long long wins =
            results[0].tallies[i].confirmedCoins + results[1].tallies[i].confirmedCoins;
        EXPECT_EQ(after->coins, before[i].coins + wins) << players[i].nickname;
        const int best = std::max(results[0].tallies[i].confirmedBestPoint,
                                  results[1].tallies[i].confirmedBestPoint);
        EXPECT_EQ(after->bestPoint, std::max(before[i].bestPoint, best)) << players[i].nickname;
    }
}

// The drill in small: 64 clients spread every request over two instances, as a balancer would,
// with game overs and signed purchases (every third sent again, to the other instance) to 8
// shared accounts and item uploads to 4 others. Every acknowledged change is stored once, no
// order is credited twice, and each upload account holds one upload whole.
TEST_F(MultiInstanceTest, MixedLoadThroughTwoInstancesLosesNothingAndCreditsNoOrderTwice) {
    const server_load::StoreKeys keys = server_load::MakeStoreKeys();
    const std::string config =
        R"({"maxConnectionsPerAddress": 1024, "storePublicKey": ")" + keys.publicHex + R"("})";
    auto first = instance(config);
    auto second = instance(config);
    ASSERT_TRUE(first->running() && second->running());
    LoadPlan plan;
    plan.ports = {first->port(), second->port()};
    plan.clients = 64;
    plan.traffic = server_load::Traffic::Mixed;
    plan.storeKeys = keys;
    plan.requestsPerClient = 24;
    plan.gameCode = kGameCode;
    for (int i = 0; i < 8; ++i) plan.players.push_back({"x" + std::to_string(i), "pw"});
    for (int i = 0; i < 4; ++i) plan.uploadPlayers.push_back({"u" + std::to_string(i), "pw"});
    for (const auto* group : {&plan.players, &plan.uploadPlayers}) {
        for (const Player& p : *group) {
            for (int port : plan.ports) ASSERT_TRUE(server_load::CreatePlayer(port, p));
        }
    }
    const std::vector<StoredState> before =
        server_load::ReadAll(first->port(), plan.players, kGameCode);

    const LoadResult result = server_load::RunLoad(plan);

    EXPECT_EQ(result.otherStatus + result.refused + result.unanswered, 0);
    EXPECT_GT(result.gameovers, 0);
    EXPECT_GT(result.orders.credited, 0);
    EXPECT_GT(result.orders.resends, 0);
    EXPECT_EQ(result.orders.resendsRefused, result.orders.resends)
        << "every resent order is refused as already credited";
    long long applied = 0;
    for (const auto& u : result.uploads) {
        applied += u.applied;
        EXPECT_EQ(u.ignored, 0) << "every upload comes from the login's address";
    }
    EXPECT_GT(applied, 0);
    const server_load::LoadAudit audit =
        server_load::AuditLoad(second->port(), plan, result, before);
    EXPECT_TRUE(audit.clean()) << audit.summary();
}

// The item upload has no password and counts only from the last login's address: a login
// through one instance must let the upload that lands on another count, and a later login
// elsewhere must end that right on every instance.
TEST_F(MultiInstanceTest, ALoginThroughOneInstanceDecidesTheItemUploadsOfAll) {
    auto first = instance();
    auto second = instance();
    ASSERT_TRUE(first->running() && second->running());
    HttpExchange http;
    auto send = [&](const ServerProcess& server, const wire::ServerRequest& request) {
        const auto r = http.exchange(server.baseUrl() + request.path, request.body);
        EXPECT_TRUE(r.succeeded) << r.error;
        return wire::ParseAccountReply(wire::ReplyText(r.data));
    };
    const std::array<int, 5> items{1, 2, 3, 4, 5};
    ASSERT_EQ(send(*first, wire::AccountRequest(true, "roam", "pw", 0)).code,
              wire::LoginCode::Created);
    EXPECT_EQ(send(*second, wire::ItemUploadRequest("roam", 500, items)).gameMoney, 500);

    const std::string login =
        testing_server::FormPost(wire::AccountRequest(false, "roam", "pw", 0).path,
                                 wire::AccountRequest(false, "roam", "pw", 0).body);
    RawConnection elsewhere(second->port(), "127.0.0.9");
    elsewhere.send(login);
    EXPECT_NE(elsewhere.readAll(5000).find("ID LI"), std::string::npos);
    const std::array<int, 5> none{};
    send(*first, wire::ItemUploadRequest("roam", 7, none));
    const wire::AccountReply kept = send(*first, wire::ItemDownloadRequest("roam"));
    EXPECT_EQ(kept.gameMoney, 500) << "the other device's login moved the right away";
    EXPECT_EQ(kept.items[4], 5);
}

// Guesses spread over the instances add up: two wrong passwords through each reach the lock
// count of four, and then even the right one is refused through either.
TEST_F(MultiInstanceTest, PasswordGuessesThroughSeveralInstancesLockTheNicknameOnAll) {
    const std::string config =
        R"({"maxConnectionsPerAddress": 1024, "loginFreeFailures": 3, "loginLockFailures": 4})";
    auto first = instance(config);
    auto second = instance(config);
    ASSERT_TRUE(first->running() && second->running());
    HttpExchange http;
    auto login = [&](const ServerProcess& server, const std::string& password) {
        const wire::ServerRequest request = wire::AccountRequest(false, "guard", password, 0);
        const auto r = http.exchange(server.baseUrl() + request.path, request.body);
        EXPECT_TRUE(r.succeeded) << r.error;
        return wire::ParseAccountReply(wire::ReplyText(r.data)).code;
    };
    const wire::ServerRequest create = wire::AccountRequest(true, "guard", "right", 0);
    ASSERT_TRUE(http.exchange(first->baseUrl() + create.path, create.body).succeeded);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(login(*first, "wrong"), wire::LoginCode::WrongPassword);
        EXPECT_EQ(login(*second, "wrong"), wire::LoginCode::WrongPassword);
    }
    EXPECT_EQ(login(*first, "right"), wire::LoginCode::WrongPassword) << "locked on the first";
    EXPECT_EQ(login(*second, "right"), wire::LoginCode::WrongPassword) << "and on the second";
}

// Each instance remembers passwords that passed the hash. When the stored hash changes under it
// (another instance, or an operator, set a new password) the remembered pair must not let the
// old password in, and the new one must work at once.
TEST_F(MultiInstanceTest, ARememberedPasswordStopsCountingOnceTheStoredHashChanges) {
    auto server = instance();
    ASSERT_TRUE(server->running());
    HttpExchange http;
    auto login = [&](const std::string& password, bool create = false) {
        const wire::ServerRequest request = wire::AccountRequest(create, "swap", password, 0);
        const auto r = http.exchange(server->baseUrl() + request.path, request.body);
        EXPECT_TRUE(r.succeeded) << r.error;
        return wire::ParseAccountReply(wire::ReplyText(r.data)).code;
    };
    ASSERT_EQ(login("old", true), wire::LoginCode::Created);
    ASSERT_EQ(login("old"), wire::LoginCode::LoggedIn);

    ASSERT_GE(sodium_init(), 0);
    const auto hash = server::PasswordHasher(1, 8192).hash("new");
    ASSERT_TRUE(hash);
    PGconn* c = PQconnectdb(database_.c_str());
    const char* values[] = {hash->c_str()};
    PGresult* r = PQexecParams(c, "UPDATE accounts SET password_hash = $1 WHERE nickname = 'swap'",
                               1, nullptr, values, nullptr, nullptr, 0);
    EXPECT_EQ(PQresultStatus(r), PGRES_COMMAND_OK) << PQerrorMessage(c);
    PQclear(r);
    PQfinish(c);

    EXPECT_EQ(login("old"), wire::LoginCode::WrongPassword);
    EXPECT_EQ(login("new"), wire::LoginCode::LoggedIn);
}

TEST_F(MultiInstanceTest, HealthIsOkWhileTheStoreAnswersAndUnavailableWhenItStops) {
    auto first = instance();
    auto second = instance();
    ASSERT_TRUE(first->running() && second->running());
    for (const auto* server : {first.get(), second.get()}) {
        const std::string reply = Get(server->port(), "/health");
        EXPECT_TRUE(StartsWith(reply, "HTTP/1.1 200")) << reply;
        EXPECT_NE(reply.find("\r\n\r\nok\n"), std::string::npos) << reply;
    }
    // Only the health check is served to GET.
    EXPECT_TRUE(StartsWith(Get(first->port(), "/notice.php"), "HTTP/1.1 405"));
    cluster_.reset();
    const std::string down = Get(first->port(), "/health");
    EXPECT_TRUE(StartsWith(down, "HTTP/1.1 503")) << down;
    EXPECT_TRUE(first->alive());
}

}  // namespace
