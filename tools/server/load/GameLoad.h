#pragma once
// A load of game requests against a running server on loopback: many clients at once, each
// sending one request after another, every reply timed and every game-over win tallied so the
// stored balances and records can be checked afterwards for lost or doubled updates.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace server_load {

struct Player {
    std::string nickname;
    std::string password;
};

enum class Traffic {
    Login,     ///< nicknamecheck.php with the right password: password check and account read
    Records,   ///< gamedatarequest.php: account and records read
    Gameover,  ///< gamedataupdate.php "Gameover": password check and a durable write
};

struct LoadPlan {
    int port = 0;
    int clients = 8;
    Traffic traffic = Traffic::Gameover;
    /// Client i plays as players[i % size]; fewer players than clients means shared accounts.
    std::vector<Player> players;
    /// Runs this long, unless requestsPerClient is set.
    std::chrono::milliseconds duration{2000};
    int requestsPerClient = 0;
    /// The event code of every game over.
    int gameCode = 3;
};

/// What the load did to one player, from the replies alone.
struct PlayerTally {
    long long confirmedCoins = 0;    ///< wins of game overs answered 200
    long long unconfirmedCoins = 0;  ///< wins sent but never answered: applied or not
    int confirmedBestPoint = -1;
    int sentBestPoint = -1;
};

struct LoadResult {
    long long ok = 0;                  ///< answered 200
    long long refused = 0;             ///< answered 403
    long long otherStatus = 0;         ///< answered with any other status
    long long unanswered = 0;          ///< connection refused, timed out or cut
    std::vector<PlayerTally> tallies;  ///< one per player
    double seconds = 0;
    std::vector<std::uint32_t> latencyMicros;  ///< sorted, one per answered request

    [[nodiscard]] double requestsPerSecond() const;
    /// The latency below which `fraction` (0..1) of the answered requests fell, in ms.
    [[nodiscard]] double percentileMs(double fraction) const;
};

LoadResult RunLoad(const LoadPlan& plan);

/// A player's stored balance and best point of `gameCode`, read back through the server.
struct StoredState {
    int coins = 0;
    int bestPoint = -1;  ///< -1: no record
};
std::optional<StoredState> ReadStored(int port, const Player& player, int gameCode);

/// Creates the account (or logs in to it); false when the server answers neither.
bool CreatePlayer(int port, const Player& player);

}  // namespace server_load
