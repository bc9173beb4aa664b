// Guarded accounts end to end: password guessing runs into a lock on every endpoint that checks
// a password, and an item upload (which carries no password) counts only from the address of
// the account's last login. Other peers are played from other loopback addresses.

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <string>
#include <thread>

#include "HttpExchange.h"
#include "RawConnection.h"
#include "ServerProcess.h"
#include "shared/ServerReply.h"
#include "shared/ServerRequest.h"

namespace {

using testing_server::HttpExchange;
using testing_server::RawConnection;
using testing_server::ServerProcess;

// Drives one server from two sides: account() and gameover() go through the game's transport from
// the default address, and from() sends the same form from a chosen loopback address. The first
// test provokes the password lock and waits until it ends. The second moves the right to upload
// items from one address to another by logging in. Both then read the account back, because
// refused calls can look like ordinary answers.
constexpr std::array<int, 5> kNoItems{0, 0, 0, 0, 0};

class ServerGuardTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(server_.running()); }

    // Expects transport success even for refused logins: a wrong password and a locked account are
    // both reported inside a successful reply.
    wire::AccountReply account(const wire::ServerRequest& request) {
        const eng::HttpResponse r = http_.exchange(server_.baseUrl() + request.path, request.body);
        EXPECT_TRUE(r.succeeded) << r.error;
        return wire::ParseAccountReply(wire::ReplyText(r.data));
    }
    // The same request from another peer; returns the whole HTTP answer.
    std::string from(const std::string& address, const wire::ServerRequest& request) {
        // The source address is the whole difference between this peer and the normal client.
        RawConnection c(server_.port(), address);
        c.send(testing_server::FormPost(request.path, request.body));
        return c.readAll(5000);
    }
    eng::HttpResponse gameover(const std::string& password) {
        // Fixed to "kim" and 100 coins, so one credited game would turn the balance of 10000 into
        // 10100.
        const wire::GameoverValues v{"kim", password, 100, 0, 1, 50, 3};
        const wire::ServerRequest request = wire::GameoverRequest(v, kNoItems);
        return http_.exchange(server_.baseUrl() + request.path, request.body);
    }

    // A lock of 2 seconds is long enough to test against and short enough to wait out.
    ServerProcess server_{{}, R"({"loginLockSeconds": 2})"};
    HttpExchange http_;
};

TEST_F(ServerGuardTest, TwoHundredWrongPasswordsLockEveryPasswordEndpointUntilTheLockEnds) {
    ASSERT_EQ(account(wire::AccountRequest(true, "kim", "right", 0)).code,
              wire::LoginCode::Created);
    // The answer is the same for all 200 guesses, so a client cannot tell from it when the lock
    // began.
    for (int i = 0; i < 200; ++i) {
        ASSERT_EQ(account(wire::AccountRequest(true, "kim", "guess" + std::to_string(i), 0)).code,
                  wire::LoginCode::WrongPassword);
    }
    // Taken after the last guess. Waiting until 2.5 s after this point leaves half a second beyond
    // the lock, however long the calls in between take.
    const auto lockedAt = std::chrono::steady_clock::now();
    EXPECT_EQ(account(wire::AccountRequest(true, "kim", "right", 0)).code,
              wire::LoginCode::WrongPassword)
        << "the right password must not get through while locked";
    // Gameover reports the lock as HTTP 403, unlike the login, but its body still parses as an
    // account reply with the wrong-password code.
    const eng::HttpResponse locked = gameover("right");
    EXPECT_EQ(locked.code, 403);
    EXPECT_EQ(wire::ParseAccountReply(wire::ReplyText(locked.data)).code,
              wire::LoginCode::WrongPassword);
    std::this_thread::sleep_until(lockedAt + std::chrono::milliseconds(2500));
    const wire::AccountReply after = account(wire::AccountRequest(true, "kim", "right", 0));
    EXPECT_EQ(after.code, wire::LoginCode::LoggedIn);
    EXPECT_EQ(after.gameMoney, 10000) << "nothing was credited while locked";
    // The call that got 403 above now passes unchanged, so the lock was the reason for that
    // refusal.
    EXPECT_EQ(gameover("right").code, 200);
}

TEST_F(ServerGuardTest, ItemUploadCountsOnlyFromTheLastLoginsAddress) {
    ASSERT_EQ(account(wire::AccountRequest(true, "park", "pw", 0)).code, wire::LoginCode::Created);
    const std::array<int, 5> mine{1, 2, 3, 4, 5};
    EXPECT_EQ(account(wire::ItemUploadRequest("park", 500, mine)).gameMoney, 500)
        << "the creating device uploads its items right after";

    // An ignored upload is answered with 200 and a bare newline, so the sender sees no error; the
    // download afterwards shows whether it counted.
    const std::string foreign = from("127.0.0.7", wire::ItemUploadRequest("park", 0, kNoItems));
    EXPECT_NE(foreign.find("200 OK"), std::string::npos) << "no error box for the game";
    // The 4 skips the blank line that ends the headers, leaving the body.
    EXPECT_EQ(foreign.substr(foreign.find("\r\n\r\n") + 4), "\n") << "an empty reply";
    wire::AccountReply kept = account(wire::ItemDownloadRequest("park"));
    EXPECT_EQ(kept.gameMoney, 500) << "an upload from elsewhere changes nothing";
    EXPECT_EQ(kept.items[4], 5);

    // A login from the other device moves the right there.
    const std::string login = from("127.0.0.7", wire::AccountRequest(false, "park", "pw", 0));
    EXPECT_NE(login.find("ID LI"), std::string::npos) << login;
    from("127.0.0.7", wire::ItemUploadRequest("park", 42, kNoItems));
    // The first device is now the foreign one. Its 7 coins and its items are ignored, so 42 and a
    // zero count remain from the upload before.
    account(wire::ItemUploadRequest("park", 7, mine));
    kept = account(wire::ItemDownloadRequest("park"));
    EXPECT_EQ(kept.gameMoney, 42);
    EXPECT_EQ(kept.items[4], 0);
}

}  // namespace
