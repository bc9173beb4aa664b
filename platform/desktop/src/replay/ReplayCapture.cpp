/*
 * Records a run as a replay: a header with the starting state, then an entry for each input, HTTP
 * request and reply under the frame it belongs to. Observers on the director, the purchase and
 * country hooks and the notification center feed the recorder, while a wrapper around the HTTP
 * transport reports the traffic. After each frame the game's state is hashed into a running hash,
 * and at intervals the frame's own hash is stored as a check. Snapshots copy the recording while
 * it goes on; finish() takes the observers off first.
 */
#include "desktop/replay/ReplayCapture.h"

#include <algorithm>
#include <chrono>

#include "desktop/scenario/Dump.h"
#include "desktop/scenario/GameState.h"
#include "desktop/scenario/HttpRecorder.h"
#include "eng/Director.h"
#include "eng/EditBox.h"
#include "eng/NotificationCenter.h"
#include "eng/Settings.h"
#include "eng/testing/Harness.h"
#include "shared/GameConfig.h"
#include "shared/Globals.h"
#include "shared/NationCode.h"
#include "shared/PurchaseHandOver.h"
#include "shared/SettingsKeys.h"

namespace desktop::replay {
namespace {

// Passes all calls on to the transport it owns and reports what goes by. It holds the recorder by
// reference, so the recorder must outlive it.
class CaptureTransport : public eng::HttpTransport {
  public:
    CaptureTransport(std::unique_ptr<eng::HttpTransport> inner, Recorder& recorder)
        : inner_(std::move(inner)), recorder_(recorder) {}

    void start(std::shared_ptr<eng::HttpRequest> request) override {
        // Noted first, because the request is moved away on the next line and its entry has to
        // come before that of its reply.
        recorder_.requestStarted(*request);
        inner_->start(std::move(request));
    }
    void poll(std::vector<eng::HttpResponse>& finished) override {
        // The list may already hold replies from elsewhere; only those the inner transport appends
        // from here on are recorded.
        const std::size_t first = finished.size();
        inner_->poll(finished);
        for (std::size_t i = first; i < finished.size(); ++i)
            recorder_.requestFinished(finished[i]);
    }
    [[nodiscard]] std::size_t inFlight() const override { return inner_->inFlight(); }

