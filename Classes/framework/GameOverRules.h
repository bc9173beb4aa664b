#pragma once
// The numbers behind a game's end: what a continue costs and which achievements a stage game
// earns from the round reached and the stored round records.

#include <span>
#include <string>
#include <vector>

/// Coins a continue at `round` costs: 100 a round below round 10, 200 a round from round 10.
[[nodiscard]] constexpr int ContinuePrice(int round) {
    return round < 10 ? round * 100 : round * 200;
}

/// The event's own achievement (1..3) for the round a stage game reached; 0 for none.
[[nodiscard]] constexpr int EventAchievementFor(int round) {
    if (round >= 16) return 1;
    if (round >= 11) return 2;
    if (round >= 6) return 3;
    return 0;
}

/// A common achievement: the round records of events 1..lastEvent all above `above`.
struct CommonAchievement {
    int k;
    int lastEvent;
    int above;
};
inline constexpr CommonAchievement kCommonAchievements[] = {{1, 3, 7}, {2, 4, 8}, {3, 5, 9}};

/// The common achievements (k) the round records earn, in test order. `roundRecords` holds the
/// records of events 1, 2, ... in order.
[[nodiscard]] inline std::vector<int> CommonAchievementsFor(std::span<const int> roundRecords) {
    std::vector<int> earned;
    for (const CommonAchievement& rule : kCommonAchievements) {
        if (int(roundRecords.size()) < rule.lastEvent) continue;
        bool all = true;
        for (int event = 0; event < rule.lastEvent; ++event)
            all = all && roundRecords[static_cast<std::size_t>(event)] > rule.above;
        if (all) earned.push_back(rule.k);
    }
    return earned;
}
