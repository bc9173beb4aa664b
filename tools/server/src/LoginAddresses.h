#pragma once
// Where each account last proved its password. The item upload carries no password (its wire
// format is fixed), so it is trusted only from the address of the account's last successful
// login, and only within a window; anything else is answered with an empty reply and ignored.
// The last login is kept in the store, so a login through one server instance lets the upload
// that a load balancer sends to another one count. This book decides when a login must be
// written there: a new address at once, the same one again only once `shareEvery` has passed,
// so a password-checked game over does not cost a second write each time.

#include <chrono>
#include <cstddef>
#include <functional>
#include <map>
#include <mutex>
#include <string>

#include "AccountStore.h"

namespace server {

class LoginAddresses {
  public:
    using Clock = std::chrono::steady_clock;

    LoginAddresses(std::chrono::seconds window, std::chrono::seconds shareEvery,
                   std::function<Clock::time_point()> now = Clock::now);

    /// A successful password check (or account creation) for `nickname` from `address`; true
    /// when it must be written to the store now.
    bool remember(const std::string& nickname, const std::string& address);
    /// Whether the stored last login lets `address` write the account's items at `nowUnix`.
    bool mayWrite(const std::optional<LoginMark>& last, const std::string& address,
                  long long nowUnix) const;

  private:
    struct Shared {
        std::string address;
        Clock::time_point at;
    };
    std::chrono::seconds window_;
    std::chrono::seconds shareEvery_;
    std::function<Clock::time_point()> now_;
    std::mutex mutex_;
    std::map<std::string, Shared> shared_;
};

}  // namespace server
