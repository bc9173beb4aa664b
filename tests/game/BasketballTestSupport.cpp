/*
 * Sets up a basketball scene that starts from the same state in each test, and drives it for them.
 * The constructor resets globals, caches and the random seed first; `Build` then creates the scene
 * and hands it to the harness. The helpers below it reach into `scene` unchecked, so they need a
 * successful `Build`. The destructor empties the shared state again, so that nothing leaks into
 * the next test.
 */
#include "BasketballTestSupport.h"

#include <algorithm>
#include <filesystem>

#include "EventTestSupport.h"
#include "eng/Assets.h"
#include "eng/NotificationCenter.h"
#include "eng/ShapeCache.h"
#include "eng/Texture.h"
#include "framework/EventRandom.h"
#include "shared/Globals.h"

namespace eventtest {

bool BasketballFixture::Ready() {
    return std::filesystem::exists(std::filesystem::path(TW_ASSET_DIR) / "Image");
}

BasketballFixture::BasketballFixture(eng::Size size) : window(size), harness(size) {
    eng::assets::setRoot(TW_ASSET_DIR);
    eng::assets::clearMissing();
    eng::TextureCache::shared().clear();
    eng::ShapeCache::shared().clear();
    ResetGlobals();
    // Set after the reset so that it is not overwritten. The tighter side decides: 800 x 480 gives
    // 0.625.
    g_fMainScale = std::min(size.width / 1280, size.height / 720);
    SetEventSeedSource([] { return 4242L; });
}

BasketballFixture::~BasketballFixture() {
    SetEventSeedSource({});
    eng::ShapeCache::shared().clear();
    eng::TextureCache::shared().clear();
    eng::NotificationCenter::shared().clear();
}

RecordingBasketball* BasketballFixture::Build() {
    owned_ = GameBasketball::createEvent<RecordingBasketball>();
    if (!owned_) return nullptr;
    scene = owned_.get();
    // `owned_` keeps its share, so `scene` stays valid while the harness runs it.
    harness.run(SceneWith(owned_));
    harness.frame();
    return scene;
}

void BasketballFixture::CloseRoundBox() {
    if (scene->m_RoundBox->TesaBoxIsOpen()) scene->m_RoundBox->TesaBoxClose();
}

void BasketballFixture::PlayStage() {
    scene->StartGame(MODE_STAGE);
    CloseRoundBox();
    harness.advance(1.05);
}

void BasketballFixture::PlayRanking() {
    scene->StartGame(MODE_RANKING);
}

b2Body* BasketballFixture::BallInHands() {
    scene->m_iShotState = EventLayer::kShotClear;
    const std::size_t before = scene->m_BallMap.size();
    scene->gameballCreatetick(0.5f);
    if (scene->m_BallMap.size() != before + 1) return nullptr;
    // The counter has already moved on to the next ball, so the newest one carries the number
    // before it.
    for (const auto& [body, ball] : scene->m_BallMap)
        if (ball.serial == scene->m_iBallSerial - 1) return body;
    return nullptr;
}

b2Body* BasketballFixture::AddBall(eng::Vec2 at, b2Vec2 velocity, int kind) {
    const char* picture =
        kind == GameBasketball::KIND_BONUS_BALL ? "Image/eventball.png" : "Image/basketball.png";
    b2Body* body = scene->addNewSpriteAtPosition(at, eng::TextureCache::shared().load(picture),
                                                 kind, 1.0f, 0.5f, 0.2f, false);
    if (!body) return nullptr;
    body->SetGravityScale(1);
    body->SetLinearVelocity(velocity);
    ++scene->m_iBallSerial;
    ++scene->m_iBallOnField;
    return body;
}

bool BasketballFixture::InPlay(int serial) const {
    // Looked up by serial because a body's pointer dangles once the ball is destroyed.
    for (const auto& [body, ball] : scene->m_BallMap)
        if (ball.serial == serial) return true;
    return false;
}

eng::Sprite* BasketballFixture::SpriteOf(b2Body* body) {
    return body ? reinterpret_cast<eng::Sprite*>(body->GetUserData().pointer) : nullptr;
}

}  // namespace eventtest
