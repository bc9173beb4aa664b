/*
 * Sets up and drives a goal kick for tests that need its menu, stores and network traffic. SetUp
 * puts the globals, seed, stores, HTTP transport and pictures in place, and Start then builds the
 * layer and runs it in the harness. The card points, CloseRoundBox and StartStageGame read the
 * scene pointer that Start fills, so Start has to come first. Sent, PlatformCalls and LogText copy
 * out what the transport, the platform and the debug log recorded. TearDown drops the transport
 * and layer before closing the stores and removes their folder last.
 */
#include "EventFlowSupport.h"

#include <stdlib.h>

#include <cstdio>

#include "eng/HttpClient.h"
#include "eng/Log.h"
#include "eng/SecureStore.h"
#include "eng/Settings.h"
#include "eng/Texture.h"
#include "framework/EventRandom.h"
#include "shared/GameConfig.h"
#include "shared/Globals.h"

namespace eventflow {

namespace {

void AddMenuPictures() {
    using testsupport::AddPicture;
    // The pitch is drawn for the 1280-pixel design width the menu's touch conversion assumes.
    AddPicture("Image/goalpost/background.png", 1280, 720);
    AddPicture("Image/game_event_back.png", int(kPanelWidth), int(kPanelHeight));
    AddPicture("Item/explainback.png", 200, 150);
    AddPicture("Item/explainbox.png", 200, 150);
    AddPicture("Item/select.png", 110, 110);
    // Kind 3 registers Item/item03.png and Item/item03_1.png. The 0 is part of the format, so the
    // names come out right for one-digit kinds.
    for (int kind = 1; kind <= 6; ++kind) {
        char file[40];
        std::snprintf(file, sizeof file, "Item/item0%d.png", kind);
        AddPicture(file, 100, 100);
        std::snprintf(file, sizeof file, "Item/item0%d_1.png", kind);
        AddPicture(file, 100, 100);
    }
    for (const char* file :
         {"Button/startbtn.png", "Button/startbtn_over.png", "Button/backbt.png",
          "Button/backbton.png", "Button/rankingmode.png", "Button/rankingmode-on.png",
          "Button/howtoplay.png", "Button/howtoplayon.png", "Button/buybt.png",
          "Button/buybton.png", "Button/yeson.png", "Button/yesoff.png"})
        AddPicture(file, 120, 60);
    AddPicture("Item/itemcontinue.png", 200, 200);
    AddPicture("Item/Messagebox.png", 400, 300);
    for (const char* file :
         {"Item/yeson.png", "Item/yesoff.png", "Item/noon.png", "Item/nooff.png"})
        AddPicture(file, 80, 40);
    for (int type : {1, 4, 19, 30}) {
        for (const char* name : {"yeson", "yesoff", "noon", "nooff"}) {
            char file[64];
            std::snprintf(file, sizeof file, "Messagebox/type%d/%s.png", type, name);
            AddPicture(file, 80, 40);
        }
    }
    AddPicture("Button/close.png", 40, 40);
    AddPicture("Button/closeon.png", 40, 40);
    AddPicture("Particles/stars.png", 16, 16);
}

}  // namespace

void EventFlowTest::SetUp() {
    // mkdtemp writes the folder's real name over the six X characters, so this must be a writable
    // array and not a pointer to a literal.
    char pattern[] = "/tmp/tw-flow-XXXXXX";
    dir = mkdtemp(pattern);
    ResetGlobals();
    g_fMainScale = 1.0f;
    SetEventSeedSource([] { return 1234L; });
    ASSERT_TRUE(eng::Settings::shared().open((dir / "settings.db").string()));
    ASSERT_TRUE(eng::SecureStore::shared().open((dir / "settings.db").string(),
                                                (dir / "secret.key").string()));
    auto transport = std::make_unique<eng::MemoryHttpTransport>();
    // Taken before the move below, which empties the unique_ptr. The client owns the transport
    // from then on; http just lets tests look into it.
    http = transport.get();
    eng::HttpClient::shared().setTransport(std::move(transport));
    eng::debuglog::clear();
    AddMenuPictures();
}

void EventFlowTest::TearDown() {
    eng::HttpClient::shared().setTransport(nullptr);
    layer.reset();
    SetEventSeedSource({});
    eng::SecureStore::shared().close();
    eng::Settings::shared().close();
    std::filesystem::remove_all(dir);
}

GameScene& EventFlowTest::Start() {
    layer = GameScene::create();
    if (!layer) {
        // The function returns a reference, so there is no null to hand back, and gtest's ASSERT
        // macros need a void function.
        ADD_FAILURE() << "the goal kick did not build";
        std::abort();
    }
    scene = layer.get();
    harness.run(eventtest::SceneWith(layer));
    harness.frame();
    return *scene;
}

eng::Vec2 EventFlowTest::MenuCardPoint(int slot) const {
    // With a 560-wide panel the left edge sits at 640 - 280 = 360, so a card at panel x 100 is at
    // window x 460.
    const eng::Vec2 pixel = scene->m_MenuItemCard[std::size_t(slot)]->GetItemSprite()->position();
    // The inverse of the menu's conversion for a 1280 x 720 backdrop in a 1280 x 720 window.
    return {pixel.x + (640 - kPanelWidth / 2), pixel.y};
}

eng::Vec2 EventFlowTest::PlayCardPoint(int slot) const {
    return scene->m_PlayItemCard[std::size_t(slot)]->GetItemSprite()->position();
}

void EventFlowTest::CloseRoundBox() {
    if (scene->m_RoundBox->TesaBoxIsOpen()) scene->m_RoundBox->TesaBoxClose();
    harness.advance(1.1);
}

// A failed ASSERT leaves just this function; the calling test carries on unless it checks
// HasFatalFailure.
void EventFlowTest::StartStageGame() {
    ASSERT_TRUE(Press("Button/startbtn.png"));
    ASSERT_TRUE(scene->m_RoundBox->TesaBoxIsOpen());
    CloseRoundBox();
    ASSERT_TRUE(scene->m_bPlaying);
}

std::vector<eng::MemoryHttpTransport::Sent> EventFlowTest::Sent(const std::string& tag) const {
    std::vector<eng::MemoryHttpTransport::Sent> sent;
    for (const auto& request : http->started())
        if (request.tag == tag) sent.push_back(request);
    return sent;
}

std::vector<std::string> EventFlowTest::PlatformCalls(const std::string& prefix) const {
    std::vector<std::string> calls;
    // Searching backwards from position 0 can match only at the start of the call, so a prefix
    // found further in does not count.
    for (const std::string& call : platform.calls())
        if (call.rfind(prefix, 0) == 0) calls.push_back(call);
    return calls;
}

std::string EventFlowTest::LogText() const {
    std::string text;
    for (const std::string& line : eng::debuglog::lines()) text += line + "\n";
    return text;
}

}  // namespace eventflow
