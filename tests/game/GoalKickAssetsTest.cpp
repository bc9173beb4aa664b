// The goal kick built on the generated asset tree: every picture and goal shape it names exists,
// and each screen-height band gets a goal body from the real shape list.

#include <gtest/gtest.h>

#include <filesystem>

#include "GameScene.h"
#include "eng/Assets.h"
#include "eng/NotificationCenter.h"
#include "eng/ShapeCache.h"
#include "eng/Texture.h"
#include "eng/testing/Harness.h"
#include "framework/EventRandom.h"
#include "shared/Globals.h"

namespace {

// The parameter is the window size, and each run builds the scene from the files under
// TW_ASSET_DIR.
class GoalKickAssetsTest : public ::testing::TestWithParam<eng::Size> {
  protected:
    void SetUp() override {
        // The skip leaves SetUp here, so the test body does not run; TearDown still does.
        if (!std::filesystem::exists(std::filesystem::path(TW_ASSET_DIR) / "Image"))
            GTEST_SKIP() << "no generated assets in " << TW_ASSET_DIR;
        eng::assets::setRoot(TW_ASSET_DIR);
        eng::assets::clearMissing();
        // The caches are shared by the whole process. A picture or shape left by an earlier test
        // would otherwise hide a file that is absent from this tree.
        eng::TextureCache::shared().clear();
        eng::ShapeCache::shared().clear();
        ResetGlobals();
        SetEventSeedSource([] { return 3L; });
    }
    void TearDown() override {
        SetEventSeedSource({});
        eng::ShapeCache::shared().clear();
        eng::TextureCache::shared().clear();
        eng::NotificationCenter::shared().clear();
    }
};

TEST_P(GoalKickAssetsTest, BuildsWithNothingMissing) {
    const eng::Size window = GetParam();
    eng::testing::Harness harness{window};
    g_fMainScale = std::min(window.width / 1280, window.height / 720);
    auto scene = GameScene::create();
    ASSERT_NE(scene, nullptr);
    // Comparing with an empty list, not just testing for emptiness, makes a failure print the
    // missing names.
    EXPECT_EQ(eng::assets::missing(), std::vector<std::string>{});
    ASSERT_NE(scene->m_pGoalBody, nullptr);
    EXPECT_NE(scene->m_pGoalBody->GetFixtureList(), nullptr);
    EXPECT_TRUE(eng::ShapeCache::shared().has(GoalShapeForHeight(window.height).shape));
}

// One window for each goal band: 480 is below 600, 720 lies between 600 and 899, and 1080 is above
// 900.
INSTANTIATE_TEST_SUITE_P(Windows, GoalKickAssetsTest,
                         ::testing::Values(eng::Size{800, 480}, eng::Size{1280, 720},
                                           eng::Size{1920, 1080}));

}  // namespace
