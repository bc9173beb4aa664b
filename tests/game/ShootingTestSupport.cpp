/*
 * Sets up and drives a shooting event for the play tests. The fixture's constructor resets the
 * globals, fixes the random seed and registers the picture sizes; Build then creates the scene,
 * hands it to the harness and runs a frame. The play, target and bullet helpers all go through the
 * scene pointer that Build sets, so Build has to succeed before any of them is called. Time moves
 * only through the harness, which lets a test step the game deterministically.
 */
#include "ShootingTestSupport.h"

#include <cstdio>

#include "GameShootingLaunch.h"
#include "data/ShootingPictures.h"
#include "eng/AudioEngine.h"
#include "eng/Texture.h"
#include "framework/EventRandom.h"
#include "shared/Globals.h"

namespace eventtest {

std::vector<std::pair<std::string, eng::Size>> ShootingPictures() {
    auto pictures = GoalKickPictures();
    pictures.insert(pictures.end(), {
                                        {"Image/Shooting/shooting-back.png", {1280, 720}},
                                        {"Image/kitty/shootingmotion1.png", {180, 220}},
                                        {"Image/kitty/shootingmotion2.png", {180, 220}},
                                        {"Image/Shooting/gun.png", {60, 120}},
                                        {"Image/Shooting/bullet.png", {16, 30}},
                                        {"Image/Shooting/bombitem.png", {70, 70}},
                                        {"Image/Shooting/bombitem2.png", {70, 70}},
                                        {"Messagebox/howtoplay/how5.png", {600, 400}},
                                    });
    // Sizes go by file name and the first match wins: a name with "target" is 90 x 90, one with
    // "can-" is 36 x 60, and the rest are 160 x 80.
    auto sizeOf = [](const std::string& file) -> eng::Size {
        if (file.find("target") != std::string::npos) return {90, 90};
        if (file.find("can-") != std::string::npos) return {36, 60};
        return {160, 80};
    };
    for (const TargetFamily& family : kTargetFamilies) {
        for (const LaunchPicture* picture :
             {&family.bonus, &family.ordinary[0], &family.ordinary[1], &family.ordinary[2]}) {
            // A picture can lack a file for one direction. The null check below keeps that pointer
            // from being turned into a std::string, which is undefined for null.
            for (const char* file : {picture->fromRight, picture->fromLeft})
                if (file) pictures.push_back({file, sizeOf(file)});
        }
    }
    for (int i = 1; i <= 6; ++i) {
        // The buffer is reused for both names, which is fine because each push_back makes its own
        // std::string. For i = 1 the names are Item/item01.png and Item/item01_1.png.
        char file[64];
        std::snprintf(file, sizeof file, "Item/item0%d.png", i);
        pictures.push_back({file, {64, 64}});
        std::snprintf(file, sizeof file, "Item/item0%d_1.png", i);
        pictures.push_back({file, {64, 64}});
    }
    // The pre-game menu, its buttons and the boxes' buttons, so menu and continue can be pressed.
    pictures.push_back({"Image/game_event_back.png", {1280, 720}});
    for (const char* file : {"Item/explainback.png", "Item/explainbox.png", "Item/select.png",
                             "Item/itemcontinue.png", "Item/Messagebox.png"})
        pictures.push_back({file, {200, 150}});
    for (const char* file :
         {"Button/startbtn.png", "Button/startbtn_over.png", "Button/backbt.png",
          "Button/backbton.png", "Button/rankingmode.png", "Button/rankingmode-on.png",
          "Button/howtoplay.png", "Button/howtoplayon.png", "Button/buybt.png",
          "Button/buybton.png", "Button/yeson.png", "Button/yesoff.png", "Item/yeson.png",
          "Item/yesoff.png", "Item/noon.png", "Item/nooff.png", "Button/close.png",
          "Button/closeon.png"})
        pictures.push_back({file, {120, 60}});
    // Four box types with four button pictures each, 16 files in all.
    for (int type : {1, 4, 19, 30}) {
        for (const char* name : {"yeson", "yesoff", "noon", "nooff"}) {
            char file[64];
            std::snprintf(file, sizeof file, "Messagebox/type%d/%s.png", type, name);
            pictures.push_back({file, {80, 40}});
        }
    }
    for (int i = 2; i <= 5; ++i) {
        char file[64];
        std::snprintf(file, sizeof file, "Item/Tbox%d.png", i);
        pictures.push_back({file, {48, 48}});
    }
    return pictures;
}

ShootingFixture::ShootingFixture() {
    // The reset goes first so that the scale set after it stands.
    ResetGlobals();
    g_fMainScale = 1.0f;
    // A constant seed makes the event's random draws repeat from run to run.
    SetEventSeedSource([] { return 4242L; });
    RegisterPictures(ShootingPictures());
}

ShootingFixture::~ShootingFixture() {
    // The seed source outlives the fixture, so it is emptied here; otherwise later tests in the
    // same process would still be seeded with 4242.
    SetEventSeedSource({});
}

RecordingShooting* ShootingFixture::Build() {
    // A test may call Build repeatedly on one fixture. Each call replaces the owned scene, so
    // scene, and bodies or sprites taken from an earlier build, must not be used afterwards.
    owned_ = GameShooting::createEvent<RecordingShooting>();
    if (!owned_) return nullptr;
    scene = owned_.get();
    harness.run(SceneWith(owned_));
    harness.frame();
    return scene;
}

void ShootingFixture::CloseRoundBox() {
    // Does nothing when no box is open, so callers need not check first.
    if (scene->m_RoundBox->TesaBoxIsOpen()) scene->m_RoundBox->TesaBoxClose();
}

void ShootingFixture::PlayStage() {
    scene->StartGame(MODE_STAGE);
    CloseRoundBox();
    harness.advance(1.05);
}

void ShootingFixture::PlayRanking() {
    scene->StartGame(MODE_RANKING);
}

b2Body* ShootingFixture::AddTarget(int kind, eng::Vec2 at, b2Vec2 velocity) {
    shooting::Launch launch;
    launch.kind = kind;
    // Only the two bomb kinds have pictures of their own here; any other kind is shown as target1.
    launch.picture = kind == shooting::BODY_BOMB    ? kBombPicture
                     : kind == shooting::BODY_BOMB2 ? kSecondBombPicture
                                                    : "Image/Shooting/target1.png";
    launch.point = at;
    launch.velocity = velocity;
    // The new body is found by the list growing by exactly one. Without the comparison, a launch
    // that added nothing would return the previous target, or call back() on an empty list.
    const std::size_t before = scene->Targets().size();
    scene->LaunchBody(launch);
    if (scene->Targets().size() != before + 1) return nullptr;
    return scene->Targets().back().pBody;
}

std::vector<b2Body*> ShootingFixture::Bullets() const {
    std::vector<b2Body*> bullets;
    for (const auto& [body, ball] : scene->m_BallMap)
        if (ball.kind == shooting::BODY_BULLET) bullets.push_back(body);
    return bullets;
}

eng::Sprite* ShootingFixture::SpriteOf(b2Body* body) {
    // The leading :: picks the free function. Without it the name would resolve to this member,
    // which would call itself endlessly.
    return ::SpriteOf(body);
}

void ShootingFixture::ClearAudio() {
    if (auto* audio = eng::AudioEngine::shared().recording()) audio->clear();
}

}  // namespace eventtest
