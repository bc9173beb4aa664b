// The verified-credential cache: it may spare the password hash only for the exact pair that
// passed it, against the same stored hash, within its lifetime and size bound.

#include "CredentialCache.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using server::CredentialCache;
using Clock = CredentialCache::Clock;

// The caches under test read time from now_, so a test moves the clock by changing that field and
// never has to sleep.
class CredentialCacheTest : public ::testing::Test {
  protected:
    // sodium_init() returns 1 when the library is already set up and -1 on failure, so a repeat
    // before each test passes as well.
    void SetUp() override { ASSERT_GE(sodium_init(), 0); }
    CredentialCache make(std::size_t entries, int seconds = 600) {
        // The lambda holds this, not a copy of the time, so a cache sees later changes to now_ but
        // must not outlive the fixture.
        return CredentialCache({entries, std::chrono::seconds(seconds)}, [this] { return now_; });
    }
    Clock::time_point now_ = Clock::time_point(std::chrono::hours(1));
};

TEST_F(CredentialCacheTest, OnlyTheExactPairAndStoredHashAreKnown) {
    CredentialCache cache = make(16);
    cache.remember("kim7", "pw 1&x", "$argon2id$A");
    struct Case {
        const char* nickname;
        const char* password;
        const char* storedHash;
        bool known;
    };
    // Every row asks about the single pair remembered above. The split row matters because "kim7"
    // + "pw 1&x" and "kim7p" + "w 1&x" join to the same text, so the boundary between the two has
    // to count.
    const Case cases[] = {
        {"kim7", "pw 1&x", "$argon2id$A", true},
        {"kim7", "pw 1&y", "$argon2id$A", false},  // wrong password
        {"kim7", "", "$argon2id$A", false},
        {"kim7", "pw 1&x ", "$argon2id$A", false},
        {"kim7p", "w 1&x", "$argon2id$A", false},  // the same bytes split differently
        {"Kim7", "pw 1&x", "$argon2id$A", false},
        {"lee", "pw 1&x", "$argon2id$A", false},
        {"kim7", "pw 1&x", "$argon2id$B", false},  // the password was changed since
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cache.knows(c.nickname, c.password, c.storedHash), c.known)
            << c.nickname << " / " << c.password << " / " << c.storedHash;
    }
}

TEST_F(CredentialCacheTest, AnEntryExpiresALifetimeAfterItsLastFullCheck) {
    CredentialCache cache = make(16, 60);
    cache.remember("kim7", "pw", "H");
    now_ += std::chrono::seconds(59);
    EXPECT_TRUE(cache.knows("kim7", "pw", "H")) << "a hit does not extend the lifetime...";
    // Now exactly 60 s have passed, and an entry as old as its lifetime is already expired.
    now_ += std::chrono::seconds(1);
    EXPECT_FALSE(cache.knows("kim7", "pw", "H")) << "...so the pair is checked in full again";
    // A new full check starts a new lifetime, so the pair is still known 119 s after the first
    // one.
    cache.remember("kim7", "pw", "H");
    now_ += std::chrono::seconds(59);
    EXPECT_TRUE(cache.knows("kim7", "pw", "H"));
}

TEST_F(CredentialCacheTest, PastTheBoundTheLeastRecentlyUsedPairGoes) {
    CredentialCache cache = make(2);
    cache.remember("a", "pa", "H");
    cache.remember("b", "pb", "H");
    // This hit makes "a" more recent than "b". Without it "a" would be the oldest pair and would
    // be dropped when "c" arrives.
    EXPECT_TRUE(cache.knows("a", "pa", "H"));
    cache.remember("c", "pc", "H");
    EXPECT_TRUE(cache.knows("a", "pa", "H"));
    EXPECT_FALSE(cache.knows("b", "pb", "H"));
    EXPECT_TRUE(cache.knows("c", "pc", "H"));
}

TEST_F(CredentialCacheTest, NoEntriesMeansNothingIsEverKnown) {
    // With a bound of zero remember() must still be callable, and it keeps nothing.
    CredentialCache cache = make(0);
    cache.remember("kim7", "pw", "H");
    EXPECT_FALSE(cache.knows("kim7", "pw", "H"));
}

}  // namespace
