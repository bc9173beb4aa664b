/*
 * Composes the fifteen heading rounds from a small set of named pictures, post heights, winds and
 * obstacle layouts, and adds two entries that stand outside the table. HeadingRoundOf returns one
 * of them by reference for whatever number it gets, so a caller needs no check of its own.
 */
#include "data/HeadingRounds.h"

namespace {

constexpr const char* kNoObstacle = nullptr;
constexpr const char* kSmallObstacle = "Image/Basketball/obstacle1.png";
constexpr const char* kLargeObstacle = "Image/Basketball/obstacle2.png";

constexpr float kHighPosts = 0.5f;
constexpr float kLowPosts = 0.1f;
constexpr float kNoPosts = -1;

// With the flag false the zeros are not a gravity of 0; they are values to be left unread.
constexpr HeadingWind kStill{false, 0, 0};
constexpr HeadingWind kCalm40{true, 0, -40};
constexpr HeadingWind kCalm50{true, 0, -50};
constexpr HeadingWind kBreeze{true, 5, -60};
constexpr HeadingWind kWind{true, 10, -60};
constexpr HeadingWind kGale{true, 15, -60};

// The obstacle count of a round says how many of the four places are real. In kPair the last two
// are zero-filled, so reading beyond 2 would put obstacles in the lower left corner.
constexpr std::array<HeadingPlace, 4> kNone{};
constexpr std::array<HeadingPlace, 4> kPair{{{0.2f, 0.5f}, {0.8f, 0.5f}}};
constexpr std::array<HeadingPlace, 4> kFour{
    {{0.1f, 0.4f}, {0.3f, 0.5f}, {0.7f, 0.5f}, {0.9f, 0.4f}}};

using G = HeadingGround;
using B = HeadingBall;

}  // namespace

const std::array<HeadingRound, kRoundCount> kHeadingRounds = {{
    {G::Flat, kHighPosts, kNoObstacle, 0, kNone, false, kStill, B::Plain},
    {G::Flat, kHighPosts, kNoObstacle, 0, kNone, false, kStill, B::Plain},
    {G::Flat, kHighPosts, kNoObstacle, 0, kNone, false, kCalm40, B::Striped},
    {G::Rising, kHighPosts, kNoObstacle, 0, kNone, false, kCalm40, B::Striped},
    {G::Hill, kHighPosts, kNoObstacle, 0, kNone, false, kCalm50, B::Plain},
    {G::Falling, kHighPosts, kNoObstacle, 0, kNone, false, kCalm50, B::Plain},
    {G::Flat, kLowPosts, kNoObstacle, 0, kNone, false, kCalm50, B::Plain},
    {G::Flat, kLowPosts, kNoObstacle, 0, kNone, false, kBreeze, B::Striped},
    {G::Flat, kLowPosts, kNoObstacle, 0, kNone, false, kBreeze, B::Striped},
    {G::Flat, kLowPosts, kSmallObstacle, 2, kPair, false, kBreeze, B::Striped},
    {G::Flat, kLowPosts, kSmallObstacle, 2, kPair, false, kWind, B::Striped},
    {G::Flat, kLowPosts, kSmallObstacle, 2, kPair, false, kWind, B::Striped},
    {G::Flat, kLowPosts, kLargeObstacle, 4, kFour, false, kWind, B::Striped},
    {G::Flat, kLowPosts, kLargeObstacle, 4, kFour, false, kGale, B::Striped},
    {G::Flat, kNoPosts, kLargeObstacle, 2, kPair, true, kGale, B::Striped},
}};

// This mix of wind range 10 and gravity -50 occurs in no stage round, hence the values written in
// place.
const HeadingRound kHeadingRankingPlay = {G::Flat, kHighPosts, kNoObstacle,     0,
                                          kNone,   false,      {true, 10, -50}, B::Random};

const HeadingRound kHeadingUnlistedRound = {G::Flat, kNoPosts, kNoObstacle, 0,
                                            kNone,   false,    kStill,      B::Plain};

const HeadingRound& HeadingRoundOf(int round) {
    // Tested before the range, because 100 lies above kRoundCount and would otherwise end up as an
    // unlisted round.
    if (round == kHeadingRankingRound) return kHeadingRankingPlay;
    if (round < 1 || round > kRoundCount) return kHeadingUnlistedRound;
    // Round 1 reads index 0 and round 15 index 14; 0 and 16 have already left through the line
    // above.
    return kHeadingRounds[static_cast<std::size_t>(round - 1)];
}
