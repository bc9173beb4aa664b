// One game request through the whole HTTP front end on loopback (connect, libmicrohttpd's
// parser, the routes and the service, the reply, the close), beside the floor of the same
// request answered by the service alone, with and without 1,000 silent connections held open,
// and with and without its request log line (written to /dev/null).

#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <sodium.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "AccountStore.h"
#include "GameService.h"
#include "HttpFrontend.h"
#include "RequestLogLine.h"
#include "Routes.h"
#include "ServerConfig.h"
#include "StructuredLog.h"
#include "shared/ServerRequest.h"

namespace {

struct Server {
    explicit Server(bool logRequests = false) {
        if (sodium_init() < 0) std::abort();
        config.pwhashOpsLimit = 1;
        config.pwhashMemLimit = 8192;
        std::string error;
        store = server::AccountStore::open(":memory:", error);
        service = std::make_unique<server::GameService>(config, *store, [](const std::string&) {});
        frontend = std::make_unique<server::HttpFrontend>(
            server::MakeRequestHandler(*service, config), server::FrontendLimits{},
            [](const std::string&) {});
        if (logRequests) frontend->setRequestLogger(server::RequestLogLines(log, true));
        if (!frontend->listen("127.0.0.1", 0, error)) std::abort();
    }
    ~Server() {
        frontend.reset();
        std::fclose(sink);
    }
    std::FILE* sink = std::fopen("/dev/null", "w");
    server::StructuredLog log{sink, "bench"};
    server::ServerConfig config;
    std::unique_ptr<server::AccountStore> store;
    std::unique_ptr<server::GameService> service;
    std::unique_ptr<server::HttpFrontend> frontend;
};

int Connect(int port) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(static_cast<uint16_t>(port));
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) std::abort();
    return fd;
}

// The notice request as the game sends it: the first request of every start.
std::string NoticeBytes() {
    const wire::ServerRequest r = wire::NoticeRequest(2);
    return "POST " + r.path +
           " HTTP/1.1\r\nHost: 127.0.0.1\r\nAccept: */*\r\nContent-Type: "
           "application/x-www-form-urlencoded\r\nContent-Length: " +
           std::to_string(r.body.size()) + "\r\n\r\n" + r.body;
}

void BM_NoticeThroughTheFrontEnd(benchmark::State& state) {
    rlimit limit{};
    getrlimit(RLIMIT_NOFILE, &limit);
    limit.rlim_cur = limit.rlim_max;
    setrlimit(RLIMIT_NOFILE, &limit);
    Server s(state.range(1) != 0);
    std::vector<int> idle;
    // Silent peers stay within the per-address cap by coming from 127.0.1.x.
    for (int i = 0; i < state.range(0); ++i) {
        const int fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in from{};
        from.sin_family = AF_INET;
        from.sin_addr.s_addr = htonl(0x7f000100u + static_cast<uint32_t>(i / 50 + 2));
        bind(fd, reinterpret_cast<sockaddr*>(&from), sizeof from);
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(static_cast<uint16_t>(s.frontend->port()));
        to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to);
        idle.push_back(fd);
    }
    const std::string request = NoticeBytes();
    char buffer[4096];
    for (auto _ : state) {
        const int fd = Connect(s.frontend->port());
        if (send(fd, request.data(), request.size(), MSG_NOSIGNAL) < 0) std::abort();
        while (recv(fd, buffer, sizeof buffer, 0) > 0) {
        }
        close(fd);
    }
    for (int fd : idle) close(fd);
}
BENCHMARK(BM_NoticeThroughTheFrontEnd)
    ->Args({0, 0})
    ->Args({0, 1})
    ->Args({1000, 0})
    ->ArgNames({"idle", "logged"})
    ->UseRealTime();

void BM_NoticeServiceOnly(benchmark::State& state) {
    Server s;
    const wire::ServerRequest r = wire::NoticeRequest(2);
    for (auto _ : state) benchmark::DoNotOptimize(s.service->handle(r.path, r.body, "127.0.0.1"));
}
BENCHMARK(BM_NoticeServiceOnly);

}  // namespace

BENCHMARK_MAIN();
