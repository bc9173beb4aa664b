#include "LoginAddresses.h"

namespace server {

namespace {
constexpr std::size_t kMaxEntries = 100000;
}

LoginAddresses::LoginAddresses(std::chrono::seconds window, std::function<Clock::time_point()> now)
    : window_(window), now_(std::move(now)) {}

void LoginAddresses::remember(const std::string& nickname, const std::string& address) {
    std::lock_guard lock(mutex_);
    const Clock::time_point now = now_();
    if (logins_.size() >= kMaxEntries && logins_.count(nickname) == 0) {
        std::erase_if(logins_, [&](const auto& entry) { return now - entry.second.at > window_; });
    }
    // Still full of live logins: the new one waits for the window of others to pass; its item
    // uploads are ignored until then, its password-checked saves are not.
    if (logins_.size() >= kMaxEntries && logins_.count(nickname) == 0) return;
    logins_[nickname] = Login{address, now};
}

bool LoginAddresses::mayWrite(const std::string& nickname, const std::string& address) {
    std::lock_guard lock(mutex_);
    const auto it = logins_.find(nickname);
    return it != logins_.end() && it->second.address == address &&
           now_() - it->second.at <= window_;
}

}  // namespace server
