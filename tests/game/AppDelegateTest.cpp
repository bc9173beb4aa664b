/*
 * Takes the application through launch, background, foreground and the renderer's init call, with
 * a harness standing in for the device. The launch gets its first scene from a factory; the
 * fixture's own factory counts its calls and keeps the last scene, so a test can tell how often
 * one was built and whether it is the one running. Audio goes to a recording backend whose log is
 * compared as text. RendererNativeInit hands back the same application on a second call, so the
 * fixture shuts the application down after each test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <filesystem>

#include "AppDelegate.h"
#include "GameTestSupport.h"
#include "InitScene.h"
#include "eng/Assets.h"
#include "eng/Director.h"
#include "eng/HttpClient.h"
#include "eng/NotificationCenter.h"
#include "eng/Scene.h"
#include "eng/testing/Harness.h"

namespace {

class AppDelegateTest : public ::testing::Test {
  protected:
    void SetUp() override { audio = &testsupport::FreshAudio(); }
    void TearDown() override { ShutdownApplication(); }

    AppDelegate::SceneFactory CountingFactory() {
        // The lambda writes to the fixture through this, so it must not be called after the test
        // has ended.
        return [this] {
            ++built;
            lastScene = eng::Scene::create();
            return lastScene;
        };
    }

    // As a member the harness is built before SetUp and destroyed after TearDown, so the director
    // is there during the shutdown.
    eng::testing::Harness harness{{1280, 720}};
    // Not owned; set in SetUp.
    eng::RecordingAudioBackend* audio = nullptr;
    int built = 0;
    std::shared_ptr<eng::Scene> lastScene;
};

TEST_F(AppDelegateTest, LaunchRunsTheFirstSceneAtSixtyFramesWithoutStatistics) {
    // Both settings start out different from what the launch should leave, so the checks below
    // fail if it does not touch them.
    harness.director().setDisplayStats(true);
    harness.director().setAnimationInterval(0.5);
    AppDelegate app(CountingFactory());
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    EXPECT_EQ(built, 1);
    EXPECT_EQ(harness.director().runningScene(), lastScene.get());
    EXPECT_FALSE(harness.director().isDisplayingStats());
    // The double nearest to 1/60, compared without tolerance.
    EXPECT_EQ(harness.director().animationInterval(), 0.016666666666666666);
}

TEST_F(AppDelegateTest, WithoutAFactoryTheStartSceneRunsFirst) {
    if (!std::filesystem::exists(std::filesystem::path(TW_ASSET_DIR) / "Image"))
        GTEST_SKIP() << "no generated assets";
    eng::assets::setRoot(TW_ASSET_DIR);
    AppDelegate app;
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    eng::Scene* running = harness.director().runningScene();
    ASSERT_NE(running, nullptr);
    ASSERT_FALSE(running->children().empty());
    // The start scene is the first child of the running scene, not the running scene itself.
    EXPECT_NE(dynamic_cast<InitScene*>(running->children().front().get()), nullptr);
    eng::HttpClient::shared().setTransport(nullptr);
    harness.frame();  // the notice request fails without a transport and releases the scene
}

TEST_F(AppDelegateTest, LaunchFailsWithoutAFirstScene) {
    // The factory itself is valid here, but the scene it returns is null.
    AppDelegate app([] { return std::shared_ptr<eng::Scene>(); });
    EXPECT_FALSE(app.applicationDidFinishLaunching());
    EXPECT_EQ(harness.director().runningScene(), nullptr);
}

TEST_F(AppDelegateTest, BackgroundPausesAndForegroundResumesAndRewindsTheMusic) {
    AppDelegate app(CountingFactory());
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    // Drops whatever the launch logged. The log is not cleared again, so the second comparison
    // lists both calls.
    audio->clear();

    harness.enterBackground();
    EXPECT_TRUE(harness.director().isPaused());
    EXPECT_EQ(audio->calls(), std::vector<std::string>{"music pause"});

    harness.enterForeground();
    EXPECT_FALSE(harness.director().isPaused());
    // Restarted from its beginning, not resumed where it stopped.
    EXPECT_EQ(audio->calls(), (std::vector<std::string>{"music pause", "music rewind"}));
}

TEST_F(AppDelegateTest, RendererInitLaunchesOnceThenReportsTheReturnToForeground) {
    int foregroundPosts = 0;
    eng::NotificationCenter::shared().addObserver(this, "event_come_to_foreground",
                                                  [&](const std::string&) { ++foregroundPosts; });

    AppDelegate* first = RendererNativeInit(1920, 1080, CountingFactory());
    ASSERT_NE(first, nullptr);
    // The size passed in replaces the harness's 1280 x 720.
    EXPECT_EQ(harness.director().windowSize(), (eng::Size{1920, 1080}));
    EXPECT_EQ(built, 1);
    EXPECT_EQ(foregroundPosts, 0);

    // The second call brings a factory too, but it must not be used: the count stays at 1 and only
    // the notification is posted.
    AppDelegate* again = RendererNativeInit(1920, 1080, CountingFactory());
    EXPECT_EQ(again, first);
    EXPECT_EQ(built, 1);
    EXPECT_EQ(foregroundPosts, 1);
    // The callback refers to the local counter, so it must not stay registered beyond this
    // function.
    eng::NotificationCenter::shared().removeObserver(this);
}

}  // namespace
