#pragma once
// One tumblewick-server process for a bench: on a free port, in a fresh data folder with its
// log lines kept there, stopped (and the folder removed) when the object goes. It dies with the
// bench too, so an interrupted run leaves no server behind.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

class BenchServer {
  public:
    /// `folderPrefix` names the data folder; `database` the store (empty: SQLite in the folder);
    /// `settings` JSON members added to the configuration. port() is 0 when it did not start.
    BenchServer(const std::string& folderPrefix, const std::string& database = "",
                const std::string& settings = "") {
        std::string pattern =
            (std::filesystem::temp_directory_path() / (folderPrefix + "-XXXXXX")).string();
        if (!mkdtemp(pattern.data())) return;
        dir_ = pattern;
        // The clients all come from 127.0.0.1, where real players would come from many addresses.
        const std::string config = dir_ + "/load.json";
        std::ofstream(config) << R"({"maxConnectionsPerAddress": 1024)" << settings << "}";
        const std::string store = database.empty() ? "sqlite:" + dir_ + "/server.sqlite" : database;
        int out[2];
        if (pipe(out) != 0) return;
        const pid_t parent = getpid();
        pid_ = fork();
        if (pid_ == 0) {
            if (prctl(PR_SET_PDEATHSIG, SIGTERM) != 0 || getppid() != parent) _exit(126);
            dup2(out[1], STDOUT_FILENO);
            const int log = open((dir_ + "/server.log").c_str(), O_WRONLY | O_CREAT, 0600);
            dup2(log, STDERR_FILENO);
            execl(TW_SERVER_BINARY, TW_SERVER_BINARY, "--config", config.c_str(), "--port", "0",
                  "--data-dir", dir_.c_str(), "--database", store.c_str(),
                  static_cast<char*>(nullptr));
            _exit(127);
        }
        close(out[1]);
        port_ = ReadPort(out[0]);
        close(out[0]);
    }
    ~BenchServer() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
        std::error_code ec;
        if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
    }
    BenchServer(const BenchServer&) = delete;
    BenchServer& operator=(const BenchServer&) = delete;

    [[nodiscard]] int port() const { return port_; }

  private:
    // The server's first line, "listening on 127.0.0.1:PORT".
    static int ReadPort(int fd) {
        std::string line;
        char c = 0;
        pollfd p{fd, POLLIN, 0};
        while (line.size() < 200 && poll(&p, 1, 10000) > 0 && read(fd, &c, 1) == 1 && c != '\n')
            line += c;
        const std::size_t colon = line.rfind(':');
        return colon == std::string::npos ? 0 : std::atoi(line.c_str() + colon + 1);
    }
    pid_t pid_ = -1;
    int port_ = 0;
    std::string dir_;
};
