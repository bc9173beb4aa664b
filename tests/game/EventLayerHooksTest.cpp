// The skeleton as another event sees it: a small event of its own values shows the build order,
// the timer cadence and the values that differ per event (gravity, contact listener, ball gravity).

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "EventTestSupport.h"
#include "eng/testing/Harness.h"
#include "framework/EventLayer.h"
#include "framework/EventRandom.h"
#include "shared/Globals.h"

namespace {

// The table's one kind is number 1, the kind BallsKeepTheEventsGravityScale passes when it adds
// its ball.
constexpr BodyKind kProbeKinds[] = {
    {1, BodyShape::Circle, b2_dynamicBody, BodyRole::Ball, 1},
};

// An event with the goal kick's pictures but values of its own, recording what the skeleton calls.
class ProbeEvent : public EventLayer {
  public:
    explicit ProbeEvent(const EventValues& values) : EventLayer(values) {}

    // Hook names in the order they ran. Tests clear it once the build is over, so that later
    // entries stand alone.
    std::vector<std::string> calls;

  protected:
    bool CreateScenery() override {
        calls.push_back("scenery");
        m_Background = AddBackground("Image/goalpost/background.png");
        m_Shooter = AddScaledSprite("Image/kitty/soccermotion1.png", {0.9f, 0.5f}, 0, false);
        // A picture that fails to load leaves its pointer null and turns the result false.
        return m_Background && m_Shooter;
    }
    bool CreatePermanentBodies() override {
        // Notes whether the world existed at the time of the call, so the order test checks that
        // as well as the hook's place in the list.
        calls.push_back(m_pWorld ? "bodies after world" : "bodies before world");
        return true;
    }
    void CreateMenu() override { calls.push_back("menu"); }
    std::span<const BodyKind> BodyKinds() const override { return kProbeKinds; }
    void CreateGround() override { calls.push_back("ground"); }

    void OnTouchLifted(const Swipe& swipe) override {
        // The end point's x is cut to a whole number, so a lift at 320.0 reads "lifted at 320" and
        // can be compared as text.
        calls.push_back("lifted at " + std::to_string(int(swipe.end.x)));
    }

    void gameplaytick(float) override { calls.push_back("play"); }
    void gameballCreatetick(float) override { calls.push_back("ball"); }
    void gametimetick(float) override { calls.push_back("time"); }
    void gameMsgtick(float) override { calls.push_back("msg"); }
};

EventValues ProbeValues() {
    EventValues v = eventtest::CompleteProbeValues();
    v.eventCode = 9;
    v.gravity = {0, -30};
    // Gravity is multiplied by g_fMainScale: -30 at the fixture's 1.5 gives the -45 that the world
    // test expects.
    v.gravityTimesScale = true;
    v.hasContactListener = false;
    v.ballGravityScale = 1;
    v.ballCreateInterval = 1.0f;
    return v;
}

class EventLayerHooksTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetGlobals();
        g_fMainScale = 1.5f;
        SetEventSeedSource([] { return 5L; });
    }
    void TearDown() override { SetEventSeedSource({}); }

    // Returns null when init reports failure, so tests assert on the pointer before they use it.
    std::shared_ptr<ProbeEvent> Build(const EventValues& values) {
        auto event = std::make_shared<ProbeEvent>(values);
        if (!event->init()) return nullptr;
        return event;
    }

    eventtest::EventEnvironment env;
    // The second value is the frame length in seconds. A quarter is exact in binary, so four
    // frames add up to exactly one second and the one-second timers fire on the fourth.
    eng::testing::Harness harness{{1920, 1080}, 0.25f};
};

TEST_F(EventLayerHooksTest, BuildRunsTheHooksInOrder) {
    auto event = Build(ProbeValues());
    ASSERT_NE(event, nullptr);
    const std::vector<std::string> expected = {"scenery", "ground", "bodies after world", "menu"};
    EXPECT_EQ(event->calls, expected);
}

TEST_F(EventLayerHooksTest, TimersRunInOrderAtTheirOwnCadence) {
    auto event = Build(ProbeValues());
    ASSERT_NE(event, nullptr);
    harness.run(eventtest::SceneWith(event));
    // Drops the entries left by the build, which would otherwise come ahead of the timers' own.
    event->calls.clear();
    harness.frames(4);  // one second in frames of 0.25 s
    // Frames one to three each give play and msg. The fourth reaches one second, and ball and time
    // then run between the two.
    const std::vector<std::string> expected = {"play", "msg",  "play", "msg",  "play",
                                               "msg",  "play", "ball", "time", "msg"};
    EXPECT_EQ(event->calls, expected);
}

TEST_F(EventLayerHooksTest, CancelledTouchesEndLikeLiftedOnes) {
    auto event = Build(ProbeValues());
    ASSERT_NE(event, nullptr);
    harness.run(eventtest::SceneWith(event));
    harness.touchDown({300, 300});
    harness.frame();
    event->calls.clear();
    harness.touchCancel({320, 300});
    harness.frame();
    // The x of 320 comes from the cancel, not from the touch at 300, and a count of one also rules
    // out a second lift for the same touch.
    EXPECT_EQ(std::count(event->calls.begin(), event->calls.end(), "lifted at 320"), 1);
}

TEST_F(EventLayerHooksTest, WorldTakesTheEventsGravityAndListener) {
    auto event = Build(ProbeValues());
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(event->World()->GetGravity(), b2Vec2(0, -45));
    // Box2D keeps its own do-nothing listener when none is given.
    EXPECT_NE(event->World()->GetContactManager().m_contactListener,
              static_cast<b2ContactListener*>(event.get()));

    EventValues withListener = ProbeValues();
    withListener.hasContactListener = true;
    auto listening = Build(withListener);
    ASSERT_NE(listening, nullptr);
    EXPECT_EQ(listening->World()->GetContactManager().m_contactListener,
              static_cast<b2ContactListener*>(listening.get()));
}

TEST_F(EventLayerHooksTest, BallsKeepTheEventsGravityScale) {
    // Box2D gives a new body a gravity scale of 1, so a value that never reached the ball would
    // still pass for 1; the 0 case catches it.
    for (float scale : {0.0f, 1.0f}) {
        EventValues values = ProbeValues();
        values.ballGravityScale = scale;
        auto event = Build(values);
        ASSERT_NE(event, nullptr);
        b2Body* ball = event->addNewSpriteAtPosition(
            {500, 500}, eng::TextureCache::shared().load("Image/soccerball.png"), 1, 1, 0.7f, 0.3f,
            false);
        ASSERT_NE(ball, nullptr);
        EXPECT_FLOAT_EQ(ball->GetGravityScale(), scale);
    }
}

TEST_F(EventLayerHooksTest, EventsWithoutDigitsBuildWithoutTheDigitPicture) {
    // The second argument names the picture to leave out of the set. RequiredPictureTest shows the
    // goal kick itself cannot build without this one.
    eventtest::RegisterPictures(eventtest::GoalKickPictures(), "Image/Number.png");
    EventValues values = ProbeValues();
    values.hud.hasDigits = false;
    auto event = Build(values);
    ASSERT_NE(event, nullptr);
    for (eng::Sprite* digit : event->m_NumberSprite) EXPECT_EQ(digit, nullptr);
}

}  // namespace
