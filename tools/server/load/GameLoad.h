#pragma once
// A load of game requests against running servers on loopback: many clients at once, each
// sending one request after another, every reply timed and every change tallied from the
// replies alone, so the stored balances, records, orders and items can be checked afterwards
// for lost, doubled or torn updates. With several ports the clients spread their requests over
// them as a load balancer would, each request to the next instance.

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "StoreKeys.h"

namespace server_load {

inline constexpr int kLoadItems = 5;

struct Player {
    std::string nickname;
    std::string password;
};

enum class Traffic {
    Login,     ///< nicknamecheck.php with the right password: password check and account read
    Records,   ///< gamedatarequest.php: account and records read
    Gameover,  ///< gamedataupdate.php "Gameover": password check and a durable write
    /// Game overs and signed purchases to `players` (some purchases sent a second time, to the
    /// next instance), and item uploads to `uploadPlayers`.
    Mixed,
};

/// Shares of the mixed traffic, out of their sum.
struct Mix {
    int gameovers = 6;
    int purchases = 2;
    int uploads = 2;
    /// Every n-th purchase of a client is sent again as its next request; 0: never.
    int resendEvery = 3;
};

struct LoadPlan {
    int port = 0;
    /// When set, the instances the clients spread over (and `port` is not used).
    std::vector<int> ports;
    int clients = 8;
    Traffic traffic = Traffic::Gameover;
    /// Client i plays as players[i % size]; fewer players than clients means shared accounts.
    std::vector<Player> players;
    /// Accounts the item uploads of Mixed write, every client to each of them in turn.
    std::vector<Player> uploadPlayers;
    Mix mix;
    /// Signs the purchases; the servers must have its public half as storePublicKey.
    StoreKeys storeKeys;
    /// Starts every order id, so runs on one database never reuse one.
    std::string orderPrefix = "load";
    /// The servers' packs (their packProducts and packCoins).
    std::array<std::string, 5> packProducts{"item001", "item0005", "item0010", "item0030",
                                            "item050"};
    std::array<int, 5> packCoins{1000, 5000, 10000, 30000, 50000};
    /// Runs this long, unless requestsPerClient is set.
    std::chrono::milliseconds duration{2000};
    int requestsPerClient = 0;
    /// The event code of every game over.
    int gameCode = 3;
};

/// What the load did to one player's balance and record, from the replies alone.
struct PlayerTally {
    long long confirmedCoins = 0;    ///< wins and packs whose request was answered as applied
    long long unconfirmedCoins = 0;  ///< sent but never answered: applied or not
    int confirmedBestPoint = -1;
    int sentBestPoint = -1;
};

/// A player's stored balance, items and best point of the load's event.
struct StoredState {
    int coins = 0;
    int bestPoint = -1;  ///< -1: no record
    std::array<int, kLoadItems> items{};
};

/// The item uploads to one upload account: each replaces balance and items whole, so the
/// stored state afterwards must be exactly one of those sent.
struct UploadTally {
    std::vector<StoredState> sent;
    long long applied = 0;  ///< answered with the account's counts
    long long ignored = 0;  ///< answered empty: the server did not take it
};

struct OrderTally {
    long long credited = 0;        ///< answered 200 with a balance
    long long resends = 0;         ///< orders sent a second time
    long long resendsRefused = 0;  ///< resends answered 409, as they must be
    long long creditedTwice = 0;   ///< orders both of whose sends were answered 200
};

struct LoadResult {
    long long ok = 0;                  ///< answered 200
    long long refused = 0;             ///< answered 403
    long long otherStatus = 0;         ///< answered with any other status (a resend's 409 aside)
    long long unanswered = 0;          ///< connection refused, timed out or cut
    std::vector<PlayerTally> tallies;  ///< one per player
    std::vector<UploadTally> uploads;  ///< one per upload player
    OrderTally orders;
    long long gameovers = 0;  ///< game overs answered 200
    double seconds = 0;
    std::vector<std::uint32_t> latencyMicros;  ///< sorted, one per answered request

    [[nodiscard]] double requestsPerSecond() const;
    /// The latency below which `fraction` (0..1) of the answered requests fell, in ms.
    [[nodiscard]] double percentileMs(double fraction) const;
};

LoadResult RunLoad(const LoadPlan& plan);

/// A player's stored state, read back through the server.
std::optional<StoredState> ReadStored(int port, const Player& player, int gameCode);

/// Creates the account (or logs in to it); false when the server answers neither.
bool CreatePlayer(int port, const Player& player);

}  // namespace server_load
