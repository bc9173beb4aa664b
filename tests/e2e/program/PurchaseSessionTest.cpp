// Coin purchases end to end: the headless program, the desktop store simulation signing with its
// own key pair, and the real server trusting only that store's public key. The lobby's shop
// buys the 10-coin pack and shows the credited balance, the server keeping the order; an event's
// not-enough-coins offer buys the smallest pack and offers the continue again with the new
// balance; a store that answers "error" lets the lost game go on to its results. A game with a
// store purchase, recorded, plays back to the same frames with neither the server nor the store.

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "Program.h"
#include "ReplayText.h"
#include "ServerProcess.h"

namespace e2e {
namespace {

using nlohmann::json;

constexpr int kTenPackCoins = 10000;      // "item0010", the server's default catalogue
constexpr int kSmallestPackCoins = 1000;  // "item001"

class PurchaseSessionTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!std::filesystem::exists(std::filesystem::path(TW_ASSET_DIR) / "Image"))
            GTEST_SKIP() << "no generated assets in " << TW_ASSET_DIR;
        dir = std::filesystem::temp_directory_path() /
              ("tw-e2e-purchase-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir / "data");
        std::filesystem::create_directories(dir / "config" / "tumblewick");
        ::setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
        // The store the game's data folder holds is the one the server is told to trust.
        const Finished key = run({"--print-store-key", "--data-dir", (dir / "data").string()});
        ASSERT_EQ(key.exitCode, 0) << key.err;
        std::string hex = key.out.substr(0, key.out.find('\n'));
        ASSERT_EQ(hex.size(), 64u) << key.out;
        server.emplace(std::vector<std::string>{"--store-public-key", hex});
        ASSERT_TRUE(server->running());
    }
    void TearDown() override {
        if (program) program->finish();
        server.reset();
        if (!dir.empty()) std::filesystem::remove_all(dir);
    }

    void StoreAnswers(const std::string& answer) {
        std::ofstream(dir / "config" / "tumblewick" / "config.json")
            << json{{"storeAnswer", answer}, {"storeDelaySeconds", 0.2}}.dump();
    }
    void Launch(const std::vector<std::string>& more = {}) {
        std::vector<std::string> args{"--headless",
                                      "--data-dir",
                                      (dir / "data").string(),
                                      "--asset-dir",
                                      TW_ASSET_DIR,
                                      "--size",
                                      "1280x720",
                                      "--seed",
                                      "7",
                                      "--server",
                                      server->baseUrl(),
                                      "--scenario",
                                      "-"};
        args.insert(args.end(), more.begin(), more.end());
        program.emplace(args);
    }
    void Send(const json& line) { program->write(line.dump() + "\n"); }
    json Dump() {
        Send({{"dump", "state"}});
        std::string line;
        if (program->readLine(line)) return json::parse(line);
        const Finished finished = program->finish();
        program.reset();
        ADD_FAILURE() << "the program stopped: " << finished.err;
        throw std::runtime_error("the program stopped");
    }
    // The game runs in its own time while the store and the server answer in real time.
    template <class Done>
    json WaitFor(Done done, int steps = 100) {
        json dump;
        for (int step = 0; step < steps; ++step) {
            Send({{"wait", 0.1}});
            dump = Dump();
            if (done(dump)) return dump;
            ::usleep(20000);
        }
        return dump;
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
    static int Coins(const json& dump) { return dump["globals"]["g_iGameMoney"]; }

    // The logos, the notice, the tap, and the free-coins offer closed: the lobby, as a guest.
    json ToTheLobby() {
        json dump = WaitFor([](const json& d) { return OpenBox(d, 3).has_value(); });
        Send({{"press", "Messagebox/type1/yeson.png"}});
        Send({{"tap", {640, 360}}});
        dump = WaitFor(
            [](const json& d) { return d["scene"] == "GameView" && OpenBox(d, 3).has_value(); });
        EXPECT_EQ(dump["scene"], "GameView");
        Send({{"press", "Messagebox/type1/yeson.png"}});
        return Dump();
    }
    // A goal kick lost to the clock in round 1 with no coins: the continue card is up.
    json LoseAGoalKick() {
        Send({{"press", "Button/Soccer.png"}});
        Send({{"press", "Button/startbtn.png"}});
        Send({{"press", "Messagebox/type4/yeson.png"}});
        Send({{"wait", 37}});
        return WaitFor([](const json& d) { return OpenBox(d, 10).has_value(); });
    }

    // The orders the server keeps, read from its database.
    std::vector<std::pair<std::string, int>> ServerOrders() const {
        std::vector<std::pair<std::string, int>> orders;
        sqlite3* db = nullptr;
        const std::string file = server->dataDir() + "/server.sqlite";
        if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
            sqlite3_stmt* rows = nullptr;
            sqlite3_prepare_v2(db, "SELECT order_id, coins FROM orders", -1, &rows, nullptr);
            while (rows && sqlite3_step(rows) == SQLITE_ROW)
                orders.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(rows, 0)),
                                    sqlite3_column_int(rows, 1));
            sqlite3_finalize(rows);
        }
        sqlite3_close(db);
        return orders;
    }

    std::filesystem::path dir;
    std::optional<testing_server::ServerProcess> server;
    std::optional<Program> program;
};

