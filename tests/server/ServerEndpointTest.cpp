// The reference server end to end: requests built by the game's own builders, sent through the
// game's transport, replies read by the game's own parser.

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "HttpExchange.h"
#include "PurchaseCheck.h"
#include "ServerProcess.h"
#include "TestStore.h"
#include "shared/ServerReply.h"
#include "shared/ServerRequest.h"

namespace {

using testing_server::HttpExchange;
using testing_server::ServerProcess;
using testing_server::TestStore;

// Starts a real server process for a test, talks to it over HTTP and checks both the reply and
// what was stored. Requests that change an account are followed by reads through stored() and
// records(), so a refusal is judged by its status code and by the unchanged balance, items and
// best values. The server behind the main fixture is given this store's public key, which is why
// purchases signed here are accepted. A second fixture feeds the server a config file instead and
// checks that its values replace the defaults.
const TestStore kStore;
constexpr std::array<int, 5> kNoItems{0, 0, 0, 0, 0};

class ServerEndpointTest : public ::testing::Test {
  protected:
    // A fatal failure in SetUp makes gtest skip the test body, so no test runs against a server
    // that did not start.
    void SetUp() override { ASSERT_TRUE(server_.running()); }

    eng::HttpResponse send(const wire::ServerRequest& request) {
        return http_.exchange(server_.baseUrl() + request.path, request.body);
    }
    eng::HttpResponse sendRaw(const std::string& path, const std::string& body) {
        return http_.exchange(server_.baseUrl() + path, body);
    }
    // Uses EXPECT because an ASSERT cannot return from a function with a result. A wrong password
    // also arrives here as a successful response, so callers must look at the reply's code, not at
    // the transport.
    wire::AccountReply account(const wire::ServerRequest& request) {
        const eng::HttpResponse r = send(request);
        EXPECT_TRUE(r.succeeded) << r.error;
        return wire::ParseAccountReply(wire::ReplyText(r.data));
    }
    // Creates `nickname` with `coins` on the device; returns the balance the server gave it.
    int createAccount(const std::string& nickname, const std::string& password, int coins = 0) {
        const wire::AccountReply r = account(wire::AccountRequest(true, nickname, password, coins));
        EXPECT_EQ(r.code, wire::LoginCode::Created);
        // A reply without a balance becomes -1, which no caller expects, so the comparison fails
        // instead of reading an empty optional.
        return r.gameMoney.value_or(-1);
    }
    // Reads the account through the item download, which takes no password. That reply carries
    // balance and items but no login code, so its code parses as None.
    wire::AccountReply stored(const std::string& nickname) {
        return account(wire::ItemDownloadRequest(nickname));
    }
    // Best values come back indexed from zero while game codes start at one: a game sent with code
    // 3 is found in point[2] and round[2].
    wire::GameDataReply records(const std::string& nickname) {
        const eng::HttpResponse r = send(wire::GameDataRequest(nickname));
        EXPECT_TRUE(r.succeeded) << r.error;
        return wire::ParseGameDataReply(wire::ReplyText(r.data));
    }
    eng::HttpResponse gameover(const std::string& nickname, const std::string& password, int earned,
                               int code, int point, int round,
                               const std::array<int, 5>& items = kNoItems) {
        // The values are positional. The literal 0 stands between the earned coins and the game
        // code, so a new member in GameoverValues would shift what follows it.
        wire::GameoverValues v{nickname, password, earned, 0, code, point, round};
        return send(wire::GameoverRequest(v, items));
    }

