#pragma once
// Runs the game without a window from a script of JSON lines (see Command.h): a fixed frame time,
// input queued the way a host queues it, dumps of the state as JSON lines on `out`. Each line is
// run before the next is read, and every dump is flushed, so a program on the other end of a pipe
// can play interactively.

#include <functional>
#include <iosfwd>
#include <memory>
#include <string>

#include "desktop/scenario/Command.h"
#include "desktop/scenario/Dump.h"
#include "eng/Geometry.h"

namespace eng::testing {
class Harness;
}

namespace desktop::scenario {

/// Exit codes of a run.
enum ExitCode : int {
    kExitOk = 0,
    kExitScriptError = 1,    ///< a line was malformed or could not be carried out
    kExitUsage = 2,          ///< bad command line or start-up failure
    kExitMissingAssets = 3,  ///< --strict-assets and the game asked for files that are missing
};

struct RunnerSettings {
    eng::Size windowSize{1280, 720};
    float dt = 1.0f / 60;
    /// Exit with kExitMissingAssets naming every file the game could not load.
    bool strictAssets = false;
};

/// What the game adds to the runner. Every hook may be empty; a script line that needs an empty
/// hook fails with a message saying so.
struct GameHooks {
    /// Builds and runs the first scene (the director is fresh and sized); false with the reason
    /// in `error` when it cannot.
    std::function<bool(std::string& error)> launch;
    /// The network-country callback.
    std::function<void(const std::string& country)> country;
    /// The store's purchase-result callback.
    std::function<void(const std::string& data, const std::string& signature)> purchase;
    /// Posts the engine notification "notification" with a text.
    std::function<void(const std::string& text)> notify;
    /// Writes a PNG of the current frame; false with a reason in `error`.
    std::function<bool(const std::string& file, std::string& error)> screenshot;
    /// The game's dump sections (globals, event, bodies, ...).
    DumpSections sections;
    /// Called with the fresh harness before the first scene is built, and before the runner
    /// lets go of it (replay recording).
    std::function<void(eng::testing::Harness& harness)> started;
    std::function<void()> ending;
};

class Runner {
  public:
    Runner(RunnerSettings settings, GameHooks hooks, std::ostream& out, std::ostream& err);
    ~Runner();
    Runner(const Runner&) = delete;
    Runner& operator=(const Runner&) = delete;

    /// Launches the game. Call once before run() or execute(). False after naming the problem
    /// on the error stream; finish() then still names any missing files.
    bool start();
    /// Reads and runs lines until the end of `script`, the first bad line or the game ending the
    /// director; returns the exit code, after the strict-assets check.
    int run(std::istream& script);
    /// Runs one command; false with the reason in `error`.
    bool execute(const Command& command, std::string& error);
    /// The strict-assets check alone: kExitOk, or kExitMissingAssets after naming the files.
    int finish();

    /// One dump line's object: frame, time and scene first, then the sections in order.
    [[nodiscard]] nlohmann::ordered_json dumpState() const;
    [[nodiscard]] eng::testing::Harness& harness() { return *harness_; }

  private:
    struct Visitor;

    RunnerSettings settings_;
    GameHooks hooks_;
    std::ostream& out_;
    std::ostream& err_;
    std::unique_ptr<eng::testing::Harness> harness_;
};

}  // namespace desktop::scenario
