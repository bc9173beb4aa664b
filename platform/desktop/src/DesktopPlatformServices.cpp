/*
 * Provides game services and a simulated store locally. Scores and achievements are kept in the
 * settings, and the show methods turn them into lines for one shared overlay on the running scene.
 * buy() either opens a dialog for the player or schedules the configured answer; unless that
 * answer is Never, both routes end in answer(), which signs purchase data with the stored key and
 * hands it to DeliverPurchaseResult. Scheduled answers and dialog buttons capture this object, so
 * the destructor takes both away.
 */
#include "desktop/DesktopPlatformServices.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "desktop/StorePurchase.h"
#include "eng/DataDir.h"
#include "eng/Director.h"
#include "eng/Label.h"
#include "eng/Layer.h"
#include "eng/Log.h"
#include "eng/Menu.h"
#include "eng/Platform.h"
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

// Every symbol without this prefix counts as an achievement in achievementLines().
bool IsLeaderboardSymbol(const std::string& symbol) {
    return symbol.rfind("LB_", 0) == 0;
}

// It starts with LB_ too, so event boards pass IsLeaderboardSymbol(); other LB_ boards are listed
// without a web link.
constexpr std::string_view kEventBoardPrefix = "LB_EVENT";
constexpr int kSiteEvents = 6;

// The site's page of the event a leaderboard symbol names; empty when it names none.
std::string EventPageOf(const std::string& symbol, std::string serverBase) {
    if (symbol.rfind(kEventBoardPrefix, 0) != 0) return {};
    const std::string number = symbol.substr(kEventBoardPrefix.size());
    const int code = std::atoi(number.c_str());
    // Turning the number back into text rejects what atoi lets through: for LB_EVENT03 or
    // LB_EVENT3x it reads 3, but "3" differs from "03" and "3x", so both give no page. LB_EVENT3
    // passes, and its page ends in /event/3.
    if (code < 1 || code > kSiteEvents || std::to_string(code) != number) return {};
    while (!serverBase.empty() && serverBase.back() == '/') serverBase.pop_back();
    return serverBase + "/event/" + number;
}

// A tappable text: the menu item is the label's size and carries the label.
std::shared_ptr<eng::MenuItem> TextLink(const std::string& text, float size,
                                        const std::string& url) {
    auto label = eng::Label::create(text, "Arial", size);
    if (!label) return nullptr;
    auto item = std::make_shared<eng::MenuItem>();
    item->setContentSize(label->contentSize());
    label->setPosition(label->contentSize().width / 2, label->contentSize().height / 2);
    label->setColor({255, 211, 107});
    item->addChild(label);
    item->setCallback([url](eng::MenuItem*) { eng::platform::openURL(url); });
    return item;
}

std::int64_t NowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

constexpr float kTitleSize = 40;
constexpr float kLineSize = 26;

// A dark sheet under an overlay's white text, so the scene beneath does not show through it, and
// an item as large as the window under the overlay's buttons: a touch anywhere else on the sheet
// is taken by it, so the buttons and boxes of the scene beneath cannot be reached through it.
void AddDarkSheet(eng::Layer& overlay, const eng::Size& window) {
    auto blocker = std::make_shared<eng::MenuItem>();
    blocker->setContentSize(window);
    blocker->setPosition(window.width / 2, window.height / 2);
    // Layers within an overlay: sheet 0, this blocker and the text 1, buttons and links 2. Buttons
    // must stay above the blocker, which covers the whole window.
    overlay.addChild(eng::Menu::create({blocker}), 1);
    // One RGBA pixel is stretched to the window size. If it cannot be made the overlay goes
    // without a sheet, but the blocker is already in place.
    const std::vector<std::uint8_t> dark{20, 24, 40, 255};
    auto sheet = eng::Sprite::createWithTexture(
        eng::Texture::createFromPixels(1, 1, dark, "desktop services overlay"));
    if (!sheet) return;
    sheet->setScaleX(window.width);
    sheet->setScaleY(window.height);
    sheet->setPosition(window.width / 2, window.height / 2);
    sheet->setOpacity(225);
    overlay.addChild(sheet, 0);
}

}  // namespace

DesktopPlatformServices::DesktopPlatformServices(eng::Settings& settings, const GameConfig& config)
    : settings_(settings), config_(config) {}