    // Declared before http_, so the client is destroyed first and the server process outlives its
    // connections.
    ServerProcess server_{{"--store-public-key", kStore.publicKeyHex()}};
    HttpExchange http_;
};

TEST_F(ServerEndpointTest, AccountCodesFollowNicknameAndPassword) {
    // A new account gets 10000 coins plus those on the device: 10000 + 250 = 10250. The space and
    // the ampersand in the password must survive form encoding.
    EXPECT_EQ(createAccount("kim7", "pw 1&x", 250), 10250);

    const wire::AccountReply login = account(wire::AccountRequest(false, "kim7", "pw 1&x", 0));
    EXPECT_EQ(login.code, wire::LoginCode::LoggedIn);
    EXPECT_EQ(login.gameMoney, 10250);
    // Comparing an optional with 0 also fails when it is empty, so this proves that the counts
    // were sent and not merely missing.
    for (const auto& count : login.items) EXPECT_EQ(count, 0);

    // The create flag does not override an existing account; the password decides. "pw 1" is what
    // would remain of "pw 1&x" if the ampersand split the form field, so the two must be told
    // apart.
    const wire::AccountReply wrong = account(wire::AccountRequest(true, "kim7", "pw 1", 0));
    EXPECT_EQ(wrong.code, wire::LoginCode::WrongPassword);
    EXPECT_EQ(wrong.gameMoney, std::nullopt) << "a wrong password must not reveal the balance";
    EXPECT_EQ(wrong.items[0], std::nullopt);

    // An empty nickname is no account and no error: the login code is None and the 5 device coins
    // are not echoed as a balance.
    const wire::AccountReply noName = account(wire::AccountRequest(false, "", "", 5));
    EXPECT_EQ(noName.code, wire::LoginCode::None);
    EXPECT_EQ(noName.gameMoney, std::nullopt);
}

TEST_F(ServerEndpointTest, NicknamesThatCannotBeCreatedGiveNs) {
    // In turn: eleven characters, a space, an underscore, a name refused although its letters are
    // plain, bytes outside ASCII, and characters that have a meaning in a form body.
    for (const char* nickname : {"abcdefghijk", "a b", "ab_c", "noname", "\xED\x95\x9C", "a&b=c"}) {
        SCOPED_TRACE(nickname);
        const wire::AccountReply r = account(wire::AccountRequest(true, nickname, "pw", 0));
        EXPECT_EQ(r.code, wire::LoginCode::CreateFailed);
        EXPECT_EQ(r.gameMoney, std::nullopt);
    }
    EXPECT_EQ(account(wire::AccountRequest(true, "newbie", "", 0)).code,
              wire::LoginCode::CreateFailed)
        << "a new account needs a password";
    EXPECT_EQ(createAccount("abcdefghij", "pw"), 10000) << "ten characters are allowed";
}

TEST_F(ServerEndpointTest, ItemUploadIsWhatTheDownloadReturns) {
    // Creating the account from this client also makes its address the one whose item uploads
    // count.
    createAccount("lee", "pw");
    // Five different counts, so two swapped item fields would show up in the download.
    const std::array<int, 5> items{1, 2, 3, 4, 25};
    // The uploaded balance replaces the stored one: the account had 10000 and now has 4321, not
    // 14321.
    const wire::AccountReply upload = account(wire::ItemUploadRequest("lee", 4321, items));
    EXPECT_EQ(upload.gameMoney, 4321);

    const wire::AccountReply r = stored("lee");
    EXPECT_EQ(r.code, wire::LoginCode::None);
    EXPECT_EQ(r.gameMoney, 4321);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(r.items[i], items[i]) << i;
}

TEST_F(ServerEndpointTest, UnknownNicknameReadsNothingAndStoresNothing) {
    const eng::HttpResponse upload = send(wire::ItemUploadRequest("", 99, kNoItems));
    EXPECT_TRUE(upload.succeeded) << "events upload without an account; that is no error";
    // "ghost" was never created. Its values must come back missing, not as zero, because zero is
    // what a real new account has.
    const wire::AccountReply r = stored("ghost");
    EXPECT_EQ(r.gameMoney, std::nullopt);
    EXPECT_EQ(r.items[0], std::nullopt);
    const wire::GameDataReply g = records("ghost");
    for (const auto& point : g.point) EXPECT_EQ(point, std::nullopt);
}

TEST_F(ServerEndpointTest, GameoverAddsWinningsAndKeepsEachBestValue) {
    createAccount("park", "pw");
    // Item counts are replaced by every game and not summed: after three games that each send 2 in
    // the fourth place, the stored count is still 2.
    const std::array<int, 5> items{0, 1, 0, 2, 0};
    // Points and rounds are kept separately. The first game gives 500 points in round 4, the
    // second 300 points in round 6, and the record is 500 and 6, a pair that no single game had.
    ASSERT_TRUE(gameover("park", "pw", 120, 3, 500, 4, items).succeeded);
    ASSERT_TRUE(gameover("park", "pw", 30, 3, 300, 6, items).succeeded);
    ASSERT_TRUE(gameover("park", "pw", 0, 8, 1, 1, items).succeeded);

    const wire::GameDataReply g = records("park");
    EXPECT_EQ(g.point[2], 500);
    EXPECT_EQ(g.round[2], 6);
    // Code 8 lands in the last place read here, and its record leaves the one for code 3
    // untouched.
    EXPECT_EQ(g.point[7], 1);
    EXPECT_EQ(g.point[0], std::nullopt) << "an event never played sends no record";
    const wire::AccountReply a = stored("park");
    // 10000 at creation + 120 + 30 + 0 = 10150.
    EXPECT_EQ(a.gameMoney, 10150);
    EXPECT_EQ(a.items[3], 2);
}

TEST_F(ServerEndpointTest, GameoverWithWrongPasswordChangesNothing) {
    createAccount("choi", "right");
    // Sets a known record and balance first, so the refused calls below have something to damage.
    ASSERT_TRUE(gameover("choi", "right", 10, 1, 100, 2).succeeded);

    // Every value is higher than the stored one. Best-value logic would take them all, so if the
    // password check came too late the reads below would show it.
    const eng::HttpResponse wrong = gameover("choi", "wrong", 5000, 1, 9999, 15, {9, 9, 9, 9, 9});
    EXPECT_FALSE(wrong.succeeded);
    EXPECT_EQ(wrong.code, 403);
    // An unknown nickname gets the same 403 as a wrong password.
    EXPECT_EQ(gameover("nobody", "right", 5000, 1, 9999, 15).code, 403);

    const wire::GameDataReply g = records("choi");
    EXPECT_EQ(g.point[0], 100);
    EXPECT_EQ(g.round[0], 2);
    const wire::AccountReply a = stored("choi");
    // 10000 + 10 from the one accepted game; neither 5000 was added.
    EXPECT_EQ(a.gameMoney, 10010);
    EXPECT_EQ(a.items[0], 0);
}

TEST_F(ServerEndpointTest, ContinueChargesWithTheRightPasswordOnly) {
    createAccount("han", "pw");
    const std::array<int, 5> items{3, 0, 0, 0, 1};
    // The numbers fit the new account: 10000 less 1000 is 9000. The same request is sent twice
    // with only the password changed, so the password alone explains the different outcome.
    EXPECT_EQ(send(wire::ContinueRequest("han", "nope", 1000, 9000, items)).code, 403);
    EXPECT_EQ(stored("han").gameMoney, 10000);

    ASSERT_TRUE(send(wire::ContinueRequest("han", "pw", 1000, 9000, items)).succeeded);
    const wire::AccountReply a = stored("han");
    EXPECT_EQ(a.gameMoney, 9000);
    EXPECT_EQ(a.items[0], 3);
}

// Builds the JSON by hand without escaping, so neither argument may contain a quote or a
// backslash. The signature covers exactly these bytes; the same string must be both signed and
// sent.
std::string PurchaseData(const std::string& order, const std::string& product) {
    return "{\"orderId\":\"" + order + "\",\"productId\":\"" + product + "\"}";
}

TEST_F(ServerEndpointTest, SignedPurchaseIsCreditedOnce) {
    createAccount("jung", "pw");
    const std::string data = PurchaseData("GPA.1", "item0005");
    const std::string signature = kStore.sign(data);
    // Pack 2 is worth 5000, so 10000 becomes 15000. The trailing 7 is the device's own balance and
    // is not added for a named account, or the result would be 15007.
    const eng::HttpResponse first = send(wire::PurchaseRequest("jung", 2, data, signature, 7));
    ASSERT_TRUE(first.succeeded) << first.error;
    EXPECT_EQ(wire::ParsePurchaseReply(wire::ReplyText(first.data)).gameMoney, 15000);

    // The same order is still correctly signed, so the signature cannot stop it. The server must
    // remember the order id, and it answers 409 without a balance.
    const eng::HttpResponse again = send(wire::PurchaseRequest("jung", 2, data, signature, 7));
    EXPECT_FALSE(again.succeeded);
    EXPECT_EQ(again.code, 409);
    EXPECT_EQ(wire::ParsePurchaseReply(wire::ReplyText(again.data)).gameMoney, std::nullopt);
    EXPECT_EQ(stored("jung").gameMoney, 15000);
}

TEST_F(ServerEndpointTest, UnverifiedPurchasesCreditNothing) {
    createAccount("yoon", "pw");
    // Pack 5 with a matching product. The data and its good signature are reused at the end, so
    // this order must not be recorded by any of the refusals in between.
    const std::string data = PurchaseData("GPA.2", "item050");
    const std::string good = kStore.sign(data);
    std::string flipped = good;
    // Swaps the first character for another one from the base64 alphabet, so the text still
    // decodes and only the signature itself is wrong.
    flipped[0] = flipped[0] == 'A' ? 'B' : 'A';
    // Standard base64 of 64 bytes is 88 characters, the last two padding.
    const std::string truncated = good.substr(0, 84) + "==";
    struct Case {
        const char* name;
        wire::ServerRequest request;
        long code;
    };
    // A signature that does not fit the data gives 403. Data that is correctly signed but unusable
    // gives 400: not JSON, no order id, a product that does not match the pack, or a pack number
    // past 5. The last kind must be signed with the right store, or the 403 would hide what is
    // being tested. The hex case is 128 digits, the length of 64 bytes written in hex.
    const Case cases[] = {
        {"flippedSignature", wire::PurchaseRequest("yoon", 5, data, flipped, 0), 403},
        {"otherStore", wire::PurchaseRequest("yoon", 5, data, TestStore(9).sign(data), 0), 403},
        {"truncatedSignature", wire::PurchaseRequest("yoon", 5, data, truncated, 0), 403},
        {"signatureWithoutPadding", wire::PurchaseRequest("yoon", 5, data, good.substr(0, 86), 0),
         403},
        {"hexSignature", wire::PurchaseRequest("yoon", 5, data, std::string(128, 'a'), 0), 403},
        {"notJson",
         wire::PurchaseRequest("yoon", 5, "orderId=GPA.5", kStore.sign("orderId=GPA.5"), 0), 400},
        {"emptySignature", wire::PurchaseRequest("yoon", 5, data, "", 0), 403},
        {"signatureOfOtherData",
         wire::PurchaseRequest("yoon", 5, PurchaseData("GPA.3", "item050"), good, 0), 403},
        {"bigPackForSmallProduct",
         wire::PurchaseRequest("yoon", 5, PurchaseData("GPA.4", "item001"),
                               kStore.sign(PurchaseData("GPA.4", "item001")), 0),
         400},
        {"noOrderId",
         wire::PurchaseRequest("yoon", 1, "{\"productId\":\"item001\"}",
                               kStore.sign("{\"productId\":\"item001\"}"), 0),
         400},
        {"noSuchPack", wire::PurchaseRequest("yoon", 6, data, good, 0), 400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const eng::HttpResponse r = send(c.request);
        EXPECT_FALSE(r.succeeded);
        EXPECT_EQ(r.code, c.code);
    }
    // The data "error" with an empty signature is a report and not a purchase. It is answered with
    // success but no balance, unlike the empty signature with real data above, which gives 403.
    const eng::HttpResponse storeError = send(wire::PurchaseRequest("yoon", 1, "error", "", 0));
    EXPECT_TRUE(storeError.succeeded);
    EXPECT_EQ(wire::ParsePurchaseReply(wire::ReplyText(storeError.data)).gameMoney, std::nullopt);
    EXPECT_EQ(stored("yoon").gameMoney, 10000);

    // The refusals above recorded no order: the genuine purchase still goes through.
    const eng::HttpResponse genuine = send(wire::PurchaseRequest("yoon", 5, data, good, 0));
    EXPECT_TRUE(genuine.succeeded);
    // 10000 + 50000 for pack 5.
    EXPECT_EQ(stored("yoon").gameMoney, 60000);
}

TEST_F(ServerEndpointTest, GuestPurchaseAddsThePackToTheDevicesBalance) {
    const std::string data = PurchaseData("GPA.9", "item001");
    // Without a nickname no account exists to credit, so the reply returns the device's balance
    // plus the pack: 42 + 1000 = 1042.
    const eng::HttpResponse r = send(wire::PurchaseRequest("", 1, data, kStore.sign(data), 42));
    ASSERT_TRUE(r.succeeded) << r.error;
    EXPECT_EQ(wire::ParsePurchaseReply(wire::ReplyText(r.data)).gameMoney, 1042);
}

// A server given no store key trusts no signature at all.
TEST(ServerWithoutStoreKeyTest, RefusesEveryPurchase) {
    ServerProcess server;
    ASSERT_TRUE(server.running());
    HttpExchange http;
    const std::string data = PurchaseData("GPA.10", "item001");
    // The same kind of signed guest purchase that succeeds when the server knows the key, so the
    // missing key is the one reason left for the 403.
    const wire::ServerRequest buy = wire::PurchaseRequest("", 1, data, kStore.sign(data), 42);
    const eng::HttpResponse r = http.exchange(server.baseUrl() + buy.path, buy.body);
    EXPECT_FALSE(r.succeeded);
    EXPECT_EQ(r.code, 403);
    EXPECT_EQ(wire::ParsePurchaseReply(wire::ReplyText(r.data)).gameMoney, std::nullopt);
}

TEST_F(ServerEndpointTest, MalformedRequestsGetAnErrorAndTheServerStaysUp) {
    createAccount("kang", "pw");
    struct Case {
        const char* path;
        std::string body;
        long code;
    };
    // The notice cases cover an empty body, text for a number, a repeated field, a number beyond
    // 32 bits, an unexpected field and a broken percent escape. The account cases use an existing
    // nickname, and the right password where one is sent, so an accepted request would leave a
    // trace. The purchase data is broken JSON with an empty signature, and 403 shows that the
    // signature is judged first. The last body is over 70000 bytes, above the 65536 the server
    // takes.
    const Case cases[] = {
        {"/Tesa2/nothere.php", "a=1", 404},
        {"/Tesa2/notice.php", "", 400},
        {"/Tesa2/notice.php", "nation=x", 400},
        {"/Tesa2/notice.php", "nation=1&nation=2", 400},
        {"/Tesa2/notice.php", "nation=99999999999", 400},
        {"/Tesa2/notice.php", "nation=1&extra=2", 400},
        {"/Tesa2/notice.php", "nation=%zz", 400},
        {"/Tesa2/nicknamecheck.php", "nickname=kang&password=pw", 400},
        {"/Tesa2/gameitem.php",
         "nickname=kang&gamemoney=-5&item01=0&item02=0&item03=0&item04=0&item05=0", 400},
        {"/Tesa2/gameitem.php",
         "nickname=kang&gamemoney=5&item01=-1&item02=0&item03=0&item04=0&item05=0", 400},
        {"/Tesa2/gamedataupdate.php",
         "nickname=kang&password=pw&gamemoney=1&curgamemoney=0&item01=0&item02=0&item03=0"
         "&item04=0&item05=0&gamecode=9&gamepoint=1&gameround=1",
         400},
        {"/Tesa2/gamedataupdate.php",
         "nickname=kang&password=pw&gamemoney=-1&curgamemoney=0&item01=0&item02=0&item03=0"
         "&item04=0&item05=0&gamecode=1&gamepoint=1&gameround=1",
         400},
        {"/Tesa2/gamedataupdate.php",
         "nickname=kang&password=pw&gamemoney=5&curgamemoney=0&item01=0&item02=0&item03=0"
         "&item04=0&item05=0",
         400},
        {"/Tesa2/purchase.php", "nickname=kang&index=1&purchaseData=%7B&dataSignature=&coins=0",
         403},
        {"/Tesa2/notice.php", "nation=1&pad=" + std::string(70000, 'p'), 413},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.path) + " " + c.body);
        const eng::HttpResponse r = sendRaw(c.path, c.body);
        EXPECT_FALSE(r.succeeded);
        EXPECT_EQ(r.code, c.code);
        // Refusals carry a text with this prefix in the body, next to the status code.
        EXPECT_NE(r.text().find("error: "), std::string::npos);
    }
    // The path exists, so a GET is refused for its method with 405 and not as unknown with 404.
    const eng::HttpResponse get =
        http_.exchange(server_.baseUrl() + "/Tesa2/notice.php", "", eng::HttpRequest::Method::Get);
    EXPECT_EQ(get.code, 405);
    EXPECT_NE(get.text().find("error: "), std::string::npos);
    EXPECT_TRUE(server_.alive());
    const wire::AccountReply a = stored("kang");
    EXPECT_EQ(a.gameMoney, 10000) << "no refused request may change the account";
    EXPECT_EQ(a.items[0], 0);
    EXPECT_EQ(records("kang").point[0], std::nullopt);
}

