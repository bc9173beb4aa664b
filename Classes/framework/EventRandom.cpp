/*
 * Keeps choosing a seed apart from using it: NextEventSeed only reports one, and the generator
 * changes only through SeedEventRandom and the draws.
 */
#include "framework/EventRandom.h"

#include <cstdlib>
#include <ctime>
#include <utility>

namespace {
EventSeedSource& seedSource() {
    static EventSeedSource source;
    return source;
}
}  // namespace

void SetEventSeedSource(EventSeedSource source) {
    seedSource() = std::move(source);
}

long NextEventSeed() {
    if (seedSource()) return seedSource()();
    return static_cast<long>(std::time(nullptr));
}

void SeedEventRandom(long seed) {
    srand48(seed);
}

float EventRandom() {
    // Through double: a float would round draws just below 2^31 up to exactly 1.0.
    const double unit = static_cast<double>(lrand48()) * (1.0 / 2147483648.0);
    const float value = static_cast<float>(unit);
    // The narrowing can still round up: the largest draw, 2147483647, gives 1.0f, so the largest
    // float below 1 replaces it.
    return value < 1.0f ? value : 0.99999994f;
}
