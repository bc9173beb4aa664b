#pragma once
// The headless program: the command-line values it reads and the run itself. The desktop's
// command-line table takes its scenario rows from scenarioFlags() and hands the result here.

#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "eng/Geometry.h"

namespace eng::testing {
class Harness;
}

namespace desktop::scenario {

struct HeadlessOptions;

/// Told of each run the headless program starts (replay recording): the run's options, its seed
/// set, and its harness before the first scene is built; then its end, before the harness goes.
class RunObserver {
  public:
    virtual ~RunObserver() = default;
    virtual void started(const HeadlessOptions& options, eng::testing::Harness& harness) = 0;
    virtual void ending() = 0;
};

struct HeadlessOptions {
    /// Script file; "-" reads standard input line by line; empty runs `frames` frames and
    /// takes `screenshot`, if one is named.
    std::string scenario;
    /// Seeds the game's random generator instead of the clock.
    std::optional<long> seed;
    eng::Size windowSize{1280, 720};
    /// Seconds of game time per frame.
    float dt = 1.0f / 60;
    /// Where settings and keys live; empty keeps the default location.
    std::string dataDir;
    /// Where the game's pictures, sounds and fonts are read from; empty keeps the build's
    /// generated asset tree.
    std::string assetDir;
    /// Overrides the configured game server base address.
    std::string server;
    /// Delivered through the network-country callback before the first scene is built.
    std::optional<std::string> country;
    /// Starts directly in event 1..6 instead of the start sequence; 0 = the normal start.
    int event = 0;
    /// With an event: a game started at once in this mode (1 stage, 2 ranking) through the
    /// event's own start, as the pre-game menu's buttons start it; 0 = no game is started.
    int startMode = 0;
    bool strictAssets = false;
    /// With an event: its bot plays `games` stage games and one JSON line reports each.
    bool autoplay = false;
    int games = 1;
    /// With autoplay: the games follow one another on one saved state instead of each starting
    /// from nothing saved.
    bool career = false;
    /// With autoplay: a game ends as soon as this round begins (0: played out).
    int untilRound = 0;
    /// Without a scenario: frames to run, then the screenshot file (empty: none).
    int frames = 0;
    std::string screenshot;
    /// Writes the run's replay file here at its end (empty: none).
    std::string record;
    /// Plays this replay file instead of a script (empty: none).
    std::string replay;
    /// With `replay`: one hash line per frame.
    bool frameHashes = false;
    /// Reads the player's configuration file; a replay's playback plays with the defaults and
    /// what its header holds.
    bool readConfigFile = true;
    /// The simulated store asks on screen before each purchase, as in the window (a window
    /// recording's playback); otherwise it answers as configured.
    bool storeAsksPlayer = false;
    /// Told of each run started with these options (empty: none).
    std::shared_ptr<RunObserver> observer;
    /// Writes a PNG of the current frame (the host's software renderer); empty: screenshots fail
    /// with a message.
    std::function<bool(const std::string& file, std::string& error)> screenshotWriter;
};

/// One command-line flag of the headless program.
struct FlagSpec {
    std::string_view name;       ///< "--seed"
    std::string_view valueName;  ///< "N"; empty for a switch
    std::string_view help;
    /// Stores the value; returns what is wrong with it, or an empty string.
    std::string (*apply)(HeadlessOptions& options, std::string_view value);
};

/// --scenario, --seed, --dt, --server, --country, --event, --start and --strict-assets.
[[nodiscard]] std::span<const FlagSpec> scenarioFlags();
/// The same parsers for the flags the window program shares: --size WxH, --data-dir DIR,
/// --asset-dir DIR, --frames N, --screenshot FILE.
[[nodiscard]] std::span<const FlagSpec> sharedFlags();
/// Looks a flag up in both tables; null when unknown.
[[nodiscard]] const FlagSpec* findFlag(std::string_view name);

/// Runs the game headless with `options`: the script from its file or `in`, dumps on `out`,
/// problems on `err`. Returns the process exit code (see Runner.h).
int runHeadless(const HeadlessOptions& options, std::istream& in, std::ostream& out,
                std::ostream& err);

}  // namespace desktop::scenario
