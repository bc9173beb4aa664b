#pragma once
// The can knock-down's fixed target layouts of rounds 1 to 15: for each target, the stack built
// on it and where its rack stands (fractions of the window). How each stack is built from the
// picture heights is in `CreateTarget`; this is the data it reads.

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
