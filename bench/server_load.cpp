// Load on the real server over loopback: logins, record reads and game-over writes from 8 and 64
// clients at once, with the password hash at its default (interactive) limits. Reports requests
// per second, p50 and p99 latency, and checks every game-over win against the stored balances.
//
//   bench_server_load [--seconds S] [--clients 8,64] [--port N (a running server)]
//
// Without --port it starts tumblewick-server on a free port with a fresh data directory.

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "BenchServer.h"
#include "GameLoad.h"

namespace {

using server_load::LoadPlan;
using server_load::LoadResult;
using server_load::Player;
using server_load::StoredState;
using server_load::Traffic;

// A port of 0 means none was given, and main then starts a server of its own.
struct Options {
    double seconds = 3;
    std::vector<int> clients{8, 64};
    int port = 0;
};

// Reads flags as name and value pairs; an unknown name ends in the usage text. A value that atof
// cannot read becomes 0, so the last check rejects it for --seconds.
bool ParseOptions(int argc, char** argv, Options& o) {
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string name = argv[i];
        const std::string value = argv[i + 1];
        if (name == "--seconds") {
            o.seconds = std::atof(value.c_str());
        } else if (name == "--port") {
            o.port = std::atoi(value.c_str());
        } else if (name == "--clients") {
            // Clearing first makes the given list replace the default 8 and 64 instead of adding
            // to it.
            o.clients.clear();
            std::stringstream list(value);
            for (std::string n; std::getline(list, n, ',');)
                o.clients.push_back(std::atoi(n.c_str()));
        } else {
            return false;
        }
    }
    // argc counts the program name, so whole pairs leave it odd: one flag with its value gives 3.
    // A last flag without a value makes it even, and the loop never looks at it.
    return argc % 2 == 1 && o.seconds > 0;
}

std::vector<Player> MakePlayers(int port, int count) {
    std::vector<Player> players;
    for (int i = 0; i < count; ++i) {
        // Names and passwords depend on the index alone, so a server reached with --port may know
        // these players from an earlier run.
        players.push_back({"load" + std::to_string(i), "secret-" + std::to_string(i * 31 + 7)});
    }
    // Creating hashes each password at the interactive limits; a few at a time.
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        // Thread t takes players t, t + 8, t + 16 and so on, so no index is shared and no lock is
        // needed. t is copied because the loop changes it; the references stay valid until the
        // joins below.
        threads.emplace_back([&, t] {
            for (int i = t; i < count; i += 8) {
                if (!server_load::CreatePlayer(port, players[i])) {
                    std::fprintf(stderr, "cannot create %s\n", players[i].nickname.c_str());
                }
            }
        });
    }
    for (std::thread& t : threads) t.join();
    return players;
}

// Coins are summed over the players of one phase; a player adds at most one to lostRecords.
struct Damage {
    long long lostCoins = 0;
    long long extraCoins = 0;
    int lostRecords = 0;
};

// Players, before and the tallies are matched by index, so all three must keep the same order.
Damage Check(const LoadPlan& plan, const std::vector<StoredState>& before, const LoadResult& r) {
    Damage d;
    for (std::size_t i = 0; i < plan.players.size(); ++i) {
        const auto after = server_load::ReadStored(plan.port, plan.players[i], plan.gameCode);
        if (!after) {
            ++d.lostRecords;
            continue;
        }
        const server_load::PlayerTally& t = r.tallies[i];
        // Only the gain during the phase counts. With 50 confirmed and 10 unconfirmed coins, a
        // gain of 40 is 10 lost, 55 is accepted, and 70 is 10 extra.
        const long long applied = after->coins - before[i].coins;
        d.lostCoins += std::max(0LL, t.confirmedCoins - applied);
        d.extraCoins += std::max(0LL, applied - t.confirmedCoins - t.unconfirmedCoins);
        // A lower score must not replace a better one: with 900 before and 700 confirmed, anything
        // stored below 900 counts as lost.
        if (after->bestPoint < std::max(before[i].bestPoint, t.confirmedBestPoint)) ++d.lostRecords;
    }
    return d;
}

const char* NameOf(Traffic t) {
    switch (t) {
        case Traffic::Login:
            return "login";
        case Traffic::Records:
            return "records";
        case Traffic::Gameover:
            return "gameover";
        case Traffic::Mixed:
            return "mixed";
    }
    return "?";
}

void RunPhase(int port, const std::vector<Player>& players, int clients, Traffic traffic,
              double seconds) {
    LoadPlan plan;
    plan.port = port;
    plan.clients = clients;
    plan.traffic = traffic;
    // Takes the first players of the list, which must hold at least as many as there are clients.
    plan.players.assign(players.begin(), players.begin() + clients);
    plan.duration = std::chrono::milliseconds(static_cast<long long>(seconds * 1000));
    // Read before the load starts, since earlier phases leave coins behind. A failed read adds an
    // empty state, which keeps the indexes aligned.
    std::vector<StoredState> before;
    for (const Player& p : plan.players)
        before.push_back(server_load::ReadStored(port, p, plan.gameCode).value_or(StoredState{}));
    const LoadResult r = server_load::RunLoad(plan);
    std::printf("%-9s %4d %10.0f %9.2f %9.2f %8lld %6lld %6lld %6lld", NameOf(traffic), clients,
                r.requestsPerSecond(), r.percentileMs(0.5), r.percentileMs(0.99), r.ok, r.refused,
                r.otherStatus, r.unanswered);
    if (traffic == Traffic::Gameover) {
        const Damage d = Check(plan, before, r);
        std::printf("  lost coins %lld, extra coins %lld, lost records %d", d.lostCoins,
                    d.extraCoins, d.lostRecords);
    }
    std::printf("\n");
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!ParseOptions(argc, argv, options)) {
        std::fprintf(stderr,
                     "usage: bench_server_load [--seconds S] [--clients 8,64] [--port N]\n");
        return 2;
    }
    // Writing to a connection the server has closed would otherwise end the whole process.
    std::signal(SIGPIPE, SIG_IGN);
    // Declared out here so that a started server lives until main returns.
    std::unique_ptr<BenchServer> server;
    int port = options.port;
    if (port == 0) {
        server = std::make_unique<BenchServer>("tw-load");
        port = server->port();
    }
    if (port <= 0) {
        std::fprintf(stderr, "the server did not start\n");
        return 1;
    }
    // The accounts are created once, for the largest client count, and smaller phases reuse the
    // first of them.
    int most = 1;
    for (int c : options.clients) most = std::max(most, c);
    const std::vector<Player> players = MakePlayers(port, most);
    std::printf("%-9s %4s %10s %9s %9s %8s %6s %6s %6s\n", "traffic", "cli", "req/s", "p50 ms",
                "p99 ms", "200", "403", "other", "unans");
    for (int clients : options.clients) {
        for (Traffic t : {Traffic::Login, Traffic::Records, Traffic::Gameover})
            RunPhase(port, players, clients, t, options.seconds);
    }
    return 0;
}
