#include "LoginThrottle.h"

#include <algorithm>

namespace server {

namespace {
// Enough for every player of a busy server; beyond it the stalest entries are forgotten first.
constexpr std::size_t kMaxEntries = 100000;
}  // namespace

LoginThrottle::LoginThrottle(Limits limits, std::function<Clock::time_point()> now)
    : limits_(limits),
      now_(std::move(now)),
      nicknames_{limits.freeFailures, limits.lockFailures, {}},
      // An address may stand for many players behind one gateway, so it gets more room before
      // its delays begin, and locks only at its own, higher count.
      addresses_{std::max(limits.freeFailures, limits.addressLockFailures / 2),
                 limits.addressLockFailures,
                 {}} {}

LoginThrottle::Clock::duration LoginThrottle::waitAfter(const Book& book, int failures) const {
    if (failures >= book.lockFailures) return limits_.lock;
    if (failures <= book.freeFailures) return Clock::duration::zero();
    const int doublings = std::min(failures - book.freeFailures - 1, 20);
    return std::min<Clock::duration>(std::chrono::seconds(1LL << doublings), limits_.lock);
}

bool LoginThrottle::allowed(Book& book, const std::string& key, Clock::time_point now) {
    const auto it = book.entries.find(key);
    if (it == book.entries.end()) return true;
    const Failures& f = it->second;
    if (now - f.last < waitAfter(book, f.count)) return false;
    // A served lock is forgotten with its failures, so the owner starts afresh.
    if (f.count >= book.lockFailures) book.entries.erase(it);
    return true;
}

bool LoginThrottle::mayCheck(const std::string& nickname, const std::string& address) {
    std::lock_guard lock(mutex_);
    const Clock::time_point now = now_();
    const bool nicknameFree = allowed(nicknames_, nickname, now);
    const bool addressFree = allowed(addresses_, address, now);
    return nicknameFree && addressFree;
}

bool LoginThrottle::count(Book& book, const std::string& key, Clock::time_point now) {
    if (book.entries.size() >= kMaxEntries && book.entries.count(key) == 0) prune(book, now);
    Failures& f = book.entries[key];
    ++f.count;
    f.last = now;
    return f.count == book.lockFailures;
}

bool LoginThrottle::failed(const std::string& nickname, const std::string& address) {
    std::lock_guard lock(mutex_);
    const Clock::time_point now = now_();
    const bool nicknameLocked = count(nicknames_, nickname, now);
    const bool addressLocked = count(addresses_, address, now);
    return nicknameLocked || addressLocked;
}

void LoginThrottle::succeeded(const std::string& nickname) {
    std::lock_guard lock(mutex_);
    nicknames_.entries.erase(nickname);
}

void LoginThrottle::prune(Book& book, Clock::time_point now) {
    std::erase_if(book.entries,
                  [&](const auto& entry) { return now - entry.second.last >= limits_.lock; });
    if (book.entries.size() < kMaxEntries) return;
    const auto oldest = std::min_element(
        book.entries.begin(), book.entries.end(),
        [](const auto& a, const auto& b) { return a.second.last < b.second.last; });
    book.entries.erase(oldest);
}

}  // namespace server
