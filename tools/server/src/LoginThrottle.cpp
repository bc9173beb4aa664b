#include "LoginThrottle.h"

#include <algorithm>

namespace server {

namespace {
// Every this many failures counted here, the keys whose locks have long run out are dropped.
constexpr unsigned kPruneEvery = 1000;
}  // namespace

LoginThrottle::LoginThrottle(Limits limits, AccountStore& store,
                             std::function<Clock::time_point()> now)
    : limits_(limits),
      store_(store),
      now_(std::move(now)),
      nicknames_{"n:", limits.freeFailures, limits.lockFailures},
      // An address may stand for many players behind one gateway, so it gets more room before
      // its delays begin, and locks only at its own, higher count.
      addresses_{"a:", std::max(limits.freeFailures, limits.addressLockFailures / 2),
                 limits.addressLockFailures} {}

long long LoginThrottle::nowMs() const {
    return std::chrono::duration_cast<std::chrono::milliseconds>(now_().time_since_epoch()).count();
}

long long LoginThrottle::waitMsAfter(const Book& book, int failures) const {
    const long long lockMs = std::chrono::milliseconds(limits_.lock).count();
    if (failures >= book.lockFailures) return lockMs;
    if (failures <= book.freeFailures) return 0;
    const int doublings = std::min(failures - book.freeFailures - 1, 20);
    return std::min(1000LL << doublings, lockMs);
}

bool LoginThrottle::allowed(const Book& book, const std::string& key,
                            const std::optional<FailureCount>& f, long long now) {
    if (!f) return true;
    if (now - f->lastMs < waitMsAfter(book, f->failures)) return false;
    // A served lock is forgotten with its failures, so the owner starts afresh.
    if (f->failures >= book.lockFailures) store_.clearFailures(book.prefix + key);
    return true;
}

bool LoginThrottle::mayCheck(const std::string& nickname, const std::string& address,
                             bool* nicknameHasFailures) {
    const auto [first, second] = keys(nickname, address);
    const AccountStore::FailurePair f = store_.failures(first, second);
    if (nicknameHasFailures) *nicknameHasFailures = f[0].has_value();
    return mayCheck(nickname, address, f);
}

bool LoginThrottle::mayCheck(const std::string& nickname, const std::string& address,
                             const AccountStore::FailurePair& counts) {
    const long long now = nowMs();
    const bool nicknameFree = allowed(nicknames_, nickname, counts[0], now);
    const bool addressFree = allowed(addresses_, address, counts[1], now);
    return nicknameFree && addressFree;
}

bool LoginThrottle::count(const Book& book, const std::string& key, long long now) {
    return store_.addFailure(book.prefix + key, now) == book.lockFailures;
}

bool LoginThrottle::failed(const std::string& nickname, const std::string& address) {
    const long long now = nowMs();
    if (++counted_ % kPruneEvery == 0) {
        store_.pruneFailures(now - std::chrono::milliseconds(limits_.lock).count());
    }
    const bool nicknameLocked = count(nicknames_, nickname, now);
    const bool addressLocked = count(addresses_, address, now);
    return nicknameLocked || addressLocked;
}

void LoginThrottle::succeeded(const std::string& nickname, bool hadFailures) {
    if (hadFailures) store_.clearFailures(nicknames_.prefix + nickname);
}

}  // namespace server
