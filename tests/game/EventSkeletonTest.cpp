// The shared event skeleton, exercised through the goal kick: build failures, the per-frame sync,
// ball bookkeeping, pause on the back key and the notification, particles and destruction.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "EventRegistry.h"
#include "EventTestSupport.h"
#include "GameScene.h"
#include "eng/Assets.h"
#include "eng/Director.h"
#include "eng/Menu.h"
#include "eng/NotificationCenter.h"
#include "eng/testing/Harness.h"
#include "framework/EventRandom.h"
#include "framework/EventState.h"
#include "shared/Globals.h"

using eventtest::EventEnvironment;
using eventtest::SceneWith;

namespace {

// Runs against a scale of 1 and a fixed seed. Start gives a running scene, and AddBall puts balls
// in it with the bookkeeping that the deletion tests count on.
class EventSkeletonTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetGlobals();
        g_fMainScale = 1.0f;
        SetEventSeedSource([] { return 1234L; });
    }
    void TearDown() override { SetEventSeedSource({}); }

    // A running goal kick in a 1280 x 720 window.
    GameScene* Start() {
        // The raw pointer stays good after this local share is gone because the running scene
        // keeps the layer as its child. A failed build gives null, which the tests check first.
        auto layer = GameScene::create();
        if (!layer) return nullptr;
        GameScene* raw = layer.get();
        harness.run(SceneWith(layer));
        return raw;
    }

    b2Body* AddBall(GameScene& scene, eng::Vec2 at) {
        auto texture = eng::TextureCache::shared().load("Image/soccerball.png");
        b2Body* body =
            scene.addNewSpriteAtPosition(at, texture, KIND_BALL, 1.0f, 0.7f, 0.3f, false);
        // addNewSpriteAtPosition leaves both counters to its caller. The serial starts at 1, so
        // the first ball gets 1, the second 2, and the counter holds the next free serial.
        ++scene.m_iBallSerial;
        ++scene.m_iBallOnField;
        return body;
    }

    // A body carries its sprite as a plain address in its user data. That address owns nothing,
    // and it is null for bodies without a picture, such as the bounds.
    static eng::Sprite* SpriteOf(b2Body* body) {
        return reinterpret_cast<eng::Sprite*>(body->GetUserData().pointer);
    }

    static int BodyCount(const GameScene& scene) { return scene.World()->GetBodyCount(); }

    EventEnvironment env;
    eng::testing::Harness harness{{1280, 720}};
};

// ---- build ----

TEST_F(EventSkeletonTest, BuildsWithEveryPicture) {
    auto scene = GameScene::create();
    ASSERT_NE(scene, nullptr);
    EXPECT_NE(scene->m_pGoalBody, nullptr);
    EXPECT_NE(scene->m_pGroundBody, nullptr);
    EXPECT_EQ(eng::NotificationCenter::shared().observerCount("notification"), 1u);
}

// Each parameter is a picture left out of an otherwise full set, so a null scene can be put down
// to that one picture.
class RequiredPictureTest : public EventSkeletonTest,
                            public ::testing::WithParamInterface<const char*> {};

TEST_P(RequiredPictureTest, MissingPictureFailsTheBuild) {
    eventtest::RegisterPictures(eventtest::GoalKickPictures(), GetParam());
    EXPECT_EQ(GameScene::create(), nullptr) << GetParam();
}

INSTANTIATE_TEST_SUITE_P(GoalKick, RequiredPictureTest,
                         ::testing::Values("Image/goalpost/background.png",
                                           "Image/kitty/soccermotion1.png", "Image/gameover.png",
                                           "Image/goal.png", "Image/round/round1.png",
                                           "Image/round/round8.png", "Image/round/round15.png",
                                           "Image/Number.png", "Item/coin.png"));

// The counterpart of RequiredPictureTest: without these pictures the scene goes without some
// scenery, but creation must still succeed.
class OptionalPictureTest : public EventSkeletonTest,
                            public ::testing::WithParamInterface<const char*> {};

TEST_P(OptionalPictureTest, MissingSceneryStillBuilds) {
    eventtest::RegisterPictures(eventtest::GoalKickPictures(), GetParam());
    EXPECT_NE(GameScene::create(), nullptr) << GetParam();
}

