#pragma once
// The heading event's rules that need no scene: the wind a round draws, how the wind arrow shows
// it, where a served ball starts, the coins of a point and how a finger moves the cat.

#include <optional>

#include "data/HeadingRounds.h"
#include "eng/Geometry.h"

/// The gravity a SetGravity call gives the world, in m/s^2.
struct HeadingGravity {
    bool changes;  ///< false: the world keeps the gravity it has
    float wind;    ///< x part
    float y;
};

/// The gravity of `round` with g_fMainScale `scale`; `random` is the draw the windy rounds use
/// (drawn by the caller only when `round.wind.windRange` is set and no wind stop runs).
[[nodiscard]] HeadingGravity HeadingGravityOf(const HeadingRound& round, float scale, float random,
                                              bool windStopped);

/// The wind arrow's horizontal scale for a non-zero wind: wind / 10, at least 0.2 either way.
[[nodiscard]] float WindArrowScale(float wind);

/// How far right of the centre (points, negative left) a ball is served: (random x 2 - 1) x w/50,
/// but never closer than 10 points, so it never falls exactly onto the head's centre.
[[nodiscard]] float ServeOffset(float random, float screenWidth);

/// The stage-mode coins of the point that made the run `run` long: 2 below 10, 3 from the 10th.
[[nodiscard]] int CoinsForPoint(int run);

/// Where a finger's move of `delta` (points) takes the cat centred at `at` (points): only its x,
/// clamped so the cat of `halfWidth` stays on a screen `screenWidth` wide. None for a jump over
/// a fifth of the width (a second finger far away).
[[nodiscard]] std::optional<float> CharacterX(eng::Vec2 at, eng::Vec2 delta, float halfWidth,
                                              float screenWidth);

/// The ball picture of a round; `random` picks in ranking mode.
[[nodiscard]] const char* HeadingBallPicture(HeadingBall ball, float random);
