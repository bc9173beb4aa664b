// The web site in a real headless Chromium (Debian's, driven through chromedriver): pages render
// and link up, a nickname holding markup reads as text, a game over shows on the next load, and
// the Korean page reads in Korean. TW_SITE_SCREENSHOTS=DIR keeps the screenshots (docs/ holds
// the ones looked at).

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>

#include "AccountStore.h"
#include "PageFetch.h"
#include "ServerProcess.h"
#include "SiteSeed.h"
#include "WebDriver.h"
#include "shared/ServerRequest.h"

namespace {

using testing_server::Fetch;
using testing_server::ServerProcess;
using testing_server::WebDriver;

using testing_server::kMarkupName;

void KeepScreenshot(WebDriver& browser, const std::string& name) {
    const std::string dir = testing_server::ScreenshotDir();
    if (dir.empty()) return;
    const std::vector<unsigned char> png = browser.screenshot();
    ASSERT_FALSE(png.empty()) << browser.error();
    std::ofstream(dir + "/" + name, std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
}

class SiteBrowserTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        char pattern[] = "/tmp/tw-site-browser-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        const std::string database = "sqlite:" + dir_ + "/server.sqlite";
        {
            std::string error;
            auto store = server::AccountStore::open(database, error);
            ASSERT_NE(store, nullptr) << error;
            testing_server::SeedGoalKickLeaders(*store);
            testing_server::PlayRecord(*store, "amy", 3, 48, 9);
        }
        server_ = std::make_unique<ServerProcess>(std::vector<std::string>{"--database", database});
        browser_ = std::make_unique<WebDriver>();
    }
    static void TearDownTestSuite() {
        browser_.reset();
        server_.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    void SetUp() override { ASSERT_TRUE(server_ && server_->running()); }

    // The English browser, started by the first test that needs it (each browser is a second or
    // more of a loaded machine's time).
    static WebDriver& english() {
        if (!browser_) browser_ = std::make_unique<WebDriver>();
        return *browser_;
    }

    static std::string url(const std::string& path) { return server_->baseUrl() + path; }
    // The texts of every match, in document order.
    static std::vector<std::string> texts(WebDriver& browser, const std::string& css) {
        std::vector<std::string> found;
        for (const std::string& element : browser.findAll(css))
            found.push_back(browser.text(element));
        return found;
    }
    // A click's navigation may still be under way when the command returns.
    static bool waitForUrl(WebDriver& browser, const std::string& expected) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (std::chrono::steady_clock::now() < deadline) {
            if (browser.currentUrl() == expected) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }
    static void gameover(const std::string& nickname, int code, int point, int round) {
        const wire::ServerRequest create = wire::AccountRequest(true, nickname, "pw", 0);
        Fetch(url(create.path), "POST", {}, create.body);
        const std::array<int, 5> items{};
        const wire::ServerRequest over =
            wire::GameoverRequest({nickname, "pw", 10, 10, code, point, round}, items);
        ASSERT_EQ(Fetch(url(over.path), "POST", {}, over.body).status, 200);
    }

    static inline std::string dir_;
    static inline std::unique_ptr<ServerProcess> server_;
    static inline std::unique_ptr<WebDriver> browser_;
};

TEST_F(SiteBrowserTest, PagesRenderAndLinkFromTheEventsToTheirPlayers) {
    WebDriver& browser = english();
    ASSERT_TRUE(browser.ok()) << browser.error();
    ASSERT_TRUE(browser.navigate(url("/"))) << browser.error();
    EXPECT_EQ(browser.title(), "Tumblewick records");
    EXPECT_EQ(texts(browser, "nav a"),
              (std::vector<std::string>{"Goal kick", "Can knock-down", "Basketball", "Golf",
                                        "Shooting", "Heading"}));
    KeepScreenshot(browser, "site-index.png");

    const auto goalKick = browser.find("nav a[href='/event/1']");
    ASSERT_TRUE(goalKick);
    ASSERT_TRUE(browser.click(*goalKick)) << browser.error();
    ASSERT_TRUE(waitForUrl(browser, url("/event/1")));
    EXPECT_EQ(browser.title(), "Goal kick - Tumblewick records");
    const auto rows = texts(browser, "section:first-of-type tbody tr");
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0], std::string("1 ") + kMarkupName + " 150");
    EXPECT_EQ(rows[1], "2 amy 120");
    EXPECT_EQ(rows[2], "3 cat 90");
    EXPECT_EQ(rows[3], "3 dan 90");
    EXPECT_EQ(texts(browser, "section:last-of-type tbody tr")[0], "1 cat 15 (All clear)");
    KeepScreenshot(browser, "site-event.png");
}

