// Cost of the wire protocol on both sides: reading a full account reply and building a game-over
// body in the game, and answering a login and a game over in the server (in-memory database),
// with the password hash limits of the tests and the interactive limits of the default setup, each
// with and without the credential cache that spares the hash for a pair it has verified.

#include <benchmark/benchmark.h>
#include <sodium.h>

#include <array>
#include <memory>
#include <string>

#include "AccountStore.h"
#include "GameService.h"
#include "ServerConfig.h"
#include "shared/ServerReply.h"
#include "shared/ServerRequest.h"

namespace {

const std::string kAccountReply =
    "\nID LIGameMoney5300GameMoneyEnditemdata1End12End23End34End45itemdataEnd";
constexpr std::array<int, 5> kItems{1, 2, 3, 4, 5};

void BM_ParseAccountReply(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(wire::ParseAccountReply(kAccountReply));
}
BENCHMARK(BM_ParseAccountReply);

void BM_ParseGameDataReply(benchmark::State& state) {
    std::string reply = "\n";
    for (int n = 1; n <= 8; ++n) {
        const std::string s = std::to_string(n);
        reply += "game0" + s + "12345point" + s + "15round" + s;
    }
    for (auto _ : state) benchmark::DoNotOptimize(wire::ParseGameDataReply(reply));
}
BENCHMARK(BM_ParseGameDataReply);

void BM_BuildGameoverRequest(benchmark::State& state) {
    const wire::GameoverValues v{"kim7", "pass word", 120, 5120, 3, 4500, 9};
    for (auto _ : state) benchmark::DoNotOptimize(wire::GameoverRequest(v, kItems));
}
BENCHMARK(BM_BuildGameoverRequest);

// A service over a private database with one account "kim7"/"pw"; without the credential cache
// every password check pays the full hash.
struct Service {
    explicit Service(bool interactiveHash, bool cached = true) {
        if (sodium_init() < 0) std::abort();
        if (!interactiveHash) {
            config.pwhashOpsLimit = 1;
            config.pwhashMemLimit = 8192;
        }
        if (!cached) config.credentialCacheEntries = 0;
        std::string error;
        store = server::AccountStore::open(":memory:", error);
        service = std::make_unique<server::GameService>(config, *store, [](const std::string&) {});
        service->handle("/Tesa2/nicknamecheck.php", "nickname=kim7&password=pw&coins=0",
                        "127.0.0.1");
    }
    server::ServerConfig config;
    std::unique_ptr<server::AccountStore> store;
    std::unique_ptr<server::GameService> service;
};

void BM_ServerLogin(benchmark::State& state) {
    Service s(state.range(0) != 0, state.range(1) != 0);
    const wire::ServerRequest login = wire::AccountRequest(true, "kim7", "pw", 0);
    for (auto _ : state)
        benchmark::DoNotOptimize(s.service->handle(login.path, login.body, "127.0.0.1"));
}
BENCHMARK(BM_ServerLogin)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->ArgNames({"interactiveHash", "cached"})
    ->Unit(benchmark::kMillisecond);

void BM_ServerGameover(benchmark::State& state) {
    Service s(false);
    const wire::GameoverValues v{"kim7", "pw", 10, 0, 2, 100, 3};
    const wire::ServerRequest over = wire::GameoverRequest(v, kItems);
    for (auto _ : state)
        benchmark::DoNotOptimize(s.service->handle(over.path, over.body, "127.0.0.1"));
}
BENCHMARK(BM_ServerGameover)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
