// A ball thrown from the shooter's hands with a natural swipe, aimed by eye at the rim, drops
// through the net at every screen size the game is played on: the hoop's pictures, shapes and
// the throw's scale rule together decide this, so it is checked on the generated assets.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "BasketballTestSupport.h"
#include "shared/Globals.h"

using eventtest::BasketballFixture;

namespace {

struct ShotCase {
    eng::Size window;
    float degrees;  // the lob's angle above the horizontal
};

// What a player judges by eye: from the ball to the middle of the rim, the lob at `degrees`
// that comes down there, and the flick along it that gives that speed. The flick is kept short
// of the third of the screen that throws while the finger still moves, so the ball leaves as the
// finger lifts and the whole flick's time counts: down one frame before the first move, up one
// frame after the last.
struct Flick {
    eng::Vec2 from, to;
    float seconds;
};
Flick AimAtRim(eng::Vec2 ball, float radius, const eng::Sprite& hoop, eng::Size window,
               float degrees) {
    constexpr float kFrame = 1.0f / 60;
    const float s = g_fMainScale;
    const float g = 30 * s * PTM_RATIO;
    const eng::Size pic = hoop.contentSize();
    // The ball's centre a radius above the middle of the rim, so it clears the rim's front.
    const eng::Vec2 rim{hoop.position().x + 0.08f * pic.width,
                        hoop.position().y - 0.17f * pic.height + radius};
    const float a = degrees * 3.14159265f / 180;
    const float dx = ball.x - rim.x, dy = rim.y - ball.y;
    const float speed =
        std::sqrt(g * dx * dx / (2 * std::cos(a) * std::cos(a) * (dx * std::tan(a) - dy)));
    const float swipeSpeed = speed / PTM_RATIO * 50 * (window.width < 1280 ? s : 1 / s);
    const float frames = std::floor(0.3f * window.width / swipeSpeed / kFrame);
    const float length = swipeSpeed * frames * kFrame;
    const eng::Vec2 to{ball.x - length * std::cos(a), ball.y + length * std::sin(a)};
    return {ball, to, (frames - 1) * kFrame};
}

class BasketballShotTest : public ::testing::TestWithParam<ShotCase> {};

TEST_P(BasketballShotTest, AnAimedFlickDropsThroughTheNet) {
    const ShotCase c = GetParam();
    if (!BasketballFixture::Ready()) GTEST_SKIP() << "no generated assets";
    BasketballFixture f(c.window);
    ASSERT_NE(f.Build(), nullptr);
    f.PlayStage();
    f.scene->DestroyBall();
    b2Body* ball = f.BallInHands();
    ASSERT_NE(ball, nullptr);
    const int serial = f.SerialOf(ball);
    eng::Sprite* sprite = f.SpriteOf(ball);
    const float radius = sprite->contentSize().width * 0.5f * sprite->scale();
    const Flick flick = AimAtRim(sprite->position(), radius, *f.Hoop(), c.window, c.degrees);
    EXPECT_GE(flick.seconds, 0.1f) << "too quick a flick to be natural";
    EXPECT_LE(flick.seconds, 0.6f) << "too slow a flick to be natural";
    EXPECT_LT(flick.from.x - flick.to.x, c.window.width / 3) << "thrown before the lift";
    const int balls = f.scene->m_iBall;
    f.harness.swipe(flick.from, flick.to, flick.seconds);
    ASSERT_EQ(f.scene->m_iBall, balls - 1) << "the flick did not throw";
    for (int frame = 0; frame < 180 && f.InPlay(serial); ++frame) f.harness.frame();
    EXPECT_FALSE(f.InPlay(serial)) << "the ball is still in play";
    EXPECT_EQ(f.scene->m_iPoint, 2) << "the ball did not drop through the net";
}

INSTANTIATE_TEST_SUITE_P(Screens, BasketballShotTest,
                         ::testing::Values(ShotCase{{1280, 720}, 45}, ShotCase{{1280, 720}, 60},
                                           ShotCase{{1920, 1080}, 45}, ShotCase{{1920, 1080}, 60},
                                           ShotCase{{800, 480}, 45}, ShotCase{{800, 480}, 60},
                                           ShotCase{{1560, 720}, 45}, ShotCase{{1560, 720}, 60},
                                           ShotCase{{2400, 1080}, 45}, ShotCase{{2400, 1080}, 60}),
                         [](const ::testing::TestParamInfo<ShotCase>& row) {
                             const ShotCase& c = row.param;
                             return std::to_string(int(c.window.width)) + "x" +
                                    std::to_string(int(c.window.height)) + "_at" +
                                    std::to_string(int(c.degrees));
                         });

}  // namespace
