// What the server keeps on disk: accounts that survive a restart, no password in clear, and one
// account per nickname however many clients race to create it.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "HttpExchange.h"
#include "ServerProcess.h"
#include "shared/ServerReply.h"
#include "shared/ServerRequest.h"

namespace {

using testing_server::HttpExchange;
using testing_server::ServerProcess;

// A data dir shared by two server runs; removed at the end.
class SharedDataDir {
  public:
    SharedDataDir() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "tw-server-data-XXXXXX").string();
        if (mkdtemp(pattern.data())) path_ = pattern;
    }
    ~SharedDataDir() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    const std::string& path() const { return path_; }

  private:
    std::string path_;
};

wire::AccountReply Account(HttpExchange& http, const ServerProcess& server,
                           const wire::ServerRequest& request) {
    const eng::HttpResponse r = http.exchange(server.baseUrl() + request.path, request.body);
    EXPECT_TRUE(r.succeeded) << r.error;
    return wire::ParseAccountReply(wire::ReplyText(r.data));
}

std::string FileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(ServerStorageTest, AccountsSurviveARestart) {
    SharedDataDir dir;
    ASSERT_FALSE(dir.path().empty());
    HttpExchange http;
    {
        ServerProcess server({"--data-dir", dir.path()});
        ASSERT_TRUE(server.running());
        EXPECT_EQ(Account(http, server, wire::AccountRequest(true, "oh", "pw", 5)).code,
                  wire::LoginCode::Created);
        const std::array<int, 5> items{4, 0, 0, 0, 0};
        Account(http, server, wire::ItemUploadRequest("oh", 777, items));
    }
    ServerProcess again({"--data-dir", dir.path()});
    ASSERT_TRUE(again.running());
    const wire::AccountReply r = Account(http, again, wire::AccountRequest(false, "oh", "pw", 0));
    EXPECT_EQ(r.code, wire::LoginCode::LoggedIn);
    EXPECT_EQ(r.gameMoney, 777);
    EXPECT_EQ(r.items[0], 4);
    EXPECT_EQ(Account(http, again, wire::AccountRequest(false, "oh", "px", 0)).code,
              wire::LoginCode::WrongPassword);
}

TEST(ServerStorageTest, PasswordIsNeverStoredInClear) {
    ServerProcess server;
    ASSERT_TRUE(server.running());
    HttpExchange http;
    const std::string password = "Zq7-unique-secret-91";
    EXPECT_EQ(Account(http, server, wire::AccountRequest(true, "moon", password, 0)).code,
              wire::LoginCode::Created);
    std::string stored;
    for (const auto& entry : std::filesystem::directory_iterator(server.dataDir())) {
        stored += FileBytes(entry.path());
    }
    ASSERT_NE(stored.find("moon"), std::string::npos) << "the account should be on disk";
    EXPECT_EQ(stored.find(password), std::string::npos);
}

TEST(ServerStorageTest, RacingCreatesOfOneNicknameMakeOneAccount) {
    ServerProcess server;
    ASSERT_TRUE(server.running());
    HttpExchange http;
    constexpr int kClients = 10;
    const wire::ServerRequest create = wire::AccountRequest(true, "race", "pw", 0);
    for (int i = 0; i < kClients; ++i) http.post(server.baseUrl() + create.path, create.body);
    ASSERT_TRUE(http.waitAll());
    int created = 0;
    int loggedIn = 0;
    for (const eng::HttpResponse& r : http.responses()) {
        ASSERT_TRUE(r.succeeded) << r.error;
        const wire::LoginCode code = wire::ParseAccountReply(wire::ReplyText(r.data)).code;
        created += code == wire::LoginCode::Created;
        loggedIn += code == wire::LoginCode::LoggedIn;
    }
    EXPECT_EQ(created, 1);
    EXPECT_EQ(loggedIn, kClients - 1);
}

TEST(ServerStorageTest, SecondServerOnTheSamePortIsRefused) {
    ServerProcess first;
    ASSERT_TRUE(first.running());
    ServerProcess second({"--port", std::to_string(first.port())});
    EXPECT_FALSE(second.running()) << "two servers would split one game's requests";
    HttpExchange http;
    EXPECT_EQ(Account(http, first, wire::AccountRequest(true, "solo", "pw", 0)).code,
              wire::LoginCode::Created);
}

}  // namespace
