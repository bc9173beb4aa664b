/*
 * Exercises the desktop platform services on a running scene: scores and unlocks kept in the
 * settings, overlays added to the scene under fixed tags, and a simulated store. A purchase ends
 * as a queued result, which TakePurchaseResult moves into the globals stringPurchaseData and
 * stringDataSignature. The tests empty stringPurchaseData before they take a further result. Game
 * time moves only through the harness, so the store's delay passes without real waiting.
 */
#include <gtest/gtest.h>
#include <sodium.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "GameTestSupport.h"
#include "NativeUtils.h"
#include "TesaMessageBox.h"
#include "desktop/DesktopPlatformServices.h"
#include "desktop/StoreKey.h"
#include "eng/DataDir.h"
#include "eng/Director.h"
#include "eng/HttpClient.h"
#include "eng/Label.h"
#include "eng/MemoryHttpTransport.h"
#include "eng/Menu.h"
#include "eng/Platform.h"
#include "eng/Scene.h"
#include "eng/Settings.h"
#include "eng/Sprite.h"
#include "eng/testing/Harness.h"
#include "shared/GameConfig.h"
#include "shared/Globals.h"
#include "shared/PurchaseHandOver.h"

namespace {

// Gives each test new services, an empty running scene and no key file. Purchase results and the
// key file live outside the fixture, so they are cleared both before and after a test.
class DesktopServicesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetGlobals();
        ClearPurchaseResults();
        eng::Settings::shared().close();
        std::filesystem::remove(KeyPath());
        services =
            std::make_unique<desktop::DesktopPlatformServices>(eng::Settings::shared(), config);
        scene = eng::Scene::create();
        harness.run(scene);
    }
    void TearDown() override {
        // The services go first, so that no late answer can join the queue after it is cleared.
        services.reset();
        ClearPurchaseResults();
        eng::TextureCache::shared().clear();
        std::filesystem::remove(KeyPath());
    }

    static std::string KeyPath() { return eng::datadir::file(desktop::kStoreKeyFile); }

    // Runs frames until the store's answer has been handed over, at most
    // `seconds` of game time.
    bool TakeAfter(double seconds) {
        // The whole time passes even if the answer comes sooner, and at most one result is taken.
        // Successive calls add up.
        harness.advance(seconds);
        return TakePurchaseResult();
    }

    // What the game server does with the store's public key (the file the store keeps).
    static bool Verifies(const std::string& data, const std::string& base64) {
        std::string error;
        const auto key = desktop::LoadOrCreateStoreKey(KeyPath(), error);
        unsigned char signature[crypto_sign_BYTES];
        std::size_t length = 0;
        // Text that is not base64 counts as a failed check. The length test matters too: a shorter
        // text decodes without error and would leave the end of `signature` unset. A full
        // signature is 64 bytes, or 88 base64 characters.
        if (!key ||
            sodium_base642bin(signature, sizeof signature, base64.data(), base64.size(), nullptr,
                              &length, nullptr, sodium_base64_VARIANT_ORIGINAL) != 0 ||
            length != sizeof signature) {
            return false;
        }
        // The signature covers the exact bytes handed over, so `data` must be the untouched string
        // and not JSON that was parsed and written again. Zero means it matches.
        return crypto_sign_verify_detached(signature,
                                           reinterpret_cast<const unsigned char*>(data.data()),
                                           data.size(), key->publicKey.data()) == 0;
    }

    // The store's confirmation buttons, as a player at the window finds them.
    eng::MenuItem* StoreButton(const char* picture) {
        eng::Node* overlay = scene->getChildByTag(desktop::kStoreOverlayTag);
        if (overlay == nullptr) return nullptr;
        // Searches the menus directly under the overlay and matches on the path of an item's
        // normal picture. Null means that the dialog is not up or has no such button.
        for (const auto& child : overlay->children())
            if (auto* menu = dynamic_cast<eng::Menu*>(child.get()))
                for (eng::MenuItem* item : menu->items())
                    if (auto* image = dynamic_cast<eng::MenuItemImage*>(item);
                        image && image->normalFile() == picture)
                        return item;
        return nullptr;
    }
    void Press(const char* picture) {
        // A failed ASSERT leaves only this helper; the calling test carries on.
        eng::MenuItem* button = StoreButton(picture);
        ASSERT_NE(button, nullptr) << picture;
        // An item's position is relative to its menu, while a tap is given in window coordinates,
        // so the menu does the conversion.
        harness.tap(button->parent()->convertToWorldSpace(button->position()));
    }

    eng::testing::Harness harness{{1280, 720}};
    // Tests change this after the services are built and expect the change to count, so the
    // services must see this very object. It is declared before `services` so that it is destroyed
    // after them.
    GameConfig config;
    std::unique_ptr<desktop::DesktopPlatformServices> services;
    std::shared_ptr<eng::Scene> scene;
};

