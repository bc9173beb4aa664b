// The start scene: the screen scale, the logos, the notice request and the once-only decision at
// the first second, the tap that leads to the lobby, and the exit box.

#include <gtest/gtest.h>

#include <filesystem>
#include "InitScene.h"
#include "LobbyTestSupport.h"

#include "eng/Assets.h"
#include "eng/Director.h"
#include "eng/HttpClient.h"
#include "eng/Sprite.h"
#include "eng/Texture.h"
#include "shared/Globals.h"

using lobbytest::LobbyTest;

namespace {

// The fixture shares ownership of the scene, so a test can still question it through the raw
// pointer after a tap has put the lobby in its place.
class InitSceneTest : public LobbyTest {
  protected:
    // Builds the scene and runs it inside a plain eng::Scene. A failed build is recorded and
    // returned as null, so the tests assert on the result before using it.
    InitScene* Start() {
        start = InitScene::create();
        if (!start) {
            ADD_FAILURE() << "the start scene did not build";
            return nullptr;
        }
        auto scene = eng::Scene::create();
        scene->addChild(start);
        harness.run(scene);
        return start.get();
    }
    // This fixture's reference goes first, so the scene isn't held by the test while the base
    // takes away the transport and resets the director.
    void TearDown() override {
        start.reset();
        LobbyTest::TearDown();
    }
    std::shared_ptr<InitScene> start;
};

TEST_F(InitSceneTest, SendsTheNoticeRequestAndStretchesTheLogoOverTheWindow) {
    // The nation has to be set before the build, because the request that goes out with the scene
    // carries it as nation=1.
    g_NationCode = NATION_KOREAN;
    InitScene* init = Start();
    ASSERT_NE(init, nullptr);
    const auto sent = Sent("POST1");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].body, "nation=1");
    EXPECT_NE(sent[0].url.find("/Tesa2/notice.php"), std::string::npos);
    eng::Sprite* logo = init->LogoSprite();
    ASSERT_NE(logo, nullptr);
    // Width and height are checked apart: content size times scale must give 1280 and 720, so each
    // axis has its own factor and the picture's proportions are not kept.
    EXPECT_FLOAT_EQ(logo->contentSize().width * logo->scaleX(), 1280);
    EXPECT_FLOAT_EQ(logo->contentSize().height * logo->scaleY(), 720);
    EXPECT_EQ(init->UpdateBox().GetText(),
              "새로운 버전이 출시되었습니다. \n 업데이트 하시겠습니까?");
    EXPECT_EQ(init->ExitBox().GetBoxType(), 2);
}

// The samples fall at 0.5, 1.5 and 4.5 seconds. The last two name the same picture, which shows
// that the logos do not cycle.
TEST_F(InitSceneTest, TheLogosShowOneSecondEachAndTheGameLogoStays) {
    InitScene* init = Start();
    ASSERT_NE(init, nullptr);
    harness.advance(0.5);
    EXPECT_EQ(init->LogoSprite()->texture()->name(), "Image/morvanta.png");
    harness.advance(1.0);
    EXPECT_EQ(init->LogoSprite()->texture()->name(), "Image/tumblewickrush.png");
    harness.advance(3.0);
    EXPECT_EQ(init->LogoSprite()->texture()->name(), "Image/tumblewickrush.png");
}

// One reply and what it must lead to. The reply text has the form Version, a number, notice, the
// notice text, End.
struct NoticeCase {
    const char* name;
    const char* reply;  ///< null: the request fails
    double replyAfter;  ///< seconds after the build
    bool update, notice;
    int version;  ///< g_GameVersion afterwards
};

// Version 3 asks for an update, version 2 with a text shows the notice, and an empty text shows
// nothing. The replies at 1.5 seconds miss the decision at the first second, so no box opens, yet
// their version is still stored: late_newer_version ends with 3.
const NoticeCase kNoticeCases[] = {
    {"newer_version_in_time", "\nVersion3noticeHelloEnd", 0.5, true, false, 3},
    {"notice_in_time", "\nVersion2noticeHelloEnd", 0.5, false, true, 2},
    {"empty_notice", "\nVersion2noticeEnd", 0.5, false, false, 2},
    {"late_newer_version", "\nVersion3noticeHelloEnd", 1.5, false, false, 3},
    {"late_notice", "\nVersion1noticeHelloEnd", 1.5, false, false, 1},
    {"failed_request", nullptr, 0.5, false, false, 1},
};