TEST_F(ServerEndpointTest, TwentyConcurrentGameoversLoseNoUpdate) {
    createAccount("shin", "pw");
    constexpr int kClients = 20;
    // responses() keeps growing over the client's life and may already hold the reply to the
    // account creation, so the new replies are counted from here.
    const std::size_t before = http_.responses().size();
    for (int i = 0; i < kClients; ++i) {
        // Points peak in the middle and rounds at the start, so no arrival order can fake it.
        const int point = 1000 - (i - 7) * (i - 7);
        // With i = 7 the server gets 1000 points and round 12, with i = 0 it gets 951 points and
        // round 15. The expected 1000 and 15 come from different requests, so storing one whole
        // game would fail.
        const int round = 15 - i / 2;
        wire::GameoverValues v{"shin", "pw", 10, 0, 2, point, round};
        const wire::ServerRequest r = wire::GameoverRequest(v, kNoItems);
        // The replies are not looked at here; they are collected together by waitAll, so the
        // requests can overlap at the server.
        http_.post(server_.baseUrl() + r.path, r.body);
    }
    ASSERT_TRUE(http_.waitAll());
    ASSERT_EQ(http_.responses().size() - before, static_cast<std::size_t>(kClients));
    for (std::size_t i = before; i < http_.responses().size(); ++i) {
        EXPECT_TRUE(http_.responses()[i].succeeded) << http_.responses()[i].error;
    }

    // 10000 + 20 * 10 = 10200. If two games read the same old balance, one addition would be lost
    // and the sum would be 10 short.
    EXPECT_EQ(stored("shin").gameMoney, 10000 + kClients * 10);
    const wire::GameDataReply g = records("shin");
    EXPECT_EQ(g.point[1], 1000);
    EXPECT_EQ(g.round[1], 15);
}

