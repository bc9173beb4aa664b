/*
 * Defines the command-line flags as tables and turns each flag's text into a field of
 * HeadlessOptions. A caller finds a FlagSpec by name with findFlag and runs its apply function,
 * which returns an empty string on success or an error text. Values are checked before they are
 * stored, so a refused flag leaves the options unchanged. Each function judges its own flag alone;
 * rules about combinations belong to the code that reads the options.
 */
#include <charconv>
#include <limits>

#include "desktop/scenario/Headless.h"

namespace desktop::scenario {
namespace {

// The whole text has to be a number: "12" passes, while "12x", " 12" and "+12" fail, as does a
// value too large for Number. `out` may already be written when this returns false ("12x" leaves
// 12 in it), so callers parse into a local and copy it afterwards.
template <typename Number>
bool parseNumber(std::string_view text, Number& out) {
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, out);
    return error == std::errc() && stop == end;
}

std::string applyScenario(HeadlessOptions& options, std::string_view value) {
    // The name "-" is stored as it is; runHeadless takes it to mean standard input.
    if (value.empty()) return "--scenario needs a file name or -";
    options.scenario = value;
    return {};
}

std::string applySeed(HeadlessOptions& options, std::string_view value) {
    long seed = 0;
    // Zero and negative seeds are accepted; the option itself is optional, so 0 is not mistaken
    // for "no seed".
    if (!parseNumber(value, seed)) return "--seed needs an integer";
    options.seed = seed;
    return {};
}

std::string applyDt(HeadlessOptions& options, std::string_view value) {
    // The range test below is written as a negated "inside" test because from_chars accepts "nan".
    // Comparisons with NaN are false, so this form refuses it, where `dt <= 0 || dt > 1` would let
    // it pass.
    double dt = 0;
    // A frame longer than a second is no frame the game was written for.
    if (!parseNumber(value, dt) || !(dt > 0 && dt <= 1))
        return "--dt needs seconds per frame, more than 0 and at most 1";
    options.dt = static_cast<float>(dt);
    return {};
}

std::string applyServer(HeadlessOptions& options, std::string_view value) {
    // Only the prefix is tested, and in lower case; the rest of the address is stored as given.
    if (!value.starts_with("http://") && !value.starts_with("https://"))
        return "--server needs an http:// or https:// base address";
    options.server = value;
    return {};
}

std::string applyCountry(HeadlessOptions& options, std::string_view value) {
    // Even an empty value makes the optional hold a string, so it counts as given.
    options.country = std::string(value);
    return {};
}

std::string applyEvent(HeadlessOptions& options, std::string_view value) {
    int event = 0;
    // Event 0 is refused because a zero in options.event stands for no event.
    if (!parseNumber(value, event) || event < 1 || event > 6)
        return "--event needs an event code from 1 to 6";
    options.event = event;
    return {};
}

std::string applyStart(HeadlessOptions& options, std::string_view value) {
    // The words must match exactly; anything else returns before startMode is changed.
    if (value == "stage") {
        options.startMode = 1;
    } else if (value == "ranking") {
        options.startMode = 2;
    } else {
        return "--start needs stage or ranking";
    }
    return {};
}

// A flag without an argument still takes a value parameter, and ignores it, so that it fits the
// same table.
std::string applyStrictAssets(HeadlessOptions& options, std::string_view) {
    options.strictAssets = true;
    return {};
}

std::string applyAutoplay(HeadlessOptions& options, std::string_view) {
    options.autoplay = true;
    return {};
}

std::string applyGames(HeadlessOptions& options, std::string_view value) {
    int games = 0;
    // Any count from 1 up is stored here; recordAutoplay is stricter and refuses anything but 1
    // when --record is given.
    if (!parseNumber(value, games) || games < 1) return "--games needs a count of at least 1";
    options.games = games;
    return {};
}

std::string applyCareer(HeadlessOptions& options, std::string_view) {
    options.career = true;
    return {};
}

std::string applyUntilRound(HeadlessOptions& options, std::string_view value) {
    int round = 0;
    // Both ends are included: 2 and 16 pass, 1 and 17 do not.
    if (!parseNumber(value, round) || round < 2 || round > 16)
        return "--until-round needs a round from 2 to 16";
    options.untilRound = round;
    return {};
}

std::string applySize(HeadlessOptions& options, std::string_view value) {
    // Splits at the first x, so "1280x720" gives 1280 and 720, while "1x2x3" fails because "2x3"
    // is not a number. The npos test has to come first: npos + 1 wraps to 0, and the second part
    // would then be the whole text.
    const auto x = value.find('x');
    int width = 0, height = 0;
    // Largest side accepted; whole numbers up to this size convert to float exactly.
    constexpr int kLargest = 16384;
    if (x == std::string_view::npos || !parseNumber(value.substr(0, x), width) ||
        !parseNumber(value.substr(x + 1), height) || width <= 0 || height <= 0 ||
        width > kLargest || height > kLargest)
        return "--size needs WIDTHxHEIGHT in points, for example 1280x720";
    options.windowSize = {static_cast<float>(width), static_cast<float>(height)};
    return {};
}

std::string applyDataDir(HeadlessOptions& options, std::string_view value) {
    // An empty folder is how the options say "not given", so it is refused here rather than
    // silently ignored.
    if (value.empty()) return "--data-dir needs a folder";
    options.dataDir = value;
    return {};
}

std::string applyAssetDir(HeadlessOptions& options, std::string_view value) {
    if (value.empty()) return "--asset-dir needs a folder";
    options.assetDir = value;
    return {};
}

std::string applyFrames(HeadlessOptions& options, std::string_view value) {
    int frames = 0;
    // Zero frames is a valid request.
    if (!parseNumber(value, frames) || frames < 0) return "--frames needs a frame count";
    options.frames = frames;
    return {};
}

std::string applyScreenshot(HeadlessOptions& options, std::string_view value) {
    if (value.empty()) return "--screenshot needs a file name";
    options.screenshot = value;
    return {};
}

std::string applyRecord(HeadlessOptions& options, std::string_view value) {
    // runHeadless reads an empty name as "do not record", so accepting one would drop the request
    // without a word.
    if (value.empty()) return "--record needs a file name";
    options.record = value;
    return {};
}

std::string applyReplay(HeadlessOptions& options, std::string_view value) {
    // As with --record, an empty name would look like no replay at all.
    if (value.empty()) return "--replay needs a file name";
    options.replay = value;
    return {};
}

std::string applyFrameHashes(HeadlessOptions& options, std::string_view) {
    options.frameHashes = true;
    return {};
}

// Each row gives the name with its dashes, a placeholder for the argument, the help text and the
// apply function. An empty placeholder goes with a function that ignores its value, so keep the
// two in step when adding a flag.
constexpr FlagSpec kScenarioFlags[] = {
    {"--scenario", "FILE|-", "run a script of JSON lines (- reads standard input)", applyScenario},
    {"--seed", "N", "seed the game's random numbers", applySeed},
    {"--dt", "S", "seconds of game time per headless frame (default 1/60)", applyDt},
    {"--server", "URL", "game server base address", applyServer},
    {"--country", "CC", "network country handed to the game at start", applyCountry},
    {"--event", "N", "start directly in event N (1-6)", applyEvent},
    {"--start", "stage|ranking", "with --event: start a game in that mode at once", applyStart},
    {"--strict-assets", "", "fail naming every file the game could not load", applyStrictAssets},
    {"--record", "FILE", "write the run's replay file at its end", applyRecord},
    {"--replay", "FILE", "play a replay file (window: Space, -> step, 1 2 4 speed)", applyReplay},
    {"--frame-hashes", "", "with --replay: print every frame's dump hash", applyFrameHashes},
    {"--autoplay", "", "with --event: the event's bot plays (headless: stage games)",
     applyAutoplay},
    {"--games", "K", "with --autoplay headless: games to play (default 1)", applyGames},
    {"--until-round", "R", "with --autoplay headless: end a game when round R begins",
     applyUntilRound},
    {"--career", "",
     "with --autoplay headless: each game goes on from the coins, items and "
     "records the games before it saved",
     applyCareer},
};

// These rows follow the same layout but are handed out separately through sharedFlags().
constexpr FlagSpec kSharedFlags[] = {
    {"--size", "WxH", "window size in points", applySize},
    {"--data-dir", "DIR", "where settings and keys are kept", applyDataDir},
    {"--asset-dir", "DIR", "where pictures, sounds and fonts are read from", applyAssetDir},
    {"--frames", "N", "frames to run before the screenshot (window: also with --record, then quit)",
     applyFrames},
    {"--screenshot", "FILE", "write a PNG of the last frame", applyScreenshot},
};

}  // namespace

// The span views a static table, so it stays valid for the whole run.
std::span<const FlagSpec> scenarioFlags() {
    return kScenarioFlags;
}

std::span<const FlagSpec> sharedFlags() {
    return kSharedFlags;
}

// The name must match in full, dashes included: "--seed" is found, but "seed" and "--seed=5" give
// null. Scenario flags are searched first, so a name present in both tables would resolve there.
const FlagSpec* findFlag(std::string_view name) {
    for (const auto table : {scenarioFlags(), sharedFlags()}) {
        for (const FlagSpec& flag : table) {
            // The loop copies only the spans, not the rows, so this address points into the static
            // table and outlives the call.
            if (flag.name == name) return &flag;
        }
    }
    return nullptr;
}

}  // namespace desktop::scenario