class NoticeDecisionTest : public InitSceneTest,
                           public ::testing::WithParamInterface<NoticeCase> {};

// The reply comes at 0.5 or 1.5 seconds and the clock then runs 2.5 more, to 3.0 or 4.0. Both are
// well past the decision, so a box opened late would be seen here.
TEST_P(NoticeDecisionTest, TheFirstSecondDecidesOnce) {
    const NoticeCase& c = GetParam();
    InitScene* init = Start();
    ASSERT_NE(init, nullptr);
    harness.advance(c.replyAfter);
    if (c.reply) {
        Answer("POST1", c.reply);
    } else {
        Fail("POST1");
    }
    // A failed request counts as an arrived reply too.
    EXPECT_TRUE(init->ReplyArrived());
    harness.advance(2.5);
    EXPECT_EQ(init->UpdateBox().TesaBoxIsOpen(), c.update);
    EXPECT_EQ(init->NoticeBox().TesaBoxIsOpen(), c.notice);
    if (c.notice) {
        EXPECT_EQ(init->NoticeBox().GetText(), "Hello");
    }
    EXPECT_EQ(g_GameVersion, c.version);
}

INSTANTIATE_TEST_SUITE_P(Replies, NoticeDecisionTest, ::testing::ValuesIn(kNoticeCases),
                         [](const ::testing::TestParamInfo<NoticeCase>& param) {
                             // The case name becomes part of the test's name, so it must be unique
                             // and hold only letters, digits and underscores.
                             return std::string(param.param.name);
                         });

TEST_F(InitSceneTest, ATapBeforeTheReplyDoesNothingAndOneAfterItOpensTheLobby) {
    InitScene* init = Start();
    ASSERT_NE(init, nullptr);
    harness.tap({640, 360});
    harness.frame();
    EXPECT_EQ(RunningLobby(), nullptr);
    // g_iGameViewAccess counts lobbies entered; it must still be 0 here and exactly 1 after the
    // second tap.
    EXPECT_EQ(g_iGameViewAccess, 0);
    Answer("POST1", "\nVersion1noticeEnd");
    harness.tap({640, 360});
    harness.frame();
    ASSERT_NE(RunningLobby(), nullptr);
    // The lobby replaces the start scene directly, with no transition running in between.
    EXPECT_FALSE(harness.director().transition().active);
    EXPECT_EQ(g_iGameViewAccess, 1);
}

// Both fingers go down before a frame runs, so the second touch reaches the scene while the first
// one's change may still be waiting. The counter staying at 1 proves the second touch built
// nothing.
TEST_F(InitSceneTest, TwoFingersInOneFrameBuildOneLobby) {
    ASSERT_NE(Start(), nullptr);
    Answer("POST1", "");
    harness.touchDown({100, 100}, 0);
    harness.touchDown({900, 500}, 1);
    harness.frame();
    EXPECT_EQ(g_iGameViewAccess, 1);
}

TEST_F(InitSceneTest, TheNoticeHoldsTheTapUntilItIsClosed) {
    InitScene* init = Start();
    ASSERT_NE(init, nullptr);
    Answer("POST1", "\nVersion2noticeMaintenance at 5End");
    // The notice opens at the one-second decision, not when the reply arrives, so the clock must
    // get there first.
    harness.advance(1.0);
    ASSERT_TRUE(init->NoticeBox().TesaBoxIsOpen());
    harness.tap({100, 100});
    EXPECT_EQ(RunningLobby(), nullptr);
    ASSERT_TRUE(harness.press("Messagebox/type1/yeson.png"));
    EXPECT_FALSE(init->NoticeBox().TesaBoxIsOpen());
    harness.tap({100, 100});
    harness.frame();
    EXPECT_NE(RunningLobby(), nullptr);
}

