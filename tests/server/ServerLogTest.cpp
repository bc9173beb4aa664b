// The running server's log: one key=value line per event, every request with its route, status,
// duration and client, the service's reason folded into the request's own line, and never a
// password or a database URI's secret. Behind a trusted proxy, X-Forwarded-For names the client
// that the log, the guessing throttle and the item uploads count; from anyone else it is ignored.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "LogLines.h"
#include "RawConnection.h"
#include "ServerProcess.h"
#include "shared/ServerReply.h"
#include "shared/ServerRequest.h"

namespace {

using testing_server::LogFields;
using testing_server::LogLinesOf;
using testing_server::RawConnection;
using testing_server::ServerProcess;

// The reply to `request`, sent as the game frames it plus an X-Forwarded-For when one is given.
std::string Send(int port, const wire::ServerRequest& request,
                 const std::string& forwardedFor = "") {
    std::string bytes = testing_server::FormPost(request.path, request.body);
    if (!forwardedFor.empty()) {
        bytes.insert(bytes.find("\r\n") + 2, "X-Forwarded-For: " + forwardedFor + "\r\n");
    }
    RawConnection c(port);
    if (!c.connected() || !c.send(bytes)) return "";
    return c.readAll(5000);
}

std::vector<LogFields> RequestLines(const ServerProcess& server, const std::string& route) {
    std::vector<LogFields> found;
    for (const LogFields& line : LogLinesOf(server.log())) {
        if (line.count("event") && line.at("event") == "request" && line.at("route") == route) {
            found.push_back(line);
        }
    }
    return found;
}

TEST(ServerLogTest, EveryLineIsOneEventAndNoPasswordReachesIt) {
    ServerProcess server({}, R"({"instanceName": "blue-1"})");
    ASSERT_TRUE(server.running());
    const std::string password = "Hunter2-secret";
    const std::string guess = "guess-XYZ-77";
    Send(server.port(), wire::AccountRequest(true, "logkim", password, 0));
    const std::array<int, 5> items{};
    const wire::GameoverValues wrong{"logkim", guess, 5, 10005, 1, 10, 1};
    EXPECT_NE(Send(server.port(), wire::GameoverRequest(wrong, items)).find(" 403 "),
              std::string::npos);
    RawConnection get(server.port());
    get.send("GET /Tesa2/notice.php HTTP/1.1\r\nHost: x\r\n\r\n");
    get.readAll(3000);

    const std::string text = server.log();
    EXPECT_EQ(text.find(password), std::string::npos) << text;
    EXPECT_EQ(text.find(guess), std::string::npos) << text;
    const std::vector<LogFields> lines = LogLinesOf(text);
    ASSERT_FALSE(lines.empty());
    for (const LogFields& line : lines) {
        EXPECT_EQ(line.count("unreadable"), 0u) << line.begin()->second;
        for (const char* key : {"time", "level", "instance", "event"}) {
            EXPECT_EQ(line.count(key), 1u) << key;
        }
        if (line.count("instance")) {
            EXPECT_EQ(line.at("instance"), "blue-1");
        }
    }

    const auto created = RequestLines(server, "/Tesa2/nicknamecheck.php");
    ASSERT_EQ(created.size(), 1u);
    EXPECT_EQ(created[0].at("status"), "200");
    EXPECT_EQ(created[0].at("level"), "info");
    EXPECT_EQ(created[0].at("client"), "127.0.0.1");
    EXPECT_GE(std::stod(created[0].at("duration_ms")), 0.0);
    EXPECT_EQ(created[0].count("note"), 0u);

    const auto refused = RequestLines(server, "/Tesa2/gamedataupdate.php");
    ASSERT_EQ(refused.size(), 1u) << "the service's reason is part of the request's line";
    EXPECT_EQ(refused[0].at("status"), "403");
    EXPECT_EQ(refused[0].at("level"), "warn");
    EXPECT_NE(refused[0].at("note").find("wrong password"), std::string::npos);

    const auto notGet = RequestLines(server, "/Tesa2/notice.php");
    ASSERT_EQ(notGet.size(), 1u);
    EXPECT_EQ(notGet[0].at("method"), "GET");
    EXPECT_EQ(notGet[0].at("status"), "405");
}

TEST(ServerLogTest, AStoreThatCannotBeOpenedIsNamedWithoutItsSecret) {
    ServerProcess server(
        {"--database", "postgresql://tw:Sup3rSecret@127.0.0.1:1/tw?connect_timeout=2"});
    EXPECT_FALSE(server.running());
    const std::string text = server.log();
    EXPECT_EQ(text.find("Sup3rSecret"), std::string::npos) << text;
    const std::vector<LogFields> lines = LogLinesOf(text);
    const bool named = std::any_of(lines.begin(), lines.end(), [](const LogFields& l) {
        return l.count("level") && l.at("level") == "error" &&
               l.at("msg").find("cannot open the PostgreSQL database") != std::string::npos;
    });
    EXPECT_TRUE(named) << text;
}

// The proxy's peer address is 127.0.0.1 for every client; the header tells them apart.
TEST(ServerLogTest, ForwardedForNamesTheClientOnlyBehindATrustedProxy) {
    ServerProcess proxied({}, R"({"trustedProxies": ["127.0.0.0/8"]})");
    ServerProcess direct;
    ASSERT_TRUE(proxied.running() && direct.running());
    const std::array<int, 5> items{1, 2, 3, 4, 5};
    const std::array<int, 5> none{};
    for (const ServerProcess* server : {&proxied, &direct}) {
        Send(server->port(), wire::AccountRequest(true, "roam", "pw", 0), "198.51.100.7");
    }
    // From the login's own client the upload counts; from another client behind the same
    // proxy it does not, though both reach the server from the proxy's address.
    EXPECT_NE(Send(proxied.port(), wire::ItemUploadRequest("roam", 321, items), "198.51.100.7")
                  .find("321"),
              std::string::npos);
    Send(proxied.port(), wire::ItemUploadRequest("roam", 7, none), "198.51.100.8");
    const std::string kept = Send(proxied.port(), wire::ItemDownloadRequest("roam"));
    EXPECT_NE(kept.find("GameMoney321"), std::string::npos) << kept;
    const auto uploads = RequestLines(proxied, "/Tesa2/gameitem.php");
    ASSERT_EQ(uploads.size(), 2u);
    EXPECT_EQ(uploads[0].at("client"), "198.51.100.7");
    EXPECT_EQ(uploads[1].at("client"), "198.51.100.8");

    // Without trust the header is the client's own word: the peer address counts.
    EXPECT_NE(Send(direct.port(), wire::ItemUploadRequest("roam", 654, items), "198.51.100.99")
                  .find("654"),
              std::string::npos);
    const auto direct_uploads = RequestLines(direct, "/Tesa2/gameitem.php");
    ASSERT_EQ(direct_uploads.size(), 1u);
    EXPECT_EQ(direct_uploads[0].at("client"), "127.0.0.1");
}

}  // namespace