// A score replaces the record only when it is higher: after 120, the 80 changes nothing. The third
// score is above 2147483647, so it would not survive a 32-bit int on its way to the settings and
// back. A board without a submitted score reads 0, the same as one given 0.
TEST_F(DesktopServicesTest, LeaderboardKeepsTheBestScoreInTheSettings) {
    services->submitScore("LB_EVENT1", 120);
    services->submitScore("LB_EVENT1", 80);
    services->submitScore("LB_EVENT1", 3000000000LL);
    services->submitScore("LB_EVENT2", 0);
    EXPECT_EQ(services->bestScore("LB_EVENT1"), 3000000000LL);
    EXPECT_EQ(services->bestScore("LB_EVENT2"), 0);
    EXPECT_EQ(services->bestScore("LB_EVENT3"), 0);

    // A new instance over the same store sees the same records.
    desktop::DesktopPlatformServices again(eng::Settings::shared(), config);
    EXPECT_EQ(again.bestScore("LB_EVENT1"), 3000000000LL);
    auto lines = again.leaderboardLines();
    // Six boards are listed although only two were given a score.
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0], "LB_EVENT1 : 3000000000");
}

TEST_F(DesktopServicesTest, UnlockedAchievementsAreListed) {
    EXPECT_TRUE(services->achievementLines().empty());
    services->unlockAchievement("ACH_EVENT1_3");
    services->unlockAchievement("ACH_COMMON_1");
    services->unlockAchievement("ACH_EVENT1_3");
    EXPECT_TRUE(services->isUnlocked("ACH_EVENT1_3"));
    EXPECT_FALSE(services->isUnlocked("ACH_EVENT1_1"));
    // The repeated unlock shows once, and the list does not follow the order of unlocking.
    EXPECT_EQ(services->achievementLines(),
              (std::vector<std::string>{"ACH_COMMON_1", "ACH_EVENT1_3"}));
}

// Collects the labels directly under the overlay, in child order. Text nested inside a menu item
// is not included.
std::vector<std::string> OverlayTexts(eng::Node* overlay) {
    std::vector<std::string> texts;
    for (const auto& child : overlay->children())
        if (auto* label = dynamic_cast<eng::Label*>(child.get())) texts.push_back(label->string());
    return texts;
}

TEST_F(DesktopServicesTest, ShowOpensAnOverlayOnTheRunningSceneAndCloseRemovesIt) {
    // The pictures have to be there before the overlay opens and builds its close button.
    testsupport::AddPicture("Button/close.png", 40, 40);
    testsupport::AddPicture("Button/closeon.png", 40, 40);
    services->unlockAchievement("ACH_EVENT2_1");
    services->showAchievements();
    eng::Node* overlay = scene->getChildByTag(desktop::kServicesOverlayTag);
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(OverlayTexts(overlay), (std::vector<std::string>{"Achievements", "ACH_EVENT2_1"}));

    services->showLeaderboards();  // replaces the first overlay
    // Fetched again because the first overlay has been replaced and the old pointer must not be
    // used.
    overlay = scene->getChildByTag(desktop::kServicesOverlayTag);
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(OverlayTexts(overlay).front(), "Leaderboards");
    // The title and one line for each of the six boards.
    EXPECT_EQ(OverlayTexts(overlay).size(), 7u);
    // The white text sits on a dark sheet over the whole window, not on the scene's own labels.
    auto* sheet = dynamic_cast<eng::Sprite*>(overlay->children().front().get());
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->boundingBox().size.width, 1280);
    EXPECT_EQ(sheet->boundingBox().size.height, 720);
    EXPECT_GE(sheet->opacity(), 200);

    eng::MenuItem* close = nullptr;
    // Takes the first item of the last menu found under the overlay.
    for (const auto& child : overlay->children())
        if (auto* menu = dynamic_cast<eng::Menu*>(child.get())) close = menu->items().at(0);
    ASSERT_NE(close, nullptr);
    harness.tap(close->parent()->convertToWorldSpace(close->position()));
    EXPECT_EQ(scene->getChildByTag(desktop::kServicesOverlayTag), nullptr);
}

