#include "ThrowawayPostgres.h"

#include <fcntl.h>
#include <libpq-fe.h>
#include <pwd.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <thread>

namespace testing_server {

namespace {

constexpr const char* kUser = "tumblewick";
constexpr const char* kFolderPrefix = "tw-pg-";
constexpr const char* kOwnerLock = "/owner.lock";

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

// A server still running in an abandoned folder (one whose death signal was lost) is stopped
// before its folder goes; the pid file names it, and only a postgres process is signalled.
void StopAbandonedServer(const std::filesystem::path& folder) {
    std::ifstream pidFile(folder / "data/postmaster.pid");
    pid_t pid = 0;
    if (!(pidFile >> pid) || pid <= 1) return;
    std::ifstream command("/proc/" + std::to_string(pid) + "/comm");
    std::string name;
    if (command >> name && name == "postgres") kill(pid, SIGQUIT);
}

// Folders whose owner lock nobody holds were left by a test process killed outright (its server
// went with it). A folder without the lock file is being set up, or is not ours: left alone.
void DeleteAbandonedClusters() {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/tmp", ec)) {
        if (entry.path().filename().string().rfind(kFolderPrefix, 0) != 0) continue;
        const int lock = open((entry.path().string() + kOwnerLock).c_str(), O_RDWR | O_CLOEXEC);
        if (lock < 0) continue;
        if (flock(lock, LOCK_EX | LOCK_NB) == 0) {
            StopAbandonedServer(entry.path());
            std::filesystem::remove_all(entry.path(), ec);
        }
        close(lock);
    }
}

// Held for the object's life: the file is locked before it takes its name, so a sweeper never
// finds it unlocked while its owner lives. Not inherited over exec by the servers a test starts.
int TakeOwnerLock(const std::string& dir) {
    const std::string pending = dir + "/owner.lock.new";
    const int lock = open(pending.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (lock < 0) return -1;
    if (flock(lock, LOCK_EX) != 0 || rename(pending.c_str(), (dir + kOwnerLock).c_str()) != 0) {
        close(lock);
        return -1;
    }
    return lock;
}

bool HasEnded(pid_t pid) {
    int status = 0;
    return waitpid(pid, &status, WNOHANG) == pid;
}

}  // namespace

ThrowawayPostgres::ThrowawayPostgres(bool syncToDisk) {
    DeleteAbandonedClusters();
    bin_ = FindPostgresBin();
    if (bin_.empty()) {
        error_ =
            "no PostgreSQL server programs under /usr/lib/postgresql (Debian's postgresql "
            "package; scripts/ensure-deps.sh installs it)";
        return;
    }
    std::string pattern = std::string("/tmp/") + kFolderPrefix + "XXXXXX";
    if (!mkdtemp(pattern.data())) {
        error_ = "cannot make a temporary folder";
        return;
    }
    dir_ = pattern;
    ownerLock_ = TakeOwnerLock(dir_);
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
    if (!startServer(syncToDisk)) {
        error_ = "the PostgreSQL server did not start: " + ReadAll(dir_ + "/server.log");
    }
}

ThrowawayPostgres::~ThrowawayPostgres() {
    if (server_ > 0) {
        // SIGQUIT is PostgreSQL's immediate shutdown: nothing here is worth a checkpoint.
        kill(server_, SIGQUIT);
        bool ended = false;
        for (int i = 0; i < 200 && !(ended = HasEnded(server_)); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        if (!ended) {
            kill(server_, SIGKILL);
            waitpid(server_, nullptr, 0);
        }
    }
    std::error_code ec;
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
    if (ownerLock_ >= 0) close(ownerLock_);
}

// The server runs as this process's child rather than as a daemon of pg_ctl, so the kernel can
// stop it (SIGQUIT: immediate shutdown) when the test process dies, however it dies.
bool ThrowawayPostgres::startServer(bool syncToDisk) {
    // Only the socket in the folder; no fsync unless asked: the cluster dies with the test.
    std::vector<std::string> args{"-D", dir_ + "/data", "-k", dir_, "-c", "listen_addresses="};
    if (!syncToDisk) args.push_back("-F");
    server_ = spawn("postgres", args, dir_ + "/server.log", true);
    if (server_ < 0) return false;
    const std::string probe = url("postgres");
    for (int i = 0; i < 600; ++i) {
        if (PQping(probe.c_str()) == PQPING_OK) return true;
        if (HasEnded(server_)) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (!HasEnded(server_)) {
        kill(server_, SIGKILL);
        waitpid(server_, nullptr, 0);
    }
    server_ = -1;
    return false;
}

// One of the server's programs as the cluster's owner, its output appended to `log`.
pid_t ThrowawayPostgres::spawn(const std::string& program, const std::vector<std::string>& args,
                               const std::string& log, bool dieWithParent) {
    const std::string path = bin_ + "/" + program;
    std::vector<char*> argv{const_cast<char*>(path.c_str())};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const passwd* nobody = geteuid() == 0 ? getpwnam("nobody") : nullptr;
    const uid_t uid = nobody ? nobody->pw_uid : 0;
    const gid_t gid = nobody ? nobody->pw_gid : 0;
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid != 0) return pid;
    // Only async-signal-safe calls between fork and exec. The death signal is set after the
    // change of user, which would clear it.
    if (nobody && (setgid(gid) != 0 || setuid(uid) != 0)) _exit(126);
    if (dieWithParent && (prctl(PR_SET_PDEATHSIG, SIGQUIT) != 0 || getppid() != parent)) {
        _exit(126);
    }
    if (chdir(dir_.c_str()) != 0) _exit(126);
    const int out = open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    if (out >= 0) {
        dup2(out, 1);
        dup2(out, 2);
    }
    execv(path.c_str(), argv.data());
    _exit(127);
}

// Runs one of the server's programs to its end, its output in the folder's log.
bool ThrowawayPostgres::run(const std::string& program, const std::vector<std::string>& args) {
    const pid_t pid = spawn(program, args, dir_ + "/log", false);
    if (pid < 0) return false;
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
