// The whole game from its start scene against the real server, two runs on one data folder. The
// first run taps past the logos, is offered the free coins, creates a nickname, plays a goal kick
// to its game over and returns to the lobby: the records and items are then on the server. Before
// the second run another session of the same account raises the records of the first three
// events; the second run logs in by itself, downloads items and records, and finds golf unlocked.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>

#include "HttpExchange.h"
#include "Program.h"
#include "ServerProcess.h"
#include "eng/Settings.h"

namespace e2e {
namespace {

using nlohmann::json;

constexpr const char* kNickname = "cat7";
constexpr const char* kPassword = "mew mew";
constexpr const char* kFreeCoins = "Get 10000 free coins \n and save items \n after set nickname";
// The first menu card of the goal kick in window points (see the goal-kick session test).
constexpr float kFirstCard[] = {140, 468};

class LobbySessionTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!std::filesystem::exists(std::filesystem::path(TW_ASSET_DIR) / "Image"))
            GTEST_SKIP() << "no generated assets in " << TW_ASSET_DIR;
        ASSERT_TRUE(server.running());
        dir =
            std::filesystem::temp_directory_path() / ("tw-e2e-lobby-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir / "data");
        ::setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
    }
    void TearDown() override {
        if (program) program->finish();
        if (!dir.empty()) std::filesystem::remove_all(dir);
    }

    void Launch() {
        traffic.clear();
        program.emplace(std::vector<std::string>{
            "--headless", "--data-dir", (dir / "data").string(), "--asset-dir", TW_ASSET_DIR,
            "--size", "1280x720", "--seed", "7", "--server", server.baseUrl(), "--scenario", "-"});
    }
    // Ends the run and returns its exit code (the program is gone afterwards).
    int Finish() {
        const Finished finished = program->finish();
        program.reset();
        EXPECT_TRUE(finished.err.find("error") == std::string::npos) << finished.err;
        return finished.exitCode;
    }
    void Send(const json& line) { program->write(line.dump() + "\n"); }
    json Dump() {
        Send({{"dump", "state"}});
        std::string line;
        if (program->readLine(line)) {
            json dump = json::parse(line);
            // Each dump hands over the traffic since the last one; the run's whole log is kept.
            if (dump.is_object() && dump["http"].is_array())
                for (const json& entry : dump["http"]) traffic.push_back(entry);
            return dump;
        }
        // The run stopped (a line it refused): say why once, then let the checks fail.
        const Finished finished = program->finish();
        program.reset();
        ADD_FAILURE() << "the program stopped: " << finished.err;
        throw std::runtime_error("the program stopped");
    }
    // Runs the game a little at a time until `done` holds for a dump (the server answers in real
    // time, the game runs in its own); the last dump either way.
    template <class Done>
    json WaitFor(Done done, int steps = 100) {
        json dump;
        for (int step = 0; step < steps; ++step) {
            Send({{"wait", 0.1}});
            dump = Dump();
            if (!dump.is_object() || done(dump)) return dump;
            ::usleep(20000);
        }
        return dump;
    }
    // The logos, the server's notice (read and closed) and the tap on to the lobby.
    json PastTheStartScene() {
        json dump = WaitFor([](const json& d) { return d["time"] > 1.1; });
        EXPECT_EQ(dump["scene"], "InitScene");
        const std::optional<json> notice = OpenBox(dump, 3);
        EXPECT_TRUE(notice.has_value()) << "the server sends a notice";
        if (notice) {
            EXPECT_EQ((*notice)["text"], "Welcome");
            Send({{"press", "Messagebox/type1/yeson.png"}});
        }
        Send({{"tap", {640, 360}}});
        return Dump();
    }
    static std::optional<json> OpenBox(const json& dump, int type) {
        for (const json& box : dump["boxes"])
            if (box["type"] == type && box["open"] == true) return box;
        return std::nullopt;
    }
    static bool Offers(const json& dump, const std::string& picture) {
        for (const json& menu : dump["menus"])
            if (menu["picture"] == picture) return true;
        return false;
    }
    static bool LabelShows(const json& dump, const std::string& text) {
        for (const json& label : dump["labels"])
            if (label["text"] == text) return true;
        return false;
    }
    // Where in this run's traffic the first entry of `kind` ("request" or "completion") with
    // `tag` and `text` in its reply (completions) or path (requests) stands; -1 when none does.
    int IndexOf(const std::string& kind, const std::string& tag, const std::string& text) const {
        for (std::size_t i = 0; i < traffic.size(); ++i) {
            const json& entry = traffic[i];
            if (!entry.contains(kind) || entry[kind]["tag"] != tag) continue;
            const std::string field = entry[kind].value(kind == "request" ? "path" : "reply", "");
            if (field.find(text) != std::string::npos) return static_cast<int>(i);
        }
        return -1;
    }
    // What the server holds for the account, through its own endpoints.
    std::string ServerSays(const std::string& path) {
        const eng::HttpResponse r =
            http.exchange(server.baseUrl() + path, std::string("nickname=") + kNickname);
        EXPECT_TRUE(r.succeeded) << r.error;
        return r.text();
    }

