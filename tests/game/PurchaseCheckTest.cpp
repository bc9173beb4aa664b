/*
 * Drives the message box's purchase check against an in-memory HTTP transport, from a delivered
 * store result to the server's reply. A test queues a result, calls PurchaseCheck to turn it into
 * a request, then answers that request and looks at the balance, the outcome and the saved
 * settings. Globals, settings, the purchase queue and the HTTP client are shared by the whole
 * process, so the fixture sets them up before each test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "GameTestSupport.h"
#include "TesaMessageBox.h"
#include "eng/HttpClient.h"
#include "eng/MemoryHttpTransport.h"
#include "eng/Scene.h"
#include "eng/Settings.h"
#include "eng/testing/Harness.h"
#include "shared/GameConfig.h"
#include "shared/Globals.h"
#include "shared/PurchaseHandOver.h"

namespace {

class PurchaseCheckTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetGlobals();
        ClearPurchaseResults();
        g_fMainScale = 1.0f;
        eng::Settings::shared().close();  // an empty in-memory store
        // Registered before the box is built, so that the picture is there when CreateMessageBox
        // runs. If no sprite comes back, the ASSERT below fails in SetUp and the test body is
        // skipped.
        testsupport::AddPicture("Messagebox/type19/Messagebox.png", 400, 300);
        auto transport = std::make_unique<eng::MemoryHttpTransport>();
        // The raw pointer is taken before the move, because the client owns the transport
        // afterwards. It is for use only until TearDown replaces the transport.
        http = transport.get();
        eng::HttpClient::shared().setTransport(std::move(transport));
        gameConfig().serverBaseUrl = "http://127.0.0.1:7001";
        box = TesaMessageBox::create();
        auto sprite = box->CreateMessageBox({0, 0}, "", 19, 20, 0);
        ASSERT_NE(sprite, nullptr);
        auto scene = eng::Scene::create();
        scene->addChild(sprite);
        harness.run(scene);
    }
    void TearDown() override {
        eng::HttpClient::shared().setTransport(nullptr);
        // The configuration is shared too; assigning a fresh one drops the local server address
        // for later tests.
        gameConfig() = GameConfig{};
        ClearPurchaseResults();
        eng::TextureCache::shared().clear();
    }

    // Settles the one request in flight and lets the director deliver it.
    void Reply(long code, const std::string& body) {
        // Exactly one request must be open, so a missing or doubled one fails here instead of the
        // wrong one being answered.
        ASSERT_EQ(http->pending().size(), 1u);
        http->answer(http->pending()[0], code, body);
        // The answer takes effect during this frame, so the balance and outcome are read only
        // after Reply returns.
        harness.frame();
    }

    eng::testing::Harness harness{{1280, 720}};
    eng::MemoryHttpTransport* http = nullptr;
    std::shared_ptr<TesaMessageBox> box;
};

TEST_F(PurchaseCheckTest, NothingWaitingAndNothingPendingDoesNothing) {
    box->PurchaseCheck();
    EXPECT_TRUE(http->started().empty());
    EXPECT_FLOAT_EQ(box->GetPurchaseWait(), 0.0f);
}

// The wait is summed in 0.2 steps of 32-bit floats: the 26th check is the first
// above 5.0.
TEST_F(PurchaseCheckTest, PendingPurchaseIsDroppedOnTheTwentySixthCheck) {
    // A nonzero index with no result queued is what makes the check count its wait.
    g_iSelectPurchaseIndex = 4;
    for (int check = 1; check <= 25; ++check) {
        box->PurchaseCheck();
        ASSERT_EQ(g_iSelectPurchaseIndex, 4) << "check " << check;
    }
    EXPECT_EQ(box->GetPurchaseOutcome(), PURCHASE_NONE);
    box->PurchaseCheck();
    EXPECT_EQ(g_iSelectPurchaseIndex, 0);
    // Giving up also sets the wait back to zero, so the next purchase starts from a full count.
    EXPECT_FLOAT_EQ(box->GetPurchaseWait(), 0.0f);
    EXPECT_TRUE(http->started().empty());
    // Given up, it ends like a store "error": the waiting event goes on to its results.
    EXPECT_EQ(box->GetPurchaseOutcome(), PURCHASE_STORE_ERROR);
}

// The store may answer after the check gave up, or after the shop was opened: the result is
// still the player's purchase and goes to the server with the index as it is then.
TEST_F(PurchaseCheckTest, AResultAfterTheIndexWasDroppedIsForwardedWithIndexZero) {
    g_iSelectPurchaseIndex = 2;
    for (int check = 1; check <= 26; ++check) box->PurchaseCheck();
    ASSERT_EQ(g_iSelectPurchaseIndex, 0) << "given up";
    DeliverPurchaseResult(R"({"orderId":"late"})", "sig");
    box->PurchaseCheck();
    ASSERT_EQ(http->started().size(), 1u);
    // The ampersands on both sides pin the complete value, so an index that merely starts with 0
    // would not match.
    EXPECT_NE(http->started()[0].body.find("&index=0&"), std::string::npos)
        << http->started()[0].body;
}

TEST_F(PurchaseCheckTest, StoreResultIsForwardedOnceWithEveryField) {
    eng::Settings::shared().setString("NickName", "player7");
    g_iSelectPurchaseIndex = 3;
    g_iGameMoney = 1200;
    // The signature carries its own "&coins=9". It must arrive escaped inside dataSignature,
    // leaving coins=1200 from g_iGameMoney as the real field.
    DeliverPurchaseResult(R"({"productId":"item0010","orderId":"TW-1"})", "ab12&coins=9");
    box->PurchaseCheck();

    ASSERT_EQ(http->started().size(), 1u);
    const auto& sent = http->started()[0];
    EXPECT_EQ(sent.url, "http://127.0.0.1:7001/Tesa2/purchase.php");
    EXPECT_EQ(sent.tag, "Purchase");
    EXPECT_EQ(sent.body,
              "nickname=player7&index=3"
              "&purchaseData=%7B%22productId%22%3A%22item0010%22%2C%"
              "22orderId%22%3A%22TW-1%22%7D"
              "&dataSignature=ab12%26coins%3D9&coins=1200");
    // Forwarding empties both strings and the index, which is why the second check below sends
    // nothing more. The outcome stays PURCHASE_NONE, since no reply has come yet.
    EXPECT_TRUE(stringPurchaseData.empty());
    EXPECT_TRUE(stringDataSignature.empty());
    EXPECT_EQ(g_iSelectPurchaseIndex, 0);
    EXPECT_EQ(box->GetPurchaseOutcome(), PURCHASE_NONE);

    box->PurchaseCheck();
    EXPECT_EQ(http->started().size(), 1u);
}

TEST_F(PurchaseCheckTest, StoreErrorMarksTheOutcomeAndIsStillForwarded) {
    g_iSelectPurchaseIndex = 1;
    DeliverPurchaseResult("error", "");
    box->PurchaseCheck();
    // The outcome is already set by the check itself, before any reply. With no nickname stored,
    // the body says "noname".
    EXPECT_EQ(box->GetPurchaseOutcome(), PURCHASE_STORE_ERROR);
    ASSERT_EQ(http->started().size(), 1u);
    EXPECT_EQ(http->started()[0].body,
              "nickname=noname&index=1&purchaseData=error&dataSignature=&coins=0");
}

// One reply and its effect, starting from a balance of 500. The saved flag tells whether the reply
// wrote "GameMoney" to the settings, which is separate from whether the balance changed.
struct ReplyCase {
    const char* name;
    int outcomeBefore;
    long code;
    const char* body;
    int moneyAfter;
    int outcomeAfter;
    bool saved;
};

TEST_F(PurchaseCheckTest, ReplySetsTheBalanceAndTheOutcome) {
    // Each row with code 200 saves the balance, even when it is the unchanged 500. The amount is
    // taken only if something precedes the section: the same text starting at the first byte
    // leaves 500. Coins that arrive after a store error end at 0, not at 1 as they do from
    // PURCHASE_NONE.
    const ReplyCase cases[] = {
        {"coins arrive", PURCHASE_NONE, 200, " GameMoney6200GameMoneyEnd", 6200, 1, true},
        {"stays arrived", PURCHASE_COINS_ARRIVED, 200, " GameMoney6200GameMoneyEnd", 6200, 1, true},
        {"error answered", PURCHASE_STORE_ERROR, 200, " GameMoney6200GameMoneyEnd", 6200, 0, true},
        {"no section", PURCHASE_STORE_ERROR, 200, " nothing", 500, 2, true},
        {"section at the first byte", PURCHASE_NONE, 200, "GameMoney6200GameMoneyEnd", 500, 0,
         true},
        // A request that fails brings no coins: marked like a store "error", unless coins
        // already wait for the event.
        {"server error", PURCHASE_NONE, 500, " GameMoney6200GameMoneyEnd", 500, 2, false},
        {"refused", PURCHASE_NONE, 403, "", 500, 2, false},
        {"failed after error", PURCHASE_STORE_ERROR, 500, "", 500, 2, false},
        {"failed after arrived", PURCHASE_COINS_ARRIVED, 0, "", 500, 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Empties the store between rows; otherwise a "GameMoney" saved by an earlier row would
        // make the failing rows look saved.
        eng::Settings::shared().close();
        g_iGameMoney = 500;
        box->SetPurchaseOutcome(c.outcomeBefore);
        DeliverPurchaseResult("{}", "s");
        box->PurchaseCheck();
        // Set again after the check, so the reply starts from the row's outcome whatever the check
        // did to it.
        box->SetPurchaseOutcome(c.outcomeBefore);
        Reply(c.code, c.body);
        EXPECT_EQ(g_iGameMoney, c.moneyAfter);
        EXPECT_EQ(box->GetPurchaseOutcome(), c.outcomeAfter);
        EXPECT_EQ(eng::Settings::shared().has("GameMoney"), c.saved);
        if (c.saved) {
            EXPECT_EQ(eng::Settings::shared().getInt("GameMoney"), c.moneyAfter);
        }
    }
}

TEST_F(PurchaseCheckTest, RequestKeepsTheBoxAliveUntilItsReply) {
    DeliverPurchaseResult("{}", "s");
    box->PurchaseCheck();
    std::weak_ptr<TesaMessageBox> watch = box;
    // The test gives up its own reference while the request is open. The box must survive until
    // the reply sets the balance to 42, and be released right after, so the request may not hold
    // it any longer than that.
    box.reset();
    ASSERT_FALSE(watch.expired());
    Reply(200, " GameMoney42GameMoneyEnd");
    EXPECT_EQ(g_iGameMoney, 42);
    EXPECT_TRUE(watch.expired());
}

}  // namespace
