// The password throttle and the login-address book on a hand-driven clock: when a check may run,
// how the delay grows, that the lock ends, and which address may write items for how long.

#include <gtest/gtest.h>

#include <string>

#include "LoginAddresses.h"
#include "LoginThrottle.h"

namespace {

using namespace std::chrono_literals;
using server::LoginAddresses;
using server::LoginThrottle;
using Clock = std::chrono::steady_clock;

// source() hands out a function that reads this object, so the clock must stay in place and
// outlive whatever uses it.
class FakeClock {
  public:
    Clock::time_point now() const { return now_; }
    void advance(Clock::duration d) { now_ += d; }
    auto source() {
        return [this] { return now(); };
    }

  private:
    Clock::time_point now_ = Clock::time_point{} + 1000h;
};

class LoginThrottleTest : public ::testing::Test {
  protected:
    // 3 free failures, a lock at 10 for 60 s; an address delays from 5 and locks at 10 nicknames.
    FakeClock clock_;
    // Members are built in the order they are declared, so clock_ has to stay above throttle_,
    // which receives its time source.
    LoginThrottle throttle_{{3, 10, 10, 60s}, clock_.source()};

    void fail(int times, const std::string& nickname = "kim", const std::string& from = "a") {
        for (int i = 0; i < times; ++i) throttle_.failed(nickname, from);
    }
};

TEST_F(LoginThrottleTest, DelayDoublesAfterTheFreeFailures) {
    struct Step {
        int failuresSoFar;
        Clock::duration wait;  // shortest wait after the last failure that allows a check
    };
    // From the fourth failure on the wait is 2^(n-4) seconds: 1 s after four, 32 s after nine.
    const Step steps[] = {{1, 0s}, {3, 0s}, {4, 1s}, {5, 2s}, {6, 4s}, {9, 32s}};
    int failures = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.failuresSoFar);
        // Failures add up across the rows, so only the difference is sent: going from 6 to 9 adds
        // three.
        fail(s.failuresSoFar - failures);
        failures = s.failuresSoFar;
        if (s.wait > 0s) {
            // Checking 1 ms early and then exactly on time pins the end of the delay.
            clock_.advance(s.wait - 1ms);
            EXPECT_FALSE(throttle_.mayCheck("kim", "a"));
            clock_.advance(1ms);
        }
        EXPECT_TRUE(throttle_.mayCheck("kim", "a"));
    }
}

TEST_F(LoginThrottleTest, LockLastsItsTimeAndThenStartsAfresh) {
    fail(10);
    // The failures came from "a" and the checks come from "b", so it is the lock on the nickname
    // that is seen here.
    for (int i = 0; i < 200; ++i) EXPECT_FALSE(throttle_.mayCheck("kim", "b"));
    clock_.advance(59s);
    EXPECT_FALSE(throttle_.mayCheck("kim", "b")) << "held-back checks must not end the lock";
    clock_.advance(1s);
    EXPECT_TRUE(throttle_.mayCheck("kim", "b"));
    // One failure is within the three free ones. Had the earlier ten been kept, this would be the
    // eleventh and the nickname would be held back again.
    fail(1, "kim", "b");
    EXPECT_TRUE(throttle_.mayCheck("kim", "b")) << "a served lock forgets its failures";
}

TEST_F(LoginThrottleTest, SuccessClearsTheNicknameOnly) {
    fail(4);
    throttle_.succeeded("kim");
    // Four failures would cost a 1 s wait and the clock has not moved, so only the success can
    // explain this.
    EXPECT_TRUE(throttle_.mayCheck("kim", "c"));
    EXPECT_TRUE(throttle_.mayCheck("lee", "a")) << "other keys are untouched";
}

TEST_F(LoginThrottleTest, OneAddressGuessingManyNicknamesIsLockedToo) {
    // Ten different nicknames fail once each, so no nickname reaches its own limit while the
    // address reaches its lock at ten.
    for (int i = 0; i < 10; ++i) throttle_.failed("n" + std::to_string(i), "attacker");
    EXPECT_FALSE(throttle_.mayCheck("fresh", "attacker"));
    EXPECT_TRUE(throttle_.mayCheck("fresh", "elsewhere"));
    EXPECT_TRUE(throttle_.mayCheck("n1", "elsewhere")) << "one failure each is below the delay";
    clock_.advance(60s);
    EXPECT_TRUE(throttle_.mayCheck("fresh", "attacker"));
}

TEST(LoginAddressesTest, OnlyTheLastLoginsAddressWithinTheWindow) {
    FakeClock clock;
    LoginAddresses book(24h, clock.source());
    EXPECT_FALSE(book.mayWrite("kim", "a")) << "never logged in";
    book.remember("kim", "a");
    EXPECT_TRUE(book.mayWrite("kim", "a"));
    EXPECT_FALSE(book.mayWrite("kim", "b"));
    EXPECT_FALSE(book.mayWrite("lee", "a"));
    // A nickname has one remembered address, so this replaces "a" and starts a new window.
    book.remember("kim", "b");
    EXPECT_FALSE(book.mayWrite("kim", "a")) << "a newer login elsewhere moves the right";
    // The window includes its end: at exactly 24 hours the address may still write, and 1 ms later
    // it may not.
    clock.advance(24h);
    EXPECT_TRUE(book.mayWrite("kim", "b"));
    clock.advance(1ms);
    EXPECT_FALSE(book.mayWrite("kim", "b"));
}

}  // namespace
