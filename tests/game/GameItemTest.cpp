/*
 * Builds item cards from their index and checks what each carries: kind, price, text and picture,
 * plus, for the continue card, a yes/no popup. A card is created against pictures already in the
 * shared texture cache and against the language and scale globals, so the fixture sets all of
 * these before a test creates one. The popup tests follow one path: opening pauses the director
 * and remembers a node, a tapped button records the answer, and closing shows that node again and
 * resumes. The answer stays readable in the box state after the popup has gone.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "GameItem.h"
#include "GameTestSupport.h"
#include "eng/Director.h"
#include "eng/Scene.h"
#include "eng/testing/Harness.h"
#include "shared/Globals.h"

namespace {

using testsupport::AddPicture;

// The layout test derives its expected positions from this size, in the picture's own unscaled
// coordinates, so changing it moves the label and both buttons there together.
constexpr int BW = 500, BH = 200;  // the continue popup's picture

// Registers a picture for each creatable index, 1 to 6 and the continue card, along with the
// popup's frame and buttons. Item/other.png has a size unlike the 90 x 90 items so that a picture
// swap shows up in the content size.
void AddItemPictures() {
    for (int k = 1; k <= 6; ++k) AddPicture("Item/item0" + std::to_string(k) + ".png", 90, 90);
    AddPicture("Item/itemcontinue.png", 120, 120);
    AddPicture("Item/other.png", 70, 50);
    AddPicture("Item/Messagebox.png", BW, BH);
    for (const char* b : {"Item/yeson.png", "Item/yesoff.png", "Item/noon.png", "Item/nooff.png"})
        AddPicture(b, 80, 40);
}

class GameItemTest : public ::testing::Test {
  protected:
    // The order matters: the globals are reset first so that the scale set next survives, and the
    // pictures are in the cache before a test body can ask for a card.
    void SetUp() override {
        ResetGlobals();
        g_fMainScale = 1.0f;
        AddItemPictures();
        scene = eng::Scene::create();
        harness.run(scene);
    }
    // The cache is shared by the whole process; without clearing it, pictures registered or
    // removed here would carry over into the next test.
    void TearDown() override { eng::TextureCache::shared().clear(); }

    // A continue card with its popup in the scene, as an event sets it up.
    std::shared_ptr<GameItem> ContinueCard() {
        // Gives null when creation fails, leaving the check to the caller. The popup sits at order
        // 10, above the card's own picture at 1.
        auto card = GameItem::create(ITEM_INDEX_CONTINUE_CARD, {640, 360});
        if (card) {
            scene->addChild(card->GetItemSprite(), 1);
            scene->addChild(card->GetBoxSprite(), 10);
        }
        return card;
    }

    eng::testing::Harness harness{{1280, 720}};
    std::shared_ptr<eng::Scene> scene;
};

struct ItemCase {
    int index, kind, price;
    const char* picture;
    const char* english;
    const char* korean;
};

// Index and kind agree for 1 to 6 but part at the continue card, which is index 10 and kind 7, so
// neither can stand in for the other.
const ItemCase kItemCases[] = {
    {1, 1, 300, "Item/item01.png", "Add 5 sec", "5초 추가"},
    {2, 2, 300, "Item/item02.png", "Add 3 balls", "공 3개 추가"},
    {3, 3, 300, "Item/item03.png", "Stop moving object \n for 5 sec",
     "움직이는 대상 5초간\n 일시정지"},
    {4, 4, 400, "Item/item04.png", "Change from  next \n 5 balls to 5 Bonus balls",
     "다음공부터 5개를 \n 보너스볼로 교체"},
    {5, 5, 800, "Item/item05.png", "Clear \n obstacles for 5 sec", "5초간\n 장애물 제거"},
    {6, 6, 0, "Item/item06.png", "etc2", "etc2"},
    {10, 7, 1000, "Item/itemcontinue.png", "Be continued", "게임 계속"},
};

TEST_F(GameItemTest, CardsByIndexInBothLanguages) {
    for (int nation : {NATION_ENGLISH, NATION_KOREAN}) {
        // Set before the cards are created, since the description is expected in the language
        // current at that moment.
        g_NationCode = nation;
        for (const auto& c : kItemCases) {
            SCOPED_TRACE("index " + std::to_string(c.index) + " nation " + std::to_string(nation));
            auto card = GameItem::create(c.index, {100, 50});
            ASSERT_NE(card, nullptr);
            EXPECT_EQ(card->GetIndex(), c.index);
            EXPECT_EQ(card->GetKind(), c.kind);
            EXPECT_EQ(card->GetPrice(), c.price);
            EXPECT_EQ(card->GetCount(), 0);
            EXPECT_EQ(card->GetBoxState(), ITEMBOX_IDLE);
            EXPECT_EQ(card->GetDescription(), nation == NATION_KOREAN ? c.korean : c.english);
            EXPECT_EQ(card->GetItemSprite()->pictureName(), c.picture);
            EXPECT_EQ(card->GetItemSprite()->position(), (eng::Vec2{100, 50}));
            EXPECT_EQ(card->GetBoxSprite() != nullptr, c.index == ITEM_INDEX_CONTINUE_CARD);
        }
    }
}

TEST_F(GameItemTest, OnlyTheContinueCardIsScaledAtCreation) {
    g_fMainScale = 1.5f;
    EXPECT_FLOAT_EQ(GameItem::create(1, {0, 0})->GetItemSprite()->scaleX(), 1.0f);
    EXPECT_FLOAT_EQ(GameItem::create(10, {0, 0})->GetItemSprite()->scaleX(), 1.5f);
    auto card = GameItem::create(2, {0, 0});
    card->Scale(0.75f);
    EXPECT_FLOAT_EQ(card->GetItemSprite()->scaleX(), 0.75f);
    EXPECT_FLOAT_EQ(card->GetItemSprite()->scaleY(), 0.75f);
}

TEST_F(GameItemTest, LiveCardsListsExactlyTheCardsAlive) {
    // Taken as a baseline so that the test counts only its own two cards, whatever else is alive.
    const auto before = GameItem::LiveCards().size();
    auto card = GameItem::create(2, {0, 0});
    auto other = GameItem::create(ITEM_INDEX_CONTINUE_CARD, {0, 0});
    EXPECT_EQ(GameItem::LiveCards().size(), before + 2);
    other.reset();
    ASSERT_EQ(GameItem::LiveCards().size(), before + 1);
    EXPECT_EQ(GameItem::LiveCards().back(), card.get());
}

TEST_F(GameItemTest, UnknownIndexOrMissingPictureGivesNull) {
    testsupport::NoAssetFiles noFiles;
    for (int index : {0, 7, 8, 9, 11, -1})
        EXPECT_EQ(GameItem::create(index, {0, 0}), nullptr) << index;
    // Index 3 could be created until now, so the null comes from the missing picture and not from
    // the index.
    eng::TextureCache::shared().remove("Item/item03.png");
    EXPECT_EQ(GameItem::create(3, {0, 0}), nullptr);
    // The card's own picture, Item/itemcontinue.png, is still cached; losing only the popup's
    // frame is enough to make the whole creation fail.
    eng::TextureCache::shared().remove("Item/Messagebox.png");
    EXPECT_EQ(GameItem::create(10, {0, 0}), nullptr);
}

TEST_F(GameItemTest, ContinuePopupLayout) {
    g_fMainScale = 0.5f;
    auto card = ContinueCard();
    ASSERT_NE(card, nullptr);
    eng::Sprite* box = card->GetBoxSprite().get();
    EXPECT_EQ(box->pictureName(), "Item/Messagebox.png");
    EXPECT_FLOAT_EQ(box->scaleX(), 0.5f);
    EXPECT_EQ(box->position(), (eng::Vec2{640, 360}));
    EXPECT_FALSE(box->isVisible());

    eng::Label* label = card->GetBoxLabel();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->string(), "use?");
    EXPECT_EQ(label->fontName(), "Arial");
    EXPECT_FLOAT_EQ(label->fontSize(), 30);
    EXPECT_EQ(label->color(), eng::kBlack);
    // With the 500 x 200 picture the label belongs at x = 6.5 * 500 / 10 = 325 and y = 200 - 66.7
    // = 133.3. The 0.5 scale does not enter, because the positions are relative to the box.
    EXPECT_FLOAT_EQ(label->position().x, 6.5f * BW / 10);
    EXPECT_FLOAT_EQ(label->position().y, BH - BH / 3.f);
    EXPECT_EQ(label->zOrder(), 9);

    ASSERT_NE(card->GetYesItem(), nullptr);
    ASSERT_NE(card->GetNoItem(), nullptr);
    EXPECT_EQ(card->GetYesItem()->normalFile(), "Item/yeson.png");
    EXPECT_EQ(card->GetYesItem()->selectedFile(), "Item/yesoff.png");
    EXPECT_EQ(card->GetNoItem()->normalFile(), "Item/noon.png");
    EXPECT_EQ(card->GetNoItem()->selectedFile(), "Item/nooff.png");
    // Yes lands at (125, 40) and No mirrors it at (375, 40).
    EXPECT_EQ(card->GetYesItem()->position(), (eng::Vec2{BW / 4.f, 2 * BH / 10.f}));
    EXPECT_EQ(card->GetNoItem()->position(), (eng::Vec2{BW - BW / 4.f, 2 * BH / 10.f}));
    auto* menu = dynamic_cast<eng::Menu*>(card->GetYesItem()->parent());
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->zOrder(), 9);
    EXPECT_EQ(menu->items(), (std::vector<eng::MenuItem*>{card->GetNoItem(), card->GetYesItem()}));

    card->BoxSetString("MyCoins : 5000");
    EXPECT_EQ(label->string(), "MyCoins : 5000");
}

TEST_F(GameItemTest, CountsAndPicture) {
    auto card = GameItem::create(1, {10, 10});
    // Without an argument the call adds one, so two calls give 2; with an argument it replaces the
    // count, as the 7 below shows.
    card->SetCount();
    card->SetCount();
    EXPECT_EQ(card->GetCount(), 2);
    card->SetCount(7);
    EXPECT_EQ(card->GetCount(), 7);
    card->SetDescription("Add 5 sec in golf");
    EXPECT_EQ(card->GetDescription(), "Add 5 sec in golf");
    card->SetImg("Item/other.png");
    EXPECT_EQ(card->GetItemSprite()->pictureName(), "Item/other.png");
    EXPECT_EQ(card->GetItemSprite()->contentSize(), (eng::Size{70, 50}));
    card->SetPosition({30, 40});
    EXPECT_EQ(card->GetItemSprite()->position(), (eng::Vec2{30, 40}));
}

// A button's position is relative to its menu, while a tap needs a point in the world, so the
// parent does the conversion. The item must therefore already have a parent.
eng::Vec2 CentreOf(eng::Node* item) {
    return item->parent()->convertToWorldSpace(item->position());
}

TEST_F(GameItemTest, YesUsesOneContinueAndShowsTheOwnersMenuAgain) {
    auto card = ContinueCard();
    auto menu = eng::Menu::create();
    scene->addChild(menu);
    card->SetCount(3);
    menu->setVisible(false);  // the owner hides its menu before opening
    card->BoxOpen(menu.get());
    EXPECT_EQ(card->GetBoxState(), ITEMBOX_OPEN);
    EXPECT_TRUE(card->BoxIsOpen());
    EXPECT_TRUE(harness.director().isPaused());
    EXPECT_FALSE(menu->isVisible());

    harness.tap(CentreOf(card->GetYesItem()));  // touches arrive while paused
    EXPECT_EQ(card->GetBoxState(), ITEMBOX_YES);
    EXPECT_EQ(card->GetCount(), 2);
    EXPECT_FALSE(card->BoxIsOpen());
    EXPECT_TRUE(menu->isVisible());
    EXPECT_FALSE(harness.director().isPaused());
    EXPECT_EQ(card->GetRememberedNode(), nullptr);
    EXPECT_EQ(g_OpenMessageboxCount, 0);  // the card's popup is not a message box
}

// Starts from a count of 0: the use must not take it to -1, and the owner still has to see a yes,
// because the answer does not depend on a continue being owned.
TEST_F(GameItemTest, YesWithNoneOwnedStaysAtZeroAndStillReportsYes) {
    auto card = ContinueCard();
    card->BoxOpen(nullptr);
    harness.tap(CentreOf(card->GetYesItem()));
    EXPECT_EQ(card->GetCount(), 0);
    EXPECT_EQ(card->GetBoxState(), ITEMBOX_YES);
}

TEST_F(GameItemTest, NoKeepsTheCountAndReportsNo) {
    auto card = ContinueCard();
    card->SetCount(1);
    card->BoxOpen(nullptr);
    harness.tap(CentreOf(card->GetNoItem()));
    EXPECT_EQ(card->GetBoxState(), ITEMBOX_NO);
    EXPECT_EQ(card->GetCount(), 1);
    EXPECT_FALSE(harness.director().isPaused());
}

// Opened with no node to remember, the close must not touch an unrelated hidden node, which is
// what the other node is there to show.
TEST_F(GameItemTest, CloseWithoutRememberedNodeOnlyHidesAndResumes) {
    auto card = ContinueCard();
    auto other = eng::Node::create();
    other->setVisible(false);
    scene->addChild(other);
    card->BoxOpen(nullptr);
    card->BoxClose();
    EXPECT_FALSE(card->BoxIsOpen());
    EXPECT_FALSE(harness.director().isPaused());
    EXPECT_FALSE(other->isVisible());
    EXPECT_EQ(card->GetBoxState(),
              ITEMBOX_OPEN);  // only the buttons report an answer
}

}  // namespace
