#include "desktop/replay/ReplayPlayback.h"

#include <cstdlib>
#include <filesystem>
#include <ostream>

#include "../scenario/GameHooks.h"
#include "desktop/GameStart.h"
#include "desktop/replay/ReplayCapture.h"
#include "desktop/scenario/HttpRecorder.h"
#include "desktop/scenario/Runner.h"
#include "eng/Director.h"
#include "eng/EditBox.h"
#include "eng/Settings.h"
#include "eng/testing/Harness.h"
#include "shared/Globals.h"
#include "shared/PurchaseHandOver.h"

namespace desktop::replay {
namespace {

using scenario::kExitOk;
using scenario::kExitScriptError;
using scenario::kExitUsage;

// ---- the data folder ----

class TemporaryFolder {
  public:
    TemporaryFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "tumblewick-replay-XXXXXX").string();
        if (mkdtemp(pattern.data())) path_ = pattern;
    }
    ~TemporaryFolder() {
        std::error_code ignored;
        if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
    }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;
    [[nodiscard]] const std::string& path() const { return path_; }

  private:
    std::string path_;
};

bool seedSavedState(const std::string& folder, const nlohmann::ordered_json& saved,
                    std::string& error) {
    auto& settings = eng::Settings::shared();
    if (!settings.open((std::filesystem::path(folder) / eng::Settings::kFileName).string())) {
        error = "cannot make the replay's settings store: " + settings.lastError();
        return false;
    }
    eng::Settings::Batch batch;
    for (const auto& [key, value] : saved.items()) {
        if (value.is_string()) {
            batch.setString(key, value.get<std::string>());
        } else {
            batch.setInt(key, value.get<int>());
        }
    }
    if (!batch.empty() && !settings.commit(batch)) {
        error = "cannot seed the replay's saved state: " + settings.lastError();
        return false;
    }
    return true;
}

scenario::HeadlessOptions playOptions(const scenario::HeadlessOptions& given, const Header& h,
                                      const std::string& folder) {
    scenario::HeadlessOptions play;
    play.assetDir = given.assetDir;
    play.strictAssets = given.strictAssets;
    play.screenshotWriter = given.screenshotWriter;
    play.dataDir = folder;
    play.event = h.event;
    play.startMode = h.mode;
    play.seed = h.seed;
    play.windowSize = h.size;
    play.dt = h.dt;
    play.country = h.country;
    return play;
}

// ---- feeding a frame ----

struct Feeder {
    eng::testing::Harness& harness;
    std::string& error;

    void operator()(const TouchInput& t) const {
        eng::Director::shared().queueTouch(t.phase, t.id, t.point);
    }
    void operator()(const BackKeyInput&) const { eng::Director::shared().queueBackKey(); }
    void operator()(const EditText& e) const {
        // Untagged boxes all carry kNoTag: those are told apart by their placeholder.
        eng::EditBox* box = e.tag != eng::kNoTag ? harness.findEditBoxByTag(e.tag) : nullptr;
        if (!box) box = harness.findEditBoxByPlaceholder(e.placeholder);
        if (!box) {
            error = "no edit box with tag " + std::to_string(e.tag) + " or placeholder \"" +
                    e.placeholder + "\" for the recorded text";
            return;
        }
        box->beginEditing();
        box->setText(e.text);
        box->endEditing(e.byReturnKey);
    }
    void operator()(const PurchaseTaken& p) const { DeliverPurchaseResult(p.data, p.signature); }
    // Requests and replies go through the transport; checks follow the frame.
    void operator()(const HttpRequestMade&) const {}
    void operator()(const HttpReply&) const {}
    void operator()(const FrameCheck&) const {}
};

class Player {
  public:
    Player(const Replay& replay, scenario::Runner& runner, const ReplayTransport& transport,
           bool frameHashes, std::ostream& out)
        : replay_(replay),
          runner_(runner),
          transport_(transport),
          frameHashes_(frameHashes),
          out_(out) {}

