#pragma once
// The first scene: the screen scale, the two logos, the notice and version check, and a tap that
// moves on to the lobby once the server has answered (or failed to).

#include <memory>

#include "TesaMessageBox.h"
#include "eng/HttpClient.h"
#include "eng/Layer.h"
#include "eng/Scene.h"

class InitScene : public eng::Layer {
  public:
    /// A new scene holding a new start layer; null when the layer cannot be built.
    [[nodiscard]] static std::shared_ptr<eng::Scene> scene();
    /// A built start layer, or null when a logo or a box picture is missing.
    [[nodiscard]] static std::shared_ptr<InitScene> create();

    /// Sets g_fMainScale, starts the logos, sends the notice request, schedules the one-second
    /// decision. Call once, on a layer held by a shared_ptr.
    bool init();

    /// The notice request; its completion keeps this layer alive.
    void onHttpSend();
    void onHttpRequestCompleted(eng::HttpResponse& response);
    /// Decides once, at the first tick with the exit box closed, between the update box, the
    /// notice and nothing.
    void callBacktime(float dt);

    void onTouchesBegan(const eng::TouchSet& touches) override;
    void onBackKey() override;

    // ---- state the tests and the runner read ----
    [[nodiscard]] bool ReplyArrived() const { return m_bReplyArrived; }
    [[nodiscard]] TesaMessageBox& ExitBox() const { return *m_ExitBox; }
    [[nodiscard]] TesaMessageBox& UpdateBox() const { return *m_UpdateBox; }
    [[nodiscard]] TesaMessageBox& NoticeBox() const { return *m_NoticeBox; }
    [[nodiscard]] eng::Sprite* LogoSprite() const { return m_Logo; }

  private:
    bool CreateLogo();
    bool CreateBoxes();

    std::shared_ptr<TesaMessageBox> m_ExitBox = TesaMessageBox::create();
    std::shared_ptr<TesaMessageBox> m_UpdateBox = TesaMessageBox::create();
    std::shared_ptr<TesaMessageBox> m_NoticeBox = TesaMessageBox::create();
    eng::Sprite* m_Logo = nullptr;
    bool m_bReplyArrived = false;
};
