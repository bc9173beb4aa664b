// The pre-game menu's build: the panel with the records, the buttons, the 3 x 2 item cards with
// their counts, the selection frame and description, and the result panel the game over fills.

#include <cstdio>

#include "GameItem.h"
#include "eng/Label.h"
#include "eng/Menu.h"
#include "framework/EventLayer.h"
#include "framework/HudText.h"
#include "shared/Globals.h"

namespace {

constexpr const char* kPanelPicture = "Image/game_event_back.png";
// Links the record label made in CreateMenu with RefreshRecordText, which finds it again by this
// tag among the panel's children.
constexpr int kRecordTextTag = 20;
constexpr int kNoLabelKind = ITEM_CONTINUE;

// Card slots in the menu picture's pixels: x fixed, y a fraction of its height.
struct CardSlot {
    float x;
    float yFraction;
};
// Indexed by kind - 1: kind 5 is slot 4, the middle of the lower row, at x 280 and 45% of the
// panel's height.
constexpr CardSlot kCardSlots[kItemKindCount] = {{140, 0.65f}, {280, 0.65f}, {420, 0.65f},
                                                 {140, 0.45f}, {280, 0.45f}, {420, 0.45f}};

// Where a button sits, from the panel (W, H) and the button's own picture (iw, ih).
using ButtonPlace = eng::Vec2 (*)(eng::Size panel, eng::Size button);

struct MenuButton {
    const char* normal;
    const char* selected;
    int tag;  // 0: no tag; tags 1..3 go to menuStartCallback
    enum class Handler { Start, Back, Buy } handler;
    ButtonPlace place;
};

// Start and ranking sit 0.6 of their own width to either side of the middle: for pictures 200 wide
// that is 120 each way, 240 apart, so they do not overlap. The tags must match those
// menuStartCallback switches on.
constexpr MenuButton kMenuButtons[] = {
    {"Button/startbtn.png", "Button/startbtn_over.png", 1, MenuButton::Handler::Start,
     [](eng::Size p, eng::Size b) {
         return eng::Vec2{0.5f * p.width - 0.6f * b.width, 0.2f * p.height};
     }},
    {"Button/backbt.png", "Button/backbton.png", 0, MenuButton::Handler::Back,
     [](eng::Size p, eng::Size b) {
         return eng::Vec2{b.width, p.height - 1.5f * b.height};
     }},
    {"Button/rankingmode.png", "Button/rankingmode-on.png", 2, MenuButton::Handler::Start,
     [](eng::Size p, eng::Size b) {
         return eng::Vec2{0.5f * p.width + 0.6f * b.width, 0.2f * p.height};
     }},
    {"Button/howtoplay.png", "Button/howtoplayon.png", 3, MenuButton::Handler::Start,
     [](eng::Size p, eng::Size b) {
         return eng::Vec2{p.width - b.width, p.height - 1.5f * b.height};
     }},
    {"Button/buybt.png", "Button/buybton.png", 0, MenuButton::Handler::Buy,
     [](eng::Size p, eng::Size) {
         return eng::Vec2{0.8f * p.width, 0.39f * p.height};
     }},
};

// A label in the panel's pixels; null when no font can be opened (the menu still works).
eng::Label* AddLabel(eng::Node& parent, const std::string& text, const char* font, float size,
                     eng::Color3 colour, eng::Vec2 at, int z, int tag = eng::kNoTag) {
    auto label = eng::Label::create(text, font, size);
    if (!label) return nullptr;
    label->setColor(colour);
    label->setPosition(at);
    // The returned pointer does not own the label; it is good only while the parent keeps the
    // child.
    eng::Label* raw = label.get();
    parent.addChild(label, z, tag);
    return raw;
}

eng::Sprite* AddPicture(eng::Node& parent, const char* file, eng::Vec2 at, int z, bool visible) {
    auto sprite = eng::Sprite::create(file);
    // A picture that cannot be made gives null, so users of the stored pointers have to test them,
    // as SelectMenuItem does with the frame and the description box.
    if (!sprite) return nullptr;
    sprite->setPosition(at);
    sprite->setVisible(visible);
    eng::Sprite* raw = sprite.get();
    parent.addChild(sprite, z);
    return raw;
}

}  // namespace

