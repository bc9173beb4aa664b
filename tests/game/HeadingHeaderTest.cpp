// A served ball lands on the cat's head at the centre, bounces up into the upper half for a
// point, and a player who follows it by eye keeps it up: on the flat ground and on the three
// sloped ones, at every picture size.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "HeadingTestSupport.h"
#include "shared/Globals.h"

using headingtest::HeadingFixture;

namespace {

struct HeaderCase {
    eng::Size window;
    int round;
};

std::string Name(const ::testing::TestParamInfo<HeaderCase>& param) {
    const HeaderCase& c = param.param;
    return std::to_string(int(c.window.width)) + "x" + std::to_string(int(c.window.height)) +
           "Round" + std::to_string(c.round);
}

class HeadingHeaderTest : public ::testing::TestWithParam<HeaderCase> {
  protected:
    void SetUp() override {
        if (!headingtest::HaveAssets()) GTEST_SKIP() << "no generated assets in " TW_ASSET_DIR;
    }
};

TEST_P(HeadingHeaderTest, ServedBallLandsOnTheHeadAndCanBeKeptUp) {
    const HeaderCase c = GetParam();
    HeadingFixture f(c.window);
    ASSERT_NE(f.Build(), nullptr);
    f.PlayStage(c.round);
    ASSERT_TRUE(f.scene->m_bPlaying);
    b2Body* ball = f.RunUntilServed();
    ASSERT_NE(ball, nullptr);
    const float w = c.window.width;
    const float half = f.scene->m_CharSprite->contentSize().height / 2;
    EXPECT_NEAR(f.Cat().x, w / 2, 0.5f);
    EXPECT_NEAR(f.Cat().y, f.scene->MovePoint(w / 2 / PTM_RATIO) * PTM_RATIO + half, 0.5f);

    // Untouched, the first fall ends on the head: the ball turns upwards with its lowest point
    // above the cat's shoulders, and the contact rule saw the cat.
    float prevVy = ball->GetLinearVelocity().y;
    bool bounced = false;
    for (int frame = 0; frame < 240 && !bounced; ++frame) {
        f.harness.frame();
        ASSERT_FALSE(f.scene->m_BallMap.empty()) << "the served ball was lost before any header";
        const float vy = ball->GetLinearVelocity().y;
        bounced = prevVy < 0 && vy > 0;
        prevVy = vy;
    }
    ASSERT_TRUE(bounced);
    const float r = f.scene->m_BallMap.begin()->first->GetFixtureList()->GetShape()->m_radius;
    const float lowest = ball->GetPosition().y * PTM_RATIO - r * PTM_RATIO;
    EXPECT_GT(lowest, f.Cat().y + 0.6f * half) << "the ball met the cat below its head";
    EXPECT_LT(std::fabs(ball->GetPosition().x * PTM_RATIO - w / 2), 0.1f * half + w / 50 + 1);
    EXPECT_TRUE(f.scene->m_bHeaded);
    EXPECT_GT(std::fabs(ball->GetLinearVelocity().x), g_fMainScale)
        << "off the centre, the head sends the ball straight back up for ever";

    // Following the ball as a player does, with the head a little on the side of the screen's
    // centre so each header sends it back inwards.
    const int target = 5;
    for (int frame = 0; frame < 60 * 40 && f.scene->m_iPoint < target; ++frame) {
        ASSERT_EQ(f.scene->m_iBall, 3) << "a ball was lost after " << f.scene->m_iPoint;
        b2Body* now = f.Ball();
        if (!now) {
            f.harness.frame();
            continue;
        }
        const float bx = now->GetPosition().x * PTM_RATIO;
        const float inwards = bx > w / 2 ? 1.0f : -1.0f;
        f.SlideCatTowards(bx + inwards * 0.1f * half, 0.02f * w);
    }
    f.LiftFinger();
    EXPECT_GE(f.scene->m_iPoint, target);
    EXPECT_EQ(f.scene->m_iBall, 3);
}

INSTANTIATE_TEST_SUITE_P(Grounds, HeadingHeaderTest,
                         ::testing::Values(HeaderCase{{1280, 720}, 1}, HeaderCase{{1280, 720}, 4},
                                           HeaderCase{{1280, 720}, 5}, HeaderCase{{1280, 720}, 6},
                                           HeaderCase{{800, 480}, 1}, HeaderCase{{800, 480}, 4},
                                           HeaderCase{{800, 480}, 5}, HeaderCase{{800, 480}, 6},
                                           HeaderCase{{1920, 1080}, 1}, HeaderCase{{1920, 1080}, 4},
                                           HeaderCase{{1920, 1080}, 5}, HeaderCase{{1920, 1080}, 6},
                                           HeaderCase{{2340, 1080}, 1},
                                           HeaderCase{{2340, 1080}, 6}),
                         Name);

}  // namespace
