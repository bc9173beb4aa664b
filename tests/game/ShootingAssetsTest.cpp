// The shooting event built on the generated asset tree at every tested screen: nothing it names
// is missing, the cat's centre stays below the shot line so a shot's divisor is positive, and
// the lowest tap that may fire gives a finite climbing bullet.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "GameShooting.h"
#include "data/ShootingPictures.h"
#include "eng/Assets.h"
#include "eng/NotificationCenter.h"
#include "eng/Particles.h"
#include "eng/Scene.h"
#include "eng/ShapeCache.h"
#include "eng/Texture.h"
#include "eng/testing/Harness.h"
#include "framework/EventRandom.h"
#include "shared/Globals.h"

namespace {

// The parameter is the window size. Each test runs once for each size in the list at the end.
class ShootingAssetsTest : public ::testing::TestWithParam<eng::Size> {
  protected:
    void SetUp() override {
        // Without the generated pictures the test is skipped, not failed. A skip during setup
        // keeps the test body from running, but the teardown still runs.
        if (!std::filesystem::exists(std::filesystem::path(TW_ASSET_DIR) / "Image"))
            GTEST_SKIP() << "no generated assets in " << TW_ASSET_DIR;
        eng::assets::setRoot(TW_ASSET_DIR);
        eng::assets::clearMissing();
        // Entries cached by an earlier test could answer a load without touching the disk and so
        // hide a missing file. Both caches are emptied before and after.
        eng::TextureCache::shared().clear();
        eng::ShapeCache::shared().clear();
        ResetGlobals();
        // A fixed seed makes the event's random choices the same on each run.
        SetEventSeedSource([] { return 3L; });
    }
    void TearDown() override {
        // Takes the fixed seed away again, since the source is shared beyond this fixture.
        SetEventSeedSource({});
        eng::ShapeCache::shared().clear();
        eng::TextureCache::shared().clear();
        eng::NotificationCenter::shared().clear();
    }
};

TEST_P(ShootingAssetsTest, BuildsWithNothingMissingAndTheCatBelowTheShotLine) {
    const eng::Size window = GetParam();
    eng::testing::Harness harness{window};
    // The scale has to be set before the scene is created, because setup has just reset it to 0.
    // At 800 by 480 it is the smaller of 0.625 and about 0.667.
    g_fMainScale = std::min(window.width / 1280, window.height / 720);
    auto scene = GameShooting::create();
    ASSERT_NE(scene, nullptr);
    auto holder = eng::Scene::create();
    holder->addChild(scene);
    harness.run(holder);
    EXPECT_EQ(eng::assets::missing(), std::vector<std::string>{});
    EXPECT_LT(scene->m_Shooter->position().y, 0.3f * window.height)
        << "taps from 0.3 h up must lie above the cat";

    scene->StartGame(MODE_STAGE);
    // The round box has to close before play begins. The 1.1 seconds give that time to happen, and
    // the next check stops the test if it did not.
    scene->m_RoundBox->TesaBoxClose();
    harness.advance(1.1);
    ASSERT_TRUE(scene->m_bPlaying);
    // The shot time is set by hand so that the tap below fires at once.
    scene->m_fShotTime = 1;
    // The far right column at three tenths of the height is the flattest shot allowed: (1279, 216)
    // at 1280 by 720. The rise from the cat is smallest here and the sideways run large, so a
    // divisor near zero would show in v.x.
    scene->gameballCreatetick({window.width - 1, window.height / 10 * 3});
    ASSERT_EQ(scene->m_BallMap.size(), 1u);
    const b2Vec2 v = scene->m_BallMap.begin()->first->GetLinearVelocity();
    EXPECT_TRUE(std::isfinite(v.x));
    EXPECT_GT(v.x, 0);
    // The climbing speed is the same for any tap and follows the scale alone: 31.25 at 800 by 480,
    // where the scale is 0.625. Only the sideways speed depends on the aim.
    EXPECT_FLOAT_EQ(v.y, 50 * g_fMainScale);
    EXPECT_EQ(eng::assets::missing(), std::vector<std::string>{});
}

TEST_P(ShootingAssetsTest, EveryLaunchPictureAndTheHitRingLoad) {
    for (const TargetFamily& family : kTargetFamilies) {
        for (const LaunchPicture* picture :
             {&family.bonus, &family.ordinary[0], &family.ordinary[1], &family.ordinary[2]}) {
            for (const char* file : {picture->fromRight, picture->fromLeft}) {
                // A picture may lack a file for one side, which is stored as null and passed over.
                if (file) {
                    EXPECT_NE(eng::TextureCache::shared().load(file), nullptr) << file;
                }
            }
        }
    }
    for (const char* file : {kBombPicture, kSecondBombPicture, "Image/Shooting/bullet.png"})
        EXPECT_NE(eng::TextureCache::shared().load(file), nullptr) << file;
    EXPECT_NE(eng::ParticleSystem::createFromFile("Particles/ExplodingRing.plist"), nullptr);
    EXPECT_EQ(eng::assets::missing(), std::vector<std::string>{});
}

// The three picture classes at 16:9 and a tall phone.
INSTANTIATE_TEST_SUITE_P(Windows, ShootingAssetsTest,
                         ::testing::Values(eng::Size{800, 480}, eng::Size{1280, 720},
                                           eng::Size{1920, 1080}, eng::Size{1560, 720},
                                           eng::Size{2340, 1080}),
                         [](const ::testing::TestParamInfo<eng::Size>& window) {
                             // Test names may hold only letters, digits and underscores. The cast
                             // to int avoids the decimal point a float would print, giving
                             // "800x480".
                             return std::to_string(int(window.param.width)) + "x" +
                                    std::to_string(int(window.param.height));
                         });

}  // namespace
