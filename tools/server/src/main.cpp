// tumblewick-server: the reference game server for local play and tests.

#include <httplib.h>
#include <sodium.h>
#include <sys/socket.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <mutex>
#include <thread>

#include "AccountStore.h"
#include "GameService.h"
#include "HttpFrontend.h"
#include "ServerConfig.h"

namespace {

std::mutex logMutex;

void LogLine(const std::string& line) {
    std::lock_guard lock(logMutex);
    std::fprintf(stderr, "tumblewick-server: %s\n", line.c_str());
}

void WarnAboutNotices(const server::ServerConfig& config) {
    for (const auto& [nation, text] : config.notice) {
        // The game ends the notice at the first "End" and keeps at most 1023 bytes of it.
        if (text.find("End") != std::string::npos || text.size() > 1023) {
            LogLine("notice for nation " + std::to_string(nation) +
                    " contains \"End\" or is longer than 1023 bytes; the game will cut it");
        }
    }
}

// Worker pool and request limits; `listenSocket` receives the socket once it is bound.
void ConfigureHttp(httplib::Server& http, const server::ServerConfig& config, int& listenSocket) {
    const std::size_t threads = config.threads > 0 ? static_cast<std::size_t>(config.threads) : 1;
    http.new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
    http.set_payload_max_length(64 * 1024);
    // Game requests come seconds apart; an idle kept-alive connection would only hold a worker.
    http.set_keep_alive_max_count(1);
    http.set_read_timeout(5, 0);
    http.set_write_timeout(5, 0);
    // SO_REUSEADDR only: the library's default SO_REUSEPORT would let a second server share the
    // port and split the game's requests between two databases.
    http.set_socket_options([&listenSocket](int sock) {
        int yes = 1;
        setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        listenSocket = sock;
    });
}

// The port bound (the one the system chose when the setting is 0); -1 when binding failed.
int Bind(httplib::Server& http, const server::ServerConfig& config) {
    if (config.port == 0) return http.bind_to_any_port(config.bindAddress);
    return http.bind_to_port(config.bindAddress, config.port) ? config.port : -1;
}

// Serves until SIGINT or SIGTERM; false when the listening socket failed first.
bool ServeUntilSignal(httplib::Server& http) {
    // Signals are taken by one thread that stops the server, since stop() is not signal-safe.
    std::thread stopper([&http] {
        sigset_t set;
        sigemptyset(&set);
        sigaddset(&set, SIGINT);
        sigaddset(&set, SIGTERM);
        int signal = 0;
        sigwait(&set, &signal);
        http.stop();
    });
    const bool served = http.listen_after_bind();
    if (!served) {
        LogLine("the listening socket failed");
        pthread_kill(stopper.native_handle(), SIGTERM);
    }
    stopper.join();
    return served;
}

int Serve(const server::ServerConfig& config) {
    std::error_code ec;
    std::filesystem::create_directories(config.dataDir, ec);
    std::string error;
    auto store = server::AccountStore::open(config.dataDir + "/server.sqlite", error);
    if (!store) {
        LogLine("cannot open the database in " + config.dataDir + ": " + error);
        return 1;
    }
    server::GameService service(config, *store, LogLine);
    httplib::Server http;
    int listenSocket = -1;
    ConfigureHttp(http, config, listenSocket);
    server::AddRoutes(http, service, config, LogLine);
    const int port = Bind(http, config);
    if (port <= 0) {
        LogLine("cannot bind " + config.bindAddress + ":" + std::to_string(config.port));
        return 1;
    }
    // The library listens with a backlog of 5; a burst of clients beyond it waits out a SYN retry.
    if (listenSocket >= 0) listen(listenSocket, 128);
    WarnAboutNotices(config);
    std::cout << "listening on " << config.bindAddress << ":" << port << std::endl;
    return ServeUntilSignal(http) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    const server::ConfigResult loaded =
        server::LoadConfig(std::vector<std::string>(argv + 1, argv + argc));
    if (loaded.showHelp) {
        std::cout << server::UsageText();
        return 0;
    }
    if (!loaded.ok) {
        LogLine(loaded.error);
        std::cerr << server::UsageText();
        return 2;
    }
    if (sodium_init() < 0) {
        LogLine("libsodium could not be initialised");
        return 1;
    }
    if (loaded.config.storePublicKey.empty())
        LogLine("no store public key configured (--store-public-key): purchases are refused");
    std::signal(SIGPIPE, SIG_IGN);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
    return Serve(loaded.config);
}
