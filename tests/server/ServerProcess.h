#pragma once
// Runs the real server binary for one test: a private data dir, a free loopback port read from
// its first line of output, its log kept in a file of that dir, a stop that never waits
// unbounded, and no server left running when the test process is killed outright.

#include <sys/types.h>

#include <string>
#include <vector>

namespace testing_server {

class ServerProcess {
  public:
    /// Starts the server with fast password hashing and the test endpoints, plus `extraArgs`;
    /// a non-empty `configJson` is written to a file and passed with --config.
    explicit ServerProcess(std::vector<std::string> extraArgs = {},
                           const std::string& configJson = "");
    ~ServerProcess();
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    bool running() const { return port_ > 0; }
    int port() const { return port_; }
    pid_t pid() const { return pid_; }
    /// "http://127.0.0.1:PORT"
    std::string baseUrl() const;
    const std::string& dataDir() const { return dataDir_; }
    /// Whether the process is still alive (it must survive every malformed request).
    bool alive() const;
    /// Ends the server with SIGKILL, as a crash or a power cut would, and reaps it.
    void killNow();
    /// Everything the server has logged so far (its stderr).
    std::string log() const;

  private:
    pid_t pid_ = -1;
    int port_ = 0;
    std::string dataDir_;
};

}  // namespace testing_server