TEST_F(InitSceneTest, TheUpdateBoxOpensTheStorePageOrStepsAside) {
    InitScene* init = Start();
    ASSERT_NE(init, nullptr);
    Answer("POST1", "\nVersion3noticeEnd");
    harness.advance(1.0);
    ASSERT_TRUE(init->UpdateBox().TesaBoxIsOpen());
    harness.tap({100, 100});
    EXPECT_EQ(RunningLobby(), nullptr);
    // Cancelling closes the box without a menu item as sender, and the next tap must then get
    // through to the lobby.
    init->UpdateBox().menuCancleCallback(nullptr);
    harness.tap({100, 100});
    harness.frame();
    EXPECT_NE(RunningLobby(), nullptr);
}

// The exit box pauses the director. Leaving with it open must resume the director and bring the
// open-box count back to 0, or the lobby would start with its timers stopped; the connecting text
// gaining its dot shows that they run.
TEST_F(InitSceneTest, ATapWithTheExitBoxOpenStillLeavesAndTheLobbyRuns) {
    InitScene* init = Start();
    ASSERT_NE(init, nullptr);
    Answer("POST1", "");
    harness.backKey();
    ASSERT_TRUE(init->ExitBox().TesaBoxIsOpen());
    harness.tap({100, 100});
    harness.frame();
    GameView* view = RunningLobby();
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(harness.director().isPaused()) << "the lobby's timers run";
    EXPECT_EQ(g_OpenMessageboxCount, 0);
    harness.advance(0.2);
    EXPECT_EQ(view->ConnectingLabel()->string(), "Connecting Server.");
}

TEST_F(InitSceneTest, BackKeyAsksToExitAndYesEndsTheGame) {
    InitScene* init = Start();
    ASSERT_NE(init, nullptr);
    harness.backKey();
    ASSERT_TRUE(init->ExitBox().TesaBoxIsOpen());
    EXPECT_TRUE(harness.director().isPaused());
    // A second back key while the box is open must not open another one, so the count stays at 1.
    harness.backKey();
    EXPECT_EQ(g_OpenMessageboxCount, 1);
    init->ExitBox().menuCancleCallback(nullptr);
    EXPECT_FALSE(harness.director().isPaused());
    harness.backKey();
    init->ExitBox().menuConfirmCallback(nullptr);
    EXPECT_TRUE(harness.director().hasEnded());
}

struct ScaleCase {
    float w, h, scale;
};

class StartSceneScaleTest : public ::testing::TestWithParam<ScaleCase> {};

// At 1920x1080 both ratios to 1280x720 are 1.5. At 2048x1536 they are 1.6 and about 2.13, and the
// smaller one, 1.6, is used so the layout fits the width.
TEST_P(StartSceneScaleTest, TheStartSceneSetsTheSmallerOfBothRatios) {
    if (!std::filesystem::exists(std::filesystem::path(TW_ASSET_DIR) / "Image"))
        GTEST_SKIP() << "no generated assets";
    const ScaleCase& c = GetParam();
    eng::testing::Harness harness({c.w, c.h});
    ResetGlobals();
    eng::assets::setRoot(TW_ASSET_DIR);
    auto init = InitScene::create();
    ASSERT_NE(init, nullptr);
    EXPECT_FLOAT_EQ(g_fMainScale, c.scale);
    eng::HttpClient::shared().setTransport(nullptr);
    harness.frame();  // the request fails at once without a transport
}

INSTANTIATE_TEST_SUITE_P(Windows, StartSceneScaleTest,
                         ::testing::Values(ScaleCase{1920, 1080, 1.5f},
                                           ScaleCase{2048, 1536, 1.6f}));

TEST(InitSceneBuildTest, AMissingPictureFailsTheBuild) {
    eng::testing::Harness harness;
    testsupport::NoAssetFiles none;
    // Textures cached by an earlier test would let the build succeed without any files, so the
    // cache is emptied first.
    eng::TextureCache::shared().clear();
    EXPECT_EQ(InitScene::create(), nullptr);
}

}  // namespace
