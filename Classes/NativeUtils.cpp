/*
 * Forwards the game's platform calls to one installed implementation, which this code owns. Until
 * something is installed, and whenever null is installed, a do-nothing implementation takes the
 * calls, so callers need no null check.
 */
#include "NativeUtils.h"

#include "PlatformServices.h"

namespace {

class NoPlatformServices final : public PlatformServices {
  public:
    void submitScore(const std::string&, long long) override {}
    void unlockAchievement(const std::string&) override {}
    void showLeaderboards() override {}
    void showAchievements() override {}
    void buy(const std::string&) override {}
};

std::unique_ptr<PlatformServices>& installed() {
    // A local static is created on first use, so a call made during another file's static
    // initialisation still finds an implementation.
    static std::unique_ptr<PlatformServices> services = std::make_unique<NoPlatformServices>();
    return services;
}

// A null id from a caller is passed on as empty rather than dereferenced.
std::string Text(const char* s) {
    return s != nullptr ? s : "";
}

}  // namespace

std::unique_ptr<PlatformServices> SetPlatformServices(std::unique_ptr<PlatformServices> services) {
    if (!services) services = std::make_unique<NoPlatformServices>();
    // After the swap the parameter holds the previous implementation, and returning it passes its
    // ownership to the caller.
    installed().swap(services);
    return services;
}

PlatformServices& CurrentPlatformServices() {
    return *installed();
}

void NativeUtils::submitScore(const char* id, long score) {
    CurrentPlatformServices().submitScore(Text(id), static_cast<long long>(score));
}

void NativeUtils::unlockAchievement(const char* id) {
    CurrentPlatformServices().unlockAchievement(Text(id));
}

void NativeUtils::showLeaderboards() {
    CurrentPlatformServices().showLeaderboards();
}

void NativeUtils::showAchievements() {
    CurrentPlatformServices().showAchievements();
}

void NativeUtils::Buy(const char* productId) {
    CurrentPlatformServices().buy(Text(productId));
}
