/*
 * Runs a real heading scene inside a test harness and drives it by frames, touches and direct
 * changes to its state. Constructing the fixture resets the globals and shared services, Build()
 * then creates the scene, and PlayStage() or PlayRanking() starts a game. The remaining helpers
 * use the scene pointer without checking it, so Build() must have succeeded first. The shared
 * services are process-wide, which is why they are cleared on both sides of a test.
 */
#include "HeadingTestSupport.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "EventTestSupport.h"
#include "eng/Assets.h"
#include "eng/AudioEngine.h"
#include "eng/NotificationCenter.h"
#include "eng/ShapeCache.h"
#include "eng/Texture.h"
#include "framework/EventRandom.h"
#include "shared/Globals.h"

namespace headingtest {

bool HaveAssets() {
    return std::filesystem::exists(std::filesystem::path(TW_ASSET_DIR) / "Image/Soccer");
}

HeadingFixture::HeadingFixture(eng::Size size) : window(size), harness(size) {
    ResetGlobals();
    g_fMainScale = std::min(size.width / 1280, size.height / 720);
    // A constant seed makes the event's random draws repeat from run to run; the destructor takes
    // the source out again.
    SetEventSeedSource([] { return 4242L; });
    eng::assets::setRoot(TW_ASSET_DIR);
    eng::assets::clearMissing();
    eng::TextureCache::shared().clear();
    eng::ShapeCache::shared().clear();
    eng::NotificationCenter::shared().clear();
    eng::AudioEngine::shared().setBackend(nullptr);
}

HeadingFixture::~HeadingFixture() {
    SetEventSeedSource({});
    eng::ShapeCache::shared().clear();
    eng::TextureCache::shared().clear();
    eng::NotificationCenter::shared().clear();
}

RecordingHeading* HeadingFixture::Build() {
    owned_ = GameSoccer::createEvent<RecordingHeading>();
    if (!owned_) return nullptr;
    // A plain pointer beside owned_, valid as long as the scene lives.
    scene = owned_.get();
    harness.run(eventtest::SceneWith(owned_));
    harness.frame();
    return scene;
}

void HeadingFixture::CloseBoxes() {
    for (auto* box : {scene->m_NoticeBox.get(), scene->m_RoundBox.get()})
        if (box->TesaBoxIsOpen()) box->TesaBoxClose();
}

void HeadingFixture::PlayStage(int round) {
    // Set before StartGame, which begins at this round. Boxes are closed again after the wait
    // because one may have opened meanwhile.
    g_iStartRound = round;
    scene->StartGame(MODE_STAGE);
    harness.frame();
    CloseBoxes();
    harness.advance(1.05);
    CloseBoxes();
}

void HeadingFixture::PlayRanking() {
    scene->StartGame(MODE_RANKING);
    harness.frame();
    CloseBoxes();
}

b2Body* HeadingFixture::RunUntilServed(double seconds) {
    // Returns at once if a ball is already there, and null if the time runs out.
    for (double t = 0; t < seconds && !Ball(); t += harness.dt()) harness.frame();
    return Ball();
}

b2Body* HeadingFixture::AddBall(eng::Vec2 at, b2Vec2 velocity) {
    auto texture = eng::TextureCache::shared().load("Image/Soccer/soccerball.png");
    b2Body* body =
        scene->addNewSpriteAtPosition(at, texture, KIND_HEADING_BALL, 25.0f, 0.1f, 1.0f, false);
    if (!body) return nullptr;
    body->SetLinearVelocity(velocity);
    // Keeps the books as for a served ball; with m_bNeedBall still set, a second ball could be
    // served.
    ++scene->m_iBallSerial;
    ++scene->m_iBallOnField;
    scene->m_bNeedBall = false;
    return body;
}

b2Body* HeadingFixture::Ball() const {
    return scene->m_BallMap.empty() ? nullptr : scene->m_BallMap.begin()->first;
}

eng::Vec2 HeadingFixture::Cat() const {
    return scene->m_CharSprite->position();
}

void HeadingFixture::SlideCatTowards(float x, float step) {
    const float catX = Cat().x;
    // Moves at most one step: from 640 towards 700 with step 20, cat and finger both go 20. The
    // finger stays down between calls until LiftFinger().
    const float to = catX + std::clamp(x - catX, -step, step);
    if (!fingerDown_) {
        finger_ = {catX, 0.3f * window.height};
        harness.touchDown(finger_);
        fingerDown_ = true;
    }
    finger_.x += to - catX;
    harness.touchMove(finger_);
    harness.frame();
}

void HeadingFixture::LiftFinger() {
    if (!fingerDown_) return;
    harness.touchUp(finger_);
    fingerDown_ = false;
    harness.frame();
}

}  // namespace headingtest
