// A recorded lobby session against the real server (its notice, the free coins, a nickname and
// password typed and a login) plays back after the server is gone: the replies come from the
// file, the typed texts reach the same edit boxes, and every frame's hash is the same twice. The
// password typed never appears in the file.

#ifdef TW_SERVER_BINARY

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>

#include "Program.h"
#include "ReplayText.h"
#include "ServerProcess.h"

namespace e2e {
namespace {

using nlohmann::json;
namespace fs = std::filesystem;

constexpr const char* kNickname = "replay9";
constexpr const char* kPassword = "hidden pass 42";

std::optional<json> OpenBox(const json& dump, int type) {
    for (const json& box : dump["boxes"])
        if (box["type"] == type && box["open"] == true) return box;
    return std::nullopt;
}

class ReplayServerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!fs::exists(fs::path(TW_ASSET_DIR) / "Image"))
            GTEST_SKIP() << "no generated assets in " << TW_ASSET_DIR;
        server.emplace();
        ASSERT_TRUE(server->running());
        dir = fs::temp_directory_path() / ("tw-e2e-replay-server-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir / "data");
        ::setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
    }
    void TearDown() override {
        if (program) program->finish();
        if (!dir.empty() && !getenv("TW_KEEP")) fs::remove_all(dir);
    }

    void Send(const json& line) { program->write(line.dump() + "\n"); }
    json Dump() {
        Send({{"dump", "state"}});
        std::string line;
        if (!program->readLine(line)) throw std::runtime_error("the program stopped");
        return json::parse(line);
    }
    // The server answers in real time; the game runs a tenth of a second at a time meanwhile.
    template <class Done>
    json WaitFor(Done done) {
        json dump;
        for (int step = 0; step < 100; ++step) {
            Send({{"wait", 0.1}});
            dump = Dump();
            if (done(dump)) return dump;
            ::usleep(20000);
        }
        return dump;
    }

    std::optional<testing_server::ServerProcess> server;
    fs::path dir;
    std::optional<Program> program;
};

TEST_F(ReplayServerTest, ALoginSessionPlaysBackWithoutTheServer) {
    const fs::path file = dir / "lobby.replay";
    program.emplace(std::vector<std::string>{
        "--headless", "--data-dir", (dir / "data").string(), "--asset-dir", TW_ASSET_DIR, "--seed",
        "7", "--server", server->baseUrl(), "--scenario", "-", "--record", file.string()});
    json dump = WaitFor([](const json& d) { return OpenBox(d, 3).has_value(); });
    ASSERT_TRUE(OpenBox(dump, 3)) << "the server's notice";
    Send({{"press", "Messagebox/type1/yeson.png"}});
    Send({{"tap", {640, 360}}});
    dump = WaitFor([](const json& d) { return OpenBox(d, 3).has_value(); });
    ASSERT_EQ(dump["scene"], "GameView");
    Send({{"press", "Messagebox/type1/yeson.png"}});
    Send({{"type", {{"placeholder", "Input nickname"}, {"text", kNickname}}}});
    Send({{"type", {{"placeholder", "Input password"}, {"text", kPassword}}}});
    Send({{"press", "Button/login.png"}});
    dump = WaitFor([](const json& d) { return OpenBox(d, 3).has_value(); });
    ASSERT_EQ((*OpenBox(dump, 3))["text"], "Log In Succeed");
    Send({{"press", "Messagebox/type1/yeson.png"}});
    Send({{"frames", 30}});
    const Finished recorded = program->finish();
    program.reset();
    ASSERT_EQ(recorded.exitCode, 0) << recorded.err;
    server.reset();  // nothing answers on its port any more

    std::ifstream in(file);
    std::ostringstream text;
    text << in.rdbuf();
    const std::string replay = text.str();
    // Not even the part of it the box kept (it holds 10 characters).
    EXPECT_EQ(replay.find(std::string(kPassword).substr(0, 6)), std::string::npos)
        << "the password stays out";
    EXPECT_NE(replay.find("\"Input password\",\"**********\""), std::string::npos)
        << "a star for each character the box held";
    EXPECT_NE(replay.find(std::string("\"t\",")), std::string::npos) << "the typed texts";
    EXPECT_NE(replay.find("true,200,"), std::string::npos) << "a server reply as received";

    const auto runs = PlayedTwice(file.string());
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0], runs[1]);
    const PlaybackEnd end = EndOf(runs[0]);
    EXPECT_EQ(end.summary["matches"], true);
    // The login held in the replay too: the account's coins and the logged-in flag.
    const json& final = end.state;
    EXPECT_EQ(final["globals"]["g_bLogIn"], true);
    EXPECT_EQ(final["globals"]["g_iGameMoney"], 10000);
}

}  // namespace
}  // namespace e2e

#endif  // TW_SERVER_BINARY
