// Golf's course build on the generated pictures and club shapes: every course's edges, tee, hole
// and flag; the club's sweep sends a ball at the spawn point left on every course at every
// screen size; and for every course some swing strength holes a ball from the tee.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include "GolfTestSupport.h"
#include "data/GolfCourses.h"
#include "eng/Texture.h"
#include "shared/Globals.h"

namespace eventtest {
namespace {

int FixtureCount(b2Body* body) {
    int count = 0;
    for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) ++count;
    return count;
}

class GolfCourseTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!GolfFixture::HaveAssets()) GTEST_SKIP() << "no generated assets in " << TW_ASSET_DIR;
    }
};

TEST_F(GolfCourseTest, EveryCourseBuildsItsEdgesTeeHoleAndFlag) {
    GolfFixture fx;
    RecordingGolf* scene = fx.Build();
    ASSERT_NE(scene, nullptr);
    const float w = 1280, h = 720;
    const int bodiesBefore = scene->World()->GetBodyCount();
    for (int course = 1; course <= kGolfCourseCount; ++course) {
        SCOPED_TRACE(course);
        const GolfCourse& layout = GolfCourses[std::size_t(course - 1)];
        scene->CreateGround(course);
        ASSERT_NE(scene->m_pCourseBody, nullptr);
        EXPECT_EQ(scene->World()->GetBodyCount(), bodiesBefore + 1) << "the old course stays";
        EXPECT_EQ(FixtureCount(scene->m_pCourseBody), 1 + int(CourseEdges(layout, w, h).size()));
        const eng::Sprite* golfer = scene->m_Shooter;
        const float feet = golfer->position().y - golfer->contentSize().height * 0.5f;
        EXPECT_NEAR(feet, layout.teeHeight * h, 0.01f);
        EXPECT_EQ(scene->m_ptGolferHome, golfer->position());
        const b2Vec2 club = scene->m_pClubBody->GetPosition();
        EXPECT_NEAR(club.x * 32, golfer->position().x + golfer->contentSize().width * 0.12f, 0.01f);
        EXPECT_FLOAT_EQ(scene->m_pClubBody->GetAngle(), 0);
        const std::size_t shown = layout.hole == HolePicture::A ? 0 : 1;
        EXPECT_TRUE(scene->m_HoleSprite[shown]->isVisible());
        EXPECT_FALSE(scene->m_HoleSprite[1 - shown]->isVisible());
        EXPECT_FLOAT_EQ(scene->m_HoleSprite[shown]->position().x, layout.holeX * w);
        EXPECT_FLOAT_EQ(scene->m_FlagSprite->position().x, layout.flagX * w);
        EXPECT_TRUE(scene->m_GroundOverlay->isVisible());
        EXPECT_EQ(scene->m_Background->texture()->name(),
                  "Image/Golf/round" + std::to_string(course) + ".png");
        EXPECT_EQ(scene->m_GroundOverlay->texture()->name(),
                  "Image/Golf/round" + std::to_string(course) + "-ground.png");
    }
    // Rounds 10 to 15 replay courses 1 and 2; a number with no layout has only the right wall.
    scene->CreateGround(11);
    EXPECT_EQ(scene->m_Background->texture()->name(), "Image/Golf/round2.png");
    for (int none : {0, 16, 99}) {
        scene->CreateGround(none);
        EXPECT_EQ(FixtureCount(scene->m_pCourseBody), 1) << none;
    }
}

TEST_F(GolfCourseTest, TheRankingCourseIsDrawnFromOneToTen) {
    GolfFixture fx;
    RecordingGolf* scene = fx.Build();
    ASSERT_NE(scene, nullptr);
    bool sawTen = false;
    for (int game = 0; game < 60; ++game) {
        scene->CreateGround(GOLF_RANDOM_COURSE);
        ASSERT_GE(scene->m_iCourse, 1);
        ASSERT_LE(scene->m_iCourse, 10);
        if (scene->m_iCourse == 10) {
            sawTen = true;
            EXPECT_EQ(scene->m_Background->texture()->name(), "Image/Golf/round1.png");
        }
    }
    EXPECT_TRUE(sawTen);
}

struct DropCase {
    const char* what;
    int course;
    float x, y;  // fractions of the window
    float vx;    // m/s
    int points;
};

