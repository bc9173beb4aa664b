#pragma once
// Slows password guessing. Every failed password check counts against the nickname and against
// the client address; past a few free failures each further check must wait a doubling delay
// after the last failure, and at the lock count the key is locked for a fixed time. A check
// that may not run yet is answered as a wrong password without running the (costly) hash, and
// does not count: an attacker gains nothing by sending faster, and the lock does end.

#include <chrono>
#include <cstddef>
#include <functional>
#include <map>
#include <mutex>
#include <string>

namespace server {

class LoginThrottle {
  public:
    using Clock = std::chrono::steady_clock;
    struct Limits {
        int freeFailures = 3;
        int lockFailures = 10;
        int addressLockFailures = 100;
        std::chrono::seconds lock{900};
    };

    explicit LoginThrottle(Limits limits, std::function<Clock::time_point()> now = Clock::now);

    /// Whether a password check for `nickname` from `address` may run now.
    bool mayCheck(const std::string& nickname, const std::string& address);
    /// Counts a failure; true when it has just locked the nickname or the address.
    bool failed(const std::string& nickname, const std::string& address);
    /// Clears the nickname's failures (not the address's: one good account must not launder
    /// guesses at others).
    void succeeded(const std::string& nickname);

  private:
    struct Failures {
        int count = 0;
        Clock::time_point last{};
    };
    // One kind of key (nicknames or addresses) with its own thresholds.
    struct Book {
        int freeFailures;
        int lockFailures;
        std::map<std::string, Failures> entries;
    };
    bool allowed(Book& book, const std::string& key, Clock::time_point now);
    /// True when this failure reached the book's lock count.
    bool count(Book& book, const std::string& key, Clock::time_point now);
    Clock::duration waitAfter(const Book& book, int failures) const;
    void prune(Book& book, Clock::time_point now);

    Limits limits_;
    std::function<Clock::time_point()> now_;
    std::mutex mutex_;
    Book nicknames_;
    Book addresses_;
};

}  // namespace server