INSTANTIATE_TEST_SUITE_P(GoalKick, OptionalPictureTest,
                         ::testing::Values("Image/goalpost/stand.png", "Item/Tbox1.png",
                                           "Image/goalpost/exclamationmark.png"));

TEST_F(EventSkeletonTest, FailedBuildLeavesNoObserverBehind) {
    eventtest::RegisterPictures(eventtest::GoalKickPictures(), "Image/round/round15.png");
    ASSERT_EQ(GameScene::create(), nullptr);
    // An observer that outlived the failed scene would be called on the next post with its target
    // already destroyed.
    EXPECT_EQ(eng::NotificationCenter::shared().observerCount(), 0u);
}

TEST_F(EventSkeletonTest, EventCodeOneIsTheGoalKick) {
    EXPECT_NE(dynamic_cast<GameScene*>(CreateEventLayer(1).get()), nullptr);
    for (int code : {0, 7, 8, -1}) EXPECT_EQ(CreateEventLayer(code), nullptr) << code;
    // Up to here null meant an unknown code. With a required picture gone, code 1 is known but its
    // layer cannot be built, and null is the answer again.
    eventtest::RegisterPictures(eventtest::GoalKickPictures(), "Image/goal.png");
    EXPECT_EQ(CreateEventLayer(1), nullptr);
    EXPECT_EQ(MakeEventScene(nullptr), nullptr);
}

TEST_F(EventSkeletonTest, EventSceneRunsItsLayer) {
    auto layer = CreateEventLayer(1);
    ASSERT_NE(layer, nullptr);
    auto scene = MakeEventScene(layer);
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(layer->parent(), scene.get());
    harness.run(scene);
    EXPECT_TRUE(layer->isRunning());
}

TEST_F(EventSkeletonTest, FreshSceneHoldsTheVocabularyDefaults) {
    auto scene = GameScene::create();
    ASSERT_NE(scene, nullptr);
    const std::map<std::string, EventStateValue> expected = {
        {"m_iGameMode", 0},      {"m_bPlaying", false},   {"m_iRound", 1},
        {"m_iPoint", 0},         {"m_iTime", 0},          {"m_iBall", 0},
        {"m_iBallOnField", 0},   {"m_iBallSerial", 1},    {"m_iShotState", 0},
        {"m_iEarnCoin", 0},      {"m_iUseItem", 0},       {"m_iBonusBall", 0},
        {"m_fPauseTime", 0.0f},  {"m_fClearTime", 0.0f},  {"m_iHazardState", 0},
        {"m_bContinue", false},  {"m_bItembox", false},   {"m_iItemboxTime", -1},
        {"m_bTouchBall", false}, {"m_fTouchTime", 0.0f},  {"m_iContinueRound", 0},
        {"m_iContinuePoint", 0}, {"m_iShownBall", 0},     {"m_fShownCoin", 0.0f},
        {"m_fGoalTop", 0.0f},    {"m_fGoalBottom", 0.0f}, {"m_fMsgTime", 0.0f},
        {"m_iSelectItem", -1},
    };
    // Going through a map makes the order of the entries irrelevant. The comparison still fails on
    // a missing or an additional name, so a new state entry needs a line in the expected table
    // too.
    std::map<std::string, EventStateValue> actual;
    for (const EventStateEntry& entry : EventState(*scene)) actual[entry.name] = entry.value;
    EXPECT_EQ(actual, expected);
    EXPECT_EQ(scene->m_iFixtureTag, (std::array<int, 5>{1, 2, 3, 4, 5}));
    EXPECT_EQ(scene->m_pHazardBody, nullptr);
    EXPECT_EQ(scene->m_pTouchBody, nullptr);
    EXPECT_TRUE(scene->m_BallMap.empty());
    EXPECT_TRUE(scene->m_Defenders.empty());
}

