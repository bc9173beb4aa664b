/*
 * Replays a recorded run of the game headlessly and reports whether it still behaves as recorded.
 * The recording is loaded and checked against the program version, then a stage gives the game a
 * temporary data folder, the recorded start state and a transport that answers HTTP requests from
 * the recording. Each frame is then fed its recorded inputs, run with its recorded duration and
 * compared by hash. Playback and transport share the recording's frame numbering, and the first
 * difference in either one stops the run. The stage must outlive both the runner and the playback,
 * because they use its transport and traffic recorder.
 */
#include "desktop/replay/ReplayPlayback.h"

#include <cstdlib>
#include <filesystem>
#include <ostream>

#include "../scenario/GameHooks.h"
#include "desktop/ConfigFile.h"
#include "desktop/DesktopConventions.h"
#include "desktop/GameStart.h"
#include "desktop/replay/ReplayCapture.h"
#include "desktop/scenario/HttpRecorder.h"
#include "desktop/scenario/Runner.h"
#include "desktop/scenario/SceneQuery.h"
#include "eng/Director.h"
#include "eng/EditBox.h"
#include "eng/NotificationCenter.h"
#include "eng/Settings.h"
#include "eng/testing/Harness.h"
#include "shared/GameConfig.h"
#include "shared/Globals.h"
#include "shared/NationCode.h"
#include "shared/PurchaseHandOver.h"

namespace desktop::replay {
namespace {

using scenario::kExitOk;
using scenario::kExitScriptError;
using scenario::kExitUsage;

// Opens the settings store inside the replay's own folder and writes the recorded values as one
// batch. Values that are not strings are read as int, so a JSON array or object here would throw
// rather than set `error`.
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
    // A recording without saved values is valid: the store stays open and nothing is committed.
    if (!batch.empty() && !settings.commit(batch)) {
        error = "cannot seed the replay's saved state: " + settings.lastError();
        return false;
    }
    return true;
}

// Starts from default options and copies only what is named here, so any other option the caller
// gave has no effect on the staged game. Assets and the screenshot writer come from the caller,
// while everything that shapes the run comes from the header.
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
    // Settings from a config file could make the game differ from its recording.
    play.readConfigFile = false;
    play.storeAsksPlayer = h.host == Host::Window;
    return play;
}

// Finds the box a recorded edit belongs to in the running scene. The first match in visiting order
// wins, and a tag match anywhere beats a placeholder match, even one visited earlier. Returns null
// when neither matches.
eng::EditBox* findEditBox(int tag, const std::string& placeholder) {
    eng::EditBox* byTag = nullptr;
    eng::EditBox* byPlaceholder = nullptr;
    scenario::forEachNode(eng::Director::shared().runningScene(), [&](eng::Node& node) {
        auto* box = dynamic_cast<eng::EditBox*>(&node);
        if (!box) return;
        // Untagged boxes all carry kNoTag: those are told apart by their placeholder.
        if (!byTag && tag != eng::kNoTag && box->tag() == tag) byTag = box;
        if (!byPlaceholder && box->placeholder() == placeholder) byPlaceholder = box;
    });
    return byTag ? byTag : byPlaceholder;
}

// ---- feeding a frame ----

struct Feeder {
    // Left empty unless an input cannot be delivered; playFrame tests it after each entry.
    std::string& error;