// Where the course has no ground the ball is gone without a point; where the hole is, it scores
// once it is below 1 m.
TEST_F(GolfCourseTest, ABallOffTheLedgeIsLostAndOneInTheGapScores) {
    const DropCase cases[] = {
        {"course 7: short of the green, off the ledge", 7, 0.6f, 0.45f, -1, 0},
        {"course 8: the slope below the ledge rolls it into the pit", 8, 0.6f, 0.45f, -1, 1},
        {"course 9: into the gap", 9, 0.07f, 0.3f, 0, 1},
        {"course 9: onto the slope left of the gap", 9, 0.03f, 0.3f, 0, 1},
        {"course 1: into the pit", 1, 0.225f, 0.4f, 0, 1},
    };
    GolfFixture fx;
    RecordingGolf* scene = fx.Build();
    ASSERT_NE(scene, nullptr);
    fx.PlayStage();
    auto texture = eng::TextureCache::shared().load("Image/Golf/golfball.png");
    for (const DropCase& c : cases) {
        SCOPED_TRACE(c.what);
        scene->DestroyBall();
        scene->CreateGround(c.course);
        scene->m_iPoint = 0;
        scene->m_iTime = 50;
        b2Body* ball = scene->addNewSpriteAtPosition({c.x * 1280, c.y * 720}, texture, GOLF_BALL,
                                                     10, 0.7f, 0.3f, false);
        ball->SetLinearVelocity({c.vx, 0});
        ++scene->m_iBallSerial;
        ++scene->m_iBallOnField;
        float lowest = c.y * 720;
        for (int frame = 0; frame < 300 && scene->m_BallMap.count(ball); ++frame) {
            lowest = std::min(lowest, GolfFixture::SpriteOf(ball)->position().y);
            fx.harness.frame();
        }
        EXPECT_EQ(scene->m_BallMap.count(ball), 0u) << "still in play, lowest at " << lowest;
        EXPECT_EQ(scene->m_iPoint, c.points);
    }
}

// The club comes down through the ball the supply has just made and sends it left, with the
// event's own golfer, club and tee, wherever the course puts them.
TEST_F(GolfCourseTest, TheSweepSendsTheSpawnedBallLeftOnEveryCourseAndScreen) {
    const eng::Size sizes[] = {{1280, 720}, {1920, 1080}, {800, 480}, {2340, 1080}};
    for (const eng::Size size : sizes) {
        GolfFixture fx(size);
        RecordingGolf* scene = fx.Build();
        ASSERT_NE(scene, nullptr);
        fx.PlayStage();
        for (int course = 1; course <= kGolfCourseCount; ++course) {
            SCOPED_TRACE(std::to_string(int(size.width)) + "x" + std::to_string(int(size.height)) +
                         " course " + std::to_string(course));
            scene->DestroyBall();
            scene->CreateGround(course);
            fx.harness.frame();
            b2Body* ball = fx.BallAtTee();
            ASSERT_NE(ball, nullptr);
            const float startX = ball->GetPosition().x;
            fx.harness.frames(10);  // the ball settles on the tee
            fx.Flick(0.2f * size.width, 0.1);
            float fastest = 0;
            for (int frame = 0; frame < 90 && scene->m_BallMap.count(ball); ++frame) {
                fastest = std::min(fastest, ball->GetLinearVelocity().x);
                fx.harness.frame();
            }
            EXPECT_LT(fastest, -1.0f) << "the club did not send the ball left";
            if (scene->m_BallMap.count(ball)) {
                EXPECT_LT(ball->GetPosition().x, startX);
            }
            fx.UntilClubRests();
        }
    }
}

// A lifted flick: how long the finger is held and how far it goes left (fraction of w).
struct Flick {
    double hold;
    float length;
};

// Whether `flick` holes the ball the supply puts on the tee of `course`.
bool Holes(GolfFixture& fx, int course, Flick flick) {
    RecordingGolf* scene = fx.scene;
    scene->DestroyBall();
    scene->CreateGround(course);
    scene->m_iBall = 10;
    scene->m_iTime = 50;  // the search must not run the round's clock out
    scene->m_fTouchTime = 0;
    fx.harness.frame();
    if (!fx.BallAtTee()) return false;
    fx.harness.frames(5);
    const int before = scene->m_iPoint;
    fx.Flick(flick.length * fx.size.width, flick.hold);
    for (int frame = 0; frame < 600 && !scene->m_BallMap.empty(); ++frame) fx.harness.frame();
    fx.UntilClubRests();
    return scene->m_iPoint > before;
}

// The first flick, from short to long and quick to slow, that holes a ball on `course`.
std::optional<Flick> HolingFlick(GolfFixture& fx, int course) {
    for (double hold : {0.0, 0.03, 0.06, 0.1}) {
        for (float length = 0.06f; length <= 0.5f; length += 0.01f)
            if (Holes(fx, course, {hold, length})) return Flick{hold, length};
    }
    return std::nullopt;
}

TEST_F(GolfCourseTest, SomeSwingStrengthHolesABallOnEveryCourse) {
    GolfFixture fx;
    RecordingGolf* scene = fx.Build();
    ASSERT_NE(scene, nullptr);
    fx.PlayStage();
    for (int course = 1; course <= kGolfCourseCount; ++course) {
        const std::optional<Flick> flick = HolingFlick(fx, course);
        EXPECT_TRUE(flick.has_value()) << "no swing holes a ball on course " << course;
        if (flick)
            std::printf("course %d holed by a flick of %.2f w held %.2f s\n", course, flick->length,
                        flick->hold);
    }
}

}  // namespace
}  // namespace eventtest