DesktopPlatformServices::~DesktopPlatformServices() {
    // Purchases still waiting for their delay are dropped without a result; their callbacks would
    // otherwise use a destroyed object.
    eng::Director::shared().scheduler().unscheduleAll(this);
    // Its buttons call back into this object.
    if (eng::Scene* scene = eng::Director::shared().runningScene())
        scene->removeChildByTag(kStoreOverlayTag);
}

// A first score is saved whatever its value, even 0 or below; after that only a higher one
// replaces it: 50 followed by 30 leaves 50.
void DesktopPlatformServices::submitScore(const std::string& leaderboardId, long long score) {
    if (score > bestScore(leaderboardId) || !settings_.has(ScoreKey(leaderboardId)))
        settings_.setString(ScoreKey(leaderboardId), std::to_string(score));
}

void DesktopPlatformServices::unlockAchievement(const std::string& achievementId) {
    settings_.setBool(AchievementKey(achievementId), true);
}

// Scores are stored as decimal text, which holds a full long long; text that holds no number reads
// as 0.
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

// Walks the same map with the same filter as leaderboardLines(), so entry i belongs to line i. A
// board without a page adds an empty string to hold its place; skipping it would shift later links
// to the wrong lines.
std::vector<std::string> DesktopPlatformServices::leaderboardPages() const {
    std::vector<std::string> pages;
    for (const auto& [symbol, id] : config_.gameServiceIds)
        if (IsLeaderboardSymbol(symbol))
            pages.push_back(EventPageOf(symbol, config_.serverBaseUrl));
    return pages;
}

std::vector<std::string> DesktopPlatformServices::achievementLines() const {
    std::vector<std::string> lines;
    for (const auto& [symbol, id] : config_.gameServiceIds)
        if (!IsLeaderboardSymbol(symbol) && isUnlocked(id)) lines.push_back(id);
    return lines;
}

void DesktopPlatformServices::showLeaderboards() {
    showOverlay("Leaderboards", leaderboardLines(), leaderboardPages());
}

void DesktopPlatformServices::showAchievements() {
    auto lines = achievementLines();
    if (lines.empty()) lines.push_back("No achievement unlocked yet");
    showOverlay("Achievements", lines);
}

// One overlay at a time: a second "show" replaces the first.
void DesktopPlatformServices::showOverlay(const std::string& title,
                                          const std::vector<std::string>& lines,
                                          const std::vector<std::string>& links) {
    eng::Scene* scene = eng::Director::shared().runningScene();
    if (scene == nullptr) return;
    scene->removeChildByTag(kServicesOverlayTag);
    const eng::Size window = eng::Director::shared().windowSize();
    const float s = ComputeMainScale(window.width, window.height);

    auto overlay = eng::Layer::create();
    AddDarkSheet(*overlay, window);
    auto heading = eng::Label::create(title, "Arial", kTitleSize * s);
    if (heading) {
        heading->setPosition(window.width / 2, window.height * 0.9f);
        overlay->addChild(heading, 1);
    }
    float y = window.height * 0.8f;
    auto linkMenu = eng::Menu::create();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // links may be shorter than lines, or empty as for achievements, so the index is checked
        // before the entry is read.
        const bool linked = i < links.size() && !links[i].empty();
        auto label = eng::Label::create(lines[i], "Arial", kLineSize * s);
        if (!label) continue;
        label->setPosition(window.width * (linked ? 0.42f : 0.5f), y);
        overlay->addChild(label, 1);
        if (linked) {
            if (auto link = TextLink("Web ranking >", kLineSize * s, links[i])) {
                link->setPosition(window.width * 0.7f, y);
                linkMenu->addItem(link);
            }
        }
        y -= kLineSize * s * 1.4f;
    }
    if (!linkMenu->items().empty()) overlay->addChild(linkMenu, 2);
    // A plain pointer, since the overlay owns the menu that owns this button: a shared one in the
    // callback would keep the overlay alive through itself.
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

// The dialog takes precedence over the configured answer. With Never, no result is delivered and
// pending_ stays as it was.
void DesktopPlatformServices::buy(const std::string& productId) {
    if (askPlayer_) {
        askPlayer(productId);
        return;
    }
    if (config_.storeAnswer == GameConfig::StoreAnswer::Never) return;
    const bool approved = config_.storeAnswer == GameConfig::StoreAnswer::Approve;
    // The running number gives each purchase its own schedule name, so several can wait at once.
    const std::string name = "store purchase " + std::to_string(nextPurchase_++);
    ++pending_;
    eng::Director::shared().scheduler().schedule(
        this, name,
        [this, productId, approved](float) {
            // Lowered first, so the purchase no longer counts as pending while its result is being
            // delivered.
            --pending_;
            answer(productId, approved);
        },
        static_cast<float>(config_.storeDelaySeconds), false, 0);
}

