#pragma once
// Slows password guessing. Every failed password check counts against the nickname and against
// the client address; past a few free failures each further check must wait a doubling delay
// after the last failure, and at the lock count the key is locked for a fixed time. A check
// that may not run yet is answered as a wrong password without running the (costly) hash, and
// does not count: an attacker gains nothing by sending faster, and the lock does end. The counts
// are kept in the store, so guesses spread over several server instances add up as one.

#include <array>
#include <atomic>
#include <chrono>
#include <functional>
#include <string>

#include "AccountStore.h"

namespace server {

class LoginThrottle {
  public:
    /// Wall-clock time: the instances sharing the counts share no other clock.
    using Clock = std::chrono::system_clock;
    struct Limits {
        int freeFailures = 3;
        int lockFailures = 10;
        int addressLockFailures = 100;
        std::chrono::seconds lock{900};
    };

    /// `store` keeps the counts and must outlive the throttle.
    LoginThrottle(Limits limits, AccountStore& store,
                  std::function<Clock::time_point()> now = Clock::now);

    /// Whether a password check for `nickname` from `address` may run now (one store read);
    /// `nicknameHasFailures`, when given, tells succeeded() whether there is anything to clear.
    bool mayCheck(const std::string& nickname, const std::string& address,
                  bool* nicknameHasFailures = nullptr);
    /// The same from counts already read for keys(nickname, address), with a password check's
    /// one read (AccountStore::passwordCheck).
    bool mayCheck(const std::string& nickname, const std::string& address,
                  const AccountStore::FailurePair& counts);
    /// The store keys of the nickname's and the address's counts.
    std::array<std::string, 2> keys(const std::string& nickname, const std::string& address) const {
        return {nicknames_.prefix + nickname, addresses_.prefix + address};
    }
    /// Counts a failure; true when it has just locked the nickname or the address.
    bool failed(const std::string& nickname, const std::string& address);
    /// Clears the nickname's failures (not the address's: one good account must not launder
    /// guesses at others). `hadFailures` false (from mayCheck) skips the write.
    void succeeded(const std::string& nickname, bool hadFailures = true);

  private:
    // One kind of key (nicknames or addresses) with its own thresholds.
    struct Book {
        const char* prefix;
        int freeFailures;
        int lockFailures;
    };
    bool allowed(const Book& book, const std::string& key, const std::optional<FailureCount>& f,
                 long long nowMs);
    /// True when this failure reached the book's lock count.
    bool count(const Book& book, const std::string& key, long long nowMs);
    long long waitMsAfter(const Book& book, int failures) const;
    long long nowMs() const;

    Limits limits_;
    AccountStore& store_;
    std::function<Clock::time_point()> now_;
    Book nicknames_;
    Book addresses_;
    std::atomic<unsigned> counted_{0};
};

}  // namespace server
