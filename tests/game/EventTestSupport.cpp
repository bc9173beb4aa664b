/*
 * Prepares the surroundings in which event layers are tested: plain pictures put straight into the
 * texture cache, a fixture folder as asset root, and emptied engine services. Constructing an
 * EventEnvironment registers the pictures and resets the shape cache, the notification center and
 * the audio backend; destroying it empties the caches and returns the asset root to TW_ASSET_DIR.
 * These services are shared by the whole process, so the environment has to outlive the scene
 * under test, and two must not overlap. The probe table and the scene wrapper hold no such state
 * and can be used on their own.
 */
#include "EventTestSupport.h"

#include <algorithm>
#include <cstdio>

#include "eng/Assets.h"
#include "eng/AudioEngine.h"
#include "eng/NotificationCenter.h"
#include "eng/ShapeCache.h"
#include "eng/Texture.h"

namespace eventtest {

namespace {
// The pixels are a uniform fill, since the tests depend on a picture's size and name and not on
// its content.
std::shared_ptr<eng::Texture> Picture(const std::string& name, eng::Size size) {
    const int w = int(size.width);
    const int h = int(size.height);
    // Four bytes per pixel, so a 32 by 32 picture takes 4096 bytes. Widening each factor first
    // keeps the product out of int arithmetic.
    std::vector<std::uint8_t> rgba(std::size_t(w) * std::size_t(h) * 4, 200);
    return eng::Texture::createFromPixels(w, h, std::move(rgba), name);
}
}  // namespace

std::vector<std::pair<std::string, eng::Size>> GoalKickPictures() {
    std::vector<std::pair<std::string, eng::Size>> pictures = {
        {"Image/goalpost/background.png", {640, 360}},
        {"Image/goalpost/spectator.png", {400, 40}},
        {"Image/goalpost/stand.png", {400, 30}},
        {"Image/kitty/soccermotion1.png", {80, 120}},
        {"Image/goalpost/player/soccermotion1-1.png", {40, 60}},
        {"Image/goalpost/exclamationmark.png", {20, 40}},
        {"Image/gameover.png", {300, 100}},
        {"Image/goal.png", {200, 80}},
        {"Item/Tbox1.png", {48, 48}},
        {"Image/Number.png", {710, 71}},
        {"Item/coin.png", {32, 32}},
        {"Image/soccerball.png", {32, 32}},
        {"Image/soccerball-1.png", {32, 32}},
        {"Image/goalpost/waterbottle.png", {16, 40}},
        {"Image/goalpost/chicken.png", {40, 30}},
        {"Image/goalpost/obstacle1.png", {30, 90}},
        {"Image/goalpost/480/goalpost-1.png", {40, 120}},
        {"Image/goalpost/720/goalpost-1.png", {60, 180}},
        {"Image/goalpost/1080/goalpost-1.png", {90, 270}},
        {"Messagebox/type30/Messagebox.png", {400, 300}},
        {"Messagebox/type1/Messagebox.png", {400, 300}},
        {"Messagebox/type4/Messagebox.png", {400, 300}},
        {"Messagebox/type19/Messagebox.png", {400, 300}},
        {"Messagebox/howtoplay/how1.png", {600, 400}},
    };
    // The numbers carry no leading zero: the names run from round1.png to round15.png.
    for (int round = 1; round <= 15; ++round) {
        char file[64];
        std::snprintf(file, sizeof file, "Image/round/round%d.png", round);
        pictures.push_back({file, {200, 80}});
    }
    return pictures;
}

void RegisterPictures(const std::vector<std::pair<std::string, eng::Size>>& pictures,
                      const std::string& skip) {
    eng::assets::setRoot(TW_TEST_FIXTURES);
    auto& cache = eng::TextureCache::shared();
    // Emptying the cache first matters for `skip`: a picture left by an earlier test would
    // otherwise still be found under the skipped name.
    cache.clear();
    for (const auto& [name, size] : pictures)
        if (name != skip) cache.add(name, Picture(name, size));
}

EventEnvironment::EventEnvironment(const std::string& skipPicture) {
    RegisterPictures(GoalKickPictures(), skipPicture);
    eng::ShapeCache::shared().clear();
    eng::NotificationCenter::shared().clear();
    eng::AudioEngine::shared().setBackend(nullptr);
}

EventEnvironment::~EventEnvironment() {
    eng::TextureCache::shared().clear();
    eng::ShapeCache::shared().clear();
    eng::NotificationCenter::shared().clear();
    eng::assets::setRoot(TW_ASSET_DIR);
}

// Matches whole strings, so a call recorded with further text is not counted. A result of 0 can
// also mean that no recording backend is present.
int EventEnvironment::AudioCalls(const std::string& call) const {
    const eng::RecordingAudioBackend* audio = eng::AudioEngine::shared().recording();
    if (!audio) return 0;
    return int(std::count(audio->calls().begin(), audio->calls().end(), call));
}

std::shared_ptr<eng::Scene> SceneWith(std::shared_ptr<eng::Node> layer) {
    auto scene = eng::Scene::create();
    scene->addChild(std::move(layer));
    return scene;
}

namespace {
// Three more points per round: round 1 asks for 3, round 2 for 6, round 15 for 45. It has static
// lifetime because the values table keeps only its address.
const RoundTable kProbeRounds{3, 6, 9, 12, 15, 18, 21, 24, 27, 30, 33, 36, 39, 42, 45};
}  // namespace

EventValues CompleteProbeValues() {
    EventValues v;
    v.eventCode = 7;
    v.roundTable = &kProbeRounds;
    v.roundText = {"Reach %d", "%d 달성"};
    v.gravity = {0, -10};
    v.howToBoxType = 5;
    v.stageSeconds = 20;
    v.stageBalls = 4;
    v.rankingSeconds = 40;
    v.rankingRound = 100;
    v.rankingBalls = 500;
    v.pointsNormal = 1;
    v.pointsBonus = 2;
    v.coinsNormal = 1;
    v.coinsBonus = 3;
    v.roundClearCoins = StandardRoundClearCoins;
    v.rankingUnlockRound = 5;
    v.rankingLockText = kRankingLockText;
    v.itemboxTimeRange = 10;
    v.itemboxArea = {0.2f, 0.4f, 0.2f, 0.4f};
    v.itemboxCoinsBase = 100;
    v.itemboxCoinsPerRound = 10;
    v.inPlayItems = ItemBit(1) | ItemBit(2);
    v.ballCreateInterval = 0.5f;
    v.hud = kStandardHud;
    return v;
}

}  // namespace eventtest
