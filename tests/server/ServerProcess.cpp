#include "ServerProcess.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace testing_server {

namespace {

std::string MakeTempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tw-server-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return {};
    return pattern;
}

// Reads the first line of the child's stdout, waiting at most `seconds`.
std::string ReadFirstLine(int fd, int seconds) {
    std::string line;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < deadline && line.find('\n') == std::string::npos) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 100) <= 0) continue;
        char buffer[256];
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n <= 0) break;
        line.append(buffer, static_cast<std::size_t>(n));
    }
    return line.substr(0, line.find('\n'));
}

}  // namespace

ServerProcess::ServerProcess(std::vector<std::string> extraArgs, const std::string& configJson) {
    dataDir_ = MakeTempDir();
    if (!configJson.empty() && !dataDir_.empty()) {
        const std::string file = dataDir_ + "/test-config.json";
        std::ofstream(file) << configJson;
        extraArgs.insert(extraArgs.begin(), {"--config", file});
    }
    std::vector<std::string> args{TW_SERVER_BINARY, "--port",          "0", "--data-dir",
                                  dataDir_,         "--pwhash-ops",    "1", "--pwhash-mem",
                                  "8192",           "--test-endpoints"};
    args.insert(args.end(), extraArgs.begin(), extraArgs.end());
    int out[2];
    if (dataDir_.empty() || pipe(out) != 0) return;
    const std::string logFile = dataDir_ + "/server.log";
    const pid_t parent = getpid();
    pid_ = fork();
    if (pid_ == 0) {
        // The server stops with the test process, even one killed outright.
        if (prctl(PR_SET_PDEATHSIG, SIGTERM) != 0 || getppid() != parent) _exit(126);
        const int log = open(logFile.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        if (log >= 0) dup2(log, STDERR_FILENO);
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        close(out[1]);
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(out[1]);
    const std::string line = ReadFirstLine(out[0], 10);
    close(out[0]);
    const std::string prefix = "listening on 127.0.0.1:";
    if (line.rfind(prefix, 0) == 0) port_ = std::atoi(line.c_str() + prefix.size());
}

ServerProcess::~ServerProcess() {
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        int status = 0;
        bool reaped = false;
        // Up to 10 s: the sanitizer build's leak check at exit takes seconds on a loaded machine.
        for (int i = 0; i < 500 && !reaped; ++i) {
            reaped = waitpid(pid_, &status, WNOHANG) == pid_;
            if (!reaped) std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        if (!reaped) {
            kill(pid_, SIGKILL);
            waitpid(pid_, &status, 0);
            ADD_FAILURE() << "the server did not stop on SIGTERM";
        } else if (running() && (!WIFEXITED(status) || WEXITSTATUS(status) != 0)) {
            // A crash, or a leak the sanitizer build reports when the server exits.
            const std::string text = log();
            ADD_FAILURE() << "the server ended abnormally, status " << status << "; its log ends:\n"
                          << text.substr(text.size() > 4000 ? text.size() - 4000 : 0);
        }
    }
    std::error_code ec;
    if (!dataDir_.empty()) std::filesystem::remove_all(dataDir_, ec);
}

std::string ServerProcess::log() const {
    std::ifstream in(dataDir_ + "/server.log");
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string ServerProcess::baseUrl() const {
    return "http://127.0.0.1:" + std::to_string(port_);
}

bool ServerProcess::alive() const {
    int status = 0;
    return pid_ > 0 && waitpid(pid_, &status, WNOHANG) == 0;
}

void ServerProcess::killNow() {
    if (pid_ <= 0) return;
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
}

}  // namespace testing_server
