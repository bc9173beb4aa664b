#pragma once
// The game's one modal dialog: a picture with a text and up to three buttons. While open it
// pauses the director and the music and keeps the owner's menu disabled. It also carries the
// client side of a coin purchase: the store's result is forwarded to the server from here.
//
// A scene owns each box (create(), then CreateMessageBox once) and adds the returned sprite to its
// own tree. The box itself is never added to a scene; it must stay owned through a shared_ptr
// because a purchase request keeps it alive until its reply has been handled.

#include <memory>
#include <string>
#include <vector>

#include "eng/HttpClient.h"
#include "eng/Label.h"
#include "eng/Layer.h"
#include "eng/Menu.h"
#include "eng/Sprite.h"

/// Purchase outcome of a box (read and reset by its owner).
inline constexpr int PURCHASE_NONE = 0;
inline constexpr int PURCHASE_COINS_ARRIVED = 1;
inline constexpr int PURCHASE_STORE_ERROR = 2;

struct TesaBoxLayout;  // one row of the box-type table

class TesaMessageBox : public eng::Layer {
  public:
    [[nodiscard]] static std::shared_ptr<TesaMessageBox> create();
    /// Every box alive now, oldest first (main thread only; for state dumps).
    [[nodiscard]] static std::vector<TesaMessageBox*> LiveBoxes();
    /// Whether any box alive is open: the game stays paused while one is.
    [[nodiscard]] static bool AnyOpen();

    TesaMessageBox();
    ~TesaMessageBox() override;

    /// Builds the box of `type` hidden at `point` (owner coordinates), scaled by g_fMainScale.
    /// `fontSize` is in points and not scaled; `fontStyle` 1 = "fonts/impact.ttf" stretched to
    /// twice its width, anything else = "Arial". Null when the type is not a box type or its
    /// background picture is missing. Call once per box.
    std::shared_ptr<eng::Sprite> CreateMessageBox(eng::Vec2 point, const char* text, int type,
                                                  float fontSize, int fontStyle);

    /// Shows the box and pauses the director and the music. `menu` (may be null) is re-enabled
    /// on close; an open with null keeps a menu remembered earlier. Returns 1.
    int TesaBoxOpen(eng::Menu* menu);
    /// Hides the box, restarts the music, re-enables the remembered menu and resumes the
    /// director unless another box is still open. Also valid on a closed box (it still counts a
    /// close in g_OpenMessageboxCount).
    void TesaBoxClose();
    [[nodiscard]] bool TesaBoxIsOpen() const;
    /// Replaces the text; it stays centred where it was.
    void SetText(const char* text);

    void menuConfirmCallback(eng::MenuItem* sender);
    void menuCancleCallback(eng::MenuItem* sender);
    void menuMainCallback(eng::MenuItem* sender);

    /// One polling step of a pending coin purchase: forwards a store result to the server, or
    /// counts towards giving up on it. Owners call it from their timers.
    void PurchaseCheck();
    /// Sends the purchase request with this box as its completion target.
    void onHttpSendPurchase();
    void onHttpRequestCompleted(eng::HttpResponse& response);

    // ---- state the owners read ----
    [[nodiscard]] int GetBoxType() const { return m_iBoxType; }
    [[nodiscard]] int GetPurchaseOutcome() const { return m_iPurchaseOutcome; }
    void SetPurchaseOutcome(int outcome) { m_iPurchaseOutcome = outcome; }
    [[nodiscard]] float GetPurchaseWait() const { return m_fPurchaseWait; }
    [[nodiscard]] eng::Sprite* GetBoxSprite() const { return m_pBoxSprite.get(); }
    [[nodiscard]] eng::Label* GetLabel() const { return m_pLabel; }
    [[nodiscard]] std::string GetText() const;
    [[nodiscard]] eng::MenuItemImage* GetYesItem() const { return m_pYesItem; }
    [[nodiscard]] eng::MenuItemImage* GetNoItem() const { return m_pNoItem; }
    [[nodiscard]] eng::MenuItemImage* GetMainItem() const { return m_pMainItem; }
    [[nodiscard]] eng::Menu* GetMenu() const { return m_pMenu; }
    [[nodiscard]] eng::Menu* GetRememberedMenu() const { return m_pRememberedMenu; }

  private:
    void AddLabel(const char* text, float fontSize, int fontStyle, eng::Color3 colour);
    /// Squeezes the text across when it would run over the box's frame.
    void FitLabel();
    void AddButtons(const TesaBoxLayout& layout, int pictureNumber);
    std::shared_ptr<eng::MenuItemImage> MakeButton(const std::string& normal,
                                                   const std::string& selected,
                                                   void (TesaMessageBox::*handler)(eng::MenuItem*));
    void QuitApplication();
    /// Marks a purchase that will bring no coins (failed request, store silent) the way a store
    /// "error" is marked, unless an outcome is already waiting for the event.
    void GiveUpPurchase();

    eng::Menu* m_pRememberedMenu = nullptr;
    std::shared_ptr<eng::Sprite> m_pBoxSprite;
    eng::MenuItemImage* m_pYesItem = nullptr;
    eng::MenuItemImage* m_pNoItem = nullptr;
    eng::MenuItemImage* m_pMainItem = nullptr;
    eng::Menu* m_pMenu = nullptr;
    eng::Label* m_pLabel = nullptr;
    float m_fLabelScaleX = 1.0f;  // the style's stretch, before any fitting
    int m_iBoxType = 1;
    int m_iPurchaseOutcome = PURCHASE_NONE;
    float m_fPurchaseWait = 0.0f;
};
