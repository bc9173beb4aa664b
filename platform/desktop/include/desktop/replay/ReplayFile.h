#pragma once
// A replay file: what one game was started with and every input it received, with the frame
// that received it, so the same build plays the same game again without a player or a network.
// The format is JSON lines (docs/replay-format.md): a header object, one array per entry, and an
// end object with the frame count, the hash of every frame's dump and a checksum of the lines
// before it. Reading refuses a foreign, truncated or damaged file before anything is changed.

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
/// Raised whenever an entry's meaning changes; files of another version are refused.
inline constexpr int kFormatVersion = 1;
/// Raised whenever the game's rules change what an input does; a replay recorded by another
/// program version is refused rather than played into a different game.
inline constexpr std::string_view kProgramVersion = "tumblewick 0.1";
/// A frame-hash checkpoint is kept every this many frames.
inline constexpr std::uint64_t kCheckpointFrames = 60;

struct Header {
    std::string program{kProgramVersion};
    int event = 0;  ///< 1..6; 0: the normal start
    int mode = 0;   ///< 1 stage, 2 ranking, 0 none started
    eng::Size size{1280, 720};
    float dt = 1.0f / 60;
    long seed = 0;
    std::optional<std::string> country;
    /// The round and points a game starts from (the lobby's continue sets them).
    int startRound = 1;
    int startPoint = 0;
    /// The saved values the game reads at start, by settings key: integers or strings.
    nlohmann::ordered_json saved = nlohmann::ordered_json::object();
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

using EntryValue = std::variant<TouchInput, BackKeyInput, EditText, PurchaseTaken, HttpRequestMade,
                                HttpReply, FrameCheck>;

struct Entry {
    std::uint64_t frame = 0;
    EntryValue value;
};

struct Replay {
    Header header;
    std::vector<Entry> entries;  ///< in the order the game received them
    std::uint64_t frames = 0;    ///< frames run in all
    std::string runHash;         ///< hash over every frame's dump hash, in order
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
