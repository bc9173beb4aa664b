#include "desktop/DesktopPlatformServices.h"

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "desktop/StorePurchase.h"
#include "eng/Director.h"
#include "eng/Label.h"
#include "eng/Layer.h"
#include "eng/Menu.h"
#include "eng/Scene.h"
#include "eng/Settings.h"
#include "eng/Sprite.h"
#include "eng/Texture.h"
#include "shared/PurchaseHandOver.h"
#include "shared/ScreenScale.h"

namespace desktop {
namespace {

// Kept apart from the game's own keys by a prefix no game key uses.
std::string ScoreKey(const std::string& id) {
    return "services.leaderboard." + id;
}
std::string AchievementKey(const std::string& id) {
    return "services.achievement." + id;
}

bool IsLeaderboardSymbol(const std::string& symbol) {
    return symbol.rfind("LB_", 0) == 0;
}

std::int64_t NowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

constexpr float kTitleSize = 40;
constexpr float kLineSize = 26;

}  // namespace

DesktopPlatformServices::DesktopPlatformServices(eng::Settings& settings, const GameConfig& config)
    : settings_(settings), config_(config) {}

DesktopPlatformServices::~DesktopPlatformServices() {
    eng::Director::shared().scheduler().unscheduleAll(this);
}

void DesktopPlatformServices::submitScore(const std::string& leaderboardId, long long score) {
    if (score > bestScore(leaderboardId) || !settings_.has(ScoreKey(leaderboardId)))
        settings_.setString(ScoreKey(leaderboardId), std::to_string(score));
}

void DesktopPlatformServices::unlockAchievement(const std::string& achievementId) {
    settings_.setBool(AchievementKey(achievementId), true);
}

long long DesktopPlatformServices::bestScore(const std::string& leaderboardId) const {
    return std::strtoll(settings_.getString(ScoreKey(leaderboardId)).c_str(), nullptr, 10);
}

bool DesktopPlatformServices::isUnlocked(const std::string& achievementId) const {
    return settings_.getBool(AchievementKey(achievementId));
}

std::vector<std::string> DesktopPlatformServices::leaderboardLines() const {
    std::vector<std::string> lines;
    for (const auto& [symbol, id] : config_.gameServiceIds)
        if (IsLeaderboardSymbol(symbol))
            lines.push_back(id + " : " + std::to_string(bestScore(id)));
    return lines;
}

std::vector<std::string> DesktopPlatformServices::achievementLines() const {
    std::vector<std::string> lines;
    for (const auto& [symbol, id] : config_.gameServiceIds)
        if (!IsLeaderboardSymbol(symbol) && isUnlocked(id)) lines.push_back(id);
    return lines;
}

void DesktopPlatformServices::showLeaderboards() {
    showOverlay("Leaderboards", leaderboardLines());
}

void DesktopPlatformServices::showAchievements() {
    auto lines = achievementLines();
    if (lines.empty()) lines.push_back("No achievement unlocked yet");
    showOverlay("Achievements", lines);
}

// One overlay at a time: a second "show" replaces the first.
void DesktopPlatformServices::showOverlay(const std::string& title,
                                          const std::vector<std::string>& lines) {
    eng::Scene* scene = eng::Director::shared().runningScene();
    if (scene == nullptr) return;
    scene->removeChildByTag(kServicesOverlayTag);
    const eng::Size window = eng::Director::shared().windowSize();
    const float s = ComputeMainScale(window.width, window.height);

    auto overlay = eng::Layer::create();
    // A dark sheet under the white text, so the scene beneath does not show through it.
    const std::vector<std::uint8_t> dark{20, 24, 40, 255};
    auto sheet = eng::Sprite::createWithTexture(
        eng::Texture::createFromPixels(1, 1, dark, "desktop services overlay"));
    if (sheet) {
        sheet->setScaleX(window.width);
        sheet->setScaleY(window.height);
        sheet->setPosition(window.width / 2, window.height / 2);
        sheet->setOpacity(225);
        overlay->addChild(sheet, 0);
    }
    auto heading = eng::Label::create(title, "Arial", kTitleSize * s);
    if (heading) {
        heading->setPosition(window.width / 2, window.height * 0.9f);
        overlay->addChild(heading, 1);
    }
    float y = window.height * 0.8f;
    for (const auto& line : lines) {
        auto label = eng::Label::create(line, "Arial", kLineSize * s);
        if (!label) continue;
        label->setPosition(window.width / 2, y);
        overlay->addChild(label, 1);
        y -= kLineSize * s * 1.4f;
    }
    eng::Layer* overlayView = overlay.get();
    auto close = eng::MenuItemImage::create(
        "Button/close.png", "Button/closeon.png",
        [overlayView](eng::MenuItem*) { overlayView->removeFromParent(); });
    if (close) {
        close->setPosition(window.width * 0.92f, window.height * 0.9f);
        overlay->addChild(eng::Menu::create({close}), 2);
    }
    scene->addChild(overlay, 10000, kServicesOverlayTag);
}

void DesktopPlatformServices::buy(const std::string& productId) {
    const std::string name = "store purchase " + std::to_string(nextPurchase_++);
    ++pending_;
    eng::Director::shared().scheduler().schedule(
        this, name, [this, productId](float) { deliver(productId); },
        static_cast<float>(config_.storeDelaySeconds), false, 0);
}

void DesktopPlatformServices::deliver(const std::string& productId) {
    --pending_;
    if (config_.storeDeliversError) {
        DeliverPurchaseResult("error", "");
        return;
    }
    std::string data = MakePurchaseData(productId, NewOrderId(), NowMs());
    std::string signature = SignPurchaseData(data, config_.storeSigningKey);
    DeliverPurchaseResult(std::move(data), std::move(signature));
}

}  // namespace desktop