    testing_server::ServerProcess server;
    testing_server::HttpExchange http;
    std::filesystem::path dir;
    std::optional<Program> program;
    json traffic = json::array();
};

TEST_F(LobbySessionTest, ANewAccountPlaysAndTheNextStartLogsInWithTheServersRecords) {
    Launch();
    json dump = PastTheStartScene();
    ASSERT_TRUE(dump.is_object());
    dump = WaitFor([](const json& d) { return OpenBox(d, 3).has_value(); });
    ASSERT_EQ(dump["scene"], "GameView");
    ASSERT_EQ((*OpenBox(dump, 3))["text"], kFreeCoins);
    Send({{"press", "Messagebox/type1/yeson.png"}});

    Send({{"type", {{"placeholder", "Input nickname"}, {"text", kNickname}}}});
    Send({{"type", {{"placeholder", "Input password"}, {"text", kPassword}}}});
    Send({{"press", "Button/login.png"}});
    dump = WaitFor([](const json& d) { return OpenBox(d, 3).has_value(); });
    ASSERT_EQ((*OpenBox(dump, 3))["text"], "Log In Succeed");
    EXPECT_EQ(dump["globals"]["g_bLogIn"], true);
    EXPECT_EQ(dump["globals"]["g_iGameMoney"], 10000);
    EXPECT_TRUE(LabelShows(dump, std::string("NickName: ") + kNickname));
    EXPECT_FALSE(LabelShows(dump, "Password:")) << "the panel collapsed";
    const int created = IndexOf("completion", "LOGIN", "ID IS");
    ASSERT_GE(created, 0) << traffic.dump();
    EXPECT_GT(IndexOf("request", "ITEM", "/Tesa2/gameitem.php"), created)
        << "the new account gets the device's items";
    Send({{"press", "Messagebox/type1/yeson.png"}});
    dump = Dump();
    EXPECT_FALSE(Offers(dump, "Button/login.png"));
    EXPECT_FALSE(Offers(dump, "Button/golf.png")) << "golf starts locked";

    // A goal kick: one item bought, a stage game lost to the clock, the continue declined.
    Send({{"press", "Button/Soccer.png"}});
    dump = Dump();
    ASSERT_EQ(dump["scene"], "GameScene");
    Send({{"tap", {kFirstCard[0], kFirstCard[1]}}});
    Send({{"press", "Button/buybt.png"}});
    Send({{"press", "Button/startbtn.png"}});
    Send({{"press", "Messagebox/type4/yeson.png"}});
    Send({{"wait", 37}});
    dump = WaitFor([](const json& d) { return OpenBox(d, 10).has_value(); });
    ASSERT_TRUE(OpenBox(dump, 10).has_value()) << "the continue is offered";
    Send({{"press", "Item/noon.png"}});
    Send({{"wait", 4}});
    Send({{"press", "Button/yeson.png"}});
    dump = WaitFor([](const json& d) { return Offers(d, "Button/backbt.png"); });
    const int coins = dump["globals"]["g_iGameMoney"];
    EXPECT_EQ(dump["globals"]["g_GameRound"][0], 1);
    Send({{"press", "Button/backbt.png"}});
    dump = WaitFor([](const json& d) { return d["scene"] == "GameView"; });
    ASSERT_EQ(dump["scene"], "GameView");
    EXPECT_TRUE(LabelShows(dump, std::string("NickName: ") + kNickname)) << "still logged in";
    WaitFor([](const json&) { return false; }, 10);
    EXPECT_EQ(Finish(), 0);

    const std::string items = ServerSays("/Tesa2/gameitemrequest.php");
    EXPECT_NE(items.find("GameMoney" + std::to_string(coins) + "GameMoneyEnd"), std::string::npos)
        << items;
    EXPECT_NE(items.find("itemdata1End1"), std::string::npos) << items;
    EXPECT_NE(ServerSays("/Tesa2/gamedatarequest.php")
                  .find("point1"
                        "1"
                        "round1"),
              std::string::npos);

    // Another session of the same account reaches round 6 in the first three events.
    for (int code = 1; code <= 3; ++code) {
        const std::string body =
            std::string("nickname=") + kNickname +
            "&password=mew%20mew&gamemoney=0&curgamemoney=" + std::to_string(coins) +
            "&item01=1&item02=0&item03=0&item04=0&item05=0&gamecode=" + std::to_string(code) +
            "&gamepoint=0&gameround=6";
        const eng::HttpResponse r =
            http.exchange(server.baseUrl() + "/Tesa2/gamedataupdate.php", body);
        ASSERT_TRUE(r.succeeded) << r.code << " " << r.text();
    }

    {
        // What the second lobby builds from: the first run's rounds, too low for golf, so only
        // the game-data reply of that visit can open it.
        eng::Settings saved;
        ASSERT_TRUE(saved.open((dir / "data" / "settings.db").string()));
        EXPECT_EQ(saved.getInt("GameRound1"), 1) << "the goal kick's record of the first run";
        EXPECT_EQ(saved.getInt("GameRound2"), 0);
        EXPECT_EQ(saved.getInt("GameRound3"), 0);
        saved.close();
    }
    Launch();
    PastTheStartScene();
    dump = WaitFor(
        [](const json& d) { return d["scene"] == "GameView" && Offers(d, "Button/golf.png"); });
    ASSERT_TRUE(Offers(dump, "Button/golf.png")) << "the server's records unlock golf";
    const int loggedIn = IndexOf("completion", "POST1", "ID LI");
    ASSERT_GE(loggedIn, 0) << "the saved account logs in by itself: " << traffic.dump();
    EXPECT_GT(IndexOf("request", "ITEM", "/Tesa2/gameitemrequest.php"), loggedIn);
    EXPECT_GT(IndexOf("request", "gamedata", "/Tesa2/gamedatarequest.php"), loggedIn);
    EXPECT_EQ(IndexOf("request", "LOGIN", ""), -1) << "nothing was typed";
    EXPECT_EQ(dump["globals"]["g_bLogIn"], true) << "logged in by itself";
    EXPECT_EQ(dump["globals"]["g_GameRound"][2], 6);
    EXPECT_EQ(dump["globals"]["g_Itemcount"][0], 1);
    EXPECT_FALSE(OpenBox(dump, 3).has_value()) << "no free-coins offer with a saved nickname";
    EXPECT_TRUE(LabelShows(dump, std::string("NickName: ") + kNickname));
    EXPECT_EQ(Finish(), 0);
}

}  // namespace
}  // namespace e2e
