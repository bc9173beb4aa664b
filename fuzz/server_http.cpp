// Raw bytes as one client connection: through libmicrohttpd's request parser, the front end's
// caps and refusals, and the routes to the game service and the web site on a private in-memory
// database (holding a few records, one under a nickname with markup). The
// answer must be nothing (a dropped connection) or one HTTP response.

#include <sodium.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "AccountStore.h"
#include "GameService.h"
#include "HttpFrontend.h"
#include "Routes.h"
#include "ServerConfig.h"
#include "site/Site.h"

namespace {

struct Harness {
    Harness() {
        if (sodium_init() < 0) std::abort();
        config.pwhashOpsLimit = 1;
        config.pwhashMemLimit = 8192;
        config.testEndpoints = true;
        std::string error;
        store = server::AccountStore::open(":memory:", error);
        if (!store) std::abort();
        service = std::make_unique<server::GameService>(config, *store, [](const std::string&) {});
        for (const char* nickname : {"amy", "<b>x</b>&'\"", "zed"}) {
            store->create(nickname, "h", 0);
            server::AccountStore::GameResult result;
            result.record = server::Record{1, 70, 9};
            store->applyGameResult(nickname, result);
        }
        site = std::make_unique<server::site::Site>(*store, [](const std::string&) {});
        handler = server::MakeRequestHandler(*service, config, site.get());
        limits.servesGet = server::site::IsSitePath;
        // Small enough that inputs can cross the body cap.
        limits.maxBodyBytes = 1024;
    }
    server::ServerConfig config;
    std::unique_ptr<server::AccountStore> store;
    std::unique_ptr<server::GameService> service;
    std::unique_ptr<server::site::Site> site;
    server::HttpHandler handler;
    server::FrontendLimits limits;
};

std::string Drain(int fd) {
    std::string out;
    char buffer[4096];
    ssize_t n;
    while ((n = read(fd, buffer, sizeof buffer)) > 0) out.append(buffer, static_cast<size_t>(n));
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Harness harness;
    int pair[2];
    if (socketpair(AF_UNIX, SOCK_STREAM, 0, pair) != 0) std::abort();
    // A socket pair buffers far more than -max_len, so the whole input is written at once.
    if (size > 0 && write(pair[0], data, size) != static_cast<ssize_t>(size)) std::abort();
    shutdown(pair[0], SHUT_WR);
    server::HttpFrontend::ServeOnce(pair[1], harness.handler, harness.limits);
    const std::string answer = Drain(pair[0]);
    close(pair[0]);
    if (!answer.empty() && answer.rfind("HTTP/1.", 0) != 0) std::abort();
    return 0;
}
