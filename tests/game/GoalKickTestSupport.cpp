/*
 * Sets up a goal kick scene that a test can drive by hand. The fixture's constructor resets the
 * globals, fixes the event seed and registers the pictures before Build creates and runs the
 * scene. The play and ball helpers dereference that scene, so they need a Build that returned
 * non-null. SeedWhere stands apart and finds a seed for tests that need particular draws.
 */
#include "GoalKickTestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "eng/AudioEngine.h"
#include "eng/Texture.h"
#include "framework/EventRandom.h"
#include "shared/Globals.h"

namespace eventtest {

std::vector<std::pair<std::string, eng::Size>> GoalKickPlayPictures() {
    auto pictures = GoalKickPictures();
    // Both bounds are inclusive: 2 to 6 adds five pictures, soccermotion2.png to
    // soccermotion6.png.
    auto add = [&](const char* pattern, int from, int to, eng::Size size) {
        for (int i = from; i <= to; ++i) {
            char file[96];
            std::snprintf(file, sizeof file, pattern, i);
            pictures.push_back({file, size});
        }
    };
    add("Image/kitty/soccermotion%d.png", 2, 6, {80, 120});
    add("Image/goalpost/player/soccermotion1-%d.png", 2, 10, {40, 60});
    add("Image/goalpost/player/soccermotion2-%d.png", 1, 4, {40, 60});
    add("Item/Tbox%d.png", 2, 5, {48, 48});
    add("Image/goalpost/obstacle%d.png", 2, 4, {30, 90});
    add("Item/item0%d.png", 1, 6, {64, 64});
    for (const char* colour : {"blue", "green", "grey", "orange", "red"})
        pictures.push_back({std::string("Image/goalpost/can-") + colour + ".png", {16, 30}});
    return pictures;
}

// Reseeds for each candidate, so the predicate sees the first draws after seeding. The generator
// is left past those draws, so seed it again with the result to replay them.
long SeedWhere(const std::function<bool(const std::vector<float>& draws)>& wanted, int draws) {
    std::vector<float> values(static_cast<std::size_t>(draws));
    for (long seed = 1; seed <= 100000; ++seed) {
        SeedEventRandom(seed);
        for (float& value : values) value = EventRandom();
        if (wanted(values)) return seed;
    }
    ADD_FAILURE() << "no seed gives the wanted draws";
    return 1;
}

GoalKickFixture::GoalKickFixture() {
    ResetGlobals();
    g_fMainScale = 1.0f;
    SetEventSeedSource([] { return 4242L; });
    RegisterPictures(GoalKickPlayPictures());
}

GoalKickFixture::~GoalKickFixture() {
    // An empty source replaces the fixed one, so 4242 does not carry over into later tests.
    SetEventSeedSource({});
}

RecordingGoalKick* GoalKickFixture::Build() {
    owned_ = GameScene::createEvent<RecordingGoalKick>();
    if (!owned_) return nullptr;
    scene = owned_.get();
    harness.run(SceneWith(owned_));
    harness.frame();
    return scene;
}

void GoalKickFixture::CloseRoundBox() {
    if (scene->m_RoundBox->TesaBoxIsOpen()) scene->m_RoundBox->TesaBoxClose();
}

void GoalKickFixture::PlayStage() {
    scene->StartGame(MODE_STAGE);
    CloseRoundBox();
    harness.advance(1.05);
}

void GoalKickFixture::PlayRanking() {
    scene->StartGame(MODE_RANKING);
}

b2Body* GoalKickFixture::AddBall(eng::Vec2 at, b2Vec2 velocity, int kind) {
    const char* picture =
        kind == KIND_BONUS_BALL ? "Image/soccerball-1.png" : "Image/soccerball.png";
    b2Body* body = scene->addNewSpriteAtPosition(at, eng::TextureCache::shared().load(picture),
                                                 kind, 1.0f, 0.7f, 0.3f, false);
    // A failed add leaves both counters untouched.
    if (!body) return nullptr;
    body->SetLinearVelocity(velocity);
    ++scene->m_iBallSerial;
    ++scene->m_iBallOnField;
    return body;
}

b2Body* GoalKickFixture::BallAtKicker() {
    scene->m_iShotState = 3;
    const std::size_t before = scene->m_BallMap.size();
    scene->gameballCreatetick(0.5f);
    if (scene->m_BallMap.size() != before + 1) return nullptr;
    // The map is searched by serial because its order need not follow creation. The counter is one
    // past the newest ball: if it now reads 5, the new ball has serial 4.
    for (const auto& [body, ball] : scene->m_BallMap)
        if (ball.serial == scene->m_iBallSerial - 1) return body;
    return nullptr;
}

eng::Sprite* GoalKickFixture::SpriteOf(b2Body* body) {
    // The leading :: selects the free function; without it this method would call itself forever.
    return ::SpriteOf(body);
}

void GoalKickFixture::ClearAudio() {
    if (auto* audio = eng::AudioEngine::shared().recording()) audio->clear();
}

}  // namespace eventtest
