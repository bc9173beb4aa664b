/*
 * Builds shop and continue cards from a fixed table looked up by index, and runs the continue
 * card's yes/no box. Construction and destruction keep a shared list of live cards, which lets a
 * caller ask whether any box is open without holding the cards. Opening the box pauses the
 * director; a button press records the answer, then closes the box, which resumes the director and
 * shows the remembered node again. The answer stays readable through the box state until it is set
 * again.
 */
#include "GameItem.h"

#include <algorithm>
#include <vector>

#include "eng/AudioEngine.h"
#include "eng/Director.h"
#include "shared/Globals.h"
#include "shared/WeakCallback.h"

namespace {

struct ItemInfo {
    int index;
    int kind;
    int price;
    const char* picture;
    const char* english;
    const char* korean;
};

// The index is the lookup key and the kind is what the card reports. They agree for 1 to 6 but
// part for the continue card, which is found by index 10 and gets kind 7.
const ItemInfo kItems[] = {
    {1, ITEM_ADD_TIME, 300, "Item/item01.png", "Add 5 sec", "5초 추가"},
    {2, ITEM_ADD_BALL, 300, "Item/item02.png", "Add 3 balls", "공 3개 추가"},
    {3, ITEM_PAUSE, 300, "Item/item03.png", "Stop moving object \n for 5 sec",
     "움직이는 대상 5초간\n 일시정지"},
    {4, ITEM_BONUS_BALL, 400, "Item/item04.png", "Change from  next \n 5 balls to 5 Bonus balls",
     "다음공부터 5개를 \n 보너스볼로 교체"},
    {5, ITEM_CLEAR, 800, "Item/item05.png", "Clear \n obstacles for 5 sec", "5초간\n 장애물 제거"},
    {6, ITEM_CONTINUE, 0, "Item/item06.png", "etc2", "etc2"},
    {ITEM_INDEX_CONTINUE_CARD, ITEM_KIND_CONTINUE_CARD, 1000, "Item/itemcontinue.png",
     "Be continued", "게임 계속"},
};

const ItemInfo* FindItem(int index) {
    for (const auto& item : kItems)
        if (item.index == index) return &item;
    return nullptr;
}

constexpr const char* kButtonSound = "Sounds/button.ogg";

// Holds plain pointers that own nothing: the constructor appends and the destructor erases, so a
// card leaves the list even when create gives up on it halfway.
std::vector<GameItem*>& Live() {
    static std::vector<GameItem*> cards;
    return cards;
}

}  // namespace

GameItem::GameItem() {
    Live().push_back(this);
}

GameItem::~GameItem() {
    std::erase(Live(), this);
}

std::vector<GameItem*> GameItem::LiveCards() {
    return Live();
}

bool GameItem::AnyCardOpen() {
    const auto cards = Live();
    return std::any_of(cards.begin(), cards.end(),
                       [](const GameItem* card) { return card->BoxIsOpen(); });
}

std::shared_ptr<GameItem> GameItem::create(int index, eng::Vec2 point) {
    const ItemInfo* info = FindItem(index);
    if (info == nullptr) return nullptr;
    auto item = std::make_shared<GameItem>();
    item->m_iIndex = index;
    item->m_iKind = info->kind;
    item->m_iPrice = info->price;
    // The language is picked once, here; a later change of g_NationCode leaves existing cards as
    // they are.
    item->m_strDescription = g_NationCode == NATION_KOREAN ? info->korean : info->english;
    item->m_pItemSprite = eng::Sprite::create(info->picture);
    if (!item->m_pItemSprite) return nullptr;
    item->m_pItemSprite->setPosition(point);
    if (index == ITEM_INDEX_CONTINUE_CARD) {
        item->m_pItemSprite->setScale(g_fMainScale);
        if (!item->CreateContinueBox()) return nullptr;
    }
    return item;
}