    void operator()(const TouchInput& t) const {
        eng::Director::shared().queueTouch(t.phase, t.id, t.point);
    }
    void operator()(const BackKeyInput&) const { eng::Director::shared().queueBackKey(); }
    void operator()(const EditText& e) const {
        eng::EditBox* box = findEditBox(e.tag, e.placeholder);
        if (!box) {
            error = "no edit box with tag " + std::to_string(e.tag) + " or placeholder \"" +
                    e.placeholder + "\" for the recorded text";
            return;
        }
        // The text is set between begin and end so that the box goes through a whole edit, with
        // byReturnKey telling it how the edit was closed.
        box->beginEditing();
        box->setText(e.text);
        box->endEditing(e.byReturnKey);
    }
    void operator()(const EditTyped& e) const {
        // A box the frame itself opens and closes had nothing typed into it between frames.
        eng::EditBox* box = findEditBox(e.tag, e.placeholder);
        // Unlike EditText, a missing or closed box is no error here, and the entry is skipped.
        if (box && box->isEditing()) box->setText(e.text);
    }
    void operator()(const PurchaseTaken& p) const { DeliverPurchaseResult(p.data, p.signature); }
    void operator()(const Notification& n) const {
        eng::NotificationCenter::shared().post(n.name, n.text);
    }
    void operator()(const LifeCycle& l) const {
        if (l.away) {
            eng::Director::shared().enterBackground();
        } else {
            eng::Director::shared().enterForeground();
        }
    }
    void operator()(const CountryChange& c) const { OnNetworkCountry(c.code.c_str()); }
    // Requests and replies go through the transport; checks follow the frame.
    void operator()(const HttpRequestMade&) const {}
    void operator()(const HttpReply&) const {}
    void operator()(const FrameCheck&) const {}
};

// Prints the final state as one line, then the summary line. Invalid UTF-8 in the state is
// replaced, since the default handler would throw in the middle of the report.
void printEnd(scenario::Runner& runner, const Playback& playback, bool same, std::ostream& out) {
    out << runner.dumpState().dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace)
        << '\n'
        << summaryLine(playback, same) << '\n';
}

// Plays every frame; false with `error` at the first difference.
bool playThrough(Playback& playback, bool frameHashes, std::ostream& out, std::string& error) {
    const Playback::FrameRunner run = [](float dt) { eng::Director::shared().mainLoop(dt); };
    while (!playback.finished()) {
        // Tested only while frames remain, so a game that ends on the last recorded frame still
        // passes.
        if (eng::Director::shared().hasEnded()) {
            error = "the game ended at frame " + std::to_string(playback.framesPlayed()) +
                    ", the recording goes on to frame " + std::to_string(playback.frames());
            return false;
        }
        if (!playback.playFrame(run, error)) return false;
        // Reached only after the frame matched, so a frame that differs prints no hash line.
        if (frameHashes)
            out << nlohmann::json{{"frame", playback.framesPlayed()},
                                  {"hash", playback.lastFrameHash()}}
                       .dump()
                << '\n';
    }
    return playback.checkRunHash(error);
}

// Returns kExitUsage when the game could not be set up or started, kExitScriptError when it
// differs from the recording, and otherwise whatever the runner's finish() returns.
int playLoaded(const Replay& replay, const scenario::HeadlessOptions& options, std::ostream& out,
               std::ostream& err) {
    PlaybackStage stage;
    if (!stage.prepare(replay, options, err)) return kExitUsage;
    const scenario::HeadlessOptions& play = stage.options();
    scenario::RunnerSettings settings;
    settings.windowSize = play.windowSize;
    settings.dt = play.dt;
    settings.strictAssets = play.strictAssets;
    int code = kExitOk;
    {
        // The inner scope destroys the playback and the runner before shutdownGame(). The stage,
        // declared outside it, goes last and only then removes the data folder.
        scenario::Runner runner(settings, scenario::makeGameHooks(play, stage.traffic()), out, err);
        if (!runner.start()) {
            code = kExitUsage;
        } else {
            installHostConventions(replay.header.host);
            Playback playback(replay, stage.transport());
            std::string error;
            const bool same = playThrough(playback, options.frameHashes, out, error);
            printEnd(runner, playback, same, out);
            if (!same) {
                err << "replay: " << error << '\n';
                code = kExitScriptError;
            } else {
                code = runner.finish();
            }
        }
    }
    shutdownGame();
    return code;
}

}  // namespace

// ---- the stage ----

