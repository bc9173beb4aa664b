#include "ThrowawayPostgres.h"

#include <fcntl.h>
#include <libpq-fe.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

namespace testing_server {

namespace {

constexpr const char* kUser = "tumblewick";

// The newest installed server's programs (Debian keeps them out of PATH), or "".
std::string FindPostgresBin() {
    if (const char* forced = std::getenv("TW_POSTGRES_BIN")) return forced;
    std::error_code ec;
    std::vector<std::filesystem::path> found;
    for (const auto& entry : std::filesystem::directory_iterator("/usr/lib/postgresql", ec)) {
        if (std::filesystem::exists(entry.path() / "bin/initdb")) found.push_back(entry.path());
    }
    if (found.empty()) return "";
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
        return std::atoi(a.filename().c_str()) < std::atoi(b.filename().c_str());
    });
    return (found.back() / "bin").string();
}

std::string ReadAll(const std::string& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

ThrowawayPostgres::ThrowawayPostgres(bool syncToDisk) {
    bin_ = FindPostgresBin();
    if (bin_.empty()) {
        error_ =
            "no PostgreSQL server programs under /usr/lib/postgresql (Debian's postgresql "
            "package; scripts/ensure-deps.sh installs it)";
        return;
    }
    char pattern[] = "/tmp/tw-pg-XXXXXX";
    if (!mkdtemp(pattern)) {
        error_ = "cannot make a temporary folder";
        return;
    }
    dir_ = pattern;
    if (geteuid() == 0) {
        const passwd* nobody = getpwnam("nobody");
        if (!nobody || chown(dir_.c_str(), nobody->pw_uid, nobody->pw_gid) != 0) {
            error_ = "running as root and cannot hand the cluster folder to user nobody";
            return;
        }
    }
    if (!run("initdb", {"-D", dir_ + "/data", "-U", kUser, "-A", "trust", "--no-sync", "-E", "UTF8",
                        "--locale=C"})) {
        error_ = "initdb failed: " + ReadAll(dir_ + "/log");
        return;
    }
    // Only the socket in the folder; no fsync unless asked: the cluster dies with the test.
    const std::string options =
        "-k " + dir_ + " -c listen_addresses=''" + (syncToDisk ? "" : " -F");
    started_ = run("pg_ctl", {"-D", dir_ + "/data", "-w", "-t", "30", "-l", dir_ + "/server.log",
                              "-o", options, "start"});
    if (!started_) error_ = "the PostgreSQL server did not start: " + ReadAll(dir_ + "/server.log");
}

ThrowawayPostgres::~ThrowawayPostgres() {
    if (started_) run("pg_ctl", {"-D", dir_ + "/data", "-m", "immediate", "-w", "stop"});
    std::error_code ec;
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
}

// Runs one of the server's programs as the cluster's owner, its output in the folder's log.
bool ThrowawayPostgres::run(const std::string& program, const std::vector<std::string>& args) {
    const std::string path = bin_ + "/" + program;
    const std::string log = dir_ + "/log";
    std::vector<char*> argv{const_cast<char*>(path.c_str())};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const passwd* nobody = geteuid() == 0 ? getpwnam("nobody") : nullptr;
    const uid_t uid = nobody ? nobody->pw_uid : 0;
    const gid_t gid = nobody ? nobody->pw_gid : 0;
    const pid_t pid = fork();
    if (pid < 0) return false;
    if (pid == 0) {
        // Only async-signal-safe calls between fork and exec.
        if (nobody && (setgid(gid) != 0 || setuid(uid) != 0)) _exit(126);
        if (chdir(dir_.c_str()) != 0) _exit(126);
        const int out = open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        if (out >= 0) {
            dup2(out, 1);
            dup2(out, 2);
        }
        execv(path.c_str(), argv.data());
        _exit(127);
    }
    int status = 0;
    pid_t reaped = -1;
    do {
        reaped = waitpid(pid, &status, 0);
    } while (reaped < 0 && errno == EINTR);
    return reaped == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::string ThrowawayPostgres::url(const std::string& database) const {
    return "postgresql:///" + database + "?host=" + dir_ + "&user=" + kUser;
}

std::string ThrowawayPostgres::newDatabase() {
    const std::string name = "store" + std::to_string(++databases_);
    std::unique_ptr<PGconn, decltype(&PQfinish)> admin(PQconnectdb(url("postgres").c_str()),
                                                       &PQfinish);
    std::unique_ptr<PGresult, decltype(&PQclear)> made(
        PQexec(admin.get(), ("CREATE DATABASE " + name).c_str()), &PQclear);
    if (PQresultStatus(made.get()) != PGRES_COMMAND_OK) {
        error_ = "cannot create a database: " + std::string(PQerrorMessage(admin.get()));
        return "";
    }
    return url(name);
}

}  // namespace testing_server