// Fails when the box picture is missing, which makes create return null for the whole card. The
// label and buttons may be absent, so their pointers can stay null.
bool GameItem::CreateContinueBox() {
    auto box = eng::Sprite::create("Item/Messagebox.png");
    if (!box) return false;
    const eng::Size window = eng::Director::shared().windowSize();
    box->setScale(g_fMainScale);
    box->setPosition(window.width / 2, window.height / 2);
    box->setVisible(false);
    // Children are placed in the box's own unscaled size, because the box's scale applies to them
    // too. For a 400 by 300 box the label sits at (260, 200), yes at (100, 60) and no at (300,
    // 60).
    const float bw = box->contentSize().width, bh = box->contentSize().height;

    auto label = eng::Label::create("use?", "Arial", 30);
    if (label) {
        label->setColor(eng::kBlack);
        label->setPosition(6.5f * bw / 10, bh - bh / 3);
        m_pBoxLabel = label.get();
        box->addChild(label, 9);
    }

    // The popup lives in the owner's tree and may outlive this card.
    auto yes = eng::MenuItemImage::create("Item/yeson.png", "Item/yesoff.png",
                                          WeakCallback(*this, &GameItem::menuConfirmCallback));
    auto no = eng::MenuItemImage::create("Item/noon.png", "Item/nooff.png",
                                         WeakCallback(*this, &GameItem::menuCancleCallback));
    if (yes) {
        yes->setPosition(bw / 4, 2 * bh / 10);
        m_pYesItem = yes.get();
    }
    if (no) {
        no->setPosition(bw - bw / 4, 2 * bh / 10);
        m_pNoItem = no.get();
    }
    auto menu = eng::Menu::create({no, yes});
    menu->setPosition(0, 0);
    box->addChild(menu, 9);
    m_pBoxSprite = box;
    return true;
}

void GameItem::Scale(float scale) {
    m_pItemSprite->setScale(scale);
}

void GameItem::SetPosition(eng::Vec2 point) {
    m_pItemSprite->setPosition(point);
}

void GameItem::SetCount() {
    ++m_iCount;
}

void GameItem::SetCount(int count) {
    m_iCount = count;
}

void GameItem::SetDescription(const char* description) {
    // A std::string must not be assigned a null pointer, so null becomes empty text.
    m_strDescription = description != nullptr ? description : "";
}

void GameItem::SetImg(const char* file) {
    if (file != nullptr) (void)m_pItemSprite->setPicture(file);
}

void GameItem::BoxSetString(const char* text) {
    if (m_pBoxLabel != nullptr) m_pBoxLabel->setString(text != nullptr ? text : "");
}

void GameItem::BoxOpen(eng::Node* node) {
    m_iBoxState = ITEMBOX_OPEN;
    if (m_pBoxSprite) m_pBoxSprite->setVisible(true);
    // The node is kept as a plain pointer and must stay alive until BoxClose. A null argument
    // leaves an already remembered node in place.
    if (node != nullptr) m_pRememberedNode = node;
    eng::Director::shared().pause();
}

// Leaves m_iBoxState alone: the button callbacks set it first, and a direct call keeps the state
// it finds.
void GameItem::BoxClose() {
    eng::Director::shared().resume();
    if (m_pBoxSprite) m_pBoxSprite->setVisible(false);
    if (m_pRememberedNode != nullptr) {
        m_pRememberedNode->setVisible(true);
        m_pRememberedNode = nullptr;
    }
}

void GameItem::menuConfirmCallback(eng::MenuItem*) {
    eng::AudioEngine::shared().playEffect(kButtonSound);
    m_iBoxState = ITEMBOX_YES;
    // The count stops at zero, yet the answer is still yes when none is owned.
    if (m_iCount > 0) --m_iCount;
    BoxClose();
}

void GameItem::menuCancleCallback(eng::MenuItem*) {
    eng::AudioEngine::shared().playEffect(kButtonSound);
    m_iBoxState = ITEMBOX_NO;
    BoxClose();
}
