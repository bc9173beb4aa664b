/*
 * Decides throws, target verdicts, spent balls, hops, round ends and coins from plain values,
 * without reaching into a body or a scene. The event class passes in what it reads from its world,
 * the watch on each frame and the round check once a second, and then acts on the answer.
 * Positions are in points and speeds in metres per second.
 */
#include "GameBaseballRules.h"

namespace {

constexpr float kDesignWidth = 1280;
constexpr float kMovingShare = 1.0f / 3;
constexpr float kReleaseShare = 1.0f / 30;
constexpr float kSmallScreenSwipe = 50;  // points per second for one metre per second
constexpr float kLargeScreenSwipe = 30;
constexpr float kNoTime = 0.01f;
constexpr float kThrowerStrip = 0.82f;  // of w: the thrower's side of the range
constexpr float kRollBackSpeed = 1000;
constexpr float kFlyingLeft = -5;  // m/s
constexpr double kPointsPerMetre = 32;

constexpr HopRule kHopRules[] = {
    {6, 15, false, 0},
    {9, 20, false, 20},
    {10, 15, true, 20},
};

WatchVerdict Score(int points) {
    return {WatchVerdict::Kind::Score, points};
}

constexpr WatchVerdict kFail{WatchVerdict::Kind::Fail, 0};
constexpr WatchVerdict kNothing{};

}  // namespace

bool SwipeThrows(float startX, float x, float screenWidth, bool released) {
    const float share = released ? kReleaseShare : kMovingShare;
    // At width 1280 a moving finger must pass about 426.7 points and a lifted one about 42.7. A
    // swipe to the right gives a negative length and does not throw.
    return startX - x > screenWidth * share;
}

b2Vec2 ThrowVelocity(eng::Vec2 delta, float seconds, float screenWidth, float scale) {
    // A swipe of -300 points in 0.2 s at scale 0.75 gives -300 / 0.75 / 10 = -40 m/s on a small
    // screen. On a large one at scale 1.5 it gives -300 / 6 * 1.5 = -75 m/s.
    if (screenWidth < kDesignWidth) {
        const float per = seconds * kSmallScreenSwipe;
        return {delta.x / scale / per, delta.y / scale / per};
    }
    const float per = seconds * kLargeScreenSwipe;
    return {delta.x / per * scale, delta.y / per * scale};
}

float ThrowSeconds(float touchTime) {
    // ThrowVelocity divides by this time, so it must not be zero.
    return touchTime == 0 ? kNoTime : touchTime;
}

WatchVerdict WatchTarget(const WatchedTarget& t) {
    const bool canDown = t.can.present && t.can.below;
    if (!t.box.present) {
        if (canDown && t.state == TARGET_CAN) return Score(t.redCan ? 2 : 1);
        return kNothing;
    }
    const bool boxDown = t.box.below || (t.topBox.present && t.topBox.below);
    // Tested before the state and the can, so a falling box fails a target already scored, and
    // wins over a can falling in the same frame.
    if (boxDown) return kFail;
    if (t.state != TARGET_CAN || !canDown) return kNothing;
    // A can knocked off a rocking stack counts only once the stack is seen to stay up.
    if (t.box.awake || (t.topBox.present && t.topBox.awake)) return kNothing;
    if (t.topBox.present) return Score(t.redCan ? 4 : 3);
    return Score(t.redCan ? 3 : 2);
}

double DropLine(int round, double rackHalfHeight, double rackBodyYMetres, double screenHeight) {
    // The staircase's cans may tumble from step to step; only reaching the bottom step counts.
    if (round == 15) return rackHalfHeight + 2.2 * screenHeight / 10;
    // A rack at 10 m with a half height of 16 points has its line at 16 + 320 = 336.
    return rackHalfHeight + rackBodyYMetres * kPointsPerMetre;
}

bool BelowLine(eng::Vec2 p, double line) {
    // Past the left edge counts as fallen at any height, since no wall stands there. A body
    // exactly on the line has not fallen.
    return double(p.y) < line || p.x < 0;
}

bool BallSpent(float x, float vx, bool awake, float screenWidth) {
    const float strip = kThrowerStrip * screenWidth;
    if (x < 0) return true;
    if (vx > 0 && vx < kRollBackSpeed && x > strip) return true;
    // At width 1280 the strip starts at 1049.6; a ball asleep to the right of that is kept.
    return !awake && x < strip;
}

std::optional<HopRule> HopRuleOf(int round) {
    for (const HopRule& rule : kHopRules)
        if (rule.round == round) return rule;
    return std::nullopt;
}

RoundCheck CheckRound(bool cleared, bool settling, int ballsLeft, float lastBallVx) {
    // Comes first, so a last ball that brings down the last can clears the round instead of losing
    // it.
    if (cleared) return RoundCheck::Cleared;
    if (ballsLeft <= 0 && lastBallVx > kFlyingLeft && !settling) return RoundCheck::OutOfBalls;
    return RoundCheck::Play;
}

int BaseballRoundClearCoins(int round, int ballsLeft) {
    // With four balls left, round 3 pays 5 * 7 = 35, round 5 pays 10 * 9 = 90 and round 10 pays
    // 200 + 60 = 260.
    if (round <= 3) return 5 * (round + ballsLeft);
    if (round <= 5) return 10 * (round + ballsLeft);
    if (round <= 15) return 20 * round + 15 * ballsLeft;
    return 200 * round;
}
