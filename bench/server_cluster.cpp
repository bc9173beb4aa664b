// The drill: several server instances on one PostgreSQL database, as behind a load balancer,
// beside one instance on PostgreSQL and one on SQLite. 64 loopback clients spread every request
// over the instances: game overs and signed purchases (unique order ids, every third sent again
// to the next instance) to 16 shared accounts, item uploads to 8 others. Reports requests per
// second (and game overs, purchases, uploads), p50 and p99 latency, and checks every
// acknowledged change against what was stored: lost or extra coins, best points, orders
// credited twice, uploads not kept whole.
//
//   bench_server_cluster [--seconds S] [--instances 1,2] [--traffic mixed|gameover]
//                        [--prepared on|off] [--log all|problems] [--sqlite on|off]
//
// The PostgreSQL cluster is a throwaway one in a temporary folder, fsync on like the SQLite
// store's synchronous=FULL, so both pay for durable commits.

#include <signal.h>
#include <sodium.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "BenchServer.h"
#include "GameLoad.h"
#include "LoadAudit.h"
#include "ThrowawayPostgres.h"

namespace {

using server_load::LoadPlan;
using server_load::LoadResult;
using server_load::Player;
using server_load::StoredState;

constexpr int kClients = 64;
constexpr int kAccounts = 16;
constexpr int kUploadAccounts = 8;
constexpr int kGameCode = 3;

struct Options {
    double seconds = 30;
    std::vector<int> instances{1, 2};
    server_load::Traffic traffic = server_load::Traffic::Mixed;
    bool prepared = true;
    bool logAll = true;
    bool sqlite = true;
};

std::vector<Player> Accounts(const std::string& prefix, int count) {
    std::vector<Player> players;
    for (int i = 0; i < count; ++i) {
        players.push_back({prefix + std::to_string(i), "secret-" + std::to_string(i * 7 + 3)});
    }
    return players;
}

std::string Settings(const Options& o, const server_load::StoreKeys& keys) {
    return R"(, "storePublicKey": ")" + keys.publicHex + R"(", "postgresPreparedStatements": )" +
           (o.prepared ? "true" : "false") + R"(, "logAllRequests": )" +
           (o.logAll ? "true" : "false");
}

void Measure(const char* store, int instances, const std::string& database, const Options& o) {
    const server_load::StoreKeys keys = server_load::MakeStoreKeys();
    std::vector<std::unique_ptr<BenchServer>> servers;
    LoadPlan plan;
    for (int i = 0; i < instances; ++i) {
        servers.push_back(std::make_unique<BenchServer>("tw-cluster", database, Settings(o, keys)));
        if (servers.back()->port() <= 0) {
            std::fprintf(stderr, "an instance did not start\n");
            return;
        }
        plan.ports.push_back(servers.back()->port());
    }
    plan.clients = kClients;
    plan.traffic = o.traffic;
    plan.players = Accounts("c", kAccounts);
    if (o.traffic == server_load::Traffic::Mixed)
        plan.uploadPlayers = Accounts("u", kUploadAccounts);
    plan.storeKeys = keys;
    plan.orderPrefix = std::string(store) + std::to_string(instances);
    plan.gameCode = kGameCode;
    plan.duration = std::chrono::milliseconds(static_cast<long long>(o.seconds * 1000));
    // One login per instance puts each password in every instance's credential cache.
    for (const auto* group : {&plan.players, &plan.uploadPlayers}) {
        for (const Player& p : *group) {
            for (int port : plan.ports) server_load::CreatePlayer(port, p);
        }
    }
    const std::vector<StoredState> before =
        server_load::ReadAll(plan.ports.front(), plan.players, kGameCode);
    const LoadResult r = server_load::RunLoad(plan);
    const server_load::LoadAudit audit = server_load::AuditLoad(plan.ports.back(), plan, r, before);
    long long uploads = 0;
    for (const auto& u : r.uploads) uploads += u.applied;
    const double s = r.seconds > 0 ? r.seconds : 1;
    std::printf("%-10s %9d %9.0f %10.0f %9.0f %9.0f %8.2f %8.2f %7lld %7lld  %s\n", store,
                instances, r.requestsPerSecond(), r.gameovers / s, r.orders.credited / s,
                uploads / s, r.percentileMs(0.5), r.percentileMs(0.99), r.orders.resendsRefused,
                r.otherStatus + r.refused + r.unanswered,
                audit.clean() ? "clean" : audit.summary().c_str());
    std::fflush(stdout);
}

bool ParseOptions(int argc, char** argv, Options& o) {
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string name = argv[i];
        const std::string value = argv[i + 1];
        if (name == "--seconds") {
            o.seconds = std::atof(value.c_str());
        } else if (name == "--instances") {
            o.instances.clear();
            std::stringstream list(value);
            for (std::string n; std::getline(list, n, ',');)
                o.instances.push_back(std::atoi(n.c_str()));
        } else if (name == "--traffic") {
            o.traffic =
                value == "gameover" ? server_load::Traffic::Gameover : server_load::Traffic::Mixed;
        } else if (name == "--prepared") {
            o.prepared = value != "off";
        } else if (name == "--log") {
            o.logAll = value != "problems";
        } else if (name == "--sqlite") {
            o.sqlite = value != "off";
        } else {
            return false;
        }
    }
    return argc % 2 == 1;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (!ParseOptions(argc, argv, o) || sodium_init() < 0) {
        std::fprintf(stderr,
                     "usage: bench_server_cluster [--seconds S] [--instances 1,2] "
                     "[--traffic mixed|gameover] [--prepared on|off] [--log all|problems] "
                     "[--sqlite on|off]\n");
        return 2;
    }
    std::signal(SIGPIPE, SIG_IGN);
    std::printf("%d clients, %.0f s, %s, prepared %s, log %s\n", kClients, o.seconds,
                o.traffic == server_load::Traffic::Mixed ? "mixed" : "game overs",
                o.prepared ? "on" : "off", o.logAll ? "all" : "problems");
    std::printf("%-10s %9s %9s %10s %9s %9s %8s %8s %7s %7s  %s\n", "store", "instances", "req/s",
                "gameover/s", "bought/s", "upload/s", "p50 ms", "p99 ms", "409", "failed", "audit");
    if (o.sqlite) Measure("sqlite", 1, "", o);
    testing_server::ThrowawayPostgres cluster(true);
    if (!cluster.error().empty()) {
        std::fprintf(stderr, "%s\n", cluster.error().c_str());
        return 1;
    }
    for (int n : o.instances) {
        if (n >= 1 && n <= kClients) Measure("postgresql", n, cluster.newDatabase(), o);
    }
    return 0;
}