bool PlaybackStage::prepare(const Replay& replay, const scenario::HeadlessOptions& given,
                            std::ostream& err) {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "tumblewick-replay-XXXXXX").string();
    // mkdtemp replaces the six X characters in place, so `pattern` holds the real folder name
    // afterwards.
    if (!mkdtemp(pattern.data())) {
        err << "replay: cannot make a temporary data folder\n";
        return false;
    }
    folder_ = pattern;
    // Set as soon as the folder exists, so the destructor also cleans up when a later step of
    // prepare() fails.
    prepared_ = true;
    options_ = playOptions(given, replay.header, folder_);
    if (!prepareGame(options_, err)) return false;
    // A recording without this value leaves the configuration as it is.
    if (replay.header.testFieldAccessCodes)
        gameConfig().testFieldAccessCodes = *replay.header.testFieldAccessCodes;
    g_iStartRound = replay.header.startRound;
    g_iStartPoint = replay.header.startPoint;
    std::string error;
    if (!seedSavedState(folder_, replay.header.saved, error)) {
        err << "replay: " << error << '\n';
        return false;
    }
    auto transport = std::make_unique<ReplayTransport>(replay);
    // The raw pointer is taken before ownership moves into the HTTP client's transport. It is
    // valid only until the destructor resets that transport.
    transport_ = transport.get();
    traffic_ = std::make_shared<scenario::HttpRecorder>();
    eng::HttpClient::shared().setTransport(
        std::make_unique<scenario::RecordingTransport>(std::move(transport), traffic_));
    return true;
}

PlaybackStage::~PlaybackStage() {
    // Without a folder of its own the stage has changed nothing, so there is nothing to undo.
    if (!prepared_) return;
    eng::HttpClient::shared().setTransport(nullptr);
    ClearPurchaseResults();
    // The store's file lies in the folder removed below, so it is closed first.
    eng::Settings::shared().close();
    std::error_code ignored;
    // The error_code overload reports failure without throwing, which matters in a destructor; a
    // folder that cannot be removed is left behind.
    std::filesystem::remove_all(folder_, ignored);
}

// ---- the frames ----

Playback::Playback(const Replay& replay, const ReplayTransport& transport)
    : replay_(replay), transport_(transport) {}

// Feeds, runs and checks one frame. Frames count from 1, so the first call plays frame 1. `error`
// must be empty on entry, because any text in it after an entry is fed counts as a failure.
bool Playback::playFrame(const FrameRunner& run, std::string& error) {
    const std::uint64_t frame = played_ + 1;
    // Only the recorded store results reach the game; the simulated store's own are dropped.
    ClearPurchaseResults();
    // Requests made while the first scene was built are entries of frame 0, before any frame:
    // the transport has them; nothing is fed for them.
    while (next_ < replay_.entries.size() && replay_.entries[next_].frame < frame) ++next_;
    // `i` runs ahead while next_ stays at the frame's first entry, because the entries are walked
    // twice. If frame 5 owns entries 7 to 9, they are fed first, leaving i at 10; after the frame
    // has run, next_ walks 7 to 9 again for the checks.
    std::size_t i = next_;
    for (; i < replay_.entries.size() && replay_.entries[i].frame == frame; ++i) {
        std::visit(Feeder{error}, replay_.entries[i].value);
        // The message is copied because fail() overwrites `error`, which would otherwise also be
        // its input.
        if (!error.empty()) return fail(frame, std::string(error), error);
    }
    run(replay_.frameSeconds(frame));
    // Counted before the checks, so a frame that ran but differs is included in framesPlayed(),
    // while one whose input could not be fed is not.
    played_ = frame;
    // A request mismatch is reported ahead of the hash difference it may cause, and such a frame
    // adds nothing to the run hash.
    if (!transport_.error().empty()) return fail(frame, transport_.error(), error);
    lastHash_ = frameHash();
    hash_.add(lastHash_);
    for (; next_ < i; ++next_) {
        const auto* check = std::get_if<FrameCheck>(&replay_.entries[next_].value);
        if (check && check->hash != lastHash_)
            return fail(frame,
                        "the game differs from its recording: dump hash " + lastHash_ +
                            ", recorded " + check->hash,
                        error);
    }
    return true;
}

// Compares the hash built up over all frames, which also covers frames that have no check of their
// own. It is meaningful only after the last frame.
bool Playback::checkRunHash(std::string& error) const {
    if (hash_.value() == replay_.runHash) return true;
    error = "the run's hash is " + hash_.value() + ", the recording's " + replay_.runHash;
    return false;
}

