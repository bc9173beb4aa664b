/*
 * Turns each platform call into one line of text, then passes the call on if there is a next
 * implementation, so a test can observe calls and still have them carried out.
 */
#include "RecordingPlatformServices.h"

void RecordingPlatformServices::submitScore(const std::string& leaderboardId, long long score) {
    // Recording first keeps the order right even if the forwarded call leads to another.
    record("submitScore " + leaderboardId + " " + std::to_string(score));
    if (forwardTo_) forwardTo_->submitScore(leaderboardId, score);
}

void RecordingPlatformServices::unlockAchievement(const std::string& achievementId) {
    record("unlockAchievement " + achievementId);
    if (forwardTo_) forwardTo_->unlockAchievement(achievementId);
}

void RecordingPlatformServices::showLeaderboards() {
    record("showLeaderboards");
    if (forwardTo_) forwardTo_->showLeaderboards();
}

void RecordingPlatformServices::showAchievements() {
    record("showAchievements");
    if (forwardTo_) forwardTo_->showAchievements();
}

void RecordingPlatformServices::buy(const std::string& productId) {
    record("buy " + productId);
    if (forwardTo_) forwardTo_->buy(productId);
}
