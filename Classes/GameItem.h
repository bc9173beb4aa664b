#pragma once
// One purchasable item of an event's pre-game shop and of play: picture, price, description and
// owned count. The continue item also owns a small yes/no box the event opens after a lost game.
// The owner adds the item picture (and the continue item's box) to its own tree.

#include <memory>
#include <string>
#include <vector>

#include "eng/Label.h"
#include "eng/Layer.h"
#include "eng/Menu.h"
#include "eng/Sprite.h"

inline constexpr int ITEM_ADD_TIME = 1;
inline constexpr int ITEM_ADD_BALL = 2;
inline constexpr int ITEM_PAUSE = 3;
inline constexpr int ITEM_BONUS_BALL = 4;
inline constexpr int ITEM_CLEAR = 5;
inline constexpr int ITEM_CONTINUE = 6;
/// The index of the continue card, and the kind it gets.
inline constexpr int ITEM_INDEX_CONTINUE_CARD = 10;
inline constexpr int ITEM_KIND_CONTINUE_CARD = 7;

/// Box states of the continue card's popup.
inline constexpr int ITEMBOX_IDLE = 0;
inline constexpr int ITEMBOX_OPEN = 1;
inline constexpr int ITEMBOX_YES = 2;
inline constexpr int ITEMBOX_NO = 3;

class GameItem : public eng::Layer {
  public:
    /// The card of `index` (1 to 6, or 10 for the continue card) with its picture at `point`.
    /// Null for another index or when a picture is missing.
    [[nodiscard]] static std::shared_ptr<GameItem> create(int index, eng::Vec2 point);
    /// Every card alive now, oldest first (main thread only; for state dumps).
    [[nodiscard]] static std::vector<GameItem*> LiveCards();
    /// Whether any card alive has its box open (the game is paused under it).
    [[nodiscard]] static bool AnyCardOpen();

    GameItem();
    ~GameItem() override;

    void Scale(float scale);
    void SetPosition(eng::Vec2 point);
    /// One more owned.
    void SetCount();
    void SetCount(int count);
    void SetDescription(const char* description);
    /// Replaces the picture with the whole of `file`; unchanged when it is missing.
    void SetImg(const char* file);
    /// The continue popup's question text.
    void BoxSetString(const char* text);
    /// Opens the continue popup and pauses the director. `node` (the owner's menu, already
    /// hidden by the owner; may be null) is shown again on close.
    void BoxOpen(eng::Node* node);
    void BoxClose();

    void menuConfirmCallback(eng::MenuItem* sender);
    void menuCancleCallback(eng::MenuItem* sender);

    [[nodiscard]] int GetIndex() const { return m_iIndex; }
    [[nodiscard]] int GetKind() const { return m_iKind; }
    [[nodiscard]] int GetPrice() const { return m_iPrice; }
    [[nodiscard]] int GetCount() const { return m_iCount; }
    [[nodiscard]] const std::string& GetDescription() const { return m_strDescription; }
    [[nodiscard]] int GetBoxState() const { return m_iBoxState; }
    void SetBoxState(int state) { m_iBoxState = state; }
    /// The item picture; the owner adds it to its tree.
    [[nodiscard]] const std::shared_ptr<eng::Sprite>& GetItemSprite() const {
        return m_pItemSprite;
    }
    /// The continue card's popup (null for the other cards); the owner adds it to its tree.
    [[nodiscard]] const std::shared_ptr<eng::Sprite>& GetBoxSprite() const { return m_pBoxSprite; }
    [[nodiscard]] bool BoxIsOpen() const { return m_pBoxSprite && m_pBoxSprite->isVisible(); }
    [[nodiscard]] eng::Label* GetBoxLabel() const { return m_pBoxLabel; }
    [[nodiscard]] eng::MenuItemImage* GetYesItem() const { return m_pYesItem; }
    [[nodiscard]] eng::MenuItemImage* GetNoItem() const { return m_pNoItem; }
    [[nodiscard]] eng::Node* GetRememberedNode() const { return m_pRememberedNode; }

  private:
    bool CreateContinueBox();

    int m_iIndex = 0;
    int m_iPrice = 0;
    std::string m_strDescription;
    int m_iCount = 0;
    int m_iKind = 0;
    int m_iBoxState = ITEMBOX_IDLE;
    std::shared_ptr<eng::Sprite> m_pItemSprite;
    eng::Node* m_pRememberedNode = nullptr;
    std::shared_ptr<eng::Sprite> m_pBoxSprite;
    eng::MenuItemImage* m_pYesItem = nullptr;
    eng::MenuItemImage* m_pNoItem = nullptr;
    eng::Label* m_pBoxLabel = nullptr;
};
