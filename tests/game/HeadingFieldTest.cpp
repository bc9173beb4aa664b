// The heading field as a round builds it: the cat from the shape list, the ground edges and the
// background, the posts that never go, the obstacles and their turning, the wind, and the finger
// that slides the cat along the ground.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "GameSoccerGround.h"
#include "GameSoccerRules.h"
#include "HeadingTestSupport.h"
#include "eng/Assets.h"
#include "framework/EventRandom.h"
#include "shared/Globals.h"

using headingtest::HeadingFixture;

namespace {

// The window that the expected positions of the non-parameterised tests are worked out for; the
// build tests take their sizes from the parameter instead.
constexpr float kW = 1280;
constexpr float kH = 720;

// Body user data holds the sprite that draws the body, or null. A body without a sprite, such as
// the ground, gives an empty name, so it matches no real picture but does match an empty search.
const char* PictureOf(b2Body* body) {
    const auto* sprite = reinterpret_cast<eng::Sprite*>(body->GetUserData().pointer);
    return sprite ? sprite->pictureName().c_str() : "";
}

// Returns positions in points, not world units, sorted from the bottom up and then from left to
// right. The world lists its bodies newest first, so without the sort a test would depend on the
// order of creation. Expected lists have to be written in this same order.
std::vector<eng::Vec2> BodiesDrawnWith(b2World* world, const std::string& picture) {
    std::vector<eng::Vec2> at;
    for (b2Body* body = world->GetBodyList(); body; body = body->GetNext())
        if (picture == PictureOf(body))
            at.push_back({body->GetPosition().x * PTM_RATIO, body->GetPosition().y * PTM_RATIO});
    std::sort(at.begin(), at.end(),
              [](eng::Vec2 a, eng::Vec2 b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
    return at;
}

// ---- the build ----

class HeadingBuildTest : public ::testing::TestWithParam<eng::Size> {
  protected:
    void SetUp() override {
        if (!headingtest::HaveAssets()) GTEST_SKIP() << "no generated assets in " TW_ASSET_DIR;
    }
};

TEST_P(HeadingBuildTest, BuildsTheCatOnTheGroundWithNothingMissing) {
    const eng::Size window = GetParam();
    HeadingFixture f(window);
    ASSERT_NE(f.Build(), nullptr);
    EXPECT_EQ(eng::assets::missing(), std::vector<std::string>{});
    GameSoccer& scene = *f.scene;
    ASSERT_NE(scene.m_pCharBody, nullptr);
    EXPECT_EQ(scene.m_pCharBody->GetType(), b2_kinematicBody);
    int fixtures = 0;
    // Box2D puts a new fixture at the head of the list, so the first one visited is the last one
    // made. That one alone carries the character tag; the others must have null user data.
    for (b2Fixture* fx = scene.m_pCharBody->GetFixtureList(); fx; fx = fx->GetNext(), ++fixtures) {
        EXPECT_EQ(fx->GetType(), b2Shape::e_polygon);
        const auto* tag = reinterpret_cast<const int*>(fx->GetUserData().pointer);
        if (fixtures == 0) {
            ASSERT_NE(tag, nullptr);
            EXPECT_EQ(*tag, TAG_CHARACTER);
        } else {
            EXPECT_EQ(tag, nullptr);
        }
    }
    // A single fixture would leave the untagged branch above unexercised.
    EXPECT_GE(fixtures, 2);
    const CharacterArt art = CharacterArtForHeight(window.height);
    EXPECT_EQ(scene.m_CharSprite->pictureName(), std::string(art.folder) + "motion1.png");
    EXPECT_FALSE(scene.m_CharSprite->isVisible());
    EXPECT_EQ(scene.m_CharSprite->zOrder(), 6);
    EXPECT_FLOAT_EQ(scene.m_CharSprite->scale(), 1);
    // The sprite is centred on its body, so the cat stands half a picture above the ground line,
    // which lies at a tenth of the window height: 72 points in a window 720 high.
    const float half = scene.m_CharSprite->contentSize().height / 2;
    EXPECT_NEAR(f.Cat().x, window.width / 2, 1e-2f);
    EXPECT_NEAR(f.Cat().y, half + window.height / 10, 1e-2f);
    // Gravity follows the smaller of the two window ratios. At 800x480 that is 0.625, giving
    // -18.75; at 2340x1080 it is 1.5, giving -45.
    const float s = std::min(window.width / 1280, window.height / 720);
    EXPECT_NEAR(scene.World()->GetGravity().y, -30 * s, 1e-4f);
    EXPECT_EQ(scene.World()->GetGravity().x, 0);
    // No ground until the first round: only the empty anchor.
    ASSERT_NE(scene.m_pGroundBody, nullptr);
    // One polygon fixture marks the placeholder; a real ground is made of edge shapes, as the
    // ground test below reads them.
    ASSERT_NE(scene.m_pGroundBody->GetFixtureList(), nullptr);
    EXPECT_EQ(scene.m_pGroundBody->GetFixtureList()->GetNext(), nullptr);
    EXPECT_EQ(scene.m_pGroundBody->GetFixtureList()->GetType(), b2Shape::e_polygon);
    EXPECT_FALSE(scene.m_WindSprite->isVisible());
    EXPECT_FALSE(scene.m_WindLabel->isVisible());
}

INSTANTIATE_TEST_SUITE_P(Windows, HeadingBuildTest,
                         ::testing::Values(eng::Size{800, 480}, eng::Size{1280, 720},
                                           eng::Size{1920, 1080}, eng::Size{2340, 1080},
                                           eng::Size{1024, 768}),
                         [](const auto& param) {
                             // The generated name, such as 1280x720, keeps to letters and digits
                             // because GoogleTest accepts no spaces or punctuation here.
                             return std::to_string(int(param.param.width)) + "x" +
                                    std::to_string(int(param.param.height));
                         });

// The fixture is a base class, so every test gets a scene of its own and reaches its members
// directly. The skip returns from SetUp before Build() runs, and a failed assertion there keeps
// the test body from running with a null scene.
class HeadingFieldTest : public ::testing::Test, public HeadingFixture {
  protected:
    void SetUp() override {
        if (!headingtest::HaveAssets()) GTEST_SKIP() << "no generated assets in " TW_ASSET_DIR;
        ASSERT_NE(Build(), nullptr);
    }
};

TEST_F(HeadingFieldTest, TheCatRunsItsFiveFramesForEver) {
    scene->StartGame(MODE_STAGE);
    CloseBoxes();
    std::vector<std::string> seen;
    // The picture is read before time advances, so the first sample is the starting frame. Each
    // step of 0.3 s moves on one picture; the sixth sample wraps back to the first, and the
    // seventh shows that the cycle carries on.
    for (int step = 0; step < 7; ++step) {
        seen.push_back(scene->m_CharSprite->pictureName());
        harness.advance(0.3);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{
                        "Image/Soccer/720/motion1.png", "Image/Soccer/720/motion2.png",
                        "Image/Soccer/720/motion3.png", "Image/Soccer/720/motion4.png",
                        "Image/Soccer/720/motion5.png", "Image/Soccer/720/motion1.png",
                        "Image/Soccer/720/motion2.png"}));
}

TEST_F(HeadingFieldTest, GameOverHidesTheCatAndTheWindButTheRunGoesOn) {
    scene->StartGame(MODE_RANKING);
    CloseBoxes();
    harness.frame();
    ASSERT_TRUE(scene->m_CharSprite->isVisible());
    scene->World()->SetGravity({3, -25});
    scene->SetGravity();
    ASSERT_TRUE(scene->m_WindSprite->isVisible());
    scene->GameOver(1);
    CloseBoxes();
    EXPECT_FALSE(scene->m_CharSprite->isVisible());
    EXPECT_FALSE(scene->m_WindSprite->isVisible());
    EXPECT_FALSE(scene->m_WindLabel->isVisible());
    const std::string before = scene->m_CharSprite->pictureName();
    // Longer than the 0.3 s one picture lasts, yet far shorter than the 1.5 s of the full cycle,
    // so the name must differ and cannot have come round to the same picture again.
    harness.advance(0.35);
    EXPECT_NE(scene->m_CharSprite->pictureName(), before) << "the run stopped with the game";
}

// ---- grounds ----

TEST_F(HeadingFieldTest, EachRoundBuildsItsGroundAndBackground) {
    struct Case {
        int round;
        HeadingGround ground;
        std::vector<std::string> backgrounds;
    };
    // Flat ground picks between two backgrounds at random, so either is accepted. Each sloped
    // ground has just one.
    const Case cases[] = {
        {1,
         HeadingGround::Flat,
         {"Image/Soccer/heading-back.png", "Image/Soccer/headingback2.png"}},
        {4, HeadingGround::Rising, {"Image/Soccer/headingback-2.png"}},
        {5, HeadingGround::Hill, {"Image/Soccer/headingback-1.png"}},
        {6, HeadingGround::Falling, {"Image/Soccer/headingback-3.png"}},
        {9,
         HeadingGround::Flat,
         {"Image/Soccer/heading-back.png", "Image/Soccer/headingback2.png"}},
    };
    for (const Case& c : cases) {
        scene->m_iRound = c.round;
        scene->CreateGround(c.round);
        // A chain of n corner points makes n - 1 edges, where edge i runs from point i to point i
        // + 1. The edges therefore have to be put back into creation order before they are
        // compared by index.
        const auto expected = HeadingGroundVertices(c.ground, {kW, kH});
        std::vector<b2Fixture*> edges;
        for (b2Fixture* fx = scene->m_pGroundBody->GetFixtureList(); fx; fx = fx->GetNext())
            edges.insert(edges.begin(), fx);  // the body lists its newest fixture first
        ASSERT_EQ(edges.size(), expected.size() - 1) << c.round;
        for (std::size_t i = 0; i < edges.size(); ++i) {
            const auto* edge = static_cast<const b2EdgeShape*>(edges[i]->GetShape());
            EXPECT_NEAR(edge->m_vertex1.x * PTM_RATIO, expected[i].x, 1e-2f);
            EXPECT_NEAR(edge->m_vertex1.y * PTM_RATIO, expected[i].y, 1e-2f);
            EXPECT_NEAR(edge->m_vertex2.y * PTM_RATIO, expected[i + 1].y, 1e-2f);
            EXPECT_EQ(*reinterpret_cast<const int*>(edges[i]->GetUserData().pointer), TAG_GROUND);
            EXPECT_FLOAT_EQ(edges[i]->GetFriction(), 0.2f);
            EXPECT_FLOAT_EQ(edges[i]->GetRestitution(), 0);
        }
        const std::string& background = scene->m_Background->pictureName();
        EXPECT_NE(std::find(c.backgrounds.begin(), c.backgrounds.end(), background),
                  c.backgrounds.end())
            << c.round << ": " << background;
        // The picture is stretched so that its drawn width fills the window, whatever its own
        // width is.
        EXPECT_FLOAT_EQ(scene->m_Background->scaleX() * scene->m_Background->contentSize().width,
                        kW);
    }
    // The cat and the current ground are the two bodies. Five grounds were built in a row, so each
    // build has to destroy the one before it or the count would grow.
    EXPECT_EQ(scene->World()->GetBodyCount(), 2) << "a previous ground was left in the world";
}

// ---- posts and obstacles ----

TEST_F(HeadingFieldTest, PostsAndObstaclesOfEachRound) {
    struct Case {
        int round;
        std::vector<eng::Vec2> posts;  // fractions of the window
        const char* obstacle;
        std::vector<eng::Vec2> obstacles;
    };
    // 15 / 1280 is about 0.0117, which puts the post centres at x 15 and 1265, with their outer
    // sides on the window edges.
    const float inset = 15.0f / kW;  // half the post picture
    // Positions are listed from the bottom up and then left to right, the order BodiesDrawnWith
    // returns. Round 13 therefore names its outer pair at 0.4 before its inner pair at 0.5.
    const Case cases[] = {
        {1, {{inset, 0.5f}, {1 - inset, 0.5f}}, "", {}},
        {7, {{inset, 0.1f}, {1 - inset, 0.1f}}, "", {}},
        {11,
         {{inset, 0.1f}, {1 - inset, 0.1f}},
         "Image/Basketball/obstacle1.png",
         {{0.2f, 0.5f}, {0.8f, 0.5f}}},
        {13,
         {{inset, 0.1f}, {1 - inset, 0.1f}},
         "Image/Basketball/obstacle2.png",
         {{0.1f, 0.4f}, {0.9f, 0.4f}, {0.3f, 0.5f}, {0.7f, 0.5f}}},
        {15, {}, "Image/Basketball/obstacle2.png", {{0.2f, 0.5f}, {0.8f, 0.5f}}},
    };
    for (const Case& c : cases) {
        // Posts outlast their round, so each case needs a new world; in a shared one the pairs of
        // earlier cases would be counted too.
        HeadingFixture f;
        ASSERT_NE(f.Build(), nullptr);
        f.PlayStage(c.round);
        // The sizes are compared first, so the loop can index both lists by the same i. Positions
        // may differ by half a point, which absorbs the conversion to world units and back.
        auto near = [](const std::vector<eng::Vec2>& got, const std::vector<eng::Vec2>& want) {
            if (got.size() != want.size()) return false;
            for (std::size_t i = 0; i < got.size(); ++i)
                if (std::fabs(got[i].x - want[i].x * kW) > 0.5f ||
                    std::fabs(got[i].y - want[i].y * kH) > 0.5f)
                    return false;
            return true;
        };
        EXPECT_TRUE(near(BodiesDrawnWith(f.scene->World(), "Image/Soccer/post.png"), c.posts))
            << c.round;
        EXPECT_EQ(f.scene->m_Defenders.size(), c.obstacles.size()) << c.round;
        // An empty picture name would match the bodies that have no sprite, such as the ground, so
        // the position check makes sense only for rounds that have obstacles.
        if (c.obstacles.empty()) continue;
        EXPECT_TRUE(near(BodiesDrawnWith(f.scene->World(), c.obstacle), c.obstacles)) << c.round;
        for (b2Body* obstacle : f.scene->m_Defenders)
            EXPECT_EQ(obstacle->GetType(), b2_kinematicBody);
    }
}

TEST_F(HeadingFieldTest, PostsOfEarlierRoundsKeepStanding) {
    PlayStage(6);
    // Enough points for the round to count as passed, so ending it leads on to round 7, whose
    // posts stand low.
    scene->m_iPoint = 10;
    scene->EndStageRound();
    CloseBoxes();
    const auto posts = BodiesDrawnWith(scene->World(), "Image/Soccer/post.png");
    // Round 6 left its pair at half height and round 7 added one at a tenth. Sorted by height,
    // index 0 is a low post at y 72 and index 3 a high one at y 360.
    ASSERT_EQ(posts.size(), 4u);
    EXPECT_NEAR(posts[0].y, 0.1f * kH, 0.5f);
    EXPECT_NEAR(posts[3].y, 0.5f * kH, 0.5f);
    scene->GameOver(1);
    PlayStage(7);
    EXPECT_EQ(BodiesDrawnWith(scene->World(), "Image/Soccer/post.png").size(), 6u)
        << "a new game in the same scene adds its pair to the standing ones";
}

TEST_F(HeadingFieldTest, RoundFifteensObstaclesTurnOppositeWays) {
    PlayStage(15);
    harness.frame();
    ASSERT_EQ(scene->m_Defenders.size(), 2u);
    // The list keeps creation order for this check: the front obstacle turns counter-clockwise,
    // which is positive in Box2D, and the back one clockwise at the same speed.
    EXPECT_FLOAT_EQ(scene->m_Defenders.front()->GetAngularVelocity(), 1.5f);
    EXPECT_FLOAT_EQ(scene->m_Defenders.back()->GetAngularVelocity(), -1.5f);
    const float angle = scene->m_Defenders.front()->GetAngle();
    harness.advance(0.5);
    EXPECT_GT(scene->m_Defenders.front()->GetAngle(), angle);

    // Round 13 uses the same obstacle picture but must not turn, so the turning belongs to the
    // round and not to the kind of obstacle.
    HeadingFixture other;
    ASSERT_NE(other.Build(), nullptr);
    other.PlayStage(13);
    other.harness.advance(0.5);
    for (b2Body* obstacle : other.scene->m_Defenders) EXPECT_EQ(obstacle->GetAngularVelocity(), 0);
}

// ---- wind ----

TEST_F(HeadingFieldTest, WindyRoundsShowTheirWindAndCalmOnesHideIt) {
    struct Case {
        int round;
        float range;  // the wind's largest size
        float gravityY;
    };
    // The sideways pull is random, so only its bound can be checked; the downward pull is fixed
    // for each round. A range of 0 stands for a calm round, where x has to be exactly 0.
    const Case cases[] = {{3, 0, -40}, {6, 0, -50}, {8, 5, -60}, {12, 10, -60}, {14, 15, -60}};
    for (const Case& c : cases) {
        // SetGravity takes the round from the scene, so setting the field is enough and no game
        // has to be started.
        scene->m_iRound = c.round;
        scene->SetGravity();
        const b2Vec2 g = scene->World()->GetGravity();
        EXPECT_FLOAT_EQ(g.y, c.gravityY) << c.round;
        EXPECT_LE(std::fabs(g.x), c.range) << c.round;
        const bool windy = g.x != 0;
        EXPECT_EQ(windy, c.range != 0) << c.round;
        EXPECT_EQ(scene->m_WindSprite->isVisible(), windy) << c.round;
        EXPECT_EQ(scene->m_WindLabel->isVisible(), windy) << c.round;
        if (!windy) continue;
        EXPECT_FLOAT_EQ(scene->m_WindSprite->scaleX(), WindArrowScale(g.x));
        char text[32];
        // The label gives the signed pull with one decimal, so a wind to the left of 2.46 reads
        // "WIND : -2.5m/s".
        std::snprintf(text, sizeof text, "WIND : %0.1fm/s", double(g.x));
        EXPECT_EQ(scene->m_WindLabel->string(), text);
    }
}

// A round's announcement draws in a fixed order: the flat ground's background, then the
// second the item box shows at, then the wind.
TEST_F(HeadingFieldTest, TheRoundStartDrawsBackgroundThenItemboxThenWind) {
    constexpr long kSeed = 99;
    // Takes the first three numbers of the sequence, then seeds again so that the scene draws the
    // very same three. One more draw, or one less, anywhere in the round start would shift the
    // later values and fail the test.
    SeedEventRandom(kSeed);
    const float background = EventRandom();
    const float itembox = EventRandom();
    const float wind = EventRandom();
    SeedEventRandom(kSeed);
    // Round 9 needs all three draws: its flat ground has two backgrounds to choose from, and it
    // has wind.
    g_iStartRound = 9;
    scene->StartGame(MODE_STAGE);
    EXPECT_EQ(scene->m_Background->pictureName(),
              HeadingBackground(HeadingGround::Flat, background));
    // The second is cut down to a whole number, so a draw of 0.5 gives 40 and the largest possible
    // result is 79.
    EXPECT_EQ(scene->m_iItemboxTime, int(itembox * 80));
    // Maps a draw from 0..1 to -5..5, the wind range of this round: 0.75 becomes 0.5 and then a
    // pull of 2.5.
    EXPECT_FLOAT_EQ(scene->World()->GetGravity().x, (wind * 2 - 1) * 5);
}

TEST_F(HeadingFieldTest, RoundsOneAndTwoOfALaterGameKeepTheWindTheyFind) {
    PlayStage(9);
    const b2Vec2 windy = scene->World()->GetGravity();
    scene->GameOver(1);
    PlayStage(1);
    // The whole vector is compared, so the downward pull of round 9 carries over along with the
    // sideways one.
    EXPECT_EQ(scene->World()->GetGravity(), windy);
    EXPECT_FALSE(scene->m_WindSprite->isVisible());
    EXPECT_FALSE(scene->m_WindLabel->isVisible());
}

// Rounds 1 and 2 never show a wind, even when the world still has the pull of a windy round.
TEST_F(HeadingFieldTest, ARoundThatKeepsThePullShowsNoWind) {
    PlayStage(9);
    const b2Vec2 windy = scene->World()->GetGravity();
    ASSERT_NE(windy.x, 0);
    ASSERT_TRUE(scene->m_WindSprite->isVisible());
    // Only the round number changes here, with no new game in between, so the hiding has to come
    // from SetGravity itself.
    scene->m_iRound = 2;
    scene->SetGravity();
    EXPECT_EQ(scene->World()->GetGravity(), windy);
    EXPECT_FALSE(scene->m_WindSprite->isVisible());
    EXPECT_FALSE(scene->m_WindLabel->isVisible());
}

TEST_F(HeadingFieldTest, TheClockRedrawsTheWindNowAndThen) {
    PlayStage(11);
    int changes = 0;
    float wind = scene->World()->GetGravity().x;
    for (int tick = 0; tick < 100; ++tick) {
        // Time and balls are refilled before every tick. Otherwise the clock would run down, or
        // the balls would be gone, and the game would end long before the hundredth tick.
        scene->m_iTime = 30;
        scene->m_iBall = 3;
        scene->gametimetick(1);
        // A redraw shows up as a different sideways pull, so exact comparison is meant here: a
        // tick without a redraw leaves the value untouched.
        if (scene->World()->GetGravity().x != wind) ++changes;
        wind = scene->World()->GetGravity().x;
    }
    // One tick in five on average: far from never and from every tick.
    EXPECT_GT(changes, 8);
    // With a chance of one in five, 100 ticks give 20 changes on average with a standard deviation
    // of 4. The bounds lie three or more deviations away on either side, which leaves room for
    // another random sequence.
    EXPECT_LT(changes, 35);
}

// ---- the finger ----

struct SlideCase {
    // Becomes part of the test's name, so it may hold letters, digits and underscores only.
    const char* name;
    int round;
    float fromX;       // where the cat stands, points
    eng::Vec2 finger;  // the finger's move, points
    float expectX;     // where the cat ends, points
};

class HeadingSlideTest : public HeadingFieldTest,
                         public ::testing::WithParamInterface<SlideCase> {};

TEST_P(HeadingSlideTest, TheCatFollowsTheFingerAcrossAndStandsOnTheGround) {
    const SlideCase c = GetParam();
    PlayStage(c.round);
    scene->m_bNeedBall = false;  // so the cat is not held at the centre
    scene->PlaceCharacter(c.fromX);
    // The finger goes down at the cat's x but at a fixed height. Only the change in x moves the
    // cat, so the touch need not lie on the ground line.
    const eng::Vec2 down{c.fromX, 300};
    harness.touchDown(down);
    harness.frame();
    harness.touchMove({down.x + c.finger.x, down.y + c.finger.y});
    harness.frame();
    harness.touchUp({down.x + c.finger.x, down.y + c.finger.y});
    harness.frame();
    const float half = scene->m_CharSprite->contentSize().height / 2;
    EXPECT_NEAR(Cat().x, c.expectX, 0.01f);
    // The height is taken at the x where the cat ends up, not where it began, so on a slope the
    // cat has to be lifted or lowered along with the slide. It stays upright even there, as the
    // angle check shows.
    EXPECT_NEAR(Cat().y,
                HeadingGroundHeight(HeadingRoundOf(c.round).ground, c.expectX, {kW, kH}) + half,
                0.01f);
    EXPECT_EQ(scene->m_pCharBody->GetAngle(), 0);
}

// A move of 250 points is followed and one of 257 is dropped whole, not shortened. At the edges
// the target is clamped to 75 points from the side: 150 - 200 = -50 becomes 75, and 1150 + 200 =
// 1350 becomes 1205.
INSTANTIATE_TEST_SUITE_P(
    Moves, HeadingSlideTest,
    ::testing::Values(SlideCase{"Right", 1, 640, {120, 0}, 760},
                      SlideCase{"LeftAndUpOnlyCountsAcross", 1, 640, {-100, 200}, 540},
                      SlideCase{"UpTheRisingGround", 4, 300, {200, 0}, 500},
                      SlideCase{"OverTheHill", 5, 600, {250, 0}, 850},
                      SlideCase{"DownTheSlope", 6, 700, {-250, 0}, 450},
                      SlideCase{"JumpIgnored", 1, 640, {257, 0}, 640},
                      SlideCase{"StopsAtTheLeftEdge", 1, 150, {-200, 0}, 75},
                      SlideCase{"StopsAtTheRightEdge", 1, 1150, {200, 0}, 1205}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(HeadingFieldTest, AFarFingerInTheSameMoveStopsTheRestOfIt) {
    PlayStage();
    scene->m_bNeedBall = false;
    harness.touchDown({600, 300});
    harness.frame();
    // Touches are built by hand and given to the scene in one call, which fixes both their order
    // and the fact that they belong to the same move.
    auto finger = [](int id, float x) {
        eng::Touch touch;
        touch.id = id;
        touch.location = {x, 300};
        return touch;
    };
    // The first finger moves the cat; the second, far away, is ignored and the third, though
    // near, is not looked at any more.
    scene->onTouchesMoved({finger(0, 650), finger(1, 1200), finger(2, 660)});
    // The first finger went from 600 to 650, so the cat goes from 640 to 690. Had the third been
    // handled, its further 10 points would have put the cat at 700 and the start point at 660.
    EXPECT_NEAR(Cat().x, 690, 0.01f);
    EXPECT_EQ(scene->m_ptTouchStart, (eng::Vec2{650, 300}));
}

TEST_F(HeadingFieldTest, AnOpenBoxKeepsTheCatStill) {
    PlayStage();
    scene->m_bNeedBall = false;
    // The back key opens the pause box during play. The drag that follows is 100 points, short
    // enough to be followed if no box were open.
    harness.backKey();
    harness.frame();
    ASSERT_TRUE(scene->m_PauseBox->TesaBoxIsOpen());
    harness.touchDown({640, 200});
    harness.frame();
    harness.touchMove({740, 200});
    harness.frame();
    EXPECT_NEAR(Cat().x, 640, 0.01f);
}

}  // namespace
