#pragma once
// The check after a load: what the servers stored against what their replies acknowledged.
// A balance must have gained every acknowledged win and pack, and no more than the requests
// that went unanswered could add; a best point must be at least the best acknowledged one and
// no higher than any sent; no order may be credited twice; an upload account must hold exactly
// one of the states uploaded to it, never a mix of two.

#include <string>
#include <vector>

#include "GameLoad.h"

namespace server_load {

struct LoadAudit {
    long long lostCoins = 0;   ///< acknowledged but missing from the balances
    long long extraCoins = 0;  ///< in the balances beyond every change sent
    int wrongBestPoints = 0;   ///< players whose best point the load cannot explain
    long long ordersCreditedTwice = 0;
    int uploadsNotKept = 0;  ///< upload accounts holding a state never uploaded whole
    int unreadable = 0;      ///< accounts that could not be read back

    [[nodiscard]] bool clean() const {
        return lostCoins == 0 && extraCoins == 0 && wrongBestPoints == 0 &&
               ordersCreditedTwice == 0 && uploadsNotKept == 0 && unreadable == 0;
    }
    [[nodiscard]] std::string summary() const;
};

/// Each of `players`' states, read through the server at `port`; a player that cannot be read
/// gets the default state (and the audit counts it as unreadable later).
std::vector<StoredState> ReadAll(int port, const std::vector<Player>& players, int gameCode);

/// Reads the accounts back through `port` and checks them against `result` and `before` (the
/// players' states before the load).
LoadAudit AuditLoad(int port, const LoadPlan& plan, const LoadResult& result,
                    const std::vector<StoredState>& before);

}  // namespace server_load
