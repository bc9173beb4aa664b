#pragma once
// Per-round values of the six events, index = round - 1. Plain data: the round flow reads them
// through each event's values table, never by event-specific code paths.

#include <array>

inline constexpr int kRoundCount = 15;
using RoundTable = std::array<int, kRoundCount>;

/// Goal kick: cumulative points to reach by the end of each round.
extern const RoundTable RoundPoint;
/// Can knock-down: balls of each round (not a point target).
extern const RoundTable BaseballRound;
/// Basketball: cumulative points.
extern const RoundTable BasketballRoundPoint;
/// Golf: points of the round itself.
extern const RoundTable RoundPointGolf;
/// Shooting: points the game total must reach by the end of each round.
extern const RoundTable ShootingRoundPoint;
/// Heading: the run of points of the ball in play.
extern const RoundTable SoccerRoundPoint;

/// Can knock-down round objective texts, English and Korean; fixed 256-byte slots.
inline constexpr int kRoundTextSize = 256;
extern const char GameroundObject[kRoundCount][kRoundTextSize];
extern const char GameroundObjectkr[kRoundCount][kRoundTextSize];

/// The table entry of `round`, with rounds outside 1..15 clamped so no lookup leaves the table
/// (the hidden test field can start above round 15).
[[nodiscard]] constexpr int RoundValue(const RoundTable& table, int round) {
    const int index = round < 1 ? 0 : (round > kRoundCount ? kRoundCount - 1 : round - 1);
    return table[static_cast<std::size_t>(index)];
}
