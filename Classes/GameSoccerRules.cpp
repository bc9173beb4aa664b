/*
 * Does the arithmetic behind heading's wind, serves, rewards and cat movement. Random numbers come
 * in as arguments and nothing is kept between calls, so equal inputs give equal results. Where a
 * signed value is needed, random * 2 - 1 maps 0..1 onto -1..1.
 */
#include "GameSoccerRules.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kArrowPerWind = 0.1f;
constexpr float kSmallestArrow = 0.2f;
constexpr float kServeSpread = 1.0f / 50;  // of w
constexpr float kNearestToCentre = 10;     // points
constexpr int kRunForRicherPoints = 10;
constexpr float kLongestMove = 1.0f / 5;  // of w

}  // namespace

HeadingGravity HeadingGravityOf(const HeadingRound& round, float scale, float random,
                                bool windStopped) {
    const HeadingWind& wind = round.wind;
    if (!wind.setsGravity) return {false, 0, 0};
    // Checked before windStopped, so a windless round keeps its own gravityY even while the wind
    // is stopped.
    if (wind.windRange == 0) return {true, 0, wind.gravityY * scale};
    if (windStopped) return {true, 0, kHeadingCalmGravityY * scale};
    return {true, (random * 2 - 1) * wind.windRange * scale, wind.gravityY * scale};
}

float WindArrowScale(float wind) {
    const float v = wind * kArrowPerWind;
    if (v > 0 && v < kSmallestArrow) return kSmallestArrow;
    if (v < 0 && v > -kSmallestArrow) return -kSmallestArrow;
    return v;
}

float ServeOffset(float random, float screenWidth) {
    const float dx = (random * 2 - 1) * screenWidth * kServeSpread;
    // With a width of 720, a random of 0.6 gives 2.88, which is pushed out to 10. At 500 points or
    // narrower every offset ends up as 10 or -10.
    if (dx > -kNearestToCentre && dx < kNearestToCentre)
        return dx >= 0 ? kNearestToCentre : -kNearestToCentre;
    return dx;
}

int CoinsForPoint(int run) {
    return run < kRunForRicherPoints ? 2 : 3;
}

std::optional<float> CharacterX(eng::Vec2 at, eng::Vec2 delta, float halfWidth, float screenWidth) {
    if (std::fabs(delta.x) > screenWidth * kLongestMove) return std::nullopt;
    // std::clamp needs its low bound not to exceed the high one; for a cat wider than the screen
    // both become halfWidth.
    const float right = std::max(halfWidth, screenWidth - halfWidth);
    return std::clamp(at.x + delta.x, halfWidth, right);
}

const char* HeadingBallPicture(HeadingBall ball, float random) {
    constexpr const char* kPlain = "Image/Soccer/soccerball.png";
    constexpr const char* kStriped = "Image/Soccer/soccerball-1.png";
    switch (ball) {
        case HeadingBall::Plain:
            return kPlain;
        case HeadingBall::Striped:
            return kStriped;
        case HeadingBall::Random:
            break;
    }
    return random * 2 - 1 >= 0 ? kPlain : kStriped;
}
