#pragma once
// Playing a replay: a fresh data folder seeded with the recorded saved state, the recorded input
// fed to the frames that received it, HTTP answered from the recording, and every frame's dump
// hashed and checked against the recording's checkpoints. The headless program plays it through
// to the end; the window plays the same frames at the pace its player picks.

#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "desktop/replay/ReplayCapture.h"
#include "desktop/replay/ReplayFile.h"
#include "desktop/scenario/Headless.h"
#include "desktop/scenario/HttpRecorder.h"
#include "eng/HttpClient.h"

namespace desktop::replay {

/// Answers the game's requests from a recording, never from a network. A request the recording
/// does not have, or one made in another order, fails and is named in error().
class ReplayTransport : public eng::HttpTransport {
  public:
    explicit ReplayTransport(const Replay& replay);

    void start(std::shared_ptr<eng::HttpRequest> request) override;
    void poll(std::vector<eng::HttpResponse>& finished) override;
    [[nodiscard]] std::size_t inFlight() const override;

    /// The first mismatch, empty while the game asks what the recording holds.
    [[nodiscard]] const std::string& error() const { return error_; }

  private:
    struct Reply {
        std::uint64_t frame;
        HttpReply reply;
    };
    std::vector<HttpRequestMade> expected_;
    std::vector<Reply> replies_;
    std::size_t nextReply_ = 0;
    std::vector<std::shared_ptr<eng::HttpRequest>> started_;
    std::vector<eng::HttpResponse> refused_;
    std::string error_;
};

/// Reads `file` and refuses it, naming the first problem, unless this program can play it.
[[nodiscard]] bool loadPlayable(const std::string& file, Replay& out, std::string& error);

/// Where a replay plays, set up before its first scene and undone when it goes: a temporary data
/// folder seeded with the recorded saved state (the recording's own folder is never read), the
/// default configuration with the header's test fields (no configuration file), the recorded
/// start round, HTTP answered from the recording only.
class PlaybackStage {
  public:
    PlaybackStage() = default;
    ~PlaybackStage();
    PlaybackStage(const PlaybackStage&) = delete;
    PlaybackStage& operator=(const PlaybackStage&) = delete;

    /// False after naming the problem on `err`. `given` supplies the asset folder and the
    /// screenshot writer; everything else comes from the replay.
    bool prepare(const Replay& replay, const scenario::HeadlessOptions& given, std::ostream& err);
    /// The options the game is started with.
    [[nodiscard]] const scenario::HeadlessOptions& options() const { return options_; }
    [[nodiscard]] const ReplayTransport& transport() const { return *transport_; }
    /// The HTTP traffic as the headless dumps show it.
    [[nodiscard]] const std::shared_ptr<scenario::HttpRecorder>& traffic() const {
        return traffic_;
    }

  private:
    std::string folder_;
    scenario::HeadlessOptions options_;
    const ReplayTransport* transport_ = nullptr;
    std::shared_ptr<scenario::HttpRecorder> traffic_;
    bool prepared_ = false;
};

/// Plays a replay frame by frame: feeds a frame's recorded input, runs it, hashes it and checks
/// the hash at the recording's checkpoints.
class Playback {
  public:
    /// Runs one frame of the game with the given frame time.
    using FrameRunner = std::function<void(float dt)>;

    Playback(const Replay& replay, const ReplayTransport& transport);

    /// Plays the next frame; false with `error` ("frame N: ...") at the first difference.
    bool playFrame(const FrameRunner& run, std::string& error);
    /// Every recorded frame played.
    [[nodiscard]] bool finished() const { return played_ >= replay_.frames; }
    /// False with `error` when the whole run's hash is not the recorded one (after the last
    /// frame).
    [[nodiscard]] bool checkRunHash(std::string& error) const;
    [[nodiscard]] std::uint64_t framesPlayed() const { return played_; }
    [[nodiscard]] std::uint64_t frames() const { return replay_.frames; }
    [[nodiscard]] std::uint64_t watchFrom() const { return replay_.header.watchFrom; }
    /// The recorded time of frame `frame` (1-based).
    [[nodiscard]] float frameSeconds(std::uint64_t frame) const {
        return replay_.frameSeconds(frame);
    }
    [[nodiscard]] const std::string& lastFrameHash() const { return lastHash_; }
    [[nodiscard]] const std::string& runHash() const { return hash_.value(); }

  private:
    bool fail(std::uint64_t frame, const std::string& what, std::string& error) const;

    const Replay& replay_;
    const ReplayTransport& transport_;
    std::size_t next_ = 0;
    std::uint64_t played_ = 0;
    std::string lastHash_;
    RunHash hash_;
};

/// The host conventions of the recording's host, put in place for its playback (the window's
/// back key closes an event's top box).
void installHostConventions(Host host);

/// The summary line the playback prints at its end.
[[nodiscard]] std::string summaryLine(const Playback& playback, bool matches);

/// `tumblewick --headless --replay FILE`: refuses a bad file before anything changes, else plays
/// it and prints the final dump and {"replay": {"frames", "hash", "matches"}} on `out` (with
/// `options.frameHashes`, one {"frame", "hash"} line per frame before them). Returns kExitOk when
/// the game played as recorded, kExitUsage for a refused file, kExitScriptError when it differed.
int playHeadless(const scenario::HeadlessOptions& options, std::ostream& out, std::ostream& err);

}  // namespace desktop::replay
