#pragma once
// The one random source of the events: the C library's 48-bit generator. An event scene seeds it
// when it is built; the seed comes from the clock unless a test or the scenario runner fixed it,
// so that a fixed seed replays a game draw for draw.

#include <functional>

/// Gives the seed for the next event scene build.
using EventSeedSource = std::function<long()>;

/// Replaces the seed source; an empty function restores the clock (seconds since the epoch).
void SetEventSeedSource(EventSeedSource source);
/// The seed the next build will use, taken from the current source.
[[nodiscard]] long NextEventSeed();
/// Seeds the generator (srand48).
void SeedEventRandom(long seed);
/// A draw in [0, 1): lrand48(), an integer in [0, 2^31), times 2^-31.
[[nodiscard]] float EventRandom();
