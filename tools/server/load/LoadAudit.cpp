/*
 * Reads the accounts back through a server after a load and counts the differences that the
 * replies cannot explain. ReadAll takes the states before the load; AuditLoad reads the same
 * accounts afterwards and compares both with the load's tallies. Players, tallies and earlier
 * states are matched by position, so their lists must keep the plan's order.
 */
#include "LoadAudit.h"

#include <algorithm>

namespace server_load {

namespace {

// With 1000 coins before, 50 confirmed and 20 unconfirmed, a balance from 1050 to 1070 passes;
// 1040 counts 10 lost and 1080 counts 10 extra.
void AuditPlayer(const PlayerTally& tally, const StoredState& before, const StoredState& after,
                 LoadAudit& audit) {
    const long long applied = static_cast<long long>(after.coins) - before.coins;
    audit.lostCoins += std::max(0LL, tally.confirmedCoins - applied);
    audit.extraCoins += std::max(0LL, applied - tally.confirmedCoins - tally.unconfirmedCoins);
    // Unanswered game overs raise only the upper bound: 500 before, 300 confirmed and 700 sent
    // accept 500 to 700.
    const int lowest = std::max(before.bestPoint, tally.confirmedBestPoint);
    const int highest = std::max(before.bestPoint, tally.sentBestPoint);
    if (after.bestPoint < lowest || after.bestPoint > highest) ++audit.wrongBestPoints;
}

// The best point is left out because an upload sends only coins and items.
bool SameState(const StoredState& a, const StoredState& b) {
    return a.coins == b.coins && a.items == b.items;
}

}  // namespace

std::string LoadAudit::summary() const {
    return "lost coins " + std::to_string(lostCoins) + ", extra coins " +
           std::to_string(extraCoins) + ", wrong best points " + std::to_string(wrongBestPoints) +
           ", orders credited twice " + std::to_string(ordersCreditedTwice) +
           ", uploads not kept whole " + std::to_string(uploadsNotKept) + ", unreadable " +
           std::to_string(unreadable);
}

std::vector<StoredState> ReadAll(int port, const std::vector<Player>& players, int gameCode) {
    std::vector<StoredState> states;
    for (const Player& p : players)
        states.push_back(ReadStored(port, p, gameCode).value_or(StoredState{}));
    return states;
}

LoadAudit AuditLoad(int port, const LoadPlan& plan, const LoadResult& result,
                    const std::vector<StoredState>& before) {
    LoadAudit audit;
    audit.ordersCreditedTwice = result.orders.creditedTwice;
    for (std::size_t i = 0; i < plan.players.size() && i < result.tallies.size(); ++i) {
        const std::optional<StoredState> after = ReadStored(port, plan.players[i], plan.gameCode);
        if (!after || i >= before.size()) {
            ++audit.unreadable;
            continue;
        }
        AuditPlayer(result.tallies[i], before[i], *after, audit);
    }
    for (std::size_t i = 0; i < plan.uploadPlayers.size() && i < result.uploads.size(); ++i) {
        const UploadTally& uploads = result.uploads[i];
        if (uploads.sent.empty()) continue;
        const std::optional<StoredState> after =
            ReadStored(port, plan.uploadPlayers[i], plan.gameCode);
        if (!after) {
            ++audit.unreadable;
            continue;
        }
        // Clients may upload to one account at the same time, so any sent state may be the last
        // one stored.
        const bool kept = std::any_of(uploads.sent.begin(), uploads.sent.end(),
                                      [&](const StoredState& s) { return SameState(s, *after); });
        if (!kept) ++audit.uploadsNotKept;
    }
    return audit;
}

}  // namespace server_load