    // Plays every recorded frame; false with `error` at the first difference.
    bool play(std::string& error) {
        for (std::uint64_t frame = 1; frame <= replay_.frames; ++frame) {
            if (eng::Director::shared().hasEnded()) {
                error = "the game ended at frame " + std::to_string(frame - 1) +
                        ", the recording goes on to frame " + std::to_string(replay_.frames);
                return false;
            }
            if (!playFrame(frame, error)) return false;
        }
        if (hash_.value() != replay_.runHash) {
            error = "the run's hash is " + hash_.value() + ", the recording's " + replay_.runHash;
            return false;
        }
        return true;
    }

    [[nodiscard]] const std::string& runHash() const { return hash_.value(); }

  private:
    bool playFrame(std::uint64_t frame, std::string& error) {
        // Only the recorded store results reach the game; the simulated store's own are dropped.
        ClearPurchaseResults();
        // Requests made while the first scene was built are entries of frame 0, before any
        // frame: the transport has them; nothing is fed for them.
        while (next_ < replay_.entries.size() && replay_.entries[next_].frame < frame) ++next_;
        std::size_t i = next_;
        for (; i < replay_.entries.size() && replay_.entries[i].frame == frame; ++i) {
            std::visit(Feeder{runner_.harness(), error}, replay_.entries[i].value);
            if (!error.empty()) return fail(frame, error);
        }
        runner_.harness().frame();
        if (!transport_.error().empty()) return fail(frame, transport_.error(), error);
        const std::string hash = frameHash();
        hash_.add(hash);
        if (frameHashes_) out_ << nlohmann::json{{"frame", frame}, {"hash", hash}}.dump() << '\n';
        for (; next_ < i; ++next_) {
            const auto* check = std::get_if<FrameCheck>(&replay_.entries[next_].value);
            if (check && check->hash != hash)
                return fail(frame,
                            "the game differs from its recording: dump hash " + hash +
                                ", recorded " + check->hash,
                            error);
        }
        return true;
    }

    static bool fail(std::uint64_t frame, std::string& error) {
        error = "frame " + std::to_string(frame) + ": " + error;
        return false;
    }
    static bool fail(std::uint64_t frame, const std::string& what, std::string& error) {
        error = "frame " + std::to_string(frame) + ": " + what;
        return false;
    }

    const Replay& replay_;
    scenario::Runner& runner_;
    const ReplayTransport& transport_;
    bool frameHashes_;
    std::ostream& out_;
    std::size_t next_ = 0;
    RunHash hash_;
};

int playLoaded(const Replay& replay, const scenario::HeadlessOptions& options,
               const std::string& folder, std::ostream& out, std::ostream& err) {
    const scenario::HeadlessOptions play = playOptions(options, replay.header, folder);
    if (!prepareGame(play, err)) return kExitUsage;
    g_iStartRound = replay.header.startRound;
    g_iStartPoint = replay.header.startPoint;
    std::string error;
    if (!seedSavedState(folder, replay.header.saved, error)) {
        err << "replay: " << error << '\n';
        return kExitUsage;
    }
    auto transport = std::make_unique<ReplayTransport>(replay);
    const ReplayTransport& answers = *transport;
    auto notes = std::make_shared<scenario::HttpRecorder>();
    eng::HttpClient::shared().setTransport(
        std::make_unique<scenario::RecordingTransport>(std::move(transport), notes));

    scenario::RunnerSettings settings;
    settings.windowSize = play.windowSize;
    settings.dt = play.dt;
    settings.strictAssets = play.strictAssets;
    int code = kExitOk;
    {
        scenario::Runner runner(settings, scenario::makeGameHooks(play, notes), out, err);
        if (!runner.start()) {
            code = kExitUsage;
        } else {
            Player player(replay, runner, answers, options.frameHashes, out);
            const bool same = player.play(error);
            out << runner.dumpState().dump(-1, ' ', false,
                                           nlohmann::ordered_json::error_handler_t::replace)
                << '\n'
                << nlohmann::json{{"replay",
                                   {{"frames", eng::Director::shared().frameCount()},
                                    {"hash", player.runHash()},
                                    {"matches", same}}}}
                       .dump()
                << '\n';
            if (!same) {
                err << "replay: " << error << '\n';
                code = kExitScriptError;
            } else {
                code = runner.finish();
            }
        }
    }
    shutdownGame();
    eng::HttpClient::shared().setTransport(nullptr);
    ClearPurchaseResults();
    eng::Settings::shared().close();
    return code;
}

}  // namespace

