// tumblewick-server: the reference game server for local play and tests.

#include <sodium.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "AccountStore.h"
#include "GameService.h"
#include "HttpFrontend.h"
#include "RequestLogLine.h"
#include "RequestNotes.h"
#include "Routes.h"
#include "ServerConfig.h"
#include "StructuredLog.h"
#include "site/Site.h"

namespace {

using server::LogLevel;

// The buffer starts zeroed and its last byte is withheld from gethostname, so the name stays
// terminated even if it is cut short.
std::string HostName() {
    char name[256] = {};
    if (gethostname(name, sizeof name - 1) != 0 || name[0] == '\0') return "tumblewick-server";
    return name;
}

// Built on first use, so errors found while the configuration is being loaded can already be
// logged; until setInstance is called, lines carry the host name.
server::StructuredLog& Log() {
    static server::StructuredLog log(stderr, HostName());
    return log;
}

void LogAt(LogLevel level, const std::string& line) {
    Log().write(level, "server", {{"msg", line}});
}

void LogLine(const std::string& line) {
    LogAt(LogLevel::Warn, line);
}

// The service's and the front end's notes: part of the request's own line while one is being
// answered on this thread, else a line of their own.
void LogNote(const std::string& line) {
    if (!server::RequestNotes::add(line)) LogLine(line);
}

// Only warns: the configuration stays as it is and the start goes on. The length is counted in
// bytes, so text in a multibyte encoding reaches the limit with fewer characters.
void WarnAboutNotices(const server::ServerConfig& config) {
    for (const auto& [nation, text] : config.notice) {
        // The game ends the notice at the first "End" and keeps at most 1023 bytes of it.
        if (text.find("End") != std::string::npos || text.size() > 1023) {
            LogLine("notice for nation " + std::to_string(nation) +
                    " contains \"End\" or is longer than 1023 bytes; the game will cut it");
        }
    }
}

// Binary mode keeps the bytes exactly as stored. `text` is untouched when the file cannot be
// opened, and an empty file counts as read.
bool ReadFile(const std::string& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    text = buffer.str();
    return true;
}

// Limits of the HTTP front end; false with `error` when a TLS file cannot be read.
bool FrontendLimitsOf(const server::ServerConfig& config, server::FrontendLimits& limits,
                      std::string& error) {
    limits.threads = static_cast<unsigned>(config.threads);
    limits.requestDeadline = std::chrono::milliseconds(config.requestDeadlineMs);
    limits.maxConnections = static_cast<unsigned>(config.maxConnections);
    limits.maxConnectionsPerAddress = static_cast<unsigned>(config.maxConnectionsPerAddress);
    // Each range was checked when the configuration was read.
    for (const std::string& proxy : config.trustedProxies) {
        if (auto range = server::ParseAddressRange(proxy)) limits.trustedProxies.push_back(*range);
    }
    // The certificate setting alone decides whether TLS is used: without it the key file is not
    // looked at and both TLS strings stay as they were.
    if (config.tlsCertFile.empty()) return true;
    // The limits carry the contents of the files, not their paths.
    if (!ReadFile(config.tlsCertFile, limits.tlsCertificate) ||
        !ReadFile(config.tlsKeyFile, limits.tlsKey)) {
        error = "cannot read the TLS certificate or key file";
        return false;
    }
    return true;
}

// Every connection needs a descriptor; the soft limit (often 1024) would refuse long before
// the connection cap does.
void RaiseDescriptorLimit() {
    rlimit limit{};
    // A process may raise its soft limit up to the hard one without privileges. If either call
    // fails, the server carries on with the limit it has.
    if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
        limit.rlim_cur = limit.rlim_max;
        setrlimit(RLIMIT_NOFILE, &limit);
    }
}

void WarnAboutPlainText(const server::ServerConfig& config) {
    // Silent with TLS or on a loopback address, where passwords do not cross a network in clear.
    if (!config.tlsCertFile.empty() || server::IsLoopbackAddress(config.bindAddress)) return;
    LogLine("warning: listening on " + config.bindAddress +
            " without TLS; passwords will cross the network in clear (set tlsCertFile and "
            "tlsKeyFile)");
}

// Serves until SIGINT or SIGTERM.
void WaitForStopSignal() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    int signal = 0;
    // sigwait takes a pending signal instead of letting a handler run. That needs both signals
    // blocked in every thread, which main arranges before calling Serve.
    sigwait(&set, &signal);
}

