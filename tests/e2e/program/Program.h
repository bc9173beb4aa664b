#pragma once
// Runs the built tumblewick program as a child process with pipes on all three standard streams.

#include <string>
#include <vector>

namespace e2e {

struct Finished {
    int exitCode = -1;  ///< -1 when killed by a signal or timed out
    std::string out;
    std::string err;
};

class Program {
  public:
    /// Starts the program with `args` (the program path is added in front).
    explicit Program(const std::vector<std::string>& args);
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    /// Writes to the child's standard input.
    void write(const std::string& text);
    /// One line of standard output (without the newline); false if none arrives within
    /// `timeoutMs` or the output ends. The default is long: a line can follow half a minute of
    /// game time, which a sanitizer build on a loaded machine runs slower than real time, while
    /// a program that died is seen at once whatever the limit.
    bool readLine(std::string& line, int timeoutMs = 60000);
    /// Closes standard input and waits (at most `timeoutMs`) for the exit, collecting the rest of
    /// both outputs.
    Finished finish(int timeoutMs = 60000);

  private:
    bool pump(int timeoutMs);

    int pid_ = -1;
    int in_ = -1, out_ = -1, err_ = -1;
    std::string outBuffer_, errBuffer_;
};

/// Runs the program with `args`, feeding it `input`, and waits for it.
Finished run(const std::vector<std::string>& args, const std::string& input = "");

}  // namespace e2e