// Counts presses on a button of the scene: 1 with nothing over it, still 1 after a tap under
// either overlay, and 2 once the overlay is gone. The first tap shows that the spot does hit the
// button, without which the later checks would prove nothing.
TEST_F(DesktopServicesTest, TheSceneBeneathAnOverlayCannotBeTouchedThroughIt) {
    testsupport::AddPicture("Button/close.png", 40, 40);
    testsupport::AddPicture("Button/closeon.png", 40, 40);
    testsupport::AddPicture("Button/under.png", 200, 100);
    int pressed = 0;
    auto under =
        eng::MenuItemImage::create("Button/under.png", "", [&](eng::MenuItem*) { ++pressed; });
    ASSERT_NE(under, nullptr);
    under->setPosition(1100, 300);  // where the overlay shows nothing of its own
    scene->addChild(eng::Menu::create({under}));
    harness.tap({1100, 300});
    ASSERT_EQ(pressed, 1) << "the button works while nothing covers it";

    for (auto show : {&desktop::DesktopPlatformServices::showLeaderboards,
                      &desktop::DesktopPlatformServices::showAchievements}) {
        (services.get()->*show)();
        ASSERT_NE(scene->getChildByTag(desktop::kServicesOverlayTag), nullptr);
        harness.tap({1100, 300});
        EXPECT_EQ(pressed, 1) << "pressed through the overlay";
        // A stray tap is swallowed and does not close the overlay either.
        EXPECT_NE(scene->getChildByTag(desktop::kServicesOverlayTag), nullptr);
    }
    scene->removeChildByTag(desktop::kServicesOverlayTag);
    harness.tap({1100, 300});
    EXPECT_EQ(pressed, 2);
}

TEST_F(DesktopServicesTest, EachLeaderboardLineLinksToItsEventsPageOnTheServersSite) {
    testsupport::AddPicture("Button/close.png", 40, 40);
    testsupport::AddPicture("Button/closeon.png", 40, 40);
    // The base address ends in a slash here, and the pages must still have a single slash before
    // "event".
    config.serverBaseUrl = "http://games.test:8080/";
    config.gameServiceIds["LB_EVENT2"] = "CgkIboard2";  // a platform id: the link goes by event
    EXPECT_EQ(services->leaderboardPages(),
              (std::vector<std::string>{
                  "http://games.test:8080/event/1", "http://games.test:8080/event/2",
                  "http://games.test:8080/event/3", "http://games.test:8080/event/4",
                  "http://games.test:8080/event/5", "http://games.test:8080/event/6"}));
    config.gameServiceIds["LB_BONUS"] = "LB_BONUS";
    // LB_BONUS comes before LB_EVENT1 in the list, so its empty page is at the front. The entry is
    // kept, not left out, and so the pages stay in step with the boards.
    EXPECT_EQ(services->leaderboardPages().front(), "") << "a board of no event has no page";

    services->showLeaderboards();
    eng::Node* overlay = scene->getChildByTag(desktop::kServicesOverlayTag);
    ASSERT_NE(overlay, nullptr);
    std::vector<eng::MenuItem*> links;
    for (const auto& child : overlay->children())
        if (auto* menu = dynamic_cast<eng::Menu*>(child.get()))
            for (eng::MenuItem* item : menu->items())
                // A link shows its text; the sheet's item (taking stray touches) shows nothing.
                if (!dynamic_cast<eng::MenuItemImage*>(item) && !item->children().empty())
                    links.push_back(item);
    ASSERT_EQ(links.size(), 6u) << "one per event, none for the bonus board";
    // The list of opened addresses is shared by the process, so it is emptied before the tap.
    eng::platform::clearOpenedURLs();
    // Links count from 0 and the bonus board has none, so links[3] belongs to event 4.
    harness.tap(links[3]->parent()->convertToWorldSpace(links[3]->position()));
    EXPECT_EQ(eng::platform::openedURLs(),
              (std::vector<std::string>{"http://games.test:8080/event/4"}));
    EXPECT_NE(scene->getChildByTag(desktop::kServicesOverlayTag), nullptr)
        << "the overlay stays for the next link";
}