TEST_F(EventSkeletonTest, MissingShapeListLeavesTheGoalOutButBuilds) {
    // With no such folder the shape list cannot be read, while the pictures still load. The goal's
    // body is therefore the one thing missing, not the whole scene.
    eng::assets::setRoot("/nonexistent/tumblewick-test-assets");
    auto scene = GameScene::create();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->m_pGoalBody, nullptr);
    EXPECT_EQ(scene->World()->GetBodyCount(), 1);  // the bounds alone
}

TEST_F(EventSkeletonTest, DebugDrawingFollowsEachFrame) {
    GameScene* scene = Start();
    ASSERT_NE(scene, nullptr);
    ASSERT_NE(scene->m_pDebugDraw, nullptr);
    EXPECT_EQ(scene->m_pDebugDraw->GetFlags(), b2Draw::e_shapeBit | b2Draw::e_jointBit);
    harness.frames(2);
    EXPECT_TRUE(scene->m_pDebugDraw->primitives().empty()) << "nothing collected while hidden";
    harness.renderer().setDebugOutlinesShown(true);
    harness.frames(2);
    int segments = 0;
    for (const auto& primitive : scene->m_pDebugDraw->primitives())
        segments += primitive.kind == eng::DebugDraw::Primitive::Kind::Segment;
    EXPECT_EQ(segments, 3);  // the three bounds, once: each frame starts a fresh drawing
    // And the frame draws them: a two-point primitive per bound.
    int drawn = 0;
    // Counting records with exactly two points picks out the line segments and passes over
    // outlines with more corners.
    for (const auto* record : harness.renderer().ofKind(eng::headless::DrawRecord::Kind::Primitive))
        drawn += record->points.size() == 2;
    EXPECT_EQ(drawn, 3);
    harness.renderer().setDebugOutlinesShown(false);
}

TEST_F(EventSkeletonTest, DigitCellsAre71PointSquaresSideBySide) {
    auto scene = GameScene::create();
    ASSERT_NE(scene, nullptr);
    for (int digit = 0; digit < 10; ++digit) {
        eng::Sprite* cell = scene->m_NumberSprite[std::size_t(digit)];
        ASSERT_NE(cell, nullptr);
        // Digit 3, for example, starts at x = 213 and ends at 284, so the ten cells together span
        // 710 points of the picture.
        EXPECT_EQ(cell->textureRect(), eng::Rect(71.0f * float(digit), 0, 71, 71));
        EXPECT_FALSE(cell->isVisible());
        EXPECT_EQ(cell->zOrder(), 2);
    }
}

TEST_F(EventSkeletonTest, SameSeedReplaysTheSameDraws) {
    // Creating the scene is what restarts EventRandom from the seed source. Each call therefore
    // builds a new scene before drawing, and a second call with the same source must repeat the
    // five values.
    auto draws = [] {
        std::vector<float> values;
        auto scene = GameScene::create();
        for (int i = 0; i < 5; ++i) values.push_back(EventRandom());
        return values;
    };
    const std::vector<float> first = draws();
    EXPECT_EQ(draws(), first);
    SetEventSeedSource([] { return 99L; });
    // Whole lists are compared, so one differing value among the five is enough.
    EXPECT_NE(draws(), first);
    for (float v : first) {
        EXPECT_GE(v, 0.0f);
        EXPECT_LT(v, 1.0f);
    }
}

// ---- world step and sprite sync ----

struct SyncCase {
    b2Vec2 metres;
    float radians;
};

// Box2D turns counterclockwise in radians and sprites turn clockwise in degrees, hence the changed
// sign. The first case puts the body at 1.5 m, 2 m and 0.5 rad, and the sprite must follow to 48,
// 64 and about -28.65 degrees.
TEST_F(EventSkeletonTest, SpritesFollowBodiesAt32PointsPerMetreAndClockwiseDegrees) {
    GameScene* scene = Start();
    ASSERT_NE(scene, nullptr);
    b2Body* ball = AddBall(*scene, {640, 360});
    ASSERT_NE(ball, nullptr);
    const SyncCase cases[] = {{{1.5f, 2.0f}, 0.5f}, {{10.0f, 3.25f}, -1.2f}, {{0, 0}, 0}};
    for (const SyncCase& c : cases) {
        ball->SetTransform(c.metres, c.radians);
        // Clearing both velocities and ticking with zero time leaves the body where SetTransform
        // put it, so the sprite is compared with exactly that pose.
        ball->SetLinearVelocity({0, 0});
        ball->SetAngularVelocity(0);
        scene->tick(0);
        eng::Sprite* sprite = SpriteOf(ball);
        EXPECT_FLOAT_EQ(sprite->position().x, c.metres.x * 32);
        EXPECT_FLOAT_EQ(sprite->position().y, c.metres.y * 32);
        EXPECT_NEAR(sprite->rotation(), -c.radians * 57.29578f, 1e-4);
    }
}

