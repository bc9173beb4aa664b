#pragma once
// The desktop's stand-in for the platform's game services and store. Scores and unlocked
// achievements are kept in the settings database; the two "show" calls open an overlay on the
// running scene listing them. The store is simulated: it signs purchase data with its own key pair
// (StoreKey.h) and answers through the same hand-over the real store's callback uses. In the
// window it asks the player (a "Simulated store" confirmation: Buy or Cancel, Cancel being the
// store's "error"); headless it answers as configured after a delay.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "PlatformServices.h"
#include "desktop/StoreKey.h"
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
    /// Asks the player when set to; otherwise answers as config.storeAnswer says after
    /// config.storeDelaySeconds of game time (the director's scheduler).
    void buy(const std::string& productId) override;
    /// Whether buy() shows the confirmation (the window) instead of answering by itself.
    void setAskPlayer(bool ask) { askPlayer_ = ask; }

    /// The stored best score of a leaderboard, 0 when none.
    [[nodiscard]] long long bestScore(const std::string& leaderboardId) const;
    [[nodiscard]] bool isUnlocked(const std::string& achievementId) const;
    /// The overlay's lines: "<id> : <score>" per configured leaderboard, or each unlocked
    /// configured achievement.
    [[nodiscard]] std::vector<std::string> leaderboardLines() const;
    /// Beside each leaderboard line, the address of its event's page on the game server's web
    /// site (empty for an id that names no event); the overlay's links open them.
    [[nodiscard]] std::vector<std::string> leaderboardPages() const;
    [[nodiscard]] std::vector<std::string> achievementLines() const;
    /// Store answers scheduled and not yet delivered.
    [[nodiscard]] int pendingPurchases() const { return pending_; }

  private:
    /// `links`, when given, holds an address per line (empty: no link on that line).
    void showOverlay(const std::string& title, const std::vector<std::string>& lines,
                     const std::vector<std::string>& links = {});
    void askPlayer(const std::string& productId);
    void answer(const std::string& productId, bool approved);
    /// The store's key pair from the data folder, loaded once; null when it cannot be had.
    const StoreKey* storeKey();

    eng::Settings& settings_;
    const GameConfig& config_;
    int nextPurchase_ = 0;
    int pending_ = 0;
    bool askPlayer_ = false;
    bool keyLoaded_ = false;
    std::optional<StoreKey> key_;
    /// The product the open confirmation asks about, if one is open.
    std::optional<std::string> asking_;
};

/// Tag of the overlay layer in the running scene.
inline constexpr int kServicesOverlayTag = 0x5e7;
/// Tag of the store's confirmation layer in the running scene.
inline constexpr int kStoreOverlayTag = 0x5e8;

}  // namespace desktop
