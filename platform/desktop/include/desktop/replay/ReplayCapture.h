#pragma once
// Recording a replay: the director's input, edit-box texts, the store results the game takes and
// the HTTP traffic, each with the frame it reached the game in, and a hash of every frame's dump.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "desktop/replay/ReplayFile.h"
#include "desktop/scenario/Headless.h"
#include "eng/HttpClient.h"

namespace eng::testing {
class Harness;
}

namespace desktop::replay {

/// The hash of the current frame's dump: frame, time, scene, globals, event, bodies, boxes,
/// menus and labels. The sections that hand out their news once (http, audio, platform, log)
/// stay out, so hashing every frame changes nothing a script's own dumps show.
[[nodiscard]] std::string frameHash();

/// Folds frame hashes, in order, into the run's hash.
class RunHash {
  public:
    void add(const std::string& frameHash) { text_ = hashHex(text_ + frameHash); }
    [[nodiscard]] const std::string& value() const { return text_; }

  private:
    std::string text_ = hashHex("");
};

/// The `password` field's value left out of a form body, then hashed: a request is checked
/// without the replay holding the player's password.
[[nodiscard]] std::string bodyDigest(const std::vector<char>& body);

/// What a password box's text is kept as: a star per character, so the game's own length
/// checks go as they went while the password stays with the player. Requests are checked without
/// it (bodyDigest) and the server's replies are kept as received.
[[nodiscard]] std::string standInPassword(const std::string& text);

/// The saved values the game reads at start (coins, items, records, nickname) from the
/// settings store; the password is left out.
[[nodiscard]] nlohmann::ordered_json readSavedState();

/// The header of a run with `options` (its seed set): the settings store must be in place.
[[nodiscard]] Header headerFor(const scenario::HeadlessOptions& options);
/// A seed from the clock, for a recorded run that was given none.
[[nodiscard]] long clockSeed();

class Recorder {
  public:
    explicit Recorder(Header header);
    ~Recorder();
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    /// A transport that forwards to `inner` and records what passes.
    [[nodiscard]] std::unique_ptr<eng::HttpTransport> wrap(
        std::unique_ptr<eng::HttpTransport> inner);
    /// Starts listening on the (fresh) director, the purchase hand-over, the notifications and
    /// the country callback; the host calls frameDone() after each frame.
    void attach();
    /// The same, with the harness's frames calling frameDone() (a fixed frame time).
    void attach(eng::testing::Harness& harness);
    /// After each frame: its dump hash, and with a header of frame ticks the frame's time.
    void frameDone(std::uint32_t ticks = 0);
    /// Remembers the frame just run as where the replay of a finished game ends (the window
    /// marks each frame its result panel shows).
    void markFrame();
    [[nodiscard]] bool hasMark() const { return mark_.frame != 0; }
    /// The replay of the frames run so far; recording goes on.
    [[nodiscard]] Replay snapshot() const;
    /// The replay up to the marked frame (the frames after it left out); recording goes on.
    [[nodiscard]] Replay markedSnapshot() const;
    /// Stops listening; the replay of the frames run so far.
    [[nodiscard]] Replay finish();

    void add(std::uint64_t frame, EntryValue value);
    void requestStarted(const eng::HttpRequest& request);
    void requestFinished(const eng::HttpResponse& response);

  private:
    void detach();
    /// Input that reaches the game between frames is fed before the next one.
    [[nodiscard]] static std::uint64_t nextFrame();

    struct Mark {
        std::uint64_t frame = 0;
        std::string runHash;
    };
    Replay replay_;
    RunHash hash_;
    Mark mark_;
    std::uint64_t frames_ = 0;
    bool listening_ = false;
    eng::testing::Harness* harness_ = nullptr;
    std::unordered_map<const eng::HttpRequest*, std::size_t> requests_;
    std::size_t requestCount_ = 0;
};

/// Records the headless program's run (--record, also of an --autoplay game) through its
/// runner: the header from the options and saved state as the run starts, then everything the
/// game receives until the run ends.
class RunRecording : public scenario::RunObserver {
  public:
    void started(const scenario::HeadlessOptions& options, eng::testing::Harness& harness) override;
    void ending() override;
    /// The finished run's replay; null before the run ended.
    [[nodiscard]] const Replay* replay() const { return done_ ? &replay_ : nullptr; }

  private:
    std::unique_ptr<Recorder> recorder_;
    Replay replay_;
    bool done_ = false;
};

}  // namespace desktop::replay
