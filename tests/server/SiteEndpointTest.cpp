// The web site as a browser meets it: the real server on a store seeded behind its back (with a
// nickname an older server let hold markup), pages fetched over HTTP with their headers.

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <memory>

#include "AccountStore.h"
#include "PageFetch.h"
#include "ServerProcess.h"
#include "SiteSeed.h"
#include "shared/ServerRequest.h"

namespace {

using testing_server::Fetch;
using testing_server::Fetched;
using testing_server::ServerProcess;

using testing_server::kMarkupName;
constexpr const char* kMarkupPath = "/player/%3Cb%3Ebo%3C%2Fb%3E%26%27%22";

class SiteEndpointTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        char pattern[] = "/tmp/tw-site-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        const std::string database = "sqlite:" + dir_ + "/server.sqlite";
        {
            std::string error;
            auto store = server::AccountStore::open(database, error);
            ASSERT_NE(store, nullptr) << error;
            testing_server::SeedGoalKickLeaders(*store);
            // One more than a table shows, with distinct points 1..101.
            for (int i = 1; i <= 101; ++i)
                testing_server::PlayRecord(*store, "p" + std::to_string(i), 2, i, 1);
        }
        server_ = std::make_unique<ServerProcess>(std::vector<std::string>{"--database", database});
    }
    static void TearDownTestSuite() {
        server_.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    void SetUp() override { ASSERT_TRUE(server_ && server_->running()); }

    static Fetched get(const std::string& path, const std::vector<std::string>& headers = {},
                       const std::string& method = "GET") {
        return Fetch(server_->baseUrl() + path, method, headers);
    }
    static int rows(const std::string& html, std::size_t from = 0,
                    std::size_t to = std::string::npos) {
        int count = 0;
        for (std::size_t at = html.find("</td></tr>", from); at < to;
             at = html.find("</td></tr>", at + 1))
            ++count;
        return count;
    }

    static inline std::string dir_;
    static inline std::unique_ptr<ServerProcess> server_;
};

TEST_F(SiteEndpointTest, EachPathAnswersItsPageOrNotFound) {
    struct Case {
        const char* path;
        long status;
        const char* shows;
    };
    const Case cases[] = {
        {"/", 200, "Can knock-down"},
        {"/event/1", 200, "Goal kick - Tumblewick records"},
        {"/event/6", 200, "No records yet"},
        {"/player/amy", 200, "Records of amy"},
        {"/event/0", 404, "No such page"},
        {"/event/7", 404, "No such page"},
        {"/event/01", 404, "No such page"},
        {"/event/1x", 404, "No such page"},
        {"/event/", 404, "No such page"},
        {"/player/nobody", 404, "No player of that nickname"},
        {"/player/", 404, "No player of that nickname"},
    };
    for (const Case& c : cases) {
        const Fetched page = get(c.path);
        EXPECT_EQ(page.status, c.status) << c.path << " " << page.error;
        EXPECT_NE(page.body.find(c.shows), std::string::npos) << c.path;
        EXPECT_EQ(page.header("content-type"), "text/html; charset=utf-8") << c.path;
        EXPECT_EQ(page.header("cache-control"), "no-cache") << c.path;
        EXPECT_EQ(page.header("vary"), "Accept-Language") << c.path;
        EXPECT_EQ(page.header("connection"), "close") << c.path;
    }
}

TEST_F(SiteEndpointTest, AnEventPageRanksTheTopHundredOfEachModeWithSharedRanks) {
    const Fetched many = get("/event/2");
    ASSERT_EQ(many.status, 200);
    const std::size_t stage = many.body.find("Stage mode</h3>");
    ASSERT_NE(stage, std::string::npos);
    EXPECT_EQ(rows(many.body, 0, stage), 100) << "ranking table";
    EXPECT_NE(many.body.find(">p101</a>"), std::string::npos);
    EXPECT_EQ(many.body.find(">p1</a>"), std::string::npos) << "the 101st is left out";
    EXPECT_EQ(rows(many.body, stage), 0) << "round 1 reached clears nothing";

    const Fetched one = get("/event/1");
    ASSERT_EQ(one.status, 200);
    const std::string& html = one.body;
    // Points: markup 150, amy 120, cat and dan 90 share third.
    const std::size_t cat = html.find(">cat</a></td><td class=\"n\">90<");
    const std::size_t dan = html.find(">dan</a></td><td class=\"n\">90<");
    ASSERT_NE(cat, std::string::npos);
    ASSERT_NE(dan, std::string::npos);
    const std::string third = "<tr class=\"top\"><td class=\"n\">3</td>";
    EXPECT_EQ(html.rfind(third, cat), html.rfind("<tr", cat));
    EXPECT_EQ(html.rfind(third, dan), html.rfind("<tr", dan));
    EXPECT_NE(html.find(">cat</a></td><td class=\"n\">15 (All clear)<"), std::string::npos);
    EXPECT_LT(html.find(">amy</a></td><td class=\"n\">5<"),
              html.find(">dan</a></td><td class=\"n\">1<"))
        << "rounds cleared, highest first";
}