// ---- the transport ----

ReplayTransport::ReplayTransport(const Replay& replay) {
    for (const Entry& entry : replay.entries) {
        if (const auto* request = std::get_if<HttpRequestMade>(&entry.value))
            expected_.push_back(*request);
        if (const auto* reply = std::get_if<HttpReply>(&entry.value))
            replies_.push_back({entry.frame, *reply});
    }
}

void ReplayTransport::start(std::shared_ptr<eng::HttpRequest> request) {
    const std::size_t index = started_.size();
    const std::string path = scenario::urlPath(request->url);
    if (error_.empty()) {
        if (index >= expected_.size()) {
            error_ = "the game made request " + std::to_string(index + 1) + " (" + path +
                     ") the recording does not have";
        } else if (expected_[index].path != path ||
                   expected_[index].bodyDigest != bodyDigest(request->body)) {
            error_ = "request " + std::to_string(index + 1) + " is " + path + " with body digest " +
                     bodyDigest(request->body) + ", the recording has " + expected_[index].path +
                     " with " + expected_[index].bodyDigest;
        }
    }
    started_.push_back(error_.empty() ? request : nullptr);
    if (!error_.empty()) {
        eng::HttpResponse response;
        response.request = std::move(request);
        response.error = "replay: " + error_;
        refused_.push_back(std::move(response));
    }
}

void ReplayTransport::poll(std::vector<eng::HttpResponse>& finished) {
    for (auto& response : refused_) finished.push_back(std::move(response));
    refused_.clear();
    const std::uint64_t frame = eng::Director::shared().frameCount();
    for (; nextReply_ < replies_.size() && replies_[nextReply_].frame <= frame; ++nextReply_) {
        const HttpReply& reply = replies_[nextReply_].reply;
        if (reply.request >= started_.size() || !started_[reply.request]) {
            if (error_.empty())
                error_ = "the recording answers request " + std::to_string(reply.request + 1) +
                         ", which the game has not made";
            continue;
        }
        eng::HttpResponse response;
        response.request = std::move(started_[reply.request]);
        response.succeeded = reply.succeeded;
        response.code = reply.code;
        response.data.assign(reply.body.begin(), reply.body.end());
        response.error = reply.error;
        finished.push_back(std::move(response));
    }
}

std::size_t ReplayTransport::inFlight() const {
    std::size_t count = refused_.size();
    for (const auto& request : started_) count += request ? 1 : 0;
    return count;
}

int playHeadless(const scenario::HeadlessOptions& options, std::ostream& out, std::ostream& err) {
    Replay replay;
    std::string error;
    if (!loadReplay(options.replay, replay, error)) {
        err << "replay refused: " << error << '\n';
        return kExitUsage;
    }
    if (replay.header.program != kProgramVersion) {
        err << "replay refused: " << options.replay << " was recorded by \""
            << replay.header.program << "\", this is \"" << kProgramVersion << "\"\n";
        return kExitUsage;
    }
    TemporaryFolder folder;
    if (folder.path().empty()) {
        err << "replay: cannot make a temporary data folder\n";
        return kExitUsage;
    }
    return playLoaded(replay, options, folder.path(), out, err);
}

}  // namespace desktop::replay