TEST_F(EventSkeletonTest, WorldStepsEveryFrameWhileTheSceneRuns) {
    GameScene* scene = Start();
    ASSERT_NE(scene, nullptr);
    b2Body* ball = AddBall(*scene, {640, 360});
    ball->SetLinearVelocity({-3, 0});
    // Goes through whole frames rather than calling tick directly, which also shows that the
    // running scene schedules the step itself.
    harness.frames(60);
    // One second at -3 m/s, no gravity on balls: 96 points to the left, give or take damping.
    EXPECT_NEAR(SpriteOf(ball)->position().x, 640 - 96, 2);
    EXPECT_FLOAT_EQ(SpriteOf(ball)->position().y, 360);
}

// ---- bookkeeping ----

TEST_F(EventSkeletonTest, DeleteBodyWithUnknownSerialChangesNothing) {
    GameScene* scene = Start();
    ASSERT_NE(scene, nullptr);
    AddBall(*scene, {600, 300});
    AddBall(*scene, {700, 300});
    const auto before = scene->m_BallMap;
    const int bodies = BodyCount(*scene);
    const std::size_t children = scene->children().size();
    // Serials 1 and 2 are in use. The list tries the next free serial, 3, along with values below
    // the first and one far beyond the last.
    for (int serial : {0, 3, -1, 1000}) scene->DeleteBody(serial);
    EXPECT_EQ(scene->m_BallMap.size(), before.size());
    // The lookup is by body, and at() throws when the key is gone, so a map of the right size that
    // holds other bodies would still fail.
    for (const auto& [body, ball] : before)
        EXPECT_EQ(scene->m_BallMap.at(body).serial, ball.serial);
    EXPECT_EQ(BodyCount(*scene), bodies);
    EXPECT_EQ(scene->children().size(), children);
}

TEST_F(EventSkeletonTest, DeleteBodyRemovesEveryBallOfThatSerialAndOnlyThose) {
    GameScene* scene = Start();
    ASSERT_NE(scene, nullptr);
    b2Body* first = AddBall(*scene, {600, 300});
    b2Body* second = AddBall(*scene, {650, 300});
    // Two balls have moved the counter to 3. Setting it back to 2 gives the next ball the second
    // one's serial, so a single DeleteBody call has two balls to find.
    scene->m_iBallSerial = 2;  // a third ball made with the serial of the second
    b2Body* third = AddBall(*scene, {700, 300});
    // A weak pointer does not keep the sprite alive, so it can tell after the deletion whether the
    // scene really let go. The raw pointer would simply dangle.
    std::weak_ptr<eng::Node> secondSprite = SpriteOf(second)->shared_from_this();
    const int bodies = BodyCount(*scene);

    scene->DeleteBody(2);

    ASSERT_EQ(scene->m_BallMap.size(), 1u);
    EXPECT_EQ(scene->m_BallMap.begin()->first, first);
    EXPECT_EQ(scene->m_BallMap.count(third), 0u);
    EXPECT_EQ(BodyCount(*scene), bodies - 2);
    EXPECT_TRUE(secondSprite.expired());
}

TEST_F(EventSkeletonTest, DeletingTheTouchedBallForgetsTheTouch) {
    GameScene* scene = Start();
    ASSERT_NE(scene, nullptr);
    b2Body* ball = AddBall(*scene, {600, 300});
    // Sets the touch by hand instead of sending one through the harness. DeleteBody has to clear
    // both fields, as the pointer would otherwise lead to a body the world has already destroyed.
    scene->m_pTouchBody = ball;
    scene->m_bTouchBall = true;
    scene->DeleteBody(1);
    EXPECT_EQ(scene->m_pTouchBody, nullptr);
    EXPECT_FALSE(scene->m_bTouchBall);
}

