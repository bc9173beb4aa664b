/*
 * Runs the start screen: it sets the screen scale, plays the logos, asks the server for the notice
 * and version, and hands over to the lobby on a tap. The reply only fills g_GameVersion and
 * g_strNotice; a repeating timer reads them and decides which box to open, then stops itself. Taps
 * count only after the request has completed and while neither the update box nor the notice is
 * open.
 */
#include "InitScene.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "GameView.h"
#include "eng/Actions.h"
#include "eng/Director.h"
#include "eng/Log.h"
#include "eng/Sprite.h"
#include "shared/GameRequest.h"
#include "shared/Globals.h"
#include "shared/ScreenScale.h"
#include "shared/ServerReply.h"
#include "shared/WeakCallback.h"

namespace {

constexpr const char* kMakerLogo = "Image/morvanta.png";
constexpr const char* kGameLogo = "Image/tumblewickrush.png";
constexpr double kLogoSeconds = 1.0;
constexpr float kDecisionInterval = 1.0f;
constexpr int kBoxZ = 10;
// Versions above this one are newer than the build the player runs.
constexpr int kInstalledVersion = 2;

constexpr const char* kUpdateText = "A new version was released. \n Do you want update?";
constexpr const char* kUpdateTextKr = "새로운 버전이 출시되었습니다. \n 업데이트 하시겠습니까?";

}  // namespace

std::shared_ptr<eng::Scene> InitScene::scene() {
    auto layer = create();
    if (!layer) return nullptr;
    auto scene = eng::Scene::create();
    scene->addChild(std::move(layer));
    return scene;
}

std::shared_ptr<InitScene> InitScene::create() {
    // init() reaches shared_from_this() through onHttpSend(), which needs a shared_ptr already
    // owning the layer, so this work cannot sit in a constructor.
    auto layer = std::make_shared<InitScene>();
    if (!layer->init()) return nullptr;
    return layer;
}

bool InitScene::init() {
    const eng::Size size = eng::Director::shared().windowSize();
    // Comes before CreateBoxes(), because each box scales its sprite by this global as it is
    // built.
    g_fMainScale = ComputeMainScale(size.width, size.height);
    m_bReplyArrived = false;
    if (!CreateLogo() || !CreateBoxes()) return false;
    onHttpSend();
    setBackKeyEnabled(true);
    // The first check comes a second after the request. A reply arriving after the decision still
    // updates the globals but opens no box here.
    schedule(
        "callBacktime", [this](float dt) { callBacktime(dt); }, kDecisionInterval);
    setTouchEnabled(true);
    return true;
}

bool InitScene::CreateLogo() {
    auto& director = eng::Director::shared();
    const eng::Size size = director.windowSize();
    const eng::Size visible = director.visibleSize();
    const eng::Vec2 origin = director.visibleOrigin();
    auto logo = eng::Sprite::create(kMakerLogo);
    auto frames =
        eng::Animation::create(std::vector<std::string>{kMakerLogo, kGameLogo}, kLogoSeconds);
    if (!logo || !frames) return false;
    const eng::Size picture = logo->contentSize();
    // Each axis is stretched on its own to fill the window, so proportions may change: an 800 by
    // 600 picture in a 1280 by 720 window gets scales 1.6 and 1.2.
    logo->setScaleX(size.width / picture.width);
    logo->setScaleY(size.height / picture.height);
    logo->setPosition(visible.width * 0.5f + origin.x, visible.height * 0.5f + origin.y);
    logo->runAction(eng::Sequence::create(
        std::vector<std::shared_ptr<eng::Action>>{eng::Animate::create(frames)}));
    m_Logo = logo.get();
    addChild(std::move(logo), 0);
    return true;
}

