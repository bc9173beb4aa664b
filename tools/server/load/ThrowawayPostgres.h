#pragma once
// A PostgreSQL cluster of the test's own: initdb into a fresh temporary folder, the server
// listening only on a Unix socket in that folder (no TCP port to collide on), run as an
// unprivileged user when the tests run as root (PostgreSQL refuses to run as root). Stopped and
// deleted when the object goes, however the test ended; a test process killed outright takes
// its server with it (the server is its child, told to stop when its parent dies), and the
// folder it leaves is deleted by the next cluster that starts.

#include <sys/types.h>

#include <string>
#include <vector>

namespace testing_server {

class ThrowawayPostgres {
  public:
    /// `syncToDisk` keeps fsync on, for measurements; tests leave it off for speed. The server
    /// stops when the thread that made this object ends, so make it on a thread that outlives
    /// its use (the main thread in tests and benches).
    explicit ThrowawayPostgres(bool syncToDisk = false);
    ~ThrowawayPostgres();
    ThrowawayPostgres(const ThrowawayPostgres&) = delete;
    ThrowawayPostgres& operator=(const ThrowawayPostgres&) = delete;

    /// Empty when the cluster runs; else why it could not start (with the server's log).
    const std::string& error() const { return error_; }
    /// A database of its own, freshly created: a libpq URI for the server's --database.
    std::string newDatabase();
    /// The PostgreSQL server's process; -1 when it is not running.
    pid_t serverPid() const { return server_; }
    /// The folder of the cluster (data, socket, logs).
    const std::string& folder() const { return dir_; }

  private:
    pid_t spawn(const std::string& program, const std::vector<std::string>& args,
                const std::string& log, bool dieWithParent);
    bool run(const std::string& program, const std::vector<std::string>& args);
    bool startServer(bool syncToDisk);
    std::string url(const std::string& database) const;

    std::string bin_;
    std::string dir_;
    std::string error_;
    pid_t server_ = -1;
    int ownerLock_ = -1;
    int databases_ = 0;
};

}  // namespace testing_server
