#pragma once
// The desktop's stand-in for the platform's game services and store. Scores and unlocked
// achievements are kept in the settings database; the two "show" calls open an overlay on the
// running scene listing them. The store is simulated: a purchase is answered after a short delay
// with signed purchase data (or "error"), through the same hand-over the real store's callback
// uses.

#include <memory>
#include <string>
#include <vector>

#include "PlatformServices.h"
#include "shared/GameConfig.h"

namespace eng {
class Settings;
}

namespace desktop {

class DesktopPlatformServices final : public PlatformServices {
  public:
    /// `settings` and `config` are borrowed and must outlive this object.
    DesktopPlatformServices(eng::Settings& settings, const GameConfig& config);
    ~DesktopPlatformServices() override;
    DesktopPlatformServices(const DesktopPlatformServices&) = delete;
    DesktopPlatformServices& operator=(const DesktopPlatformServices&) = delete;

    /// Keeps the best score per leaderboard.
    void submitScore(const std::string& leaderboardId, long long score) override;
    void unlockAchievement(const std::string& achievementId) override;
    void showLeaderboards() override;
    void showAchievements() override;
    /// Answers after config.storeDelaySeconds of game time (the director's scheduler).
    void buy(const std::string& productId) override;

    /// The stored best score of a leaderboard, 0 when none.
    [[nodiscard]] long long bestScore(const std::string& leaderboardId) const;
    [[nodiscard]] bool isUnlocked(const std::string& achievementId) const;
    /// The overlay's lines: "<id> : <score>" per configured leaderboard, or each unlocked
    /// configured achievement.
    [[nodiscard]] std::vector<std::string> leaderboardLines() const;
    [[nodiscard]] std::vector<std::string> achievementLines() const;
    /// Store answers scheduled and not yet delivered.
    [[nodiscard]] int pendingPurchases() const { return pending_; }

  private:
    void showOverlay(const std::string& title, const std::vector<std::string>& lines);
    void deliver(const std::string& productId);

    eng::Settings& settings_;
    const GameConfig& config_;
    int nextPurchase_ = 0;
    int pending_ = 0;
};

/// Tag of the overlay layer in the running scene.
inline constexpr int kServicesOverlayTag = 0x5e7;

}  // namespace desktop
