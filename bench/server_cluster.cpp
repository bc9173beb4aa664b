// Several server instances on one PostgreSQL database, as behind a load balancer, beside one
// instance on SQLite: 64 loopback clients split over the instances send game overs to 16
// shared accounts. Reports game overs per second, p50 and p99 latency, and checks every
// acknowledged win against the stored balances (lost or doubled coins).
//
//   bench_server_cluster [--seconds S] [--instances 1,2]
//
// The PostgreSQL cluster is a throwaway one in a temporary folder, fsync on like the SQLite
// store's synchronous=FULL, so both pay for durable commits.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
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
#include <thread>
#include <vector>

#include "GameLoad.h"
#include "ThrowawayPostgres.h"

namespace {

using server_load::LoadPlan;
using server_load::LoadResult;
using server_load::Player;
using server_load::StoredState;

constexpr int kClients = 64;
constexpr int kAccounts = 16;

// One server process on a free port with `database` as its store.
class Instance {
  public:
    explicit Instance(const std::string& database) {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "tw-cluster-XXXXXX").string();
        if (!mkdtemp(pattern.data())) return;
        dir_ = pattern;
        const std::string config = dir_ + "/load.json";
        std::ofstream(config) << R"({"maxConnectionsPerAddress": 1024})";
        const std::string store = database.empty() ? "sqlite:" + dir_ + "/server.sqlite" : database;
        int out[2];
        if (pipe(out) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            dup2(out[1], STDOUT_FILENO);
            const int log = open((dir_ + "/server.log").c_str(), O_WRONLY | O_CREAT, 0600);
            dup2(log, STDERR_FILENO);
            execl(TW_SERVER_BINARY, TW_SERVER_BINARY, "--config", config.c_str(), "--port", "0",
                  "--data-dir", dir_.c_str(), "--database", store.c_str(),
                  static_cast<char*>(nullptr));
            _exit(127);
        }
        close(out[1]);
        std::string line;
        char c = 0;
        pollfd p{out[0], POLLIN, 0};
        while (line.size() < 200 && poll(&p, 1, 10000) > 0 && read(out[0], &c, 1) == 1 && c != '\n')
            line += c;
        close(out[0]);
        const std::size_t colon = line.rfind(':');
        port_ = colon == std::string::npos ? 0 : std::atoi(line.c_str() + colon + 1);
    }
    ~Instance() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
        std::error_code ec;
        if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
    }
    int port() const { return port_; }

  private:
    pid_t pid_ = -1;
    int port_ = 0;
    std::string dir_;
};

void Measure(const char* store, int instances, const std::string& database, double seconds) {
    std::vector<std::unique_ptr<Instance>> servers;
    for (int i = 0; i < instances; ++i) {
        servers.push_back(std::make_unique<Instance>(database));
        if (servers.back()->port() <= 0) {
            std::fprintf(stderr, "an instance did not start\n");
            return;
        }
    }
    std::vector<Player> players;
    for (int i = 0; i < kAccounts; ++i)
        players.push_back({"c" + std::to_string(i), "secret-" + std::to_string(i * 7 + 3)});
    const int first = servers[0]->port();
    std::vector<StoredState> before;
    for (const Player& p : players) {
        // One login per instance puts the password in each one's credential cache.
        for (auto& s : servers) server_load::CreatePlayer(s->port(), p);
        before.push_back(server_load::ReadStored(first, p, 3).value_or(StoredState{}));
    }
    std::vector<LoadResult> results(servers.size());
    std::vector<std::thread> loads;
    for (std::size_t i = 0; i < servers.size(); ++i) {
        loads.emplace_back([&, i] {
            LoadPlan plan;
            plan.port = servers[i]->port();
            plan.clients = kClients / instances;
            plan.players = players;
            plan.duration = std::chrono::milliseconds(static_cast<long long>(seconds * 1000));
            results[i] = server_load::RunLoad(plan);
        });
    }
    for (auto& t : loads) t.join();
    double perSecond = 0;
    long long ok = 0;
    long long failed = 0;
    std::vector<std::uint32_t> latencies;
    for (const LoadResult& r : results) {
        perSecond += r.requestsPerSecond();
        ok += r.ok;
        failed += r.refused + r.otherStatus + r.unanswered;
        latencies.insert(latencies.end(), r.latencyMicros.begin(), r.latencyMicros.end());
    }
    std::sort(latencies.begin(), latencies.end());
    auto percentile = [&](double f) {
        if (latencies.empty()) return 0.0;
        return latencies[static_cast<std::size_t>(f * (latencies.size() - 1))] / 1000.0;
    };
    long long lost = 0;
    long long extra = 0;
    for (std::size_t i = 0; i < players.size(); ++i) {
        long long confirmed = 0;
        long long unconfirmed = 0;
        for (const LoadResult& r : results) {
            confirmed += r.tallies[i].confirmedCoins;
            unconfirmed += r.tallies[i].unconfirmedCoins;
        }
        const auto after = server_load::ReadStored(first, players[i], 3);
        const long long applied = after ? after->coins - before[i].coins : 0;
        lost += std::max(0LL, confirmed - applied);
        extra += std::max(0LL, applied - confirmed - unconfirmed);
    }
    std::printf("%-10s %9d %10.0f %9.2f %9.2f %8lld %7lld  lost coins %lld, extra coins %lld\n",
                store, instances, perSecond, percentile(0.5), percentile(0.99), ok, failed, lost,
                extra);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    double seconds = 3;
    std::vector<int> counts{1, 2};
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string name = argv[i];
        if (name == "--seconds") {
            seconds = std::atof(argv[i + 1]);
        } else if (name == "--instances") {
            counts.clear();
            std::stringstream list(argv[i + 1]);
            for (std::string n; std::getline(list, n, ',');) counts.push_back(std::atoi(n.c_str()));
        } else {
            std::fprintf(stderr, "usage: bench_server_cluster [--seconds S] [--instances 1,2]\n");
            return 2;
        }
    }
    std::signal(SIGPIPE, SIG_IGN);
    std::printf("%-10s %9s %10s %9s %9s %8s %7s\n", "store", "instances", "gameover/s", "p50 ms",
                "p99 ms", "200", "failed");
    Measure("sqlite", 1, "", seconds);
    testing_server::ThrowawayPostgres cluster(true);
    if (!cluster.error().empty()) {
        std::fprintf(stderr, "%s\n", cluster.error().c_str());
        return 1;
    }
    for (int n : counts) {
        if (n >= 1 && n <= kClients) Measure("postgresql", n, cluster.newDatabase(), seconds);
    }
    return 0;
}
