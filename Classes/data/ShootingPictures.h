#pragma once
// The pictures of the shooting event's launches: one family of targets per round (round mod 5),
// each with its bonus target and its ordinary targets, and the two bombs. Planes have a pair of
// pictures, one for each direction of flight; boards and cans use one picture both ways.

#include <array>
#include <cstddef>

/// The pictures of one kind of target, by the edge it is launched from.
struct LaunchPicture {
    const char* fromRight;  ///< launched at the right edge, flying left
    const char* fromLeft;   ///< launched at the left edge, flying right
};

/// How an ordinary target of a family picks among its pictures.
enum class OrdinaryPick {
    Only,      ///< one picture, no draw
    ModThree,  ///< int(random x 10) mod 3 gives the picture
    Sign,      ///< 2 x random - 1 >= 0 gives the first picture, else the second
};

struct TargetFamily {
    LaunchPicture bonus;
    OrdinaryPick pick;
    std::array<LaunchPicture, 3> ordinary;  ///< as many used as the pick needs
};

/// Families 0 to 4, indexed by round mod 5.
inline constexpr std::size_t kTargetFamilyCount = 5;
extern const std::array<TargetFamily, kTargetFamilyCount> kTargetFamilies;

inline constexpr const char* kBombPicture = "Image/Shooting/bombitem.png";
inline constexpr const char* kSecondBombPicture = "Image/Shooting/bombitem2.png";