TEST_F(SiteBrowserTest, ANicknameHoldingMarkupIsShownAsTextAndItsLinkWorks) {
    WebDriver& browser = english();
    ASSERT_TRUE(browser.ok()) << browser.error();
    ASSERT_TRUE(browser.navigate(url("/event/1"))) << browser.error();
    EXPECT_TRUE(browser.findAll("main b").empty()) << "no element was made of the nickname";
    const auto link = browser.find("section:first-of-type tbody tr:first-child a");
    ASSERT_TRUE(link);
    EXPECT_EQ(browser.text(*link), kMarkupName);
    ASSERT_TRUE(browser.click(*link)) << browser.error();
    ASSERT_TRUE(waitForUrl(browser, url("/player/%3Cb%3Ebo%3C%2Fb%3E%26%27%22")))
        << browser.currentUrl();
    EXPECT_EQ(texts(browser, "h2"),
              (std::vector<std::string>{std::string("Records of ") + kMarkupName}));
    EXPECT_TRUE(browser.findAll("main b").empty());
    EXPECT_EQ(texts(browser, "tbody tr")[0], "Goal kick 150 2");
}

TEST_F(SiteBrowserTest, ANewGameOverRecordShowsOnTheNextLoad) {
    WebDriver& browser = english();
    ASSERT_TRUE(browser.ok()) << browser.error();
    ASSERT_TRUE(browser.navigate(url("/event/4"))) << browser.error();
    EXPECT_EQ(texts(browser, "section:first-of-type p"),
              (std::vector<std::string>{"No records yet"}));

    gameover("golfer", 4, 310, 8);
    ASSERT_TRUE(browser.navigate(url("/event/4"))) << browser.error();
    EXPECT_EQ(texts(browser, "section:first-of-type tbody tr"),
              (std::vector<std::string>{"1 golfer 310"}));
    EXPECT_EQ(texts(browser, "section:last-of-type tbody tr"),
              (std::vector<std::string>{"1 golfer 7"}));

    gameover("putter", 4, 500, 3);
    ASSERT_TRUE(browser.refresh()) << browser.error();
    EXPECT_EQ(texts(browser, "section:first-of-type tbody tr"),
              (std::vector<std::string>{"1 putter 500", "2 golfer 310"}));
}

TEST_F(SiteBrowserTest, TheKoreanPageReadsInKorean) {
    WebDriver korean("ko-KR,ko");
    ASSERT_TRUE(korean.ok()) << korean.error();
    ASSERT_TRUE(korean.navigate(url("/event/1"))) << korean.error();
    const auto html = korean.find("html");
    ASSERT_TRUE(html);
    EXPECT_EQ(korean.attribute(*html, "lang"), "ko");
    EXPECT_EQ(korean.title(), "골킥 - 텀블윅 기록");
    EXPECT_EQ(texts(korean, "h3"), (std::vector<std::string>{"랭킹모드", "스테이지모드"}));
    EXPECT_EQ(texts(korean, "section:first-of-type th"),
              (std::vector<std::string>{"순위", "닉네임", "점수"}));
    EXPECT_EQ(texts(korean, "section:last-of-type tbody tr")[0], "1 cat 15 (올 클리어)");
    KeepScreenshot(korean, "site-event-korean.png");

    ASSERT_TRUE(korean.navigate(url("/player/amy"))) << korean.error();
    EXPECT_EQ(texts(korean, "h2"), (std::vector<std::string>{"amy 님의 기록"}));
    EXPECT_EQ(texts(korean, "tbody tr")[1], "깡통 맞히기 기록 없음 기록 없음");
    KeepScreenshot(korean, "site-player-korean.png");
}

}  // namespace
