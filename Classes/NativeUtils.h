#pragma once
// The game's calls into the platform. Fire-and-forget: no result is read back here.

class NativeUtils {
  public:
    /// Leaderboard and achievement ids are the platform's; a null id is sent as "".
    static void submitScore(const char* id, long score);
    static void unlockAchievement(const char* id);
    /// Opens the platform's own screens over the game.
    static void showLeaderboards();
    static void showAchievements();
    /// The result arrives later through the purchase callback path (PurchaseHandOver.h).
    static void Buy(const char* productId);
};
