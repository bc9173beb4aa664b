#pragma once
// A replay file: what one game was started with and every input it received, with the frame
// that received it, so the same build plays the same game again without a player or a network.
// The format is JSON lines (docs/replay-format.md): a header object, one array per entry, and an
// end object with the frame count, the hash of every frame's dump and a checksum of the lines
// before it. Reading refuses a foreign, truncated or damaged file before anything is changed.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "eng/Geometry.h"
#include "eng/Touch.h"

namespace desktop::replay {

/// The first line's "format" value: anything else is not a replay.
inline constexpr std::string_view kFormatName = "tumblewick-replay";
/// Raised whenever an entry's meaning changes. Version 2 added each frame's time (a window's
/// recording), the notifications, trips to the background and country changes; a version 1 file
/// (a fixed frame time, none of those) still reads as it was written. Other versions are refused.
inline constexpr int kFormatVersion = 2;
inline constexpr int kOldestFormatVersion = 1;
/// Raised whenever the game's rules change what an input does or the dump that frame hashes are
/// taken over changes (0.2: bodies show their angle, spin and edge pieces); a replay recorded by
/// another program version is refused by name rather than reported as a game that differs.
inline constexpr std::string_view kProgramVersion = "tumblewick 0.2";
/// A frame-hash checkpoint is kept every this many frames.
inline constexpr std::uint64_t kCheckpointFrames = 60;

/// Who recorded the game. The window adds its own conventions to the game's (Esc closes the top
/// box, a purchase asks the player on screen); playback puts the same ones in place.
enum class Host { Headless, Window };

/// Frame times of a window recording are kept in ticks of this many per second. The window rounds
/// each measured frame time to a tick, carrying the remainder to the next frame, so the recorded
/// frame times are the ones the game ran with, bit for bit, and add up to the time that passed.
inline constexpr int kTicksPerSecond = 10000;
/// The most ticks one frame may hold: the window caps a frame at 1/20 s.
inline constexpr std::uint32_t kMostFrameTicks = kTicksPerSecond;

/// The seconds the game is given for a frame of `ticks`, the same when recording and playing.
[[nodiscard]] inline float tickSeconds(std::uint32_t ticks) {
    return static_cast<float>(static_cast<double>(ticks) / kTicksPerSecond);
}

/// Rounds measured frame times to ticks, carrying what rounding left over to the next frame.
class FrameClock {
  public:
    [[nodiscard]] std::uint32_t ticks(float seconds) {
        const double exact = carry_ + static_cast<double>(seconds) * kTicksPerSecond;
        const double whole = exact < 0 ? 0 : std::floor(exact + 0.5);
        carry_ = exact - whole;
        return static_cast<std::uint32_t>(std::min<double>(whole, kMostFrameTicks));
    }

  private:
    double carry_ = 0;
};

struct Header {
    std::string program{kProgramVersion};
    int event = 0;  ///< 1..6; 0: the normal start
    int mode = 0;   ///< 1 stage, 2 ranking, 0 none started
    eng::Size size{1280, 720};
    /// Game seconds of every frame; with `frameTicks`, the frame time the host aimed at.
    float dt = 1.0f / 60;
    /// Each frame's own time is in Replay::frameTicks (a window's variable frame time).
    bool frameTicks = false;
    Host host = Host::Headless;
    long seed = 0;
    std::optional<std::string> country;
    /// The round and points a game starts from (the lobby's continue sets them).
    int startRound = 1;
    int startPoint = 0;
    /// The saved values the game reads at start, by settings key: integers or strings.
    nlohmann::ordered_json saved = nlohmann::ordered_json::object();
    /// The frame a saved game began in, within a longer session (0: none): the window's playback
    /// runs the frames before it at once, unseen, and shows the game from there.
    std::uint64_t watchFrom = 0;
    /// The configured nicknames that open the lobby's test fields, when not the defaults:
    /// playback reads no configuration file.
    std::optional<std::vector<std::string>> testFieldAccessCodes;
};

struct TouchInput {
    eng::TouchPhase phase = eng::TouchPhase::Began;
    int id = 0;
    eng::Vec2 point;
};
struct BackKeyInput {};
/// An edit box's text as its editing ended; the box is found by tag, else by placeholder.
struct EditText {
    int tag = 0;
    std::string placeholder;
    std::string text;
    bool byReturnKey = false;
};
/// The text typed between frames into a box whose editing a frame then ended (a touch elsewhere):
/// set before that frame, while the box is still editing, so the frame ends it with that text.
struct EditTyped {
    int tag = 0;
    std::string placeholder;
    std::string text;
};
/// A store result as the game took it.
struct PurchaseTaken {
    std::string data;
    std::string signature;
};
/// The game started its `index`th request (0-based); the body is kept only as a digest, since
/// request bodies carry the player's credentials.
struct HttpRequestMade {
    std::string path;
    std::string bodyDigest;
};
/// Request `request` finished, as the game received it.
struct HttpReply {
    std::size_t request = 0;
    bool succeeded = false;
    long code = 0;
    std::string body;
    std::string error;
};
/// The hash of the frame's dump, checked on playback.
struct FrameCheck {
    std::string hash;
};
/// A notification posted between frames (the host's pause request when the window is left).
struct Notification {
    std::string name;
    std::string text;
};
/// The application went to the background (`away`) or came back, between frames.
struct LifeCycle {
    bool away = true;
};
/// The network country the platform told the game after the start.
struct CountryChange {
    std::string code;
};

using EntryValue =
    std::variant<TouchInput, BackKeyInput, EditText, PurchaseTaken, HttpRequestMade, HttpReply,
                 FrameCheck, Notification, LifeCycle, CountryChange, EditTyped>;

struct Entry {
    std::uint64_t frame = 0;
    EntryValue value;
};

struct Replay {
    Header header;
    std::vector<Entry> entries;  ///< in the order the game received them
    std::uint64_t frames = 0;    ///< frames run in all
    std::string runHash;         ///< hash over every frame's dump hash, in order
    /// With header.frameTicks: each frame's time in ticks, frame 1 first, one per frame.
    std::vector<std::uint32_t> frameTicks;

    /// The game time of `frame` (1-based).
    [[nodiscard]] float frameSeconds(std::uint64_t frame) const {
        return header.frameTicks ? tickSeconds(frameTicks[frame - 1]) : header.dt;
    }
};

/// The file's text.
[[nodiscard]] std::string writeReplay(const Replay& replay);
/// Parses a whole file. False with `error` naming the first problem (the line number where
/// there is one); `out` is then unspecified.
[[nodiscard]] bool readReplay(std::string_view text, Replay& out, std::string& error);
/// Reads and parses a file; false with `error` when it cannot be read or is refused.
[[nodiscard]] bool loadReplay(const std::string& file, Replay& out, std::string& error);
/// Writes through a temporary file beside `file`, so a failed write leaves no half replay.
[[nodiscard]] bool saveReplay(const std::string& file, const Replay& replay, std::string& error);

/// 64-bit FNV-1a of `bytes` as 16 hex digits: frame hashes, digests and the checksum.
[[nodiscard]] std::string hashHex(std::string_view bytes);

}  // namespace desktop::replay