// Without the panel picture it stops before m_MenuBack is set, which SelectMenuItem,
// RefreshRecordText and StartGame test for. Everything on the panel is a child placed in the
// panel's own pixels, so the scale set on the panel carries over to it.
void EventLayer::CreateMenu() {
    auto back = eng::Sprite::create(kPanelPicture);
    if (!back) return;
    const eng::Size screen = m_ScreenSize;
    const eng::Size backdrop = m_Background ? m_Background->contentSize() : eng::Size{1280, 720};
    const eng::Size panel = back->contentSize();
    // Stretched like the pitch's background, so the panel lines up with the 1280-pixel art.
    back->setPosition(screen.width / 2, screen.height / 2);
    back->setScaleX(screen.width / backdrop.width);
    back->setScaleY(screen.height / backdrop.height);
    m_MenuBack = back.get();
    addChild(back, 0);

    const float W = panel.width;
    const float H = panel.height;
    AddPicture(*m_MenuBack, "Item/explainback.png", {0.78f * W, 0.6f * H}, 0, true);
    m_ItemDescBox =
        AddPicture(*m_MenuBack, "Item/explainbox.png", {0.78f * W, 0.67f * H}, 0, false);
    AddLabel(*m_MenuBack, IsKorean() ? "최고기록" : "HIGH RECORD", "Arial", 30, eng::kWhite,
             {0.5f * W, 0.89f * H}, 5);
    AddLabel(*m_MenuBack, "", "Arial", 23, eng::kWhite, {0.5f * W, 0.81f * H}, 5, kRecordTextTag);
    // Needs m_MenuBack set and the tagged label attached, hence its place after both.
    RefreshRecordText();
    AddMenuButtons(*m_MenuBack);
    AddMenuCards(*m_MenuBack);
    m_SelectFrame = AddPicture(*m_MenuBack, "Item/select.png", {0.5f * W, 0.5f * H}, 0, false);
    m_ItemDescLabel =
        AddLabel(*m_MenuBack, "", "Arial", 19, eng::kBlack, {0.78f * W, 0.67f * H}, 5);
    if (m_ItemDescLabel) m_ItemDescLabel->setVisible(false);
    CreateResultPanel();
}

// Turns the table into one menu; an entry whose item cannot be made is left out. The callbacks
// hold a bare this: the menu hangs in the layer's own tree, where an owning pointer would form a
// cycle and keep the layer alive.
void EventLayer::AddMenuButtons(eng::Node& back) {
    auto menu = eng::Menu::create();
    menu->setPosition(0, 0);
    for (const MenuButton& button : kMenuButtons) {
        auto item = eng::MenuItemImage::create(button.normal, button.selected);
        if (!item) continue;
        item->setPosition(button.place(back.contentSize(), item->contentSize()));
        switch (button.handler) {
            case MenuButton::Handler::Start:
                item->setCallback([this](eng::MenuItem* sender) { menuStartCallback(sender); });
                break;
            case MenuButton::Handler::Back:
                item->setCallback([this](eng::MenuItem* sender) { menuBackCallback(sender); });
                break;
            case MenuButton::Handler::Buy:
                item->setCallback([this](eng::MenuItem* sender) { menuBuyCallback(sender); });
                break;
        }
        // Start, ranking and how-to share one callback, which tells them apart by this tag; back
        // and buy have handlers of their own and get no tag.
        menu->addItem(item, 0, button.tag > 0 ? button.tag : eng::kNoTag);
    }
    m_Menu = menu.get();
    back.addChild(menu, 1);
}

