/*
 * Checks which addresses may be opened and how they are handed on, first to a callback and then to
 * an xdg-open process. The opener, the list of opened URLs and PATH belong to the whole process,
 * so the tests set them up before use and the fixtures put them back afterwards. The process tests
 * swap PATH for a temporary folder, which decides whether an xdg-open can be found at all.
 */
#include "eng/Platform.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <thread>

#include "TempFolder.h"

namespace {

namespace platform = eng::platform;

struct UrlCase {
    const char* url;
    bool openable;
};

class PlatformUrl : public testing::TestWithParam<UrlCase> {
  protected:
    // The installed opener captures a local vector of the test by reference, so it must not
    // outlive the test.
    void TearDown() override {
        platform::setURLOpener(nullptr);
        platform::clearOpenedURLs();
    }
};

TEST_P(PlatformUrl, OnlyPlainWebAddressesReachTheOpener) {
    std::vector<std::string> handed;
    platform::setURLOpener([&](const std::string& url) {
        handed.push_back(url);
        return true;
    });
    platform::clearOpenedURLs();
    const UrlCase c = GetParam();

    EXPECT_EQ(platform::isOpenableURL(c.url), c.openable) << c.url;
    // The opener returns true whenever it is called, so a false here means the URL was refused
    // before reaching it.
    EXPECT_EQ(platform::openURL(c.url), c.openable) << c.url;
    // Refused URLs are recorded too.
    EXPECT_EQ(platform::openedURLs(), std::vector<std::string>{c.url});
    EXPECT_EQ(handed.size(), c.openable ? 1u : 0u) << c.url;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PlatformUrl,
    testing::Values(UrlCase{"https://example.org/app?id=1&x=2", true},
                    UrlCase{"http://127.0.0.1:8080/", true}, UrlCase{"HTTPS://EXAMPLE.ORG", true},
                    UrlCase{"https://", false}, UrlCase{"file:///etc/passwd", false},
                    UrlCase{"javascript:alert(1)", false}, UrlCase{"market://details?id=x", false},
                    UrlCase{"--help", false}, UrlCase{"", false},
                    UrlCase{"https://a.org/ --new-window", false},
                    UrlCase{"https://a.org/\n--x", false}, UrlCase{" https://a.org/", false},
                    UrlCase{"httpsx://a.org/", false}));

TEST(Platform, WithoutAnOpenerNothingOpensButTheCallIsRecorded) {
    platform::setURLOpener(nullptr);
    platform::clearOpenedURLs();
    EXPECT_FALSE(platform::openURL("https://example.org/"));
    EXPECT_EQ(platform::openedURLs(), std::vector<std::string>{"https://example.org/"});
    platform::clearOpenedURLs();
    EXPECT_TRUE(platform::openedURLs().empty());
}

// A stand-in xdg-open on PATH that writes down its arguments, one per line.
class FakeXdgOpen : public testing::Test {
  protected:
    void SetUp() override {
        script_ = dir_.file("xdg-open");
        // The script writes to args.tmp and then renames it, so a reader that sees "args" sees it
        // complete. It calls mv by its full path because PATH holds only the temporary folder.
        engtest::writeBytes(script_,
                            "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > " +
                                dir_.file("args.tmp") + "\n/bin/mv " + dir_.file("args.tmp") + " " +
                                dir_.file("args") + "\n");
        ::chmod(script_.c_str(), 0700);
        // Copied, because setenv may invalidate the pointer; left empty if PATH was not set, so
        // that TearDown can tell the two apart.
        if (const char* p = std::getenv("PATH")) oldPath_ = p;
        setenv("PATH", dir_.path().c_str(), 1);
    }
    void TearDown() override {
        if (oldPath_)
            setenv("PATH", oldPath_->c_str(), 1);
        else
            unsetenv("PATH");
    }
    // The child runs on its own; wait for its file rather than for a fixed time.
    std::string argsWritten() {
        // Gives up after 500 waits of 10 ms, about 5 seconds.
        for (int i = 0; i < 500 && !std::filesystem::exists(dir_.file("args")); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return engtest::readBytes(dir_.file("args"));
    }

    engtest::TempFolder dir_;
    std::string script_;
    std::optional<std::string> oldPath_;
};

TEST_F(FakeXdgOpen, GetsTheUrlAsOneArgumentWithNoShellInBetween) {
    // A shell would expand these; as one argv entry they reach xdg-open untouched.
    const std::string url = "https://example.org/$(touch${IFS}pwned)?a=1;b=`id`&c=$HOME";
    ASSERT_TRUE(platform::isOpenableURL(url));
    ASSERT_TRUE(platform::openWithXdgOpen(url));
    // The script ends each argument with a newline, so this exact text means one argument,
    // unchanged.
    EXPECT_EQ(argsWritten(), url + "\n");
    EXPECT_FALSE(std::filesystem::exists(dir_.file("pwned")));
}

TEST_F(FakeXdgOpen, RefusesWhatIsNotAWebAddress) {
    // The function checks the address itself and does not rely on openURL having done so.
    EXPECT_FALSE(platform::openWithXdgOpen("file:///etc/passwd"));
    EXPECT_FALSE(platform::openWithXdgOpen("--version"));
}

TEST(Platform, MissingXdgOpenIsAFailureNotACrash) {
    // With an empty folder as the whole PATH there is no xdg-open to start, and the call has to
    // report that as false.
    engtest::TempFolder empty;
    std::optional<std::string> old;
    if (const char* p = std::getenv("PATH")) old = p;
    setenv("PATH", empty.path().c_str(), 1);
    EXPECT_FALSE(platform::openWithXdgOpen("https://example.org/"));
    if (old) setenv("PATH", old->c_str(), 1);
}

}  // namespace