// Always returns false, so callers can report and leave in one statement.
bool Playback::fail(std::uint64_t frame, const std::string& what, std::string& error) const {
    error = "frame " + std::to_string(frame) + ": " + what;
    return false;
}

// Only recordings made in a window get this back key handler; for other hosts the director keeps
// what it has.
void installHostConventions(Host host) {
    if (host == Host::Window) eng::Director::shared().setBackKeyHandler(closeTopBoxOfEvent);
}

std::string summaryLine(const Playback& playback, bool matches) {
    return nlohmann::json{
        {"replay",
         {{"frames", playback.framesPlayed()}, {"hash", playback.runHash()}, {"matches", matches}}}}
        .dump();
}

// The version must match exactly. On a mismatch `out` is already filled, so callers must rely on
// the result and not on its contents.
bool loadPlayable(const std::string& file, Replay& out, std::string& error) {
    if (!loadReplay(file, out, error)) return false;
    if (out.header.program == kProgramVersion) return true;
    error = file + " was recorded by \"" + out.header.program + "\", this is \"" +
            std::string(kProgramVersion) + "\"";
    return false;
}

// ---- the transport ----

ReplayTransport::ReplayTransport(const Replay& replay) {
    // Splits the recording into requests and replies, keeping their order. A request's position in
    // expected_ is the number by which replies refer to it.
    for (const Entry& entry : replay.entries) {
        if (const auto* request = std::get_if<HttpRequestMade>(&entry.value))
            expected_.push_back(*request);
        if (const auto* reply = std::get_if<HttpReply>(&entry.value))
            replies_.push_back({entry.frame, *reply});
    }
}

// Compares the game's n-th request with the n-th recorded one by path and body digest. With two
// recorded requests, a third has index 2, which is not below 2, and is reported as request 3. The
// first error is kept, and every request after it is refused too.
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
    // A refused request still takes a slot, here a null one, so that later indexes keep matching
    // the recording's numbers.
    started_.push_back(error_.empty() ? request : nullptr);
    if (!error_.empty()) {
        eng::HttpResponse response;
        response.request = std::move(request);
        response.error = "replay: " + error_;
        // The refusal is held back for the next poll(), so the game receives it the same way as
        // any other response.
        refused_.push_back(std::move(response));
    }
}

// Hands over refusals first, then each recorded reply whose frame has been reached. The loop stops
// at the first reply still to come, so it relies on replies being in frame order.
void ReplayTransport::poll(std::vector<eng::HttpResponse>& finished) {
    for (auto& response : refused_) finished.push_back(std::move(response));
    refused_.clear();
    const std::uint64_t frame = eng::Director::shared().frameCount();
    for (; nextReply_ < replies_.size() && replies_[nextReply_].frame <= frame; ++nextReply_) {
        const HttpReply& reply = replies_[nextReply_].reply;
        // A null slot means the request was refused or has already been answered. The reply is
        // skipped, and an earlier error is not replaced.
        if (reply.request >= started_.size() || !started_[reply.request]) {
            if (error_.empty())
                error_ = "the recording answers request " + std::to_string(reply.request + 1) +
                         ", which the game has not made";
            continue;
        }
        eng::HttpResponse response;
        // Moving the request out empties its slot, so it stops counting as in flight and a second
        // reply to it would be caught above.
        response.request = std::move(started_[reply.request]);
        response.succeeded = reply.succeeded;
        response.code = reply.code;
        response.data.assign(reply.body.begin(), reply.body.end());
        response.error = reply.error;
        finished.push_back(std::move(response));
    }
}

// Refused requests have null slots in started_, so adding both counts takes none twice.
std::size_t ReplayTransport::inFlight() const {
    std::size_t count = refused_.size();
    for (const auto& request : started_) count += request ? 1 : 0;
    return count;
}

// A recording that cannot be loaded, or comes from another program version, is turned away before
// any folder or game state is set up.
int playHeadless(const scenario::HeadlessOptions& options, std::ostream& out, std::ostream& err) {
    Replay replay;
    std::string error;
    if (!loadPlayable(options.replay, replay, error)) {
        err << "replay refused: " << error << '\n';
        return kExitUsage;
    }
    return playLoaded(replay, options, out, err);
}

}  // namespace desktop::replay