TEST_F(DesktopServicesTest, PurchaseIsAnsweredAfterTheDelayWithSignedData) {
    services->buy("item0030");
    // Nothing is ready at 0.4 seconds, but the answer is there at 0.4 + 0.15 = 0.55, so the
    // default delay has to lie between the two.
    EXPECT_FALSE(TakeAfter(0.4));
    ASSERT_TRUE(TakeAfter(0.15));
    auto data = nlohmann::json::parse(stringPurchaseData);
    EXPECT_EQ(data["productId"], "item0030");
    EXPECT_FALSE(data["orderId"].get<std::string>().empty());
    EXPECT_TRUE(data["purchaseTime"].is_number_integer());
    EXPECT_TRUE(Verifies(stringPurchaseData, stringDataSignature));
    // One added space is enough to break the signature.
    EXPECT_FALSE(Verifies(stringPurchaseData + " ", stringDataSignature));
    EXPECT_EQ(services->pendingPurchases(), 0);
    // The store keeps its key to itself.
    EXPECT_EQ(std::filesystem::status(KeyPath()).permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

// Buys the same item twice, so only the order id can tell the two apart. Both answers wait in the
// queue and are taken one by one.
TEST_F(DesktopServicesTest, EveryPurchaseGetsItsOwnOrder) {
    services->buy("item001");
    services->buy("item001");
    harness.advance(0.6);
    ASSERT_EQ(QueuedPurchaseResults(), 2);
    ASSERT_TRUE(TakePurchaseResult());
    // Copied out, since the next take puts another purchase into the same global.
    std::string first = nlohmann::json::parse(stringPurchaseData)["orderId"];
    stringPurchaseData.clear();
    ASSERT_TRUE(TakePurchaseResult());
    std::string second = nlohmann::json::parse(stringPurchaseData)["orderId"];
    EXPECT_NE(first, second);
}

TEST_F(DesktopServicesTest, ConfiguredAnswersErrorOrNever) {
    config.storeAnswer = GameConfig::StoreAnswer::Error;
    services->buy("item050");
    ASSERT_TRUE(TakeAfter(0.6));
    // A failed purchase is the word "error" with an empty signature, not JSON, so a reader must
    // test for it before parsing.
    EXPECT_EQ(stringPurchaseData, "error");
    EXPECT_EQ(stringDataSignature, "");

    stringPurchaseData.clear();
    config.storeAnswer = GameConfig::StoreAnswer::Never;
    services->buy("item050");
    EXPECT_FALSE(TakeAfter(30));
    // A purchase that will never be answered does not count as pending.
    EXPECT_EQ(services->pendingPurchases(), 0);
}

TEST_F(DesktopServicesTest, TheKeyPairLastsAcrossRunsAndADamagedOneIsLeftAlone) {
    services->buy("item001");
    ASSERT_TRUE(TakeAfter(0.6));
    const std::string firstSignature = stringDataSignature;
    ASSERT_TRUE(Verifies(stringPurchaseData, firstSignature));
    stringPurchaseData.clear();

    // A later run signs with the same key: the server's configured public key still holds.
    services = std::make_unique<desktop::DesktopPlatformServices>(eng::Settings::shared(), config);
    services->buy("item001");
    ASSERT_TRUE(TakeAfter(0.6));
    EXPECT_TRUE(Verifies(stringPurchaseData, stringDataSignature));
    stringPurchaseData.clear();

    // The key file now holds text that is no key, and a new instance has to cope with it.
    std::ofstream(KeyPath(), std::ios::binary | std::ios::trunc) << "not a key";
    services = std::make_unique<desktop::DesktopPlatformServices>(eng::Settings::shared(), config);
    services->buy("item001");
    ASSERT_TRUE(TakeAfter(0.6));
    // The store reports a failure and does not write a new key over the file. A new key would no
    // longer match the public key the server was given, so the file must read back unchanged.
    EXPECT_EQ(stringPurchaseData, "error");
    std::ifstream in(KeyPath(), std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "not a key");
}

// With asking switched on, the player's choice takes the place of the delay: ten seconds pass
// without an answer, and then a press gives one at once. Cancelling is answered as "error", so the
// buyer is not left waiting.
TEST_F(DesktopServicesTest, AtTheWindowThePlayerConfirmsOrCancels) {
    for (const char* picture : {"Button/storebuy.png", "Button/storebuy-on.png",
                                "Button/storecancel.png", "Button/storecancel-on.png"})
        testsupport::AddPicture(picture, 170, 64);
    services->setAskPlayer(true);
    services->buy("item0010");
    eng::Node* overlay = scene->getChildByTag(desktop::kStoreOverlayTag);
    ASSERT_NE(overlay, nullptr);
    const auto texts = OverlayTexts(overlay);
    EXPECT_EQ(texts, (std::vector<std::string>{"Simulated store", "Pack item0010", "10000 coins"}));
    EXPECT_NE(dynamic_cast<eng::Sprite*>(overlay->children().front().get()), nullptr)
        << "the store's text sits on the dark sheet too";
    EXPECT_FALSE(TakeAfter(10)) << "nothing is answered until the player chooses";

    Press("Button/storebuy.png");
    EXPECT_EQ(scene->getChildByTag(desktop::kStoreOverlayTag), nullptr);
    ASSERT_TRUE(TakePurchaseResult());
    EXPECT_EQ(nlohmann::json::parse(stringPurchaseData)["productId"], "item0010");
    EXPECT_TRUE(Verifies(stringPurchaseData, stringDataSignature));
    stringPurchaseData.clear();

    services->buy("item001");
    Press("Button/storecancel.png");
    ASSERT_TRUE(TakePurchaseResult());
    EXPECT_EQ(stringPurchaseData, "error");
    stringPurchaseData.clear();

    // A newer purchase dismisses the older dialog: the older one failed.
    services->buy("item001");
    // Only one dialog stays up. The second purchase fails item001 straight away, so "error" is
    // taken first, and the buy button then belongs to item050.
    services->buy("item050");
    ASSERT_TRUE(TakePurchaseResult());
    EXPECT_EQ(stringPurchaseData, "error");
    stringPurchaseData.clear();
    Press("Button/storebuy.png");
    ASSERT_TRUE(TakePurchaseResult());
    EXPECT_EQ(nlohmann::json::parse(stringPurchaseData)["productId"], "item050");
}

// The delay runs on the director's clock: a full second while paused brings nothing, and after
// resuming the answer comes within 0.6 seconds.
TEST_F(DesktopServicesTest, PausedDirectorHoldsTheAnswerBack) {
    services->buy("item001");
    harness.director().pause();
    EXPECT_FALSE(TakeAfter(1.0));
    harness.director().resume();
    EXPECT_TRUE(TakeAfter(0.6));
}

// A waiting answer ends with its services. One second is well past the delay, and still nothing
// has been queued.
TEST_F(DesktopServicesTest, DestroyedServicesAnswerNothing) {
    services->buy("item001");
    services.reset();
    EXPECT_FALSE(TakeAfter(1.0));
}

// The whole path a player takes: the not-enough-coins box buys, the store
// answers, the box's check forwards the signed result to the server.
TEST_F(DesktopServicesTest, BoxForwardsTheSimulatedStoresSignedResult) {
    testsupport::AddPicture("Messagebox/type19/Messagebox.png", 400, 300);
    auto transport = std::make_unique<eng::MemoryHttpTransport>();
    // The client takes over the transport, so this plain pointer is kept to read the requests. It
    // is good only until `restore` removes the transport.
    auto* http = transport.get();
    eng::HttpClient::shared().setTransport(std::move(transport));
    // Puts the earlier services and no transport back however the test ends, a failed ASSERT
    // included. Its braces also install the fixture's services, after which `services` is null and
    // TearDown has nothing left to release.
    struct Restore {
        std::unique_ptr<PlatformServices> previous;
        ~Restore() {
            SetPlatformServices(std::move(previous));
            eng::HttpClient::shared().setTransport(nullptr);
        }
    } restore{SetPlatformServices(std::move(services))};

    g_fMainScale = 1.0f;
    auto box = TesaMessageBox::create();
    auto sprite = box->CreateMessageBox({0, 0}, "", 19, 20, 0);
    ASSERT_NE(sprite, nullptr);
    scene->addChild(sprite);
    NativeUtils::Buy("item001");
    g_iSelectPurchaseIndex = 1;
    harness.advance(0.6);
    // The answer must already be queued when the box checks, hence the 0.6 seconds before it.
    box->PurchaseCheck();

    ASSERT_EQ(http->started().size(), 1u);
    const std::string& body = http->started()[0].body;
    // The purchase text travels percent-encoded: %7B is the opening brace, %22 a quote and %3A a
    // colon. It has to decode to the same bytes that were signed, with productId still first.
    EXPECT_NE(body.find("index=1&purchaseData=%7B%22productId%22%3A%22item001%22"),
              std::string::npos);
    EXPECT_NE(body.find("&dataSignature="), std::string::npos);
    // The chosen index goes back to 0 once the result has been forwarded.
    EXPECT_EQ(g_iSelectPurchaseIndex, 0);
}

}  // namespace