TEST_F(EventSkeletonTest, DestroyBallRemovesAllBallsAndRestartsSerials) {
    GameScene* scene = Start();
    ASSERT_NE(scene, nullptr);
    std::vector<std::weak_ptr<eng::Node>> sprites;
    for (int i = 0; i < 4; ++i)
        sprites.push_back(
            SpriteOf(AddBall(*scene, {500.0f + 40 * float(i), 300}))->shared_from_this());
    // Includes the bounds and the goal, so a drop of exactly four later on shows that just the
    // balls went.
    const int bodies = BodyCount(*scene);
    // Four balls from a starting serial of 1 leave the counter at 5, which makes the return to 1
    // below a real change.
    ASSERT_EQ(scene->m_iBallSerial, 5);

    scene->DestroyBall();

    EXPECT_TRUE(scene->m_BallMap.empty());
    EXPECT_EQ(scene->m_iBallSerial, 1);
    EXPECT_EQ(scene->m_iBallOnField, 0);
    EXPECT_EQ(BodyCount(*scene), bodies - 4);
    for (const auto& sprite : sprites) EXPECT_TRUE(sprite.expired());
    EXPECT_NE(scene->m_pGoalBody, nullptr);
}

TEST_F(EventSkeletonTest, DestroyDefenderRemovesTheFiguresOnly) {
    GameScene* scene = Start();
    ASSERT_NE(scene, nullptr);
    auto figure = eng::TextureCache::shared().load("Image/goalpost/obstacle1.png");
    for (float y : {200.0f, 400.0f})
        scene->addNewSpriteAtPosition({256, y}, figure, KIND_FIGURE, 1.0f, 0.7f, 0.3f, false);
    // This ball is here to be spared. The body count must fall by the two figures alone, and the
    // ball map must keep its entry.
    AddBall(*scene, {700, 300});
    const int bodies = BodyCount(*scene);
    scene->DestroyDefender();
    EXPECT_TRUE(scene->m_Defenders.empty());
    EXPECT_EQ(BodyCount(*scene), bodies - 2);
    EXPECT_EQ(scene->m_BallMap.size(), 1u);
}

TEST_F(EventSkeletonTest, TapFindsOnlyDynamicBodies) {
    GameScene* scene = Start();
    ASSERT_NE(scene, nullptr);
    b2Body* ball = AddBall(*scene, {700, 300});
    // This tap is 5 points off on both axes, about 7 from the centre, and lands on the ball. The
    // next is 40 points to the side and misses it.
    EXPECT_EQ(scene->getBodyAtTap({705, 295}), ball);
    EXPECT_EQ(scene->getBodyAtTap({740, 300}), nullptr);
    // The goal is kinematic: a tap on it finds nothing.
    const b2Vec2 goal = scene->m_pGoalBody->GetPosition();
    EXPECT_EQ(scene->getBodyAtTap({goal.x * 32, goal.y * 32}), nullptr);
}

// ---- pause ----

TEST_F(EventSkeletonTest, BackKeyDuringPlayOpensThePauseBoxWithoutAMenu) {
    GameScene* scene = Start();
    ASSERT_NE(scene, nullptr);
    // The box holds the director paused for as long as it is open, and closing it is what lets the
    // director run again.
    harness.backKey();
    EXPECT_TRUE(scene->m_PauseBox->TesaBoxIsOpen());
    EXPECT_TRUE(harness.director().isPaused());
    EXPECT_EQ(g_OpenMessageboxCount, 1);
    scene->m_PauseBox->TesaBoxClose();
    EXPECT_FALSE(harness.director().isPaused());
}