TEST_F(PurchaseSessionTest, TheShopsTenPackIsCreditedShownAndKeptByTheServer) {
    StoreAnswers("approve");
    Launch();
    json dump = ToTheLobby();
    const int before = Coins(dump);
    Send({{"press", "Button/shop.png"}});
    Send({{"press", "Item/10cash.png"}});
    dump = WaitFor([&](const json& d) { return Coins(d) == before + kTenPackCoins; });
    ASSERT_EQ(Coins(dump), before + kTenPackCoins) << "the server's balance reached the game";
    dump = WaitFor([&](const json& d) {
        return LabelShows(d, "TOTAL COINS : " + std::to_string(before + kTenPackCoins));
    });
    EXPECT_TRUE(LabelShows(dump, "TOTAL COINS : " + std::to_string(before + kTenPackCoins)));
    EXPECT_EQ(dump["globals"]["g_iSelectPurchaseIndex"], 0) << "the purchase is settled";
    EXPECT_EQ(program->finish().exitCode, 0);
    program.reset();
    const auto orders = ServerOrders();
    ASSERT_EQ(orders.size(), 1u);
    EXPECT_FALSE(orders[0].first.empty());
    EXPECT_EQ(orders[0].second, kTenPackCoins);
}

TEST_F(PurchaseSessionTest, AnEventsShortfallBuysTheSmallestPackAndOffersTheContinueAgain) {
    StoreAnswers("approve");
    Launch();
    ToTheLobby();
    json dump = LoseAGoalKick();
    ASSERT_TRUE(OpenBox(dump, 10).has_value()) << "the continue is offered";
    ASSERT_LT(Coins(dump), 100) << "too few coins for round 1's continue";
    Send({{"press", "Item/yeson.png"}});
    dump = WaitFor([](const json& d) { return OpenBox(d, 19).has_value(); });
    ASSERT_TRUE(OpenBox(dump, 19).has_value()) << "the not-enough-coins offer";
    const int before = Coins(dump);
    Send({{"press", "Messagebox/type19/yeson.png"}});
    dump = WaitFor([&](const json& d) {
        return Coins(d) == before + kSmallestPackCoins && OpenBox(d, 10).has_value();
    });
    ASSERT_EQ(Coins(dump), before + kSmallestPackCoins);
    const auto offer = OpenBox(dump, 10);
    ASSERT_TRUE(offer.has_value()) << "the continue is offered again";
    EXPECT_NE(std::string((*offer)["text"])
                  .find("MyCoins : " + std::to_string(before + kSmallestPackCoins)),
              std::string::npos)
        << (*offer)["text"];
    EXPECT_EQ(program->finish().exitCode, 0);
    program.reset();
    EXPECT_EQ(ServerOrders().size(), 1u);
}

TEST_F(PurchaseSessionTest, AStoreErrorLetsTheLostGameGoOnToItsResults) {
    StoreAnswers("error");
    Launch();
    ToTheLobby();
    json dump = LoseAGoalKick();
    ASSERT_TRUE(OpenBox(dump, 10).has_value());
    const int before = Coins(dump);
    Send({{"press", "Item/yeson.png"}});
    Send({{"press", "Messagebox/type19/yeson.png"}});
    dump = WaitFor([](const json& d) { return Offers(d, "Button/yeson.png"); });
    EXPECT_TRUE(Offers(dump, "Button/yeson.png")) << "the result panel's OK";
    EXPECT_FALSE(OpenBox(dump, 10).has_value());
    EXPECT_EQ(Coins(dump), before);
    EXPECT_EQ(program->finish().exitCode, 0);
    program.reset();
    EXPECT_TRUE(ServerOrders().empty()) << "an error credits nothing";
}

TEST_F(PurchaseSessionTest, AGameWithAStorePurchaseReplaysWithoutTheServerOrTheStore) {
    StoreAnswers("approve");
    const std::string file = (dir / "purchase.replay").string();
    Launch({"--record", file});
    ToTheLobby();
    json dump = LoseAGoalKick();
    Send({{"press", "Item/yeson.png"}});
    dump = WaitFor([](const json& d) { return OpenBox(d, 19).has_value(); });
    const int before = Coins(dump);
    Send({{"press", "Messagebox/type19/yeson.png"}});
    dump = WaitFor([&](const json& d) {
        return Coins(d) == before + kSmallestPackCoins && OpenBox(d, 10).has_value();
    });
    ASSERT_EQ(Coins(dump), before + kSmallestPackCoins);
    // The bought coins pay for the continue, and the game goes on.
    Send({{"press", "Item/yeson.png"}});
    Send({{"wait", 2}});
    const json recordedState = Dump();
    ASSERT_EQ(program->finish().exitCode, 0);
    program.reset();
    server.reset();  // nothing answers on its port any more

    EXPECT_NE(ReadFile(file).find(",\"p\",\""), std::string::npos) << "the store's result is kept";

    // The configuration now has the store refuse: playback reads no configuration, and only the
    // recorded result may reach the game.
    const auto runs = PlayedTwice(file, [this] { StoreAnswers("error"); });
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0], runs[1]);
    const PlaybackEnd end = EndOf(runs[0]);
    EXPECT_EQ(end.summary["matches"], true);
    const json& final = end.state;
    EXPECT_EQ(final["globals"]["g_iGameMoney"], recordedState["globals"]["g_iGameMoney"]);
    EXPECT_EQ(final["event"]["m_bContinue"], recordedState["event"]["m_bContinue"]);
}

}  // namespace
}  // namespace e2e
