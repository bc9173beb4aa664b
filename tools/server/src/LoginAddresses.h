#pragma once
// Where each account last proved its password. The item upload carries no password (its wire
// format is fixed), so it is trusted only from the address of the account's last successful
// login, and only within a window; anything else is answered with an empty reply and ignored.
// Kept in memory: after a restart the next login or password-checked game over records it again.

#include <chrono>
#include <cstddef>
#include <functional>
#include <map>
#include <mutex>
#include <string>

namespace server {

class LoginAddresses {
  public:
    using Clock = std::chrono::steady_clock;

    explicit LoginAddresses(std::chrono::seconds window,
                            std::function<Clock::time_point()> now = Clock::now);

    /// A successful password check (or account creation) for `nickname` from `address`.
    void remember(const std::string& nickname, const std::string& address);
    /// Whether `address` may write `nickname`'s items without a password now.
    bool mayWrite(const std::string& nickname, const std::string& address);

  private:
    struct Login {
        std::string address;
        Clock::time_point at;
    };
    std::chrono::seconds window_;
    std::function<Clock::time_point()> now_;
    std::mutex mutex_;
    std::map<std::string, Login> logins_;
};

}  // namespace server