  private:
    std::unique_ptr<eng::HttpTransport> inner_;
    Recorder& recorder_;
};

}  // namespace

// Gives one star for each UTF-8 character, not each byte, by skipping continuation bytes
// (10xxxxxx). The four bytes of "abé" make three stars.
std::string standInPassword(const std::string& text) {
    std::string stars;
    for (const unsigned char c : text) {
        if ((c & 0xC0) != 0x80) stars += '*';
    }
    return stars;
}

// Reduces what the game shows and holds after a frame to one hash. The text hashed depends on the
// keys and their order, so a change to this list changes the hash of every frame. Invalid UTF-8 is
// replaced, since the JSON library would otherwise throw on it.
std::string frameHash() {
    const auto& director = eng::Director::shared();
    const nlohmann::ordered_json state = {
        {"frame", director.frameCount()},        {"time", director.time()},
        {"scene", scenario::runningSceneName()}, {"globals", scenario::collectGlobals()},
        {"event", scenario::collectEvent()},     {"bodies", scenario::collectEventBodies()},
        {"boxes", scenario::collectBoxes()},     {"menus", scenario::collectMenus()},
        {"labels", scenario::collectLabels()}};
    return hashHex(state.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

// Hashes a form body with the password's value left out, so the digest is the same whatever was
// typed there. The body "a=1&password=xy" is hashed as "a=1&password=&".
std::string bodyDigest(const std::vector<char>& body) {
    const std::string_view text(body.data(), body.size());
    std::string kept;
    std::size_t start = 0;
    // Equality is let in so that an empty body, or the empty piece after a last '&', still counts
    // as a piece. The last piece stops at the text's end, which puts start one past it and ends
    // the loop.
    while (start <= text.size()) {
        const std::size_t stop = std::min(text.find('&', start), text.size());
        const std::string_view pair = text.substr(start, stop - start);
        kept += pair.starts_with("password=") ? "password=" : pair;
        kept += '&';
        start = stop + 1;
    }
    return hashHex(kept);
}

// A key the settings do not have is left out instead of being stored as 0, so "never set" and "set
// to 0" stay apart.
nlohmann::ordered_json readSavedState() {
    auto& settings = eng::Settings::shared();
    nlohmann::ordered_json saved = nlohmann::ordered_json::object();
    auto number = [&](const char* key) {
        if (settings.has(key)) saved[key] = settings.getInt(key);
    };
    number(KEY_GAMEMONEY);
    for (const char* key : kItemKeys) number(key);
    for (const char* key : kGamePointKeys) number(key);
    for (const char* key : kGameRoundKeys) number(key);
    if (settings.has(KEY_NICKNAME)) saved[KEY_NICKNAME] = settings.getString(KEY_NICKNAME);
    return saved;
}

// Reads the settings and globals as they stand at the call, so it has to run before play changes
// them.
Header headerFor(const scenario::HeadlessOptions& options) {
    Header header;
    header.event = options.event;
    header.mode = options.startMode;
    header.size = options.windowSize;
    header.dt = options.dt;
    header.seed = options.seed.value_or(0);
    header.country = options.country;
    header.saved = readSavedState();
    header.startRound = g_iStartRound;
    header.startPoint = g_iStartPoint;
    // Written only when it differs from a default configuration; the field stays empty otherwise.
    if (gameConfig().testFieldAccessCodes != GameConfig().testFieldAccessCodes)
        header.testFieldAccessCodes = gameConfig().testFieldAccessCodes;
    return header;
}

// Keeping the low 31 bits makes the seed non-negative and lets it fit a long of 32 bits.
long clockSeed() {
    return static_cast<long>(std::chrono::steady_clock::now().time_since_epoch().count() &
                             0x7fffffff);
}

// The notification the host posts (the window's pause when it is left, a script's notify line).
constexpr const char* kHostNotification = "notification";

Recorder::Recorder(Header header) {
    replay_.header = std::move(header);
}

// The observers capture this recorder, so they must be gone before it is.
Recorder::~Recorder() {
    detach();
}

std::unique_ptr<eng::HttpTransport> Recorder::wrap(std::unique_ptr<eng::HttpTransport> inner) {
    return std::make_unique<CaptureTransport>(std::move(inner), *this);
}

// What arrives between frames is met by the frame to come: after frame 41 it is noted under 42.
std::uint64_t Recorder::nextFrame() {
    return eng::Director::shared().frameCount() + 1;
}

// Sets up the observers. Touches come with their frame, a purchase taken is put under the current
// one, and events from between frames go under nextFrame().
void Recorder::attach() {
    listening_ = true;
    auto& director = eng::Director::shared();
    director.setInputObserver([this](std::uint64_t frame, const eng::InputEvent& event) {
        if (event.kind == eng::InputEvent::Kind::BackKey) {
            add(frame, BackKeyInput{});
        } else {
            add(frame, TouchInput{event.phase, event.id, event.location});
        }
    });
    director.setEditTextObserver(
        [this](const eng::EditBox& box, const std::string& text, bool byReturnKey, bool inFrame) {
            // A password never enters the recording; only its length in characters is kept.
            const bool secret = box.inputFlag() == eng::InputFlag::Password;
            const std::string kept = secret ? standInPassword(text) : text;
            if (inFrame) {
                add(eng::Director::shared().frameCount(),
                    EditTyped{box.tag(), box.placeholder(), kept});
            } else {
                add(nextFrame(), EditText{box.tag(), box.placeholder(), kept, byReturnKey});
            }
        });
    director.setLifeCycleObserver([this](bool away) { add(nextFrame(), LifeCycle{away}); });
    SetPurchaseTakenObserver([this](const std::string& data, const std::string& signature) {
        add(eng::Director::shared().frameCount(), PurchaseTaken{data, signature});
    });
    SetNetworkCountryObserver(
        [this](const std::string& code) { add(nextFrame(), CountryChange{code}); });
    // A post from inside a frame follows from what reached that frame; only the host's, between
    // frames, is input.
    eng::NotificationCenter::shared().addObserver(
        this, kHostNotification, [this](const std::string& text) {
            if (eng::Director::shared().isInFrame()) return;
            add(nextFrame(), Notification{kHostNotification, text});
        });
}

void Recorder::attach(eng::testing::Harness& harness) {
    attach();
    harness_ = &harness;
    harness.setFrameHooks({}, [this] { frameDone(); });
}

// Can be called again without harm, as happens when finish() is followed by the destructor. The
// director may be gone by then, so it is asked for with current() and tested.
void Recorder::detach() {
    if (harness_) harness_->setFrameHooks({}, {});
    harness_ = nullptr;
    if (!listening_) return;
    listening_ = false;
    if (auto* director = eng::Director::current()) {
        director->setInputObserver({});
        director->setEditTextObserver({});
        director->setLifeCycleObserver({});
    }
    SetPurchaseTakenObserver({});
    SetNetworkCountryObserver({});
    eng::NotificationCenter::shared().removeObserver(this);
}

Replay Recorder::snapshot() const {
    Replay replay = replay_;
    replay.frames = frames_;
    replay.runHash = hash_.value();
    return replay;
}

// Cuts a copy of the recording back to the marked frame. The running hash cannot be wound back, so
// the value kept with the mark is used. Frame times are stored from frame 1 on, so a mark at frame
// 300 keeps the first 300 of them.
Replay Recorder::markedSnapshot() const {
    Replay replay = snapshot();
    const std::uint64_t last = mark_.frame;
    std::erase_if(replay.entries, [last](const Entry& entry) { return entry.frame > last; });
    if (replay.frameTicks.size() > last) replay.frameTicks.resize(last);
    replay.frames = last;
    replay.runHash = mark_.runHash;
    return replay;
}

Replay Recorder::finish() {
    detach();
    return snapshot();
}

// Keeps the entries in frame order, which readReplay insists on. If a text is noted for frame 42
// and a request follows while the count is still 41, the request is stored under 42 as well.
void Recorder::add(std::uint64_t frame, EntryValue value) {
    // A request made between frames, after a text noted for the next one, must not go back.
    if (!replay_.entries.empty()) frame = std::max(frame, replay_.entries.back().frame);
    replay_.entries.push_back({frame, std::move(value)});
}

// Numbers the requests in the order they start; a reply names its request by that number. The map
// is keyed by address, and requestFinished erases the key, since a later request may get the same
// address.
void Recorder::requestStarted(const eng::HttpRequest& request) {
    requests_[&request] = requestCount_++;
    add(eng::Director::shared().frameCount(),
        HttpRequestMade{scenario::urlPath(request.url), bodyDigest(request.body)});
}

void Recorder::requestFinished(const eng::HttpResponse& response) {
    const auto found = requests_.find(response.request.get());
    // A request that was not started through this recorder has no number to refer to, so its reply
    // is passed over.
    if (found == requests_.end()) return;
    add(eng::Director::shared().frameCount(),
        HttpReply{found->second, response.succeeded, response.code, response.text(),
                  response.error});
    requests_.erase(found);
}

// Each frame's hash goes into the running hash, but only every kCheckpointFrames-th is stored as
// an entry, which narrows down where a playback parts from the recording without storing them all.
void Recorder::frameDone(std::uint32_t ticks) {
    const std::string hash = frameHash();
    hash_.add(hash);
    frames_ = eng::Director::shared().frameCount();
    if (replay_.header.frameTicks) replay_.frameTicks.push_back(ticks);
    if (frames_ % kCheckpointFrames == 0) add(frames_, FrameCheck{hash});
}

// Takes the values left by the last frameDone(), so it must be called after that for the current
// frame to count.
void Recorder::markFrame() {
    mark_ = {frames_, hash_.value()};
}

// ---- the headless run ----

void RunRecording::started(const scenario::HeadlessOptions& options,
                           eng::testing::Harness& harness) {
    // The header is built before anything is attached, so it holds the state the run starts from.
    recorder_ = std::make_unique<Recorder>(headerFor(options));
    auto& client = eng::HttpClient::shared();
    // The client's transport is taken out, wrapped and put back. A client without one stays
    // without, and then no HTTP entries are made.
    if (auto inner = client.takeTransport()) client.setTransport(recorder_->wrap(std::move(inner)));
    recorder_->attach(harness);
}

// Only the first call takes the recording; later ones leave replay_ as it is.
void RunRecording::ending() {
    if (!recorder_ || done_) return;
    replay_ = recorder_->finish();
    done_ = true;
}

}  // namespace desktop::replay