TEST_F(SiteEndpointTest, ANicknameHoldingMarkupIsTextAndItsLinkFindsThePlayer) {
    for (const char* path : {"/", "/event/1"}) {
        const Fetched page = get(path);
        ASSERT_EQ(page.status, 200);
        EXPECT_EQ(page.body.find("<b>"), std::string::npos) << path;
        EXPECT_NE(page.body.find(std::string("href=\"") + kMarkupPath +
                                 "\">&lt;b&gt;bo&lt;/b&gt;&amp;&#39;&quot;</a>"),
                  std::string::npos)
            << path;
    }
    const Fetched player = get(kMarkupPath);
    EXPECT_EQ(player.status, 200);
    EXPECT_NE(player.body.find("<h2>Records of &lt;b&gt;bo&lt;/b&gt;&amp;&#39;&quot;</h2>"),
              std::string::npos);
    const Fetched missing = get("/player/%3Cscript%3Ex");
    EXPECT_EQ(missing.status, 404);
    EXPECT_EQ(missing.body.find("<script>"), std::string::npos);
    EXPECT_NE(missing.body.find("&lt;script&gt;x"), std::string::npos);
    EXPECT_NE(missing.header("content-security-policy").find("default-src 'none'"),
              std::string::npos);
}

TEST_F(SiteEndpointTest, AnUnchangedPageIsNotSentAgainAndANewRecordChangesIt) {
    const Fetched first = get("/event/5");
    ASSERT_EQ(first.status, 200);
    const std::string tag = first.header("etag");
    ASSERT_FALSE(tag.empty());
    const Fetched again = get("/event/5", {"If-None-Match: " + tag});
    EXPECT_EQ(again.status, 304);
    EXPECT_TRUE(again.body.empty());

    // A game over through the game's own protocol, from a new account.
    const wire::ServerRequest create = wire::AccountRequest(true, "newbie", "pw", 0);
    ASSERT_EQ(Fetch(server_->baseUrl() + create.path, "POST", {}, create.body).status, 200);
    const wire::GameoverValues game{"newbie", "pw", 10, 10, 5, 777, 4};
    const std::array<int, 5> items{};
    const wire::ServerRequest over = wire::GameoverRequest(game, items);
    ASSERT_EQ(Fetch(server_->baseUrl() + over.path, "POST", {}, over.body).status, 200);

    const Fetched changed = get("/event/5", {"If-None-Match: " + tag});
    EXPECT_EQ(changed.status, 200);
    EXPECT_NE(changed.header("etag"), tag);
    EXPECT_NE(changed.body.find(">newbie</a></td><td class=\"n\">777<"), std::string::npos);
    EXPECT_NE(changed.body.find(">newbie</a></td><td class=\"n\">3<"), std::string::npos);
}

TEST_F(SiteEndpointTest, TheBrowsersLanguageChoosesKorean) {
    const Fetched korean = get("/event/1", {"Accept-Language: ko-KR,ko;q=0.9,en;q=0.5"});
    ASSERT_EQ(korean.status, 200);
    EXPECT_EQ(korean.header("content-language"), "ko");
    EXPECT_NE(korean.body.find("<html lang=\"ko\">"), std::string::npos);
    for (const char* text : {"<h2>골킥</h2>", "랭킹모드", "스테이지모드", "순위", "15 (올 클리어)"})
        EXPECT_NE(korean.body.find(text), std::string::npos) << text;
    const Fetched english = get("/event/1", {"Accept-Language: en-GB,ko;q=0.5"});
    EXPECT_EQ(english.header("content-language"), "en");
    EXPECT_NE(english.header("etag"), korean.header("etag"));
}

TEST_F(SiteEndpointTest, TheSiteKeepsTheGameEndpointsMethodsAndLimits) {
    const Fetched head = get("/event/1", {}, "HEAD");
    EXPECT_EQ(head.status, 200);
    EXPECT_TRUE(head.body.empty());
    EXPECT_FALSE(head.header("etag").empty());
    EXPECT_EQ(get("/event/1", {}, "PUT").status, 405);
    EXPECT_EQ(get("/Tesa2/notice.php").status, 405) << "the game's paths stay POST only";
    EXPECT_EQ(get("/elsewhere").status, 405);
    EXPECT_EQ(Fetch(server_->baseUrl() + "/", "POST", {}, "nation=1").status, 404)
        << "a POST to a page is the game service's unknown path";
    EXPECT_EQ(get("/", {"Content-Length: 70000"}).status, 413);
    EXPECT_EQ(get("/", {"Content-Encoding: gzip"}).status, 415);
    EXPECT_TRUE(server_->alive());
}

}  // namespace
