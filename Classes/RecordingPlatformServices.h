#pragma once
// Platform services that only record what the game asked for, in order, as short lines such as
// "submitScore LB_EVENT1 120", "unlockAchievement ACH_EVENT1_3", "showLeaderboards",
// "buy item001". Used by tests and by the scenario runner's dumps; it can pass every call on to
// the services that really carry it out.

#include <memory>
#include <string>
#include <vector>

#include "PlatformServices.h"

class RecordingPlatformServices final : public PlatformServices {
  public:
    /// `forwardTo` (may be null) receives every call after it has been recorded.
    explicit RecordingPlatformServices(std::unique_ptr<PlatformServices> forwardTo = nullptr)
        : forwardTo_(std::move(forwardTo)) {}

    void submitScore(const std::string& leaderboardId, long long score) override;
    void unlockAchievement(const std::string& achievementId) override;
    void showLeaderboards() override;
    void showAchievements() override;
    void buy(const std::string& productId) override;

    /// Every call so far, oldest first.
    [[nodiscard]] const std::vector<std::string>& calls() const { return calls_; }
    void clear() { calls_.clear(); }

  private:
    void record(std::string call) { calls_.push_back(std::move(call)); }

    std::unique_ptr<PlatformServices> forwardTo_;
    std::vector<std::string> calls_;
};
