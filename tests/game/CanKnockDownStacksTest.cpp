// Every layout the can knock-down builds stands still once built by the event itself: the 15
// stage layouts and 50 of each random ranking layout rest upright above their drop lines for
// three seconds of the scene's own stepping, at every screen size the game is tried at.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "CanKnockDownTestSupport.h"
#include "framework/EventRandom.h"
#include "shared/Globals.h"

namespace {

using eventtest::CanKnockDownFixture;

const eng::Size kScreens[] = {
    {800, 480}, {1280, 720}, {1920, 1080}, {2340, 1080}, {1080, 2340},
};

float RackTop(b2Body* rack) {
    const eng::Sprite* sprite = CanKnockDownFixture::SpriteOf(rack);
    return sprite->position().y + sprite->contentSize().height * 0.5f * sprite->scale();
}

// The stood bodies of a target with where they started.
struct Stood {
    b2Body* body;
    float startX;
    const char* what;
};

void ExpectAtRest(GameBaseball& scene, float line, bool fromStart) {
    for (const targetbody& t : scene.m_Targets) {
        const float own = line > 0 ? line : RackTop(t.pRack);
        const Stood bodies[] = {{t.pCan, 0, "can"}, {t.pBox, 0, "box"}, {t.pTopBox, 0, "top box"}};
        for (const Stood& b : bodies) {
            if (!b.body) continue;
            const eng::Vec2 p = CanKnockDownFixture::SpriteOf(b.body)->position();
            EXPECT_GT(p.y, own) << b.what << " fell below its drop line";
            EXPECT_NEAR(p.x, t.pRack->GetPosition().x * PTM_RATIO,
                        fromStart ? 2 * g_fMainScale : 12)
                << b.what << " slid off its stack";
            EXPECT_NEAR(std::remainder(b.body->GetAngle(), 2 * b2_pi), 0, 0.02)
                << b.what << " tipped";
            EXPECT_LT(b.body->GetLinearVelocity().Length(), 0.05f) << b.what << " still moves";
        }
    }
}

class CanKnockDownStacksTest : public ::testing::TestWithParam<eng::Size> {
  protected:
    void SetUp() override {
        if (!eventtest::HaveGeneratedAssets()) GTEST_SKIP() << "no generated assets";
    }
};

TEST_P(CanKnockDownStacksTest, EveryStageLayoutStandsForThreeSeconds) {
    CanKnockDownFixture f(GetParam());
    ASSERT_NE(f.Build(), nullptr);
    for (int round = 1; round <= 15; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        f.scene->m_iRound = round;
        f.scene->CreateTarget(round);
        ASSERT_FALSE(f.scene->m_Targets.empty());
        f.Settle(3);
        // The staircase counts only the lowest step's top; everything stands above it anyway.
        const float line = round == 15 ? RackTop(f.scene->m_Targets.back().pRack) : 0;
        ExpectAtRest(*f.scene, line, true);
        f.scene->DestroyTarget();
    }
}

TEST_P(CanKnockDownStacksTest, FiftyOfEachRankingLayoutSettleAndStand) {
    CanKnockDownFixture f(GetParam());
    ASSERT_NE(f.Build(), nullptr);
    f.scene->m_iRound = 100;
    int built[2] = {0, 0};  // layout B (two targets), layout A (three)
    for (long seed = 1; seed < 1000 && (built[0] < 50 || built[1] < 50); ++seed) {
        SeedEventRandom(seed);
        f.scene->CreateTarget(100);
        const std::size_t count = f.scene->m_Targets.size();
        ASSERT_TRUE(count == 2 || count == 3);
        int& n = built[count - 2];
        if (n >= 50) {
            f.scene->DestroyTarget();
            continue;
        }
        ++n;
        SCOPED_TRACE("seed " + std::to_string(seed));
        f.Settle(3);
        ExpectAtRest(*f.scene, 0, false);
        f.scene->DestroyTarget();
        if (HasFailure()) return;
    }
    EXPECT_EQ(built[0], 50);
    EXPECT_EQ(built[1], 50);
}

INSTANTIATE_TEST_SUITE_P(Screens, CanKnockDownStacksTest, ::testing::ValuesIn(kScreens),
                         [](const auto& screen) {
                             return std::to_string(int(screen.param.width)) + "x" +
                                    std::to_string(int(screen.param.height));
                         });

}  // namespace
