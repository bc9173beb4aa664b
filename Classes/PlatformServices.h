#pragma once
// What the game asks of the platform around it: game services (leaderboards, achievements) and
// the store. NativeUtils forwards to the installed implementation: JNI on Android, the desktop's
// own services and simulated store, or a recording one in tests.

#include <memory>
#include <string>

class PlatformServices {
  public:
    virtual ~PlatformServices() = default;

    /// Reports a score (already a new best) to leaderboard `leaderboardId`.
    virtual void submitScore(const std::string& leaderboardId, long long score) = 0;
    virtual void unlockAchievement(const std::string& achievementId) = 0;
    /// Show the platform's leaderboard and achievement screens.
    virtual void showLeaderboards() = 0;
    virtual void showAchievements() = 0;
    /// Starts a store purchase. Fire-and-forget: exactly one result comes back later through
    /// DeliverPurchaseResult (PurchaseHandOver.h), purchase data "error" on failure.
    virtual void buy(const std::string& productId) = 0;
};

/// Installs the implementation NativeUtils forwards to; null installs one that does nothing.
/// Returns the previous one.
std::unique_ptr<PlatformServices> SetPlatformServices(std::unique_ptr<PlatformServices> services);
/// The installed implementation; never null.
PlatformServices& CurrentPlatformServices();
