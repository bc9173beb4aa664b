#pragma once
// The can knock-down's target layouts: the fixed ones of rounds 1 to 15 (for each target, the
// stack built on it and where its rack stands, fractions of the window), the two random ranking
// layouts, and the pictures they are drawn with. How each stack is built from the picture heights
// is in `CreateTarget`; this is the data it reads.

#include <array>
#include <cstddef>

/// How the bodies of one target are stacked on its rack.
enum class TargetStack {
    CanOnRack,      ///< S1: a can on the rack
    BoxAndCan,      ///< S2: a box on the rack, a can on the box
    RaisedCan,      ///< S3: a can starting where S2's can would be, with no box under it
    BoxOnly,        ///< S4: a box alone (the target starts cleared)
    Tower,          ///< T1: box, can, top box above the rack
    InvertedTower,  ///< T2: can, box, top box above the rack
    Step,           ///< T3: a can on a step of the staircase
};

/// A body stacked above a rack; its centre is rack y + (r R + b B + c C), with R, B and C the
/// rack, box and can picture heights times the sprite scale.
struct StackPiece {
    enum class Kind { Can, Box, TopBox } kind;
    float r, b, c;
};

/// The bodies of one stack from the bottom up (the rack itself is made first, at rack y).
struct StackPieces {
    const StackPiece* pieces;
    std::size_t count;
};

/// The pieces of each stack, indexed by TargetStack.
extern const std::array<StackPieces, 7> TargetStackPieces;

/// One target: its stack and its rack's centre as fractions of w and h.
struct TargetPlacement {
    TargetStack stack;
    float rackX, rackY;
};

/// The targets of one stage round in the order they are made.
struct BaseballLayout {
    const TargetPlacement* targets;
    std::size_t count;
    bool redCans;  ///< the round's cans all use "Image/Baseball/can-reds.png"
};

inline constexpr int kBaseballLayoutCount = 15;
/// Rounds 1 to 15 at index round - 1.
extern const std::array<BaseballLayout, kBaseballLayoutCount> BaseballLayouts;
/// Round 15's drop line, above the rack's half height, as a fraction of h (the lowest step).
inline constexpr double kStaircaseDropLine = 0.22;

/// The pictures every layout build loads, in the order it loads them.
inline constexpr const char* kBaseballTargetPictures[] = {
    "Image/Baseball/rack.png",      "Image/Baseball/box.png",      "Image/Baseball/can-reds.png",
    "Image/Baseball/can-green.png", "Image/Baseball/can-grey.png", "Image/Baseball/can-orange.png",
    "Image/Baseball/can-red.png",   "Image/Baseball/can-blue.png",
};
inline constexpr const char* kRackPicture = "Image/Baseball/rack.png";
inline constexpr const char* kBoxPicture = "Image/Baseball/box.png";
/// The striped can: every can of the red-can rounds, and the ranking layouts' red cans.
inline constexpr const char* kRedCanPicture = "Image/Baseball/can-reds.png";
/// The layout's can colour by k = int(random x 10), two values of k per colour.
inline constexpr const char* kLayoutCanPictures[10] = {
    "Image/Baseball/can-blue.png",   "Image/Baseball/can-blue.png",
    "Image/Baseball/can-green.png",  "Image/Baseball/can-green.png",
    "Image/Baseball/can-grey.png",   "Image/Baseball/can-grey.png",
    "Image/Baseball/can-orange.png", "Image/Baseball/can-orange.png",
    "Image/Baseball/can-red.png",    "Image/Baseball/can-red.png",
};

/// One of the two random layouts of ranking mode. Target i's rack stands at
/// x = random x xRange w + xOffset w, y = random x yRange h + yOffsets[i] h; each body above the
/// rack starts a whole picture height above the one below it and settles by falling.
struct RankingLayout {
    const float* yOffsets;
    std::size_t count;
    float yRange;
    bool boxUnderCan;
};
inline constexpr float kRankingXRange = 1.0f / 5;
inline constexpr float kRankingXOffset = 1.0f / 20;
/// Layout A (a draw d >= 0.5): three cans on racks.
extern const RankingLayout RankingLayoutA;
/// Layout B: two cans on boxes.
extern const RankingLayout RankingLayoutB;
/// The round number that asks `CreateTarget` for a random ranking layout.
inline constexpr int kRankingLayoutRound = 100;
