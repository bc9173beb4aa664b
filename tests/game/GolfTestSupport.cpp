/*
 * Puts the game's shared globals, caches and random seed into a known state, builds a golf scene
 * on top, and then drives it with touches, frames and direct calls. Build() has to succeed before
 * any helper that touches `scene`, because they dereference it unchecked. A test then starts a
 * mode, and only after that asks for a ball or a flick.
 */
#include "GolfTestSupport.h"

#include <algorithm>
#include <filesystem>

#include "eng/Assets.h"
#include "eng/AudioEngine.h"
#include "eng/NotificationCenter.h"
#include "eng/ShapeCache.h"
#include "eng/Texture.h"
#include "framework/EventRandom.h"
#include "shared/Globals.h"

namespace eventtest {

GolfFixture::GolfFixture(eng::Size windowSize) : size(windowSize), harness(windowSize) {
    ResetGlobals();
    // The tighter axis decides: 1280x720 gives 1, and 800x480 gives min(0.625, 0.667) = 0.625.
    g_fMainScale = std::min(size.width / 1280, size.height / 720);
    SetEventSeedSource([] { return 4242L; });
    eng::assets::setRoot(TW_ASSET_DIR);
    eng::TextureCache::shared().clear();
    eng::ShapeCache::shared().clear();
    eng::NotificationCenter::shared().clear();
    eng::AudioEngine::shared().setBackend(nullptr);
    harness.setRecording(false);
}

GolfFixture::~GolfFixture() {
    // Drops the fixture's hold on the scene before the shape cache and the notification center are
    // emptied.
    owned_.reset();
    SetEventSeedSource({});
    eng::ShapeCache::shared().clear();
    eng::NotificationCenter::shared().clear();
}

bool GolfFixture::HaveAssets() {
    return std::filesystem::exists(std::filesystem::path(TW_ASSET_DIR) / "Image/Golf/golf.plist");
}

RecordingGolf* GolfFixture::Build() {
    owned_ = GameGolf::createEvent<RecordingGolf>();
    if (!owned_) return nullptr;
    scene = owned_.get();
    harness.run(SceneWith(owned_));
    harness.frame();
    return scene;
}

void GolfFixture::PlayStage(int round) {
    g_iStartRound = round;
    scene->StartGame(MODE_STAGE);
    if (scene->m_RoundBox->TesaBoxIsOpen()) scene->m_RoundBox->TesaBoxClose();
    harness.advance(1.05);
}

void GolfFixture::PlayRanking() {
    scene->StartGame(MODE_RANKING);
}

b2Body* GolfFixture::BallAtTee() {
    scene->m_iShotState = 3;
    const std::size_t before = scene->m_BallMap.size();
    scene->gameballCreatetick(0.5f);
    // Exactly one new entry proves the supply made a ball. The serial counter has already moved on
    // by then, so the new ball carries the counter's value minus one.
    if (scene->m_BallMap.size() != before + 1) return nullptr;
    for (const auto& [body, ball] : scene->m_BallMap)
        if (ball.serial == scene->m_iBallSerial - 1) return body;
    return nullptr;
}

eng::Vec2 GolfFixture::ArmPoint() const {
    const eng::Rect golfer = scene->m_Shooter->boundingBox();
    return {golfer.midX(), golfer.minY() + golfer.size.height * 0.25f};
}

void GolfFixture::Flick(float length, double seconds) {
    const eng::Vec2 from = ArmPoint();
    harness.touchDown(from);
    harness.frame();
    harness.advance(seconds);
    harness.touchUp({from.x - length, from.y});
    harness.frame();
}

void GolfFixture::UntilClubRests(double seconds) {
    const int frames = int(seconds / harness.dt());
    // An angle of exactly 0 ends the wait, so a club already at rest costs no frame.
    for (int i = 0; i < frames && scene->m_pClubBody->GetAngle() != 0; ++i) harness.frame();
}

eng::Sprite* GolfFixture::SpriteOf(b2Body* body) {
    return reinterpret_cast<eng::Sprite*>(body->GetUserData().pointer);
}

}  // namespace eventtest