void EventLayer::AddMenuCards(eng::Node& back) {
    const float H = back.contentSize().height;
    for (int kind = 1; kind <= kItemKindCount; ++kind) {
        const auto slot = static_cast<std::size_t>(kind - 1);
        const eng::Vec2 at{kCardSlots[slot].x, kCardSlots[slot].yFraction * H};
        auto card = GameItem::create(kind, at);
        // The slot gets no card; menuBuyCallback, SelectMenuItem and gameMsgtick test for that.
        if (!card || !card->GetItemSprite()) continue;
        const bool locked = MenuCardLocked(m_Values, kind);
        // A locked card shows another picture, for kind 3 Item/item03_1.png, and gets no count
        // label; SelectMenuItem refuses it as well. The file name has a fixed 0 before the number,
        // so it suits one-digit kinds.
        if (locked) {
            char file[40];
            std::snprintf(file, sizeof file, "Item/item0%d_1.png", kind);
            card->SetImg(file);
        }
        // Set before the label is made, since the label's text comes from GetCount.
        card->SetCount(g_Itemcount[slot]);
        eng::Sprite& picture = *card->GetItemSprite();
        back.addChild(card->GetItemSprite(), 1);
        if (!locked) {
            const eng::Size size = picture.contentSize();
            m_MenuItemCountLabel[slot] =
                AddLabel(picture, HudText("%d", card->GetCount()), "Arial", 25, eng::kBlack,
                         {size.width - 18, size.height - 18}, 1);
            if (m_MenuItemCountLabel[slot] && kind == kNoLabelKind)
                m_MenuItemCountLabel[slot]->setVisible(false);
        }
        m_MenuItemCard[slot] = std::move(card);
    }
}

// Copies position and scale from the menu panel, so CreateMenu has to set up m_MenuBack first. The
// panel starts hidden; its OK button, tag 4 in menuStartCallback, hides it again and brings the
// menu panel back.
void EventLayer::CreateResultPanel() {
    auto panel = eng::Sprite::create(kPanelPicture);
    if (!panel || !m_MenuBack) return;
    panel->setPosition(m_MenuBack->position());
    panel->setScaleX(m_MenuBack->scaleX());
    panel->setScaleY(m_MenuBack->scaleY());
    panel->setVisible(false);
    m_ResultPanel = panel.get();
    addChild(panel, 0);

    const float W = panel->contentSize().width;
    const float H = panel->contentSize().height;
    AddLabel(*m_ResultPanel, IsKorean() ? "게임결과" : "RESULT", "impact", 70, eng::kWhite,
             {0.5f * W, 0.85f * H}, 5);
    // The lines get tags 1 to 3 in this order. CountUpResultCoins looks up tag 3 for the coins, so
    // reordering them would send the count-up to the wrong line.
    constexpr const char* kLines[] = {"ROUND : ", "POINT : ", "COINS : "};
    constexpr float kLineHeights[] = {0.65f, 0.5f, 0.35f};
    for (int line = 0; line < 3; ++line) {
        eng::Label* label = AddLabel(*m_ResultPanel, kLines[line], "impact", 50, eng::kBlack,
                                     {0.2f * W, kLineHeights[line] * H}, 5, line + 1);
        // Anchored at its lower left corner, so a line keeps its start at 0.2 W and grows to the
        // right as its number gets longer.
        if (label) label->setAnchorPoint({0, 0});
    }
    auto ok =
        eng::MenuItemImage::create("Button/yeson.png", "Button/yesoff.png",
                                   [this](eng::MenuItem* sender) { menuStartCallback(sender); });
    if (!ok) return;
    ok->setPosition(0.5f * W, 0.2f * H);
    auto menu = eng::Menu::create();
    menu->setPosition(0, 0);
    menu->addItem(ok, 0, 4);
    m_ResultPanel->addChild(menu, 1);
}

// A missing label or an event code outside 1 to kRecordSlotCount leaves the text as it was.
void EventLayer::RefreshRecordText() {
    if (!m_MenuBack) return;
    auto* label = dynamic_cast<eng::Label*>(m_MenuBack->getChildByTag(kRecordTextTag));
    if (!label) return;
    const int index = m_Values.eventCode - 1;
    if (index < 0 || index >= kRecordSlotCount) return;
    // The record is the round reached; the menu shows the rounds cleared.
    const int cleared = g_GameRound[index] > 0 ? g_GameRound[index] - 1 : 0;
    // A stored round of 8 reads as 7, and a stored 0 stays 0 instead of turning into -1; the
    // points are shown as stored.
    label->setString(HudText(IsKorean() ? "스테이지모드 : %d round \n 랭킹모드 : %d point"
                                        : "Stage mode : %d round \n Ranking mode : %d point",
                             cleared, g_GamePoint[index]));
}
