#pragma once
// Platform services carried out by the app's Java side: each call looks up one static Java method
// and invokes it. A class or method that cannot be found is skipped silently.

#include <jni.h>

#include "PlatformServices.h"

class JniPlatformServices final : public PlatformServices {
  public:
    /// `vm` outlives this object (it is the process's Java VM).
    explicit JniPlatformServices(JavaVM* vm) : vm_(vm) {}

    void submitScore(const std::string& leaderboardId, long long score) override;
    void unlockAchievement(const std::string& achievementId) override;
    void showLeaderboards() override;
    void showAchievements() override;
    void buy(const std::string& productId) override;

  private:
    JNIEnv* env() const;

    JavaVM* vm_;
};
