#pragma once
// The windmills of golf's stage rounds 10 to 15: where each stands, which pictures it uses and
// how fast its blade turns. Plain data, as fractions of the window.

#include <cstddef>

/// One windmill: the stand picture placed behind it and the turning blade body.
struct WindmillPlace {
    int stand;          ///< 0 "Image/Golf/windmill.png", 1 "Image/Golf/windmill_1.png"
    const char* blade;  ///< the blade body's picture
    float x;            ///< fraction of w
    float groundY;      ///< fraction of h the stand and the blade stand on
};

/// The windmills of one round and their turning speeds: the first blade turns at `spinFirst`,
/// every other one at `spinOthers` (rad/s).
struct RoundWindmills {
    int round;
    WindmillPlace mills[2];
    std::size_t count;
    float spinFirst;
    float spinOthers;
};

/// The windmills of `round`; null for a round without any (1 to 9, ranking mode).
[[nodiscard]] const RoundWindmills* WindmillsOfRound(int round);
