#pragma once
// Playing a replay headless: a fresh data folder seeded with the recorded saved state, the
// recorded input fed to the frames that received it, HTTP answered from the recording, and every
// frame's dump hashed and checked against the recording's checkpoints.

#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "desktop/replay/ReplayFile.h"
#include "desktop/scenario/Headless.h"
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

/// `tumblewick --headless --replay FILE`: refuses a bad file before anything changes, else plays
/// it and prints the final dump and {"replay": {"frames", "hash", "matches"}} on `out` (with
/// `options.frameHashes`, one {"frame", "hash"} line per frame before them). Returns kExitOk when
/// the game played as recorded, kExitUsage for a refused file, kExitScriptError when it differed.
int playHeadless(const scenario::HeadlessOptions& options, std::ostream& out, std::ostream& err);

}  // namespace desktop::replay
