/*
 * Builds symbolic ids from an event code and an index, and turns them into the configured ids
 * through the map in the one GameConfig object. The same builders spell the default keys and the
 * keys looked up later, so both change together. The map is read again at each lookup, so a later
 * change to the configuration counts from the next call.
 */
#include "shared/GameConfig.h"

#include <algorithm>

namespace {

inline constexpr int kEventCount = 6;
inline constexpr int kAchievementsPerGroup = 3;

std::string LeaderboardSymbol(int eventCode) {
    return "LB_EVENT" + std::to_string(eventCode);
}

std::string EventAchievementSymbol(int eventCode, int k) {
    return "ACH_EVENT" + std::to_string(eventCode) + "_" + std::to_string(k);
}

std::string CommonAchievementSymbol(int k) {
    return "ACH_COMMON_" + std::to_string(k);
}

// An unknown symbol (a caller's mistake) still reaches the platform under its own name, so the
// mistake shows up in the platform's log instead of being dropped here.
std::string Resolve(const std::string& symbol) {
    const auto& ids = gameConfig().gameServiceIds;
    auto it = ids.find(symbol);
    return it != ids.end() ? it->second : symbol;
}

}  // namespace

std::map<std::string, std::string> GameConfig::DefaultGameServiceIds() {
    std::map<std::string, std::string> ids;
    for (int n = 1; n <= kEventCount; ++n) {
        ids[LeaderboardSymbol(n)] = LeaderboardSymbol(n);
        for (int k = 1; k <= kAchievementsPerGroup; ++k)
            ids[EventAchievementSymbol(n, k)] = EventAchievementSymbol(n, k);
    }
    for (int k = 1; k <= kAchievementsPerGroup; ++k)
        ids[CommonAchievementSymbol(k)] = CommonAchievementSymbol(k);
    return ids;
}

GameConfig& gameConfig() {
    // Built on the first call, so it is ready even when the initialiser of a global elsewhere asks
    // for it.
    static GameConfig config;
    return config;
}

std::string LeaderboardId(int eventCode) {
    return Resolve(LeaderboardSymbol(eventCode));
}

// EventAchievementId(2, 3) looks up "ACH_EVENT2_3". Numbers are not range-checked; one without an
// entry returns its symbol.
std::string EventAchievementId(int eventCode, int k) {
    return Resolve(EventAchievementSymbol(eventCode, k));
}

std::string CommonAchievementId(int k) {
    return Resolve(CommonAchievementSymbol(k));
}

bool IsTestFieldAccessCode(const std::string& nickname) {
    const auto& codes = gameConfig().testFieldAccessCodes;
    return std::find(codes.begin(), codes.end(), nickname) != codes.end();
}
