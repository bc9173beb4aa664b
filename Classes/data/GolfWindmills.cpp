/*
 * Keeps the windmill layouts of golf rounds 10 to 15 in one constant table and finds an entry by
 * linear search.
 */
#include "data/GolfWindmills.h"

namespace {

constexpr int kStand = 0;
constexpr int kStand2 = 1;
constexpr const char* kBlade = "Image/Golf/defender.png";
constexpr const char* kBlade2 = "Image/Golf/defender2.png";

// The third field must match the places filled in: where it is 1, the second place is zeroed and
// its blade is a null pointer.
constexpr RoundWindmills kRounds[] = {
    {10, {{kStand, kBlade, 0.5f, 0.2f}}, 1, 0.7f, -0.7f},
    {11, {{kStand, kBlade, 0.5f, 0.25f}}, 1, 0.7f, -0.7f},
    {12, {{kStand, kBlade, 0.5f, 0.2f}}, 1, 1.0f, -1.2f},
    {13, {{kStand, kBlade, 0.5f, 0.25f}}, 1, 1.0f, -1.2f},
    {14, {{kStand, kBlade2, 0.3f, 0.2f}, {kStand2, kBlade2, 0.65f, 0.2f}}, 2, 0.5f, -0.8f},
    {15, {{kStand, kBlade2, 0.35f, 0.27f}, {kStand2, kBlade2, 0.65f, 0.2f}}, 2, 0.5f, -0.8f},
};

}  // namespace

// The result points into static storage, so the caller never frees it; round 12 gives the third
// entry, round 9 gives null.
const RoundWindmills* WindmillsOfRound(int round) {
    for (const RoundWindmills& entry : kRounds)
        if (entry.round == round) return &entry;
    return nullptr;
}
