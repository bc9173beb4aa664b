#include "LoginAddresses.h"

namespace server {

namespace {
constexpr std::size_t kMaxEntries = 100000;
}

LoginAddresses::LoginAddresses(std::chrono::seconds window, std::chrono::seconds shareEvery,
                               std::function<Clock::time_point()> now)
    : window_(window), shareEvery_(shareEvery), now_(std::move(now)) {}

bool LoginAddresses::remember(const std::string& nickname, const std::string& address) {
    std::lock_guard lock(mutex_);
    const Clock::time_point now = now_();
    const auto it = shared_.find(nickname);
    if (it != shared_.end() && it->second.address == address && now - it->second.at < shareEvery_)
        return false;
    // Forgetting only costs an extra write of a login, so a full book simply starts over.
    if (it == shared_.end() && shared_.size() >= kMaxEntries) shared_.clear();
    shared_[nickname] = Shared{address, now};
    return true;
}

bool LoginAddresses::mayWrite(const std::optional<LoginMark>& last, const std::string& address,
                              long long nowUnix) const {
    return last && last->address == address && nowUnix - last->at <= window_.count();
}

}  // namespace server