// Runs a server whose settings come from a temporary JSON file. The member order matters:
// configPath_ writes the file while it is initialised, and server_, declared after it, starts with
// that path.
class ConfiguredServerTest : public ::testing::Test {
  protected:
    // Static because it runs while the members are still being initialised. The process id in the
    // name keeps test programs running side by side from overwriting each other's file.
    static std::string ConfigFile() {
        const std::string path = (std::filesystem::temp_directory_path() /
                                  ("tw-server-config-" + std::to_string(::getpid()) + ".json"))
                                     .string();
        // The stream is a temporary, so the file is closed and flushed at the end of this
        // statement, before the path is returned and the server opens it.
        std::ofstream(path) << R"({"latestVersion": 7,
            "notice": {"1": "\uacf5\uc9c0", "2": "Servers move tonight"},
            "packCoins": [11, 22, 33, 44, 55], "storePublicKey": ")" +
                                   TestStore(3).publicKeyHex() + R"(",
            "newAccountCoins": 500})";
        return path;
    }
    // Runs before the members are destroyed, so the file goes away while the server process is
    // still held by the fixture.
    void TearDown() override { std::remove(configPath_.c_str()); }

    std::string configPath_ = ConfigFile();
    ServerProcess server_{{"--config", configPath_}};
    HttpExchange http_;
};

