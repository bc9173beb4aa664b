/*
 * Exercises the queue that carries store results from any thread to the game.
 * DeliverPurchaseResult adds a pair, and TakePurchaseResult moves one pair into the two global
 * strings, but only once the earlier data has been cleared. Clearing the globals is therefore the
 * consumer's signal that it is ready for the next pair.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <thread>
#include <vector>

#include "shared/Globals.h"
#include "shared/PurchaseHandOver.h"

namespace {

class PurchaseHandOverTest : public ::testing::Test {
  protected:
    // The queue is shared by the process, so it is emptied before and after each test; a leftover
    // pair would be taken first by the next one.
    void SetUp() override {
        ResetGlobals();
        ClearPurchaseResults();
    }
    void TearDown() override { ClearPurchaseResults(); }
};

TEST_F(PurchaseHandOverTest, NothingQueuedLeavesTheGlobalsEmpty) {
    EXPECT_FALSE(TakePurchaseResult());
    EXPECT_TRUE(stringPurchaseData.empty());
    EXPECT_TRUE(stringDataSignature.empty());
}

TEST_F(PurchaseHandOverTest, TakesOnePairIntoTheGlobals) {
    DeliverPurchaseResult("{\"orderId\":\"1\"}", "abc");
    ASSERT_TRUE(TakePurchaseResult());
    EXPECT_EQ(stringPurchaseData, "{\"orderId\":\"1\"}");
    EXPECT_EQ(stringDataSignature, "abc");
    // Taking removes the pair from the queue rather than copying it out.
    EXPECT_EQ(QueuedPurchaseResults(), 0);
}

TEST_F(PurchaseHandOverTest, TheTakenObserverHearsEachPairAsTheGameTakesIt) {
    std::vector<std::string> heard;
    // The observer captures the local list by reference, so it is removed below before that list
    // goes out of scope.
    SetPurchaseTakenObserver([&](const std::string& data, const std::string& signature) {
        heard.push_back(data + "/" + signature);
        // A replay feeds the next result from here; the hand-over must not be locked.
        if (heard.size() == 1) DeliverPurchaseResult("second", "s2");
    });
    DeliverPurchaseResult("first", "s1");
    EXPECT_TRUE(heard.empty());  // queued, not yet taken
    ASSERT_TRUE(TakePurchaseResult());
    EXPECT_FALSE(TakePurchaseResult());  // the first is not forwarded yet: nothing heard
    // Clearing the data alone is enough to let the next pair in; the signature still holds "s1" at
    // this point and is then replaced.
    stringPurchaseData.clear();
    ASSERT_TRUE(TakePurchaseResult());
    SetPurchaseTakenObserver({});
    EXPECT_EQ(heard, (std::vector<std::string>{"first/s1", "second/s2"}));
}

TEST_F(PurchaseHandOverTest, AResultNotYetForwardedIsNeverOverwritten) {
    DeliverPurchaseResult("first", "s1");
    DeliverPurchaseResult("second", "s2");
    ASSERT_TRUE(TakePurchaseResult());
    EXPECT_FALSE(TakePurchaseResult());
    EXPECT_EQ(stringPurchaseData, "first");
    EXPECT_EQ(stringDataSignature, "s1");

    stringPurchaseData.clear();  // the purchase check forwarded the first one
    stringDataSignature.clear();
    ASSERT_TRUE(TakePurchaseResult());
    EXPECT_EQ(stringPurchaseData, "second");
    EXPECT_EQ(stringDataSignature, "s2");
}

TEST_F(PurchaseHandOverTest, StoreErrorTravelsLikeAnyResult) {
    DeliverPurchaseResult("error", "");
    ASSERT_TRUE(TakePurchaseResult());
    EXPECT_EQ(stringPurchaseData, "error");
    // An empty signature is a valid half of a pair and doesn't hide the result.
    EXPECT_EQ(stringDataSignature, "");
}

// Results from other threads must reach the main thread as whole pairs: data i always with
// signature i, none lost, none duplicated.
TEST_F(PurchaseHandOverTest, PairsFromManyThreadsArriveWholeAndOnce) {
    constexpr int kThreads = 8;
    constexpr int kPerThread = 200;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t] {
            for (int i = 0; i < kPerThread; ++i) {
                // The same id goes into both halves, for example "data3:17" with "sig3:17", so a
                // pair mixed from two deliveries can be recognised.
                std::string id = std::to_string(t) + ":" + std::to_string(i);
                DeliverPurchaseResult("data" + id, "sig" + id);
            }
        });
    }
    std::set<std::string> seen;
    // A fatal ASSERT returns from this lambda only, not from the test, so the loop below asks
    // HasFatalFailure as well.
    auto drain = [&] {
        while (TakePurchaseResult()) {
            ASSERT_EQ(stringPurchaseData.substr(0, 4), "data");
            EXPECT_EQ("sig" + stringPurchaseData.substr(4), stringDataSignature);
            // The insert reports false for data already in the set, which exposes a pair delivered
            // twice.
            EXPECT_TRUE(seen.insert(stringPurchaseData).second) << stringPurchaseData;
            // Without this the next take would return false, and the drain would stop after one
            // pair.
            stringPurchaseData.clear();
            stringDataSignature.clear();
        }
    };
    const std::size_t total = kThreads * kPerThread;
    // Draining runs while the threads are still delivering, so takes and deliveries really
    // overlap. The goal is 8 x 200 = 1600 different pairs.
    while (seen.size() < total && !HasFatalFailure()) {
        drain();
        std::this_thread::yield();
    }
    // Joined on the failure path too, because destroying a thread that is still joinable ends the
    // process.
    for (auto& th : threads) th.join();
    EXPECT_EQ(seen.size(), total);
}

}  // namespace
