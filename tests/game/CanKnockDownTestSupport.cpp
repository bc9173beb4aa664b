/*
 * Runs a baseball scene under a test harness and lets a test steer it and read the outcome. The
 * constructor puts the process-wide globals, caches, random seed and audio into a known state
 * before any scene exists. Build then hangs the scene under a holder scene, and the play, ball and
 * physics helpers work on it through `scene`. They use that pointer without a check, so Build has
 * to return non-null first.
 */
#include "CanKnockDownTestSupport.h"

#include <algorithm>
#include <filesystem>

#include "eng/Assets.h"
#include "eng/AudioEngine.h"
#include "eng/NotificationCenter.h"
#include "eng/ShapeCache.h"
#include "eng/Texture.h"
#include "framework/EventRandom.h"
#include "shared/Globals.h"
#include "shared/ScreenScale.h"

namespace eventtest {

bool HaveGeneratedAssets() {
    return std::filesystem::exists(std::filesystem::path(TW_ASSET_DIR) / "Image/Baseball");
}

CanKnockDownFixture::CanKnockDownFixture(eng::Size window) : harness(window) {
    ResetGlobals();
    g_fMainScale = ComputeMainScale(window.width, window.height);
    // One constant seed makes random choices repeat from run to run; the destructor hands back an
    // empty source.
    SetEventSeedSource([] { return 4242L; });
    eng::assets::setRoot(TW_ASSET_DIR);
    eng::assets::clearMissing();
    eng::TextureCache::shared().clear();
    eng::ShapeCache::shared().clear();
    eng::NotificationCenter::shared().clear();
    eng::AudioEngine::shared().setBackend(nullptr);
}

CanKnockDownFixture::~CanKnockDownFixture() {
    // An empty scene replaces the holder before `owned_` is released, while the shared caches are
    // still filled.
    harness.run(eng::Scene::create());
    owned_.reset();
    SetEventSeedSource({});
    eng::TextureCache::shared().clear();
    eng::NotificationCenter::shared().clear();
}

RecordingBaseball* CanKnockDownFixture::Build() {
    owned_ = GameBaseball::createEvent<RecordingBaseball>();
    if (!owned_) return nullptr;
    scene = owned_.get();
    auto holder = eng::Scene::create();
    holder->addChild(owned_);
    harness.run(holder);
    harness.frame();
    return scene;
}

void CanKnockDownFixture::PlayStage() {
    scene->StartGame(MODE_STAGE);
    if (scene->m_RoundBox->TesaBoxIsOpen()) scene->m_RoundBox->TesaBoxClose();
    harness.advance(1.05);
}

void CanKnockDownFixture::PlayRanking() {
    scene->StartGame(MODE_RANKING);
}

b2Body* CanKnockDownFixture::BallAtCat() {
    scene->m_iShotState = 3;
    const std::size_t before = scene->m_BallMap.size();
    scene->gameballCreatetick(0.5f);
    // The supply must add exactly one ball. With the serial counter at 8 afterwards, the new ball
    // is the one with serial 7.
    if (scene->m_BallMap.size() != before + 1) return nullptr;
    for (const auto& [body, ball] : scene->m_BallMap)
        if (ball.serial == scene->m_iBallSerial - 1) return body;
    return nullptr;
}

eng::Vec2 CanKnockDownFixture::Cat() const {
    return scene->m_Shooter->position();
}

void CanKnockDownFixture::Settle(double seconds) {
    // The step count is cut to a whole number: 3 seconds give 180 direct ticks, without the
    // harness.
    for (int frame = 0; frame < int(seconds * 60); ++frame) scene->tick(1.0f / 60);
}

eng::Sprite* CanKnockDownFixture::SpriteOf(b2Body* body) {
    return reinterpret_cast<eng::Sprite*>(body->GetUserData().pointer);
}

int CanKnockDownFixture::Audio(const std::string& call) const {
    const eng::RecordingAudioBackend* audio = eng::AudioEngine::shared().recording();
    // Zero also comes back when no recording backend is set.
    if (!audio) return 0;
    return int(std::count(audio->calls().begin(), audio->calls().end(), call));
}

void CanKnockDownFixture::ClearAudio() {
    if (auto* audio = eng::AudioEngine::shared().recording()) audio->clear();
}

}  // namespace eventtest
