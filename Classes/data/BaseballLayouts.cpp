/*
 * Holds the constant tables the can knock-down builds its targets from: rack placements for the
 * fixed rounds, the bodies of each stack, and the height bands of the two random layouts. A
 * round's row points at its placements, and each placement's stack value in turn selects a row of
 * TargetStackPieces. The rows keep only pointers and counts into the arrays above them, so those
 * arrays need static lifetime. All of it is constant-initialised and can be read even from another
 * file's static initialiser.
 */
#include "data/BaseballLayouts.h"

#include <iterator>

namespace {

using S = TargetStack;

// The 1.0f matters: 1 / 5 would be integer division and put the rack at x = 0.
constexpr TargetPlacement kRound1[] = {
    {S::CanOnRack, 1.0f / 5, 0.7f}, {S::CanOnRack, 1.0f / 8, 0.5f}, {S::CanOnRack, 1.0f / 8, 0.2f}};
constexpr TargetPlacement kRound2[] = {{S::CanOnRack, 1.0f / 4, 0.4f},
                                       {S::CanOnRack, 1.0f / 8, 0.6f},
                                       {S::CanOnRack, 1.0f / 5, 0.2f},
                                       {S::CanOnRack, 1.0f / 9, 0.1f}};
constexpr TargetPlacement kRound3[] = {{S::BoxAndCan, 1.0f / 4, 0.4f}};
constexpr TargetPlacement kRound4[] = {{S::BoxAndCan, 1.0f / 4, 0.3f},
                                       {S::BoxAndCan, 1.0f / 7, 0.7f}};
constexpr TargetPlacement kRound5[] = {{S::CanOnRack, 1.0f / 6, 0.3f},
                                       {S::CanOnRack, 1.0f / 8, 0.6f}};
constexpr TargetPlacement kRound6[] = {{S::CanOnRack, 1.0f / 4, 0.4f}};
constexpr TargetPlacement kRound7[] = {
    {S::BoxAndCan, 1.0f / 8, 0.3f}, {S::RaisedCan, 0.4f, 0.3f}, {S::BoxAndCan, 1.0f / 2, 0.7f}};
constexpr TargetPlacement kRound8[] = {{S::CanOnRack, 0.3f, 0.5f},
                                       {S::CanOnRack, 0.4f, 0.5f},
                                       {S::CanOnRack, 0.5f, 0.5f},
                                       {S::BoxOnly, 0.15f, 0.4f}};
// Only the first target has a can to knock down; the three box-only ones start cleared.
constexpr TargetPlacement kRound9[] = {{S::CanOnRack, 0.1f, 0.1f},
                                       {S::BoxOnly, 0.2f, 0.1f},
                                       {S::BoxOnly, 0.3f, 0.1f},
                                       {S::BoxOnly, 0.5f, 0.1f}};
constexpr TargetPlacement kRound10[] = {{S::CanOnRack, 0.05f, 0.5f},
                                        {S::CanOnRack, 0.15f, 0.2f},
                                        {S::CanOnRack, 0.25f, 0.6f},
                                        {S::BoxOnly, 0.35f, 0.4f},
                                        {S::BoxOnly, 0.5f, 0.25f}};
constexpr TargetPlacement kRound11[] = {{S::Tower, 1.0f / 8, 0.3f}};
constexpr TargetPlacement kRound12[] = {{S::Tower, 1.0f / 8, 0.5f}, {S::Tower, 1.0f / 2, 0.15f}};
constexpr TargetPlacement kRound13[] = {{S::Tower, 0.2f, 0.2f}, {S::Tower, 0.3f, 0.2f}};
constexpr TargetPlacement kRound14[] = {
    {S::InvertedTower, 0.1f, 0.3f}, {S::InvertedTower, 0.2f, 0.3f}, {S::InvertedTower, 0.3f, 0.3f}};
// The lowest rackY, 0.22, is repeated in kStaircaseDropLine, so the two have to change together.
constexpr TargetPlacement kRound15[] = {{S::Step, 0.6f, 0.47f},
                                        {S::Step, 0.45f, 0.43f},
                                        {S::Step, 0.3f, 0.36f},
                                        {S::Step, 0.15f, 0.29f},
                                        {S::Step, 0.05f, 0.22f}};

using K = StackPiece::Kind;
constexpr StackPiece kCanOnRack[] = {{K::Can, 0, 0, 0.5f}};
constexpr StackPiece kBoxAndCan[] = {{K::Box, 0, 0.5f, 0}, {K::Can, 0, 0.5f, 0.5f}};
constexpr StackPiece kRaisedCan[] = {{K::Can, 0, 0.5f, 0.5f}};
constexpr StackPiece kBoxOnly[] = {{K::Box, 0, 0.5f, 0}};
// With R = 20, B = 40 and C = 40 the centres lie 40, 80 and 120 above the rack's centre, so the
// bodies just touch.
constexpr StackPiece kTower[] = {
    {K::Box, 1, 0.5f, 0}, {K::Can, 1, 1, 0.5f}, {K::TopBox, 1, 2, 0.5f}};
constexpr StackPiece kInvertedTower[] = {
    {K::Can, 1, 0, 0.5f}, {K::Box, 1, 0.5f, 1}, {K::TopBox, 1, 2, 0.5f}};
constexpr StackPiece kStep[] = {{K::Can, 1, 0, 0.5f}};

// Layout A's offsets are h/10 x 3 and h/10 x 6: three shelves a third of the screen apart.
constexpr float kRankingAOffsets[] = {0, 0.3f, 0.6f};
// With draws from 0 to 1 and a yRange of 0.25, the racks fall in 0.05 to 0.3 and 0.5 to 0.75; a
// yRange above the 0.45 between offsets would let the bands overlap.
constexpr float kRankingBOffsets[] = {1.0f / 20, 0.5f};

// Taking the array by reference lets N be deduced, so a count follows its table when rows are
// added.
template <std::size_t N>
constexpr StackPieces pieces(const StackPiece (&p)[N]) {
    return {p, N};
}

template <std::size_t N>
constexpr BaseballLayout layout(const TargetPlacement (&t)[N], bool red) {
    return {t, N, red};
}

}  // namespace

// Row order has to follow the TargetStack enumerators, since nothing but position ties them
// together.
const std::array<StackPieces, 7> TargetStackPieces = {{
    pieces(kCanOnRack),
    pieces(kBoxAndCan),
    pieces(kRaisedCan),
    pieces(kBoxOnly),
    pieces(kTower),
    pieces(kInvertedTower),
    pieces(kStep),
}};

// A new round also needs kBaseballLayoutCount raised. Too many rows fail to compile, but a missing
// one silently becomes a null pointer with count 0.
const std::array<BaseballLayout, kBaseballLayoutCount> BaseballLayouts = {{
    layout(kRound1, false),
    layout(kRound2, false),
    layout(kRound3, false),
    layout(kRound4, false),
    layout(kRound5, true),
    layout(kRound6, true),
    layout(kRound7, false),
    layout(kRound8, false),
    layout(kRound9, true),
    layout(kRound10, true),
    layout(kRound11, false),
    layout(kRound12, false),
    layout(kRound13, false),
    layout(kRound14, false),
    layout(kRound15, true),
}};

const RankingLayout RankingLayoutA = {kRankingAOffsets, std::size(kRankingAOffsets), 0.1f, false};
const RankingLayout RankingLayoutB = {kRankingBOffsets, std::size(kRankingBOffsets), 0.25f, true};
