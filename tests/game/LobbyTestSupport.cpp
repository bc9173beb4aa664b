/*
 * Sets up the lobby tests' world and stands in for the server. SetUp gives each test fresh
 * globals, a temporary settings store and an in-memory HTTP transport, and TearDown undoes this in
 * an order that matters. Requests from the scenes wait in the transport until a test picks one by
 * its tag and answers or fails it, with a body built by the reply functions at the top. One frame
 * then runs so the scene can react.
 */
#include "LobbyTestSupport.h"

#include <stdlib.h>

#include "EventTestSupport.h"
#include "eng/Assets.h"
#include "eng/HttpClient.h"
#include "eng/Log.h"
#include "eng/NotificationCenter.h"
#include "eng/SecureStore.h"
#include "eng/Settings.h"
#include "shared/Globals.h"

namespace lobbytest {

// An empty code leaves out the ID part, and a list of any size but five leaves out the items. Code
// abc, 50 coins and items 1 to 5 give "ID
// abcGameMoney50GameMoneyEnditemdata1End12End23End34End45itemdataEnd" after the line break.
std::string AccountReply(const std::string& code, int coins, const std::vector<int>& items) {
    std::string reply = "\n";
    if (!code.empty()) reply += "ID " + code;
    reply += "GameMoney" + std::to_string(coins) + "GameMoneyEnd";
    if (items.size() == 5) {
        reply += "itemdata" + std::to_string(items[0]) + "End1" + std::to_string(items[1]) +
                 "End2" + std::to_string(items[2]) + "End3" + std::to_string(items[3]) + "End4" +
                 std::to_string(items[4]) + "itemdataEnd";
    }
    return reply;
}

// Numbers the records from 1 and puts each value between its markers: a first record of 3 and 150
// becomes "game013point1150round1".
std::string GameDataReply(const std::vector<std::pair<int, int>>& records) {
    std::string reply = "\n";
    for (std::size_t i = 0; i < records.size(); ++i) {
        const std::string n = std::to_string(i + 1);
        reply += "game0" + n + std::to_string(records[i].first) + "point" + n +
                 std::to_string(records[i].second) + "round" + n;
    }
    return reply;
}

void LobbyTest::SetUp() {
    // Skipping here leaves dir empty, which is how TearDown knows there is nothing to undo.
    if (!std::filesystem::exists(std::filesystem::path(TW_ASSET_DIR) / "Button"))
        GTEST_SKIP() << "no generated assets in " << TW_ASSET_DIR;
    char pattern[] = "/tmp/tw-lobby-XXXXXX";
    dir = mkdtemp(pattern);
    ResetGlobals();
    g_fMainScale = std::min(harness.director().windowSize().width / kW,
                            harness.director().windowSize().height / kH);
    eng::assets::setRoot(TW_ASSET_DIR);
    ASSERT_TRUE(eng::Settings::shared().open((dir / "settings.db").string()));
    ASSERT_TRUE(eng::SecureStore::shared().open((dir / "settings.db").string(),
                                                (dir / "secret.key").string()));
    auto transport = std::make_unique<eng::MemoryHttpTransport>();
    // The raw pointer is taken before ownership moves to the client, and is good only until the
    // transport is replaced.
    http = transport.get();
    eng::HttpClient::shared().setTransport(std::move(transport));
    eng::debuglog::clear();
    audio = &testsupport::FreshAudio();
}

void LobbyTest::TearDown() {
    if (dir.empty()) return;
    // The transport goes first, which ends the use of http. The lobby and the director's scenes go
    // while the stores are still open, and the stores close before their files are deleted.
    eng::HttpClient::shared().setTransport(nullptr);
    lobby.reset();
    eng::Director::resetShared({kW, kH});
    eng::NotificationCenter::shared().clear();
    eng::SecureStore::shared().close();
    eng::Settings::shared().close();
    std::filesystem::remove_all(dir);
}

GameView* LobbyTest::StartLobby() {
    lobby = GameView::create();
    if (!lobby) {
        ADD_FAILURE() << "the lobby did not build";
        return nullptr;
    }
    harness.run(eventtest::SceneWith(lobby));
    harness.frame();
    return lobby.get();
}

// Looks only at the running scene's direct children, where StartLobby also puts the view.
GameView* LobbyTest::RunningLobby() const {
    eng::Scene* running = harness.director().runningScene();
    if (!running) return nullptr;
    for (const auto& child : running->children())
        if (auto* view = dynamic_cast<GameView*>(child.get())) return view;
    return nullptr;
}

// With several requests under one tag, the first still waiting is returned.
std::shared_ptr<eng::HttpRequest> LobbyTest::Pending(const std::string& tag) const {
    for (const auto& request : http->pending())
        if (request->tag == tag) return request;
    return nullptr;
}

void LobbyTest::Answer(const std::string& tag, const std::string& body) {
    auto request = Pending(tag);
    // A failed assertion leaves only this helper, not the calling test.
    ASSERT_NE(request, nullptr) << "no pending " << tag;
    http->answer(request, 200, body);
    harness.frame();
}

void LobbyTest::Fail(const std::string& tag) {
    auto request = Pending(tag);
    ASSERT_NE(request, nullptr) << "no pending " << tag;
    http->fail(request, "connection refused");
    harness.frame();
}

// Answered requests are included, unlike in Pending, so tests can count everything sent.
std::vector<eng::MemoryHttpTransport::Sent> LobbyTest::Sent(const std::string& tag) const {
    std::vector<eng::MemoryHttpTransport::Sent> sent;
    for (const auto& request : http->started())
        if (request.tag == tag) sent.push_back(request);
    return sent;
}

std::vector<std::string> LobbyTest::SentPaths() const {
    std::vector<std::string> paths;
    for (const auto& request : http->started())
        paths.push_back(request.url.substr(request.url.find("/Tesa2/")));
    return paths;
}

// Turns fractions of the window into points: 0.5 and 0.5 in a 1280x720 window give 640, 360.
eng::Vec2 LobbyTest::At(float fx, float fy) const {
    const eng::Size size = harness.director().windowSize();
    return {fx * size.width, fy * size.height};
}

}  // namespace lobbytest