TEST_F(EventSkeletonTest, BackKeyDuringTheMenuDisablesItUntilTheBoxCloses) {
    GameScene* scene = Start();
    ASSERT_NE(scene, nullptr);
    auto menu = eng::Menu::create();
    // m_Menu merely points at the menu; the local share and the scene's child list keep it alive.
    // Setting it by hand stands for the menu phase without building the real menu.
    scene->m_Menu = menu.get();
    scene->addChild(menu, 3);

    harness.backKey();
    EXPECT_TRUE(scene->m_PauseBox->TesaBoxIsOpen());
    EXPECT_FALSE(menu->isEnabled());
    scene->m_PauseBox->TesaBoxClose();
    EXPECT_TRUE(menu->isEnabled());
}

TEST_F(EventSkeletonTest, HiddenMenuIsNotTakenByTheBackKey) {
    GameScene* scene = Start();
    ASSERT_NE(scene, nullptr);
    auto menu = eng::Menu::create();
    // The back key disables a menu only when it is visible. A hidden one keeps its enabled state,
    // even while the box is open.
    menu->setVisible(false);
    scene->m_Menu = menu.get();
    scene->addChild(menu, 3);
    harness.backKey();
    EXPECT_TRUE(scene->m_PauseBox->TesaBoxIsOpen());
    EXPECT_TRUE(menu->isEnabled());
}

TEST_F(EventSkeletonTest, BackKeyWhileThePauseBoxIsOpenCountsItOnce) {
    GameScene* scene = Start();
    ASSERT_NE(scene, nullptr);
    harness.backKey();
    // The second press finds the box already open and must not count it again. If it did, the one
    // close below would leave the count at 1 instead of 0.
    harness.backKey();
    EXPECT_EQ(g_OpenMessageboxCount, 1);
    scene->m_PauseBox->TesaBoxClose();
    EXPECT_EQ(g_OpenMessageboxCount, 0);
    EXPECT_FALSE(harness.director().isPaused());
}

// One posted text and whether it should open the box. The director is expected to pause in either
// case.
struct NotificationCase {
    const char* text;
    bool opensPauseBox;
};

// gtest finds this by argument type when it prints a parameter, so a failing case shows its text
// rather than raw bytes.
void PrintTo(const NotificationCase& c, std::ostream* os) {
    *os << '"' << c.text << '"';
}

class NotificationTest : public EventSkeletonTest,
                         public ::testing::WithParamInterface<NotificationCase> {};

TEST_P(NotificationTest, OneOpensThePauseBoxOtherValuesPauseSilently) {
    const NotificationCase c = GetParam();
    GameScene* scene = Start();
    ASSERT_NE(scene, nullptr);
    eng::NotificationCenter::shared().post("notification", c.text);
    EXPECT_TRUE(harness.director().isPaused());
    EXPECT_EQ(scene->m_PauseBox->TesaBoxIsOpen(), c.opensPauseBox);
    EXPECT_EQ(g_OpenMessageboxCount, c.opensPauseBox ? 1 : 0);
    // Once either way: by the box when it opens, by the scene when it pauses silently.
    EXPECT_EQ(env.AudioCalls("music pause"), 1);
}

// " 1" opens the box but "1x" and "11" do not, so the whole text has to read as the number 1. A
// leading 1 is not enough, and a leading space does no harm.
INSTANTIATE_TEST_SUITE_P(
    Values, NotificationTest,
    ::testing::Values(NotificationCase{"1", true}, NotificationCase{" 1", true},
                      NotificationCase{"0", false}, NotificationCase{"2", false},
                      NotificationCase{"", false}, NotificationCase{"1x", false},
                      NotificationCase{"abc", false}, NotificationCase{"11", false}));

TEST_F(EventSkeletonTest, SilentPauseFreezesThePhysicsStep) {
    GameScene* scene = Start();
    ASSERT_NE(scene, nullptr);
    b2Body* ball = AddBall(*scene, {640, 360});
    ball->SetLinearVelocity({-3, 0});
    // Any text that does not read as 1 would do here: it pauses the director without opening the
    // box.
    scene->doNotification("7");
    const b2Vec2 before = ball->GetPosition();
    harness.frames(30);
    // Unpaused, half a second at -3 m/s would have moved the ball about 1.5 m. Equality can be
    // exact because no step runs at all.
    EXPECT_EQ(ball->GetPosition(), before);
}