// A store dialog replaced by a newer one was dismissed: the older purchase failed.
void DesktopPlatformServices::askPlayer(const std::string& productId) {
    eng::Scene* scene = eng::Director::shared().runningScene();
    // Comes before the scene check, so the older purchase gets its failure even when the new one
    // cannot be shown.
    if (asking_) answer(*asking_, false);
    asking_.reset();
    if (scene == nullptr) {
        answer(productId, false);
        return;
    }
    scene->removeChildByTag(kStoreOverlayTag);
    const eng::Size window = eng::Director::shared().windowSize();
    const float s = ComputeMainScale(window.width, window.height);
    auto overlay = eng::Layer::create();
    AddDarkSheet(*overlay, window);
    const int coins = StoreProductCoins(productId);
    const std::string lines[] = {"Simulated store", "Pack " + productId,
                                 coins > 0 ? std::to_string(coins) + " coins" : "Unknown product"};
    float y = window.height * 0.62f;
    for (const std::string& line : lines) {
        if (auto label = eng::Label::create(line, "Arial",
                                            (line == lines[0] ? kTitleSize : kLineSize) * s)) {
            label->setPosition(window.width / 2, y);
            overlay->addChild(label, 1);
        }
        y -= kTitleSize * s * 1.3f;
    }
    auto choice = [this, productId](bool approved) {
        return [this, productId, approved](eng::MenuItem*) {
            // Cleared before answer(), so a purchase begun while the result is delivered does not
            // fail this one as replaced.
            asking_.reset();
            if (eng::Scene* running = eng::Director::shared().runningScene())
                running->removeChildByTag(kStoreOverlayTag);
            answer(productId, approved);
        };
    };
    auto buyButton =
        eng::MenuItemImage::create("Button/storebuy.png", "Button/storebuy-on.png", choice(true));
    auto cancelButton = eng::MenuItemImage::create("Button/storecancel.png",
                                                   "Button/storecancel-on.png", choice(false));
    // Without both buttons the player could not answer, so the purchase fails at once. asking_ is
    // set only further down, so this product is not failed again by the next dialog.
    if (!buyButton || !cancelButton) {
        answer(productId, false);
        return;
    }
    buyButton->setPosition(window.width * 0.4f, window.height * 0.3f);
    cancelButton->setPosition(window.width * 0.6f, window.height * 0.3f);
    buyButton->setScale(s);
    cancelButton->setScale(s);
    overlay->addChild(eng::Menu::create({buyButton, cancelButton}), 2);
    asking_ = productId;
    // One above the services overlay's 10000, so the store dialog covers it.
    scene->addChild(overlay, 10001, kStoreOverlayTag);
}

// Each call delivers one result. A refusal and a missing key look the same to the receiver:
// "error" with an empty signature.
void DesktopPlatformServices::answer(const std::string& productId, bool approved) {
    const StoreKey* key = approved ? storeKey() : nullptr;
    if (key == nullptr) {
        DeliverPurchaseResult("error", "");
        return;
    }
    std::string data = MakePurchaseData(productId, NewOrderId(), NowMs());
    // Signed before the move below gives data away; the signature covers exactly these bytes.
    std::string signature = SignPurchaseData(data, *key);
    DeliverPurchaseResult(std::move(data), std::move(signature));
}

// Without its key the store cannot sign, so every purchase fails as the real store's would.
const StoreKey* DesktopPlatformServices::storeKey() {
    if (!keyLoaded_) {
        // Set before the attempt, so a failure is reported once and later purchases fail without
        // trying again.
        keyLoaded_ = true;
        std::string error;
        if (eng::datadir::ensure())
            key_ = LoadOrCreateStoreKey(eng::datadir::file(kStoreKeyFile), error);
        if (!key_ && !error.empty()) {
            eng::log("store: %s", error.c_str());
            std::fprintf(stderr, "tumblewick: simulated store: %s\n", error.c_str());
        }
    }
    return key_ ? &*key_ : nullptr;
}

}  // namespace desktop
