/*
 * Starts a child process with a pipe on each standard stream and talks to it with a time limit on
 * every wait for output. Both outputs are gathered through one poll step into separate buffers,
 * from which lines are taken or the remainder is handed over at the end. Reading the two together
 * matters: a child blocked on a full error pipe would never produce the awaited line. A descriptor
 * or process id of -1 means closed or already reaped, and the clean-up relies on that.
 */
#include "Program.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>

namespace e2e {
namespace {

// Resetting to -1 makes a second call harmless and keeps a reused descriptor number from being
// closed by mistake.
void closeFd(int& fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

}  // namespace

Program::Program(const std::vector<std::string>& args) {
    int in[2], out[2], err[2];
    if (::pipe(in) != 0 || ::pipe(out) != 0 || ::pipe(err) != 0)
        throw std::runtime_error("pipe failed");
    pid_ = ::fork();
    if (pid_ < 0) throw std::runtime_error("fork failed");
    if (pid_ == 0) {
        ::dup2(in[0], 0);
        ::dup2(out[1], 1);
        ::dup2(err[1], 2);
        // The parent's ends must go too: a child holding the write end of its own input pipe would
        // never see that input end.
        for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]}) ::close(fd);
        std::vector<char*> argv;
        std::string path = TW_TUMBLEWICK;
        argv.push_back(path.data());
        // `execv` wants writable `char*` entries, so the arguments are copied; the copies must
        // stay unchanged once their pointers are in `argv`.
        std::vector<std::string> copies = args;
        for (auto& arg : copies) argv.push_back(arg.data());
        argv.push_back(nullptr);
        ::execv(path.c_str(), argv.data());
        ::_exit(127);
    }
    ::close(in[0]);
    ::close(out[1]);
    ::close(err[1]);
    in_ = in[1];
    out_ = out[0];
    err_ = err[0];
    // A child that dies early must not kill the test with SIGPIPE.
    ::signal(SIGPIPE, SIG_IGN);
}

Program::~Program() {
    closeFd(in_);
    closeFd(out_);
    closeFd(err_);
    // Still positive only when `finish` was not called or ran out of time; the child is then
    // killed and reaped so no process is left behind.
    if (pid_ > 0) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
}

void Program::write(const std::string& text) {
    std::size_t done = 0;
    while (in_ >= 0 && done < text.size()) {
        // A pipe may accept only part of the text, so the loop continues from `done`. An error,
        // such as a child that has exited, ends the write silently and shows up later in the exit
        // code or missing output.
        const ssize_t n = ::write(in_, text.data() + done, text.size() - done);
        if (n <= 0) return;
        done += static_cast<std::size_t>(n);
    }
}

// Reads whatever is ready on either output; false when both are closed or nothing came in time.
bool Program::pump(int timeoutMs) {
    // `poll` ignores a negative descriptor, so a stream that has closed needs no special case
    // here.
    pollfd fds[2] = {{out_, POLLIN, 0}, {err_, POLLIN, 0}};
    if (out_ < 0 && err_ < 0) return false;
    if (::poll(fds, 2, timeoutMs) <= 0) return false;
    char buffer[4096];
    int* fdsOwned[2] = {&out_, &err_};
    std::string* buffers[2] = {&outBuffer_, &errBuffer_};
    for (int i = 0; i < 2; ++i) {
        // A hang-up counts as readable because bytes may still be waiting; the stream is closed
        // only once `read` returns nothing.
        if (*fdsOwned[i] < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
        const ssize_t n = ::read(*fdsOwned[i], buffer, sizeof buffer);
        if (n <= 0) {
            closeFd(*fdsOwned[i]);
        } else {
            buffers[i]->append(buffer, static_cast<std::size_t>(n));
        }
    }
    return true;
}

bool Program::readLine(std::string& line, int timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (true) {
        // The buffer is searched before any waiting, so if "a\nb\n" arrives in one read, the
        // second call returns "b" at once, even after the output has closed.
        if (const auto end = outBuffer_.find('\n'); end != std::string::npos) {
            line = outBuffer_.substr(0, end);
            outBuffer_.erase(0, end + 1);
            return true;
        }
        // The remaining time is worked out anew each round, so steady error output cannot stretch
        // the limit.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                              deadline - std::chrono::steady_clock::now())
                              .count();
        if (left <= 0 || out_ < 0 || !pump(static_cast<int>(left))) return false;
    }
}

Finished Program::finish(int timeoutMs) {
    closeFd(in_);
    // One deadline covers both draining and waiting for the exit. Draining comes first because a
    // child stuck on a full pipe cannot exit.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while ((out_ >= 0 || err_ >= 0) && std::chrono::steady_clock::now() < deadline) pump(100);
    Finished finished;
    int status = 0;
    while (std::chrono::steady_clock::now() < deadline) {
        if (::waitpid(pid_, &status, WNOHANG) == pid_) {
            // Forgetting the id keeps the destructor from signalling an unrelated process that has
            // since received the same number.
            pid_ = -1;
            if (WIFEXITED(status)) finished.exitCode = WEXITSTATUS(status);
            break;
        }
        ::usleep(10000);
    }
    // Lines already taken by `readLine` are gone from the buffer, so `out` holds just what nobody
    // has read.
    finished.out = std::move(outBuffer_);
    finished.err = std::move(errBuffer_);
    return finished;
}

Finished run(const std::vector<std::string>& args, const std::string& input) {
    Program program(args);
    program.write(input);
    return program.finish();
}

}  // namespace e2e