// Opens the store, builds the service, the site and the front end on top of it, then blocks until
// a stop signal; the result is the process's exit code. Locals are destroyed in reverse order, so
// `http` goes before the site, service and store that its handler uses. Keep the declarations in
// this order.
int Serve(const server::ServerConfig& config) {
    std::string error;
    std::string database = config.database;
    if (database.empty()) {
        std::error_code ec;
        // This overload reports through `ec` instead of throwing, and the result is not examined
        // here; the start goes on to opening the store.
        std::filesystem::create_directories(config.dataDir, ec);
        // A dataDir of "data" gives "sqlite:data/server.sqlite".
        database = "sqlite:" + config.dataDir + "/server.sqlite";
    }
    const server::StoreOptions options{config.postgresConnections,
                                       config.postgresStatementTimeoutMs,
                                       config.postgresPreparedStatements};
    auto store = server::AccountStore::open(database, options, error);
    if (!store) {
        // A PostgreSQL URI may hold a password: name only the kind of store.
        const bool sqlite = database.rfind("sqlite:", 0) == 0;
        const std::string what = sqlite ? database : "the PostgreSQL database";
        // libpq's messages run over several lines; a log line is one.
        std::string reason = error;
        std::replace(reason.begin(), reason.end(), '\n', ' ');
        LogAt(LogLevel::Error, "cannot open " + what + ": " + reason);
        return 1;
    }
    server::GameService service(config, *store, LogNote);
    server::FrontendLimits limits;
    if (!FrontendLimitsOf(config, limits, error)) {
        LogAt(LogLevel::Error, error);
        return 1;
    }
    server::site::Site site(*store, LogNote);
    // Must be set before `limits` is passed to the front end below; it is the test that lets GET
    // and HEAD through for the site's paths.
    limits.servesGet = server::site::IsSitePath;
    // Done before the front end listens, so the higher limit is in force when the first connection
    // arrives.
    RaiseDescriptorLimit();
    server::HttpFrontend http(server::MakeRequestHandler(service, config, &site), limits, LogNote);
    // Set before listen, so the first request already has a logger.
    http.setRequestLogger(server::RequestLogLines(Log(), config.logAllRequests));
    if (!http.listen(config.bindAddress, config.port, error)) {
        LogAt(LogLevel::Error, error);
        return 1;
    }
    // The port is asked for only after listen has succeeded. A host named "alpha" on port 8080
    // then logs as "alpha:8080", unless a name is configured.
    Log().setInstance(config.instanceName.empty() ? HostName() + ":" + std::to_string(http.port())
                                                  : config.instanceName);
    Log().write(LogLevel::Info, "start",
                {{"address", config.bindAddress},
                 {"port", std::to_string(http.port())},
                 {"store", database.rfind("sqlite:", 0) == 0 ? "sqlite" : "postgresql"}});
    WarnAboutPlainText(config);
    WarnAboutNotices(config);
    // Goes to standard output while the log goes to standard error; endl flushes, so a program
    // reading through a pipe sees the line at once.
    std::cout << "listening on " << config.bindAddress << ":" << http.port() << std::endl;
    WaitForStopSignal();
    Log().write(LogLevel::Info, "stop", {});
    return 0;
}

}  // namespace

// Exits with 0 after the help text or a normal stop, 1 when the start fails and 2 when the
// configuration is not accepted. The signal setup has to come before Serve, which builds the front
// end.
int main(int argc, char** argv) {
    const server::ConfigResult loaded =
        server::LoadConfig(std::vector<std::string>(argv + 1, argv + argc));
    if (loaded.showHelp) {
        std::cout << server::UsageText();
        return 0;
    }
    if (!loaded.ok) {
        LogAt(LogLevel::Error, loaded.error);
        std::cerr << server::UsageText();
        return 2;
    }
    // Set this early so that the messages below, and those of a failed start, already carry the
    // configured name.
    if (!loaded.config.instanceName.empty()) Log().setInstance(loaded.config.instanceName);
    // Returns 1 when the library was already initialised, so only a negative value is a failure.
    // It has to run before libsodium is used, as it is for the site's page tags.
    if (sodium_init() < 0) {
        LogAt(LogLevel::Error, "libsodium could not be initialised");
        return 1;
    }
    if (loaded.config.storePublicKey.empty())
        LogLine("no store public key configured (--store-public-key): purchases are refused");
    // Writing to a connection the peer has closed raises SIGPIPE, which would end the process by
    // default; ignored, the write fails with an error instead.
    std::signal(SIGPIPE, SIG_IGN);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    // New threads inherit the mask of the thread that creates them. Blocking here, before Serve,
    // keeps SIGINT and SIGTERM pending for sigwait instead of ending the process in some other
    // thread.
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
    return Serve(loaded.config);
}