// ---- particles ----

TEST_F(EventSkeletonTest, ParticleKindsPickTheirTextureAndRemoveThemselves) {
    GameScene* scene = Start();
    ASSERT_NE(scene, nullptr);
    eventtest::RegisterPictures({{"Particles/fire.png", {8, 8}}, {"Particles/stars.png", {8, 8}}});
    struct Case {
        int kind;
        const char* texture;
    };
    // The kinds are picked at the edges: 0 and 5 use the fire picture, 6 and 8 the stars. The
    // calls after the loop try 9 and -1, just outside, and get null.
    for (const Case& c : {Case{0, "Particles/fire.png"}, Case{5, "Particles/fire.png"},
                          Case{6, "Particles/stars.png"}, Case{8, "Particles/stars.png"}}) {
        eng::ParticleSystem* system = scene->show_particle({100, 200}, c.kind, 2.0f, 0.2f, nullptr);
        ASSERT_NE(system, nullptr) << c.kind;
        ASSERT_NE(system->texture(), nullptr) << c.kind;
        EXPECT_EQ(system->texture()->name(), c.texture);
        EXPECT_EQ(system->zOrder(), 5);
        EXPECT_FLOAT_EQ(system->scale(), 2.0f);
        EXPECT_FLOAT_EQ(float(system->duration()), 0.2f);
        EXPECT_EQ(system->position(), eng::Vec2(100, 200));
        // The system removes itself when it is done, so the raw pointer must not be used after the
        // advance below; the weak one can still be asked.
        std::weak_ptr<eng::Node> alive = system->shared_from_this();
        // Ten seconds is far longer than the 0.2 s of emission, which leaves the last particles
        // time to die before the node is expected to be gone.
        harness.advance(10);
        EXPECT_TRUE(alive.expired()) << c.kind;
    }
    EXPECT_EQ(scene->show_particle({0, 0}, 9, 1, 1, nullptr), nullptr);
    EXPECT_EQ(scene->show_particle({0, 0}, -1, 1, 1, nullptr), nullptr);
}

// ---- destruction ----

TEST_F(EventSkeletonTest, DestroyingASceneInPlayReleasesEveryBodyAndSprite) {
    std::vector<std::weak_ptr<eng::Node>> sprites;
    {
        GameScene* scene = Start();
        ASSERT_NE(scene, nullptr);
        auto& cache = eng::TextureCache::shared();
        for (int i = 0; i < 3; ++i) AddBall(*scene, {600.0f + 40 * float(i), 300});
        b2Body* hazard =
            scene->addNewSpriteAtPosition({640, 500}, cache.load("Image/goalpost/waterbottle.png"),
                                          KIND_WATER_BOTTLE, 10, 0.7f, 0.3f, false);
        ASSERT_EQ(scene->m_pHazardBody, hazard);
        for (float y : {200.0f, 400.0f})
            scene->addNewSpriteAtPosition({256, y}, cache.load("Image/goalpost/obstacle1.png"),
                                          KIND_FIGURE, 1, 0.7f, 0.3f, false);
        // Leaves a ball marked as touched, so the scene is destroyed with a pointer into its own
        // world still set.
        scene->m_pTouchBody = scene->m_BallMap.begin()->first;
        harness.frames(20);
        // Walks the world's own list rather than the scene's maps, so bodies that no map holds,
        // such as the goal, are covered too. The bounds have no sprite and are passed over.
        for (b2Body* body = scene->World()->GetBodyList(); body; body = body->GetNext())
            if (auto* sprite = SpriteOf(body)) sprites.push_back(sprite->shared_from_this());
        ASSERT_EQ(sprites.size(), 7u);  // three balls, the hazard, two figures, the goal
    }
    // Replacing the shared director lets go of the running scene, and the layer goes with it. Any
    // sprite still alive afterwards has some other owner.
    eng::Director::resetShared({1280, 720});
    for (const auto& sprite : sprites) EXPECT_TRUE(sprite.expired());
    EXPECT_EQ(eng::NotificationCenter::shared().observerCount(), 0u);
}

}  // namespace
