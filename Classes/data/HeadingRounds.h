#pragma once
// What each heading round is made of: the ground the cat walks on, the posts at the screen edges,
// the obstacles in the air, the wind and gravity and the ball's picture. Plain data: the event
// turns the fractions into points and metres and draws the random parts itself.

#include <array>

#include "data/RoundTables.h"

/// The round number ranking mode plays as.
inline constexpr int kHeadingRankingRound = 100;

/// The ground line of a round. The sloped ones belong to rounds 4 (rising), 5 (a hill with a
/// plateau) and 6 (falling); every other round, and ranking mode, is flat.
enum class HeadingGround { Flat, Rising, Hill, Falling };

/// A place as fractions of the window width and height (origin lower left).
struct HeadingPlace {
    float x, y;
};

/// The wind and gravity a round draws; the values are multiplied by g_fMainScale.
struct HeadingWind {
    bool setsGravity;  ///< false: rounds 1 and 2 leave the world's gravity as it is
    float windRange;   ///< wind = (random x 2 - 1) x windRange; 0 = no wind
    float gravityY;    ///< m/s^2
};

/// Which ball picture a round serves.
enum class HeadingBall { Plain, Striped, Random };

struct HeadingRound {
    HeadingGround ground;
    float postHeight;  ///< y of the post pair, fraction of h; below 0: no posts
    const char* obstaclePicture;
    int obstacleCount;
    std::array<HeadingPlace, 4> obstacles;
    bool turningObstacles;
    HeadingWind wind;
    HeadingBall ball;
};

/// Rounds 1 to 15 (index round - 1).
extern const std::array<HeadingRound, kRoundCount> kHeadingRounds;
/// The one long round of ranking mode.
extern const HeadingRound kHeadingRankingPlay;

/// A round outside 1..15 and 100 (the hidden start-round field): flat, bare, gravity left alone.
extern const HeadingRound kHeadingUnlistedRound;

/// The entry of `round`: 1..15 from the table, 100 ranking mode's, anything else the unlisted.
[[nodiscard]] const HeadingRound& HeadingRoundOf(int round);

/// While the wind-stop item runs, the windy rounds and ranking mode take this gravity instead.
inline constexpr float kHeadingCalmGravityY = -60;
