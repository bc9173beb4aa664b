/*
 * Holds the table of locked lobby buttons and tests one row at a time against the player's best
 * rounds.
 */
#include "GameViewUnlock.h"

namespace {

// clang-format off
constexpr UnlockRule kRules[] = {
    {BUTTON_GOLF,          1, 3, 5,  "Completion More than \n  5 round in \n all previous events",
                                     "모든 종목을 \n 5라운드이상 \n 통과하여야 합니다."},
    {BUTTON_SHOOTING,      1, 4, 6,  "Completion More than \n  6 round in \n all previous events",
                                     "모든 종목을 \n 6라운드이상 \n 통과하여야 합니다."},
    {BUTTON_HEADING,       1, 5, 7,  "Completion More than \n  7 round in \n all previous events",
                                     "모든 종목을 \n 7라운드이상 \n 통과하여야 합니다."},
    {BUTTON_COMING_SOON_1, 6, 6, 20, nullptr, nullptr},
    {BUTTON_COMING_SOON_2, 7, 7, 20, nullptr, nullptr},
};
// clang-format on

}  // namespace

// The table has static storage, so the returned span stays valid.
std::span<const UnlockRule> UnlockRules() {
    return kRules;
}

// The limit is exclusive. For golf (events 1 to 3, above 5), rounds 6, 6, 6 unlock it, while 6, 5,
// 6 fail at event 2.
bool IsUnlocked(const UnlockRule& rule, std::span<const int, kRecordSlotCount> bestRounds) {
    for (int code = rule.firstEvent; code <= rule.lastEvent; ++code)
        if (bestRounds[static_cast<std::size_t>(code - 1)] <= rule.above) return false;
    return true;
}
