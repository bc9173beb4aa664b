#pragma once
// The values a player or operator may configure. Everything else the game does is fixed; these
// are read once at start-up by the host (a config file, then command-line overrides).

#include <map>
#include <string>
#include <vector>

struct GameConfig {
    /// Scheme, host and optional port of the game server; request paths are appended to it.
    std::string serverBaseUrl = "http://127.0.0.1:8080";
    /// Opened by the update offer's yes button.
    std::string storePageUrl = "https://store.invalid/tumblewick";
    /// Symbolic game-service id (LB_EVENT<n>, ACH_EVENT<n>_<k>, ACH_COMMON_<k>) to the id the
    /// platform's game services know. Defaults map every symbol to itself.
    std::map<std::string, std::string> gameServiceIds = DefaultGameServiceIds();
    /// Stored nicknames that reveal the lobby's start-round and start-point fields.
    std::vector<std::string> testFieldAccessCodes = {"mipo", "MIPO", "zand", "ZAND"};
    /// How the desktop's simulated store answers when it does not ask the player (headless):
    /// signed purchase data, "error", or never at all.
    enum class StoreAnswer { Approve, Error, Never };
    StoreAnswer storeAnswer = StoreAnswer::Approve;
    /// Seconds between a simulated purchase and its result.
    double storeDelaySeconds = 0.5;
    /// The desktop window keeps every finished game as a replay file in the data folder's
    /// replays/ (F10 saves the last one either way).
    bool keepReplays = false;

    static std::map<std::string, std::string> DefaultGameServiceIds();
};

/// The configuration the running game reads. Set by the host before the first scene is built.
GameConfig& gameConfig();

/// The configured id of the leaderboard of event `eventCode` (1 to 6).
std::string LeaderboardId(int eventCode);
/// The configured id of achievement `k` (1 to 3) of event `eventCode`.
std::string EventAchievementId(int eventCode, int k);
/// The configured id of common achievement `k` (1 to 3).
std::string CommonAchievementId(int k);
/// Whether a stored nickname is one of the configured test-field access codes.
bool IsTestFieldAccessCode(const std::string& nickname);
