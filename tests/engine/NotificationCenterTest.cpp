/*
 * Exercises observer registration, posting and removal on one notification centre per test. The
 * callbacks append to a local vector of strings, so a single comparison checks both who was called
 * and in what order. Owners are just addresses of local ints, used as identities. The
 * parameterised fixture lets the first observer alter the list while a post is running and then
 * posts again, which separates the effect on the running post from the effect on the next one. The
 * last two tests cover nested posts and a callback that removes itself.
 */
#include "eng/NotificationCenter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using eng::NotificationCenter;

TEST(NotificationCenter, PostReachesObserversOfThatNameInOrderWithTheText) {
    NotificationCenter centre;
    std::vector<std::string> heard;
    // Only the addresses matter, as owner keys; the values are not read.
    int a = 0, b = 0, c = 0;
    centre.addObserver(&a, "notification", [&](const std::string& s) { heard.push_back("a" + s); });
    centre.addObserver(&b, "other", [&](const std::string& s) { heard.push_back("b" + s); });
    centre.addObserver(&c, "notification", [&](const std::string& s) { heard.push_back("c" + s); });

    centre.post("notification", "1");
    // No observer has this name, so the text "2" must not show up in the result.
    centre.post("nobody", "2");

    EXPECT_EQ(heard, (std::vector<std::string>{"a1", "c1"}));
}

TEST(NotificationCenter, RemovalByOwnerOrByName) {
    NotificationCenter centre;
    std::vector<std::string> heard;
    int owner = 0, other = 0;
    centre.addObserver(&owner, "x", [&](const std::string&) { heard.push_back("owner x"); });
    centre.addObserver(&owner, "y", [&](const std::string&) { heard.push_back("owner y"); });
    centre.addObserver(&other, "x", [&](const std::string&) { heard.push_back("other x"); });

    // Owner and name together select one registration: "owner x" goes, while "owner y" and "other
    // x" stay.
    centre.removeObserver(&owner, "x");
    centre.post("x");
    centre.post("y");
    // Without a name, all that the owner still has is dropped, so the second post of "y" reaches
    // nobody.
    centre.removeObserver(&owner);
    centre.post("y");

    EXPECT_EQ(heard, (std::vector<std::string>{"other x", "owner y"}));
    // The one left is the "x" of `other`.
    EXPECT_EQ(centre.observerCount(), 1u);
}

// Three observers of one name; the first one's callback changes the list mid-post.
struct ChangeInsidePost {
    const char* what;
    // Selects the branch of the switch that the first callback runs; 0 to 4 are the values in use.
    int change;  // see apply()
    std::vector<std::string> firstPost;
    std::vector<std::string> secondPost;
};

class NotificationChangeInsidePost : public testing::TestWithParam<ChangeInsidePost> {};

TEST_P(NotificationChangeInsidePost, LaterObserversSeeTheChangeAtOnce) {
    NotificationCenter centre;
    std::vector<std::string> heard;
    int a = 0, b = 0, c = 0, d = 0;
    const int change = GetParam().change;
    centre.addObserver(&a, "n", [&](const std::string&) {
        heard.push_back("a");
        switch (change) {
            case 0:
                centre.removeObserver(&a);
                break;
            case 1:
                centre.removeObserver(&b);
                break;
            case 2:
                centre.removeObserver(&c, "n");
                break;
            case 3:
                centre.clear();
                break;
            case 4:
                centre.addObserver(&d, "n", [&](const std::string&) { heard.push_back("d"); });
                break;
        }
    });
    centre.addObserver(&b, "n", [&](const std::string&) { heard.push_back("b"); });
    centre.addObserver(&c, "n", [&](const std::string&) { heard.push_back("c"); });

    centre.post("n");
    EXPECT_EQ(heard, GetParam().firstPost) << GetParam().what;
    // Emptied so that the second post is compared on its own.
    heard.clear();
    centre.post("n");
    EXPECT_EQ(heard, GetParam().secondPost) << GetParam().what;
}

// For "removes the next", `a` takes out `b` before its turn, so the first post gives a, c; the
// second finds nothing more to remove and gives the same. "Removes itself" still lets `b` and `c`
// hear the first post.
INSTANTIATE_TEST_SUITE_P(
    Cases, NotificationChangeInsidePost,
    testing::Values(ChangeInsidePost{"removes itself", 0, {"a", "b", "c"}, {"b", "c"}},
                    ChangeInsidePost{"removes the next", 1, {"a", "c"}, {"a", "c"}},
                    ChangeInsidePost{"removes the last by name", 2, {"a", "b"}, {"a", "b"}},
                    ChangeInsidePost{"clears everything", 3, {"a"}, {}},
                    // Each post by `a` adds one more `d`, heard from the following post on.
                    ChangeInsidePost{
                        "adds an observer", 4, {"a", "b", "c"}, {"a", "b", "c", "d"}}));

// The outer post calls `a`, which posts "inner"; that reaches `b`, which removes `c` before the
// outer loop gets to it.
TEST(NotificationCenter, ObserverRemovedByAnotherDuringNestedPostIsNotCalledByTheOuterPost) {
    NotificationCenter centre;
    std::vector<std::string> heard;
    int a = 0, b = 0, c = 0;
    centre.addObserver(&a, "outer", [&](const std::string&) {
        heard.push_back("a");
        centre.post("inner");
    });
    centre.addObserver(&b, "inner", [&](const std::string&) {
        heard.push_back("b");
        centre.removeObserver(&c);
    });
    centre.addObserver(&c, "outer", [&](const std::string&) { heard.push_back("c"); });

    centre.post("outer");

    EXPECT_EQ(heard, (std::vector<std::string>{"a", "b"}));
    // Only `a` is left under "outer"; `b` is registered under "inner" and is not counted here.
    EXPECT_EQ(centre.observerCount("outer"), 1u);
}

TEST(NotificationCenter, ObserverDestroyingItsOwnCaptureInsidePostIsSafe) {
    NotificationCenter centre;
    int owner = 0;
    auto text = std::make_shared<std::string>("kept");
    std::string seen;
    // The callback holds the only other reference; removing itself must not destroy the
    // callback while it still runs.
    centre.addObserver(&owner, "n", [&, text](const std::string&) {
        centre.removeObserver(&owner);
        centre.clear();
        // Reads the capture after both removals; had either destroyed the callback, `text` would
        // be gone by now.
        seen = *text;
    });
    // From here on the string lives exactly as long as the stored callback.
    text.reset();
    centre.post("n");
    EXPECT_EQ(seen, "kept");
}

}  // namespace
