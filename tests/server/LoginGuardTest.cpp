// The password throttle and the login-address book on a hand-driven clock: when a check may run,
// how the delay grows, that the lock ends, which stored login lets an address write items, and
// when a login is worth writing to the store.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "LoginAddresses.h"
#include "LoginThrottle.h"

namespace {

using namespace std::chrono_literals;
using server::LoginAddresses;
using server::LoginMark;
using server::LoginThrottle;
template <typename Clock>
class FakeClock {
  public:
    typename Clock::time_point now() const { return now_; }
    void advance(typename Clock::duration d) { now_ += d; }
    auto source() {
        return [this] { return now(); };
    }

  private:
    typename Clock::time_point now_ = typename Clock::time_point{} + 1000h;
};

class LoginThrottleTest : public ::testing::Test {
  protected:
    // 3 free failures, a lock at 10 for 60 s; an address delays from 5 and locks at 10 nicknames.
    // The counts in a private store: the throttle keeps them nowhere else.
    std::unique_ptr<server::AccountStore> store_ = OpenStore();
    FakeClock<LoginThrottle::Clock> clock_;
    LoginThrottle throttle_{{3, 10, 10, 60s}, *store_, clock_.source()};

    static std::unique_ptr<server::AccountStore> OpenStore() {
        std::string error;
        return server::AccountStore::open(":memory:", error);
    }

    void fail(int times, const std::string& nickname = "kim", const std::string& from = "a") {
        for (int i = 0; i < times; ++i) throttle_.failed(nickname, from);
    }
};

TEST_F(LoginThrottleTest, DelayDoublesAfterTheFreeFailures) {
    struct Step {
        int failuresSoFar;
        LoginThrottle::Clock::duration
            wait;  // shortest wait after the last failure that allows a check
    };
    const Step steps[] = {{1, 0s}, {3, 0s}, {4, 1s}, {5, 2s}, {6, 4s}, {9, 32s}};
    int failures = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.failuresSoFar);
        fail(s.failuresSoFar - failures);
        failures = s.failuresSoFar;
        if (s.wait > 0s) {
            clock_.advance(s.wait - 1ms);
            EXPECT_FALSE(throttle_.mayCheck("kim", "a"));
            clock_.advance(1ms);
        }
        EXPECT_TRUE(throttle_.mayCheck("kim", "a"));
    }
}

TEST_F(LoginThrottleTest, LockLastsItsTimeAndThenStartsAfresh) {
    fail(10);
    for (int i = 0; i < 200; ++i) EXPECT_FALSE(throttle_.mayCheck("kim", "b"));
    clock_.advance(59s);
    EXPECT_FALSE(throttle_.mayCheck("kim", "b")) << "held-back checks must not end the lock";
    clock_.advance(1s);
    EXPECT_TRUE(throttle_.mayCheck("kim", "b"));
    fail(1, "kim", "b");
    EXPECT_TRUE(throttle_.mayCheck("kim", "b")) << "a served lock forgets its failures";
}

TEST_F(LoginThrottleTest, SuccessClearsTheNicknameOnly) {
    fail(4);
    throttle_.succeeded("kim");
    EXPECT_TRUE(throttle_.mayCheck("kim", "c"));
    EXPECT_TRUE(throttle_.mayCheck("lee", "a")) << "other keys are untouched";
}

TEST_F(LoginThrottleTest, OneAddressGuessingManyNicknamesIsLockedToo) {
    for (int i = 0; i < 10; ++i) throttle_.failed("n" + std::to_string(i), "attacker");
    EXPECT_FALSE(throttle_.mayCheck("fresh", "attacker"));
    EXPECT_TRUE(throttle_.mayCheck("fresh", "elsewhere"));
    EXPECT_TRUE(throttle_.mayCheck("n1", "elsewhere")) << "one failure each is below the delay";
    clock_.advance(60s);
    EXPECT_TRUE(throttle_.mayCheck("fresh", "attacker"));
}

TEST(LoginAddressesTest, OnlyTheStoredLastLoginsAddressWithinTheWindow) {
    const LoginAddresses book(24h, 5min);
    const long long at = 1'800'000'000;
    const std::optional<LoginMark> kim = LoginMark{"a", at};
    struct Case {
        std::optional<LoginMark> last;
        const char* address;
        long long now;
        bool may;
    };
    const Case cases[] = {
        {std::nullopt, "a", at, false},  // never logged in
        {kim, "a", at, true},
        {kim, "b", at, false},  // a newer login elsewhere moved the right
        {kim, "a", at + 24 * 3600, true},
        {kim, "a", at + 24 * 3600 + 1, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(book.mayWrite(c.last, c.address, c.now), c.may)
            << c.address << " at +" << c.now - at;
    }
}

TEST(LoginAddressesTest, ALoginIsWrittenWhenItsAddressChangesOrItsCopyGrowsOld) {
    FakeClock<LoginAddresses::Clock> clock;
    LoginAddresses book(24h, 5min, clock.source());
    EXPECT_TRUE(book.remember("kim", "a")) << "first seen";
    EXPECT_FALSE(book.remember("kim", "a")) << "the same login again";
    EXPECT_TRUE(book.remember("lee", "a"));
    EXPECT_TRUE(book.remember("kim", "b")) << "a new address at once";
    clock.advance(5min - 1s);
    EXPECT_FALSE(book.remember("kim", "b"));
    clock.advance(1s);
    EXPECT_TRUE(book.remember("kim", "b")) << "the stored time is kept fresh";
}

}  // namespace