bool InitScene::CreateBoxes() {
    const eng::Size size = eng::Director::shared().windowSize();
    const eng::Vec2 centre{size.width * 0.5f, size.height * 0.5f};
    // The third argument picks the layout row (2 and 20 have two buttons, 3 has one); a last
    // argument of 1 selects the stretched impact font.
    auto exitBox = m_ExitBox->CreateMessageBox(centre, "EXIT?", 2, 40, 1);
    auto updateBox = m_UpdateBox->CreateMessageBox(centre, kUpdateText, 20, 30, 2);
    auto noticeBox = m_NoticeBox->CreateMessageBox(centre, "", 3, 30, 2);
    if (!exitBox || !updateBox || !noticeBox) return false;
    // SetText writes to the label CreateMessageBox made, so it must follow it.
    if (IsKorean()) m_UpdateBox->SetText(kUpdateTextKr);
    addChild(std::move(exitBox), kBoxZ);
    addChild(std::move(updateBox), kBoxZ);
    addChild(std::move(noticeBox), kBoxZ);
    return true;
}

void InitScene::onHttpSend() {
    SendGameRequest(wire::NoticeRequest(g_NationCode), shared_from_this(),
                    WeakCallback(*this, &InitScene::onHttpRequestCompleted));
}

void InitScene::onHttpRequestCompleted(eng::HttpResponse& response) {
    // Set for a failed request too, so a player without a connection can still tap through to the
    // lobby.
    m_bReplyArrived = true;
    eng::log("%s completed", response.request ? response.request->tag.c_str() : "");
    // A failed request reads as an empty reply, which sets nothing.
    const std::string_view text =
        response.succeeded ? wire::ReplyText(response.data) : std::string_view{};
    const wire::NoticeReply reply = wire::ParseNoticeReply(text);
    if (reply.version) g_GameVersion = *reply.version;
    if (reply.notice) {
        // Zeroing first and copying at most one byte less than the array keeps the text terminated
        // and removes the tail of a longer earlier notice. A 100-byte array would take 99 bytes.
        std::memset(g_strNotice, 0, sizeof g_strNotice);
        std::memcpy(g_strNotice, reply.notice->data(),
                    std::min(reply.notice->size(), sizeof g_strNotice - 1));
    }
}

void InitScene::callBacktime(float /*dt*/) {
    // Returning without unscheduling keeps the timer alive, so the decision is tried again at a
    // later tick.
    if (m_ExitBox->TesaBoxIsOpen()) return;
    // The update box wins over the notice: version 3 against installed 2 opens it, and the notice
    // is not shown even if one came.
    if (g_GameVersion > kInstalledVersion) {
        m_UpdateBox->TesaBoxOpen(nullptr);
    } else if (!m_UpdateBox->TesaBoxIsOpen() && g_strNotice[0] != '\0') {
        m_NoticeBox->SetText(g_strNotice);
        m_NoticeBox->TesaBoxOpen(nullptr);
    }
    unschedule("callBacktime");
}

void InitScene::onTouchesBegan(const eng::TouchSet& /*touches*/) {
    if (!m_bReplyArrived || m_UpdateBox->TesaBoxIsOpen() || m_NoticeBox->TesaBoxIsOpen()) return;
    // Cleared first: a second finger in the same frame must not build a second lobby.
    m_bReplyArrived = false;
    auto lobby = GameView::scene();
    // The lobby is built before this scene is given up, so a failed build leaves the start screen
    // in place.
    if (!lobby) {
        eng::log("the lobby could not be built");
        return;
    }
    // The exit box does not hold the tap back, but its pause must not follow the player into
    // the lobby, whose timers would never run.
    if (m_ExitBox->TesaBoxIsOpen()) m_ExitBox->TesaBoxClose();
    eng::Director::shared().replaceScene(std::move(lobby));
}

void InitScene::onBackKey() {
    // Opening it again would count a second open that only one close takes back.
    if (m_ExitBox->TesaBoxIsOpen()) return;
    m_ExitBox->TesaBoxOpen(nullptr);
}