TEST_F(ConfiguredServerTest, NoticeVersionPacksAndKeyComeFromTheConfig) {
    ASSERT_TRUE(server_.running());
    struct Case {
        int nation;
        const char* notice;
    };
    // Nation 1 is written in the config with JSON escapes and must arrive as the same two
    // characters in UTF-8. Nation 5 has no entry and gets the text of nation 2.
    for (const Case& c : {Case{1, "\xEA\xB3\xB5\xEC\xA7\x80"}, Case{2, "Servers move tonight"},
                          Case{5, "Servers move tonight"}}) {
        const wire::ServerRequest request = wire::NoticeRequest(c.nation);
        const eng::HttpResponse r = http_.exchange(server_.baseUrl() + request.path, request.body);
        ASSERT_TRUE(r.succeeded) << r.error;
        const wire::NoticeReply notice = wire::ParseNoticeReply(wire::ReplyText(r.data));
        EXPECT_EQ(notice.version, 7);
        EXPECT_EQ(notice.notice, c.notice);
    }
    // With no device coins the balance is just the configured 500 in place of the usual 10000.
    const wire::ServerRequest create = wire::AccountRequest(true, "cfg", "pw", 0);
    const eng::HttpResponse created = http_.exchange(server_.baseUrl() + create.path, create.body);
    EXPECT_EQ(wire::ParseAccountReply(wire::ReplyText(created.data)).gameMoney, 500);

    const std::string data = PurchaseData("o-1", "item0030");
    const wire::ServerRequest buy =
        wire::PurchaseRequest("cfg", 4, data, TestStore(3).sign(data), 0);
    const eng::HttpResponse bought = http_.exchange(server_.baseUrl() + buy.path, buy.body);
    ASSERT_TRUE(bought.succeeded) << bought.error;
    // Pack 4 is the fourth entry of packCoins, 44, so 500 + 44 = 544.
    EXPECT_EQ(wire::ParsePurchaseReply(wire::ReplyText(bought.data)).gameMoney, 544);
}

}  // namespace
