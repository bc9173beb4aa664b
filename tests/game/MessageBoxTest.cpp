/*
 * Builds message boxes over pictures of fixed size and checks what each box type shows, how
 * opening and closing affect the director, and what its buttons do. The fixture registers the
 * pictures, runs an empty scene and hangs every box made through its helper into that scene, so
 * that touches sent through the harness can reach the buttons. Opening a box pauses the director
 * and closing it resumes, with the open-box counter, the buy state and the remembered menu as the
 * shared state the tests watch. A second fixture adds recorded audio and opened links, and presses
 * the buttons through real taps.
 */
#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "GameTestSupport.h"
#include "TesaMessageBox.h"
#include "eng/Assets.h"
#include "eng/Director.h"
#include "eng/Platform.h"
#include "eng/Scene.h"
#include "eng/testing/Harness.h"
#include "shared/GameConfig.h"
#include "shared/Globals.h"

namespace {

using testsupport::AddPicture;

// Box pictures are 400 x 300, buttons 60 x 30: positions below are fractions of
// those.
constexpr float W = 400, H = 300;
// These stay integers for AddPicture, so the position formulas divide by 3.f to keep the fraction
// a float.
constexpr int BW = 60, BH = 30;

// Registers every picture a tested box can ask for, so no box depends on files on disk. Type 3 has
// no folder here because it borrows the pictures of type 1, and the how-to types take the numbered
// pages below instead of a folder of their own.
void AddBoxPictures() {
    for (int type : {1, 2, 4, 13, 14, 15, 16, 17, 19, 20, 30}) {
        const std::string dir = "Messagebox/type" + std::to_string(type) + "/";
        AddPicture(dir + "Messagebox.png", W, H);
        for (const char* button : {"yeson", "yesoff", "noon", "nooff", "mainon", "mainoff"}) {
            AddPicture(dir + button + ".png", BW, BH);
            // The Korean variants exist for all these types, not just for the pause box. A type
            // that ignores the language therefore does so by its own choice and not because a
            // picture was missing.
            AddPicture(dir + button + "_kr.png", BW, BH);
        }
    }
    // The page number is the box type minus 4: type 5 shows how1, type 10 shows how6 and type 12
    // shows how8.
    for (int page = 1; page <= 8; ++page)
        AddPicture("Messagebox/howtoplay/how" + std::to_string(page) + ".png", W, H);
    // The how-to pages have a close button from the common button folder as their yes item.
    AddPicture("Button/close.png", BW, BH);
    AddPicture("Button/closeon.png", BW, BH);
}

// Gives each test reset globals, the pictures and a running scene. The director is shared by the
// whole process, so boxes and scene must belong to the harness of the current test.
class MessageBoxTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetGlobals();
        // The scale is read when a box is created, so it is pinned to 1 here and a test that wants
        // another value sets it before making its box.
        g_fMainScale = 1.0f;
        AddBoxPictures();
        scene = eng::Scene::create();
        harness.run(scene);
    }
    // The pictures live in a cache shared by the process; clearing it keeps them from leaking into
    // other suites.
    void TearDown() override { eng::TextureCache::shared().clear(); }

    // Creates a box in the middle of the window with font size 30 and adds its sprite to the
    // running scene. A box whose sprite could not be made comes back as null, so callers have one
    // value to check. The sprite must be in the scene for taps to reach its buttons.
    std::shared_ptr<TesaMessageBox> Make(int type, const char* text = "hello", int style = 0) {
        auto box = TesaMessageBox::create();
        auto sprite = box->CreateMessageBox({640, 360}, text, type, 30, style);
        if (sprite) scene->addChild(sprite, 10);
        return sprite ? box : nullptr;
    }

    eng::testing::Harness harness{{1280, 720}};
    std::shared_ptr<eng::Scene> scene;
    testsupport::RecordedPlatform platform;
};

// The expected pictures and position of one button. The position is in the coordinates of the box
// picture, with the origin at its lower left corner.
struct Button {
    const char* normal = nullptr;  // null: the box has no such button
    const char* selected = nullptr;
    float x = 0, y = 0;
};

// One row of expectations for a box type. A button left as {} means that the getter for it must
// return null.
struct BoxCase {
    int type;
    const char* background;
    Button yes, no, main;
    bool whiteText;
};

// Positions follow from the 400 x 300 picture. A corner close button sits at 400 - 2 * 60 / 3 =
// 360 and 300 - 2 * 30 / 3 = 280. The three buttons of type 30 share x = 200 and are stacked at y
// = 60 for yes, 150 for main and 240 for no.
const BoxCase kBoxCases[] = {
    {1,
     "Messagebox/type1/Messagebox.png",
     {"Messagebox/type1/yeson.png", "Messagebox/type1/yesoff.png", W / 4, H / 5},
     {"Messagebox/type1/noon.png", "Messagebox/type1/nooff.png", 3 * W / 4, H / 5},
     {},
     false},
    {2,
     "Messagebox/type2/Messagebox.png",
     {"Messagebox/type2/yeson.png", "Messagebox/type2/yesoff.png", W / 4, H / 7},
     {"Messagebox/type2/noon.png", "Messagebox/type2/nooff.png", 3 * W / 4, H / 7},
     {},
     true},
    {3,
     "Messagebox/type1/Messagebox.png",
     {"Messagebox/type1/yeson.png", "Messagebox/type1/yesoff.png", W / 2, H / 5},
     {},
     {},
     false},
    {4,
     "Messagebox/type4/Messagebox.png",
     {"Messagebox/type4/yeson.png", "Messagebox/type4/yesoff.png", W / 2, H / 7},
     {},
     {},
     true},
    {5,
     "Messagebox/howtoplay/how1.png",
     {"Button/close.png", "Button/closeon.png", W - 2 * BW / 3.f, H - 2 * BH / 3.f},
     {},
     {},
     false},
    {10,
     "Messagebox/howtoplay/how6.png",
     {"Button/close.png", "Button/closeon.png", W - 2 * BW / 3.f, H - 2 * BH / 3.f},
     {},
     {},
     false},
    {12,
     "Messagebox/howtoplay/how8.png",
     {"Button/close.png", "Button/closeon.png", W - 2 * BW / 3.f, H - 2 * BH / 3.f},
     {},
     {},
     false},
    {15,
     "Messagebox/type15/Messagebox.png",
     {"Messagebox/type15/yeson.png", "Messagebox/type15/yesoff.png", W - 2 * BW / 3.f,
      H - 2 * BH / 3.f},
     {},
     {},
     false},
    {19,
     "Messagebox/type19/Messagebox.png",
     {"Messagebox/type19/yeson.png", "Messagebox/type19/yesoff.png", W / 4, H / 5},
     {"Messagebox/type19/noon.png", "Messagebox/type19/nooff.png", 3 * W / 4, H / 5},
     {},
     false},
    {20,
     "Messagebox/type20/Messagebox.png",
     {"Messagebox/type20/yeson.png", "Messagebox/type20/yesoff.png", W / 4, H / 5},
     {"Messagebox/type20/noon.png", "Messagebox/type20/nooff.png", 3 * W / 4, H / 5},
     {},
     false},
    {30,
     "Messagebox/type30/Messagebox.png",
     {"Messagebox/type30/yeson.png", "Messagebox/type30/yesoff.png", W / 2, H / 5},
     {"Messagebox/type30/noon.png", "Messagebox/type30/nooff.png", W / 2, 4 * H / 5},
     {"Messagebox/type30/mainon.png", "Messagebox/type30/mainoff.png", W / 2, H / 2},
     false},
};

// Compares one button with its expectation. The ASSERT leaves only this helper, so a missing
// button is reported under its name and the caller goes on with the next one.
void ExpectButton(const char* what, eng::MenuItemImage* item, const Button& want) {
    if (want.normal == nullptr) {
        EXPECT_EQ(item, nullptr) << what;
        return;
    }
    ASSERT_NE(item, nullptr) << what;
    EXPECT_EQ(item->normalFile(), want.normal) << what;
    EXPECT_EQ(item->selectedFile(), want.selected) << what;
    EXPECT_FLOAT_EQ(item->position().x, want.x) << what;
    EXPECT_FLOAT_EQ(item->position().y, want.y) << what;
}

// Also fixes the state straight after creation: the box exists but is hidden and not open until
// TesaBoxOpen is called.
TEST_F(MessageBoxTest, EachTypeHasItsPicturesButtonsPositionsAndTextColour) {
    for (const auto& c : kBoxCases) {
        SCOPED_TRACE("type " + std::to_string(c.type));
        auto box = Make(c.type);
        ASSERT_NE(box, nullptr);
        eng::Sprite* sprite = box->GetBoxSprite();
        EXPECT_EQ(sprite->pictureName(), c.background);
        EXPECT_FALSE(sprite->isVisible());
        EXPECT_FALSE(box->TesaBoxIsOpen());
        ExpectButton("yes", box->GetYesItem(), c.yes);
        ExpectButton("no", box->GetNoItem(), c.no);
        ExpectButton("main", box->GetMainItem(), c.main);

        eng::Label* label = box->GetLabel();
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->color(), c.whiteText ? eng::kWhite : eng::kBlack);
        EXPECT_FLOAT_EQ(label->position().x, W / 2);
        // The text sits a third of the height below the top edge, at 300 - 100 = 200, whatever the
        // type.
        EXPECT_FLOAT_EQ(label->position().y, H - H / 3);
        EXPECT_EQ(label->zOrder(), 100);
        EXPECT_EQ(label->parent(), sprite);
        ASSERT_NE(box->GetMenu(), nullptr);
        EXPECT_EQ(box->GetMenu()->parent(), sprite);
        EXPECT_EQ(box->GetMenu()->zOrder(), 100);
    }
}

// The order of the items is checked apart from their positions, because the menu's own list is
// what decides it. No comes before yes, and main comes last.
TEST_F(MessageBoxTest, MenuHoldsTheButtonsInTheirOrder) {
    struct OrderCase {
        int type;
        std::vector<std::string> order;
    };
    const OrderCase cases[] = {{1, {"no", "yes"}},
                               {19, {"no", "yes"}},
                               {3, {"yes"}},
                               {7, {"yes"}},
                               {30, {"no", "yes", "main"}}};
    for (const auto& c : cases) {
        auto box = Make(c.type);
        ASSERT_NE(box, nullptr);
        std::vector<std::string> got;
        // Items are recognised by pointer, and one that is neither yes nor no counts as main.
        for (eng::MenuItem* item : box->GetMenu()->items()) {
            got.push_back(item == box->GetYesItem()  ? "yes"
                          : item == box->GetNoItem() ? "no"
                                                     : "main");
        }
        EXPECT_EQ(got, c.order) << "type " << c.type;
    }
}

TEST_F(MessageBoxTest, LiveBoxesListsExactlyTheBoxesAlive) {
    // Counted relative to this start value, so the test does not depend on the list being empty
    // beforehand.
    const auto before = TesaMessageBox::LiveBoxes().size();
    auto first = TesaMessageBox::create();
    auto second = TesaMessageBox::create();
    EXPECT_EQ(TesaMessageBox::LiveBoxes().size(), before + 2);
    TesaMessageBox* kept = second.get();
    // Drops the last reference to the first box, which must take it off the list at once and leave
    // the second as the last entry.
    first.reset();
    ASSERT_EQ(TesaMessageBox::LiveBoxes().size(), before + 1);
    EXPECT_EQ(TesaMessageBox::LiveBoxes().back(), kept);
}

// The numbers lie in the gaps of the type range and beyond its ends: 18 between 17 and 19, 21 to
// 29 between 20 and 30, then 31 and above, zero and negatives. The value -30 shows that the sign
// is not dropped.
TEST_F(MessageBoxTest, RejectedTypesGiveNull) {
    for (int type : {0, 18, 21, 25, 29, 31, 100, -1, -30}) {
        auto box = TesaMessageBox::create();
        EXPECT_EQ(box->CreateMessageBox({0, 0}, "x", type, 20, 0), nullptr) << type;
    }
}

TEST_F(MessageBoxTest, MissingBackgroundGivesNull) {
    testsupport::NoAssetFiles noFiles;
    // The picture was registered in SetUp, so it has to leave the cache as well as being
    // unavailable as a file. Type 4 itself is valid, which leaves the missing background as the
    // only reason for null.
    eng::TextureCache::shared().remove("Messagebox/type4/Messagebox.png");
    auto box = TesaMessageBox::create();
    EXPECT_EQ(box->CreateMessageBox({0, 0}, "x", 4, 20, 0), nullptr);
}

TEST_F(MessageBoxTest, SpriteIsScaledPlacedAndTextReplaceable) {
    // Must come before CreateMessageBox, which applies the scale to the sprite.
    g_fMainScale = 1.5f;
    auto box = TesaMessageBox::create();
    auto sprite = box->CreateMessageBox({100, 200}, "first", 3, 24, 0);
    ASSERT_NE(sprite, nullptr);
    EXPECT_FLOAT_EQ(sprite->scaleX(), 1.5f);
    EXPECT_FLOAT_EQ(sprite->scaleY(), 1.5f);
    EXPECT_EQ(sprite->position(), (eng::Vec2{100, 200}));
    EXPECT_EQ(box->GetText(), "first");
    EXPECT_EQ(box->GetLabel()->fontName(), "Arial");
    EXPECT_FLOAT_EQ(box->GetLabel()->fontSize(), 24);
    // The label keeps a scale of its own of 1, since as a child of the sprite it is already
    // enlarged with it. For the same reason its position below is still given in unscaled picture
    // units.
    EXPECT_FLOAT_EQ(box->GetLabel()->scaleX(), 1.0f);
    box->SetText("second line\nthird");
    EXPECT_EQ(box->GetText(), "second line\nthird");
    EXPECT_FLOAT_EQ(box->GetLabel()->position().y, H - H / 3);
}

// Points the asset root at a temporary folder that holds nothing but the font. The box pictures
// are still found because SetUp put them in the cache.
TEST_F(MessageBoxTest, FontStyleOneIsTheImpactFileStretchedTwice) {
    const std::string oldRoot = eng::assets::root();
    // A writable array and not a string literal, because mkdtemp replaces the X characters in
    // place.
    char pattern[] = "/tmp/tw-fonts-XXXXXX";
    const std::filesystem::path dir = mkdtemp(pattern);
    std::filesystem::create_directories(dir / "fonts");
    std::filesystem::copy_file("/usr/share/fonts/truetype/liberation/LiberationSans-Bold.ttf",
                               dir / "fonts/impact.ttf");
    eng::assets::setRoot(dir.string());

    auto box = Make(4, "ROUND 1", 1);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->GetLabel()->fontName(), "fonts/impact.ttf");
    EXPECT_FLOAT_EQ(box->GetLabel()->scaleX(), 2.0f);
    EXPECT_FLOAT_EQ(box->GetLabel()->scaleY(), 1.0f);

    // A line the stretch would carry over the frame is squeezed to the box; a short one that
    // follows gets the full stretch back.
    eng::Label& label = *box->GetLabel();
    // Each SetText works out the stretch anew. With a box 400 wide, the squeezed line has to end
    // up between 340 and 380 wide, so it fits the frame without shrinking more than needed.
    box->SetText("Score more than 10 \n without dropping the ball");
    EXPECT_LT(label.scaleX(), 2.0f);
    EXPECT_LE(label.contentSize().width * label.scaleX(), W * 0.95f);
    EXPECT_GE(label.contentSize().width * label.scaleX(), W * 0.85f) << "squeezed no further";
    box->SetText("ROUND 2");
    EXPECT_FLOAT_EQ(label.scaleX(), 2.0f);
    // The same limit has to hold for text handed over at creation, not just for text set later.
    auto wide = Make(4, "Score more than 10 \n without dropping the ball", 1);
    ASSERT_NE(wide, nullptr);
    EXPECT_LE(wide->GetLabel()->contentSize().width * wide->GetLabel()->scaleX(), W * 0.95f);

    eng::assets::setRoot(oldRoot);
    std::filesystem::remove_all(dir);
}

TEST_F(MessageBoxTest, PauseBoxInKoreanUsesKoreanPicturesForAllThreeButtons) {
    // Set before Make, because the picture names are chosen while the box is created.
    g_NationCode = NATION_KOREAN;
    auto box = Make(30);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->GetYesItem()->normalFile(), "Messagebox/type30/yeson_kr.png");
    EXPECT_EQ(box->GetYesItem()->selectedFile(), "Messagebox/type30/yesoff_kr.png");
    EXPECT_EQ(box->GetNoItem()->normalFile(), "Messagebox/type30/noon_kr.png");
    EXPECT_EQ(box->GetNoItem()->selectedFile(), "Messagebox/type30/nooff_kr.png");
    EXPECT_EQ(box->GetMainItem()->normalFile(), "Messagebox/type30/mainon_kr.png");
    EXPECT_EQ(box->GetMainItem()->selectedFile(), "Messagebox/type30/mainoff_kr.png");

    // These types keep the plain pictures although the language is still Korean.
    for (int other : {1, 19, 20}) {
        auto plain = Make(other);
        EXPECT_EQ(plain->GetYesItem()->normalFile().find("_kr"), std::string::npos) << other;
        EXPECT_EQ(plain->GetNoItem()->normalFile().find("_kr"), std::string::npos) << other;
    }
}

// Opening remembers the menu but does not disable it; that is left to the caller. Closing enables
// the remembered menu again and forgets it, so a later close cannot touch a menu that may be gone.
TEST_F(MessageBoxTest, OpenAndClosePauseResumeAndReenableTheMenu) {
    auto box = Make(3);
    auto lobbyMenu = eng::Menu::create();
    scene->addChild(lobbyMenu);

    EXPECT_EQ(box->TesaBoxOpen(lobbyMenu.get()), 1);
    lobbyMenu->setEnabled(false);  // the owner's half of the convention
    EXPECT_TRUE(box->TesaBoxIsOpen());
    EXPECT_TRUE(harness.director().isPaused());
    EXPECT_EQ(g_OpenMessageboxCount, 1);
    EXPECT_EQ(box->GetRememberedMenu(), lobbyMenu.get());

    box->TesaBoxClose();
    EXPECT_FALSE(box->TesaBoxIsOpen());
    EXPECT_FALSE(harness.director().isPaused());
    EXPECT_TRUE(lobbyMenu->isEnabled());
    EXPECT_EQ(box->GetRememberedMenu(), nullptr);
    EXPECT_EQ(g_OpenMessageboxCount, 0);
}

// A second open without a menu must not wipe the first one, or the disabled menu would stay dead
// after the close.
TEST_F(MessageBoxTest, OpenWithNullKeepsTheMenuRememberedEarlier) {
    auto box = Make(3);
    auto menu = eng::Menu::create();
    scene->addChild(menu);
    box->TesaBoxOpen(menu.get());
    menu->setEnabled(false);
    box->TesaBoxOpen(nullptr);
    EXPECT_EQ(box->GetRememberedMenu(), menu.get());
    box->TesaBoxClose();
    EXPECT_TRUE(menu->isEnabled());
}

// The pause depends on which boxes are open and not on the counter. Each close lowers the counter
// even if the box was closed already, so it runs 2, 1, 0, -1 here, and the director is still
// paused when it reads 0.
TEST_F(MessageBoxTest, DirectorStaysPausedUntilTheLastOpenBoxCloses) {
    auto first = Make(3);
    auto second = Make(4);
    first->TesaBoxOpen(nullptr);
    second->TesaBoxOpen(nullptr);
    EXPECT_EQ(g_OpenMessageboxCount, 2);
    first->TesaBoxClose();
    EXPECT_TRUE(harness.director().isPaused());
    EXPECT_TRUE(second->TesaBoxIsOpen());
    EXPECT_EQ(g_OpenMessageboxCount, 1);
    first->TesaBoxClose();  // a second close of the closed one changes nothing either
    EXPECT_TRUE(harness.director().isPaused());
    second->TesaBoxClose();
    EXPECT_FALSE(harness.director().isPaused());
    EXPECT_EQ(g_OpenMessageboxCount, -1);
}

// Both boxes are open when one of them goes away. It has to stop counting as open, or closing the
// remaining box would leave the director paused for good.
TEST_F(MessageBoxTest, ABoxGoneWithItsSceneHoldsNoPause) {
    auto kept = Make(3);
    {
        auto gone = Make(4);
        gone->TesaBoxOpen(nullptr);
        kept->TesaBoxOpen(nullptr);
        // Removing the sprite takes the scene's hold away; the end of the block then releases the
        // last pointer to the box in this test.
        scene->removeChild(gone->GetBoxSprite(), true);
    }
    kept->TesaBoxClose();
    EXPECT_FALSE(harness.director().isPaused());
}

// A close acts without asking whether the box was open: it lifts a pause set by someone else and
// takes the counter from 0 to -1.
TEST_F(MessageBoxTest, CloseOnAClosedBoxStillResumesAndCounts) {
    auto box = Make(3);
    harness.director().pause();
    box->TesaBoxClose();
    EXPECT_FALSE(harness.director().isPaused());
    EXPECT_FALSE(box->TesaBoxIsOpen());
    EXPECT_EQ(g_OpenMessageboxCount, -1);
}

}  // namespace

namespace {

// Adds the recorders needed to see what a button press causes outside the box.
class MessageBoxButtons : public MessageBoxTest {
  protected:
    void SetUp() override {
        // The base comes first, as it resets the globals and runs the scene that the boxes are
        // added to.
        MessageBoxTest::SetUp();
        audio = &testsupport::FreshAudio();
        eng::platform::clearOpenedURLs();
    }
    // Taps a button of an open box the way a player does; touches arrive while
    // paused.
    void Press(eng::MenuItemImage* item) {
        ASSERT_NE(item, nullptr);
        // Forgets the sounds of opening the box, so the first recorded call afterwards belongs to
        // the press.
        audio->clear();
        // The item's position is relative to its menu and has to be turned into world coordinates
        // through that parent.
        harness.tap(item->parent()->convertToWorldSpace(item->position()));
    }
    std::vector<std::string> Audio() const { return audio->calls(); }

    eng::RecordingAudioBackend* audio = nullptr;
};

TEST_F(MessageBoxButtons, OpenPausesAndClosingRewindsTheMusic) {
    auto box = Make(3);
    // Whatever creating the box recorded is dropped, leaving just the pause from opening and the
    // rewind from closing.
    audio->clear();
    box->TesaBoxOpen(nullptr);
    box->TesaBoxClose();
    EXPECT_EQ(Audio(), (std::vector<std::string>{"music pause", "music rewind"}));
}

// All types run in one test without a reset between them. This works because each press closes its
// box and brings the counter back to 0.
TEST_F(MessageBoxButtons, ConfirmOfNoticeAndHowToPagesCloses) {
    for (int type : {3, 4, 5, 12, 13}) {
        auto box = Make(type);
        auto menu = eng::Menu::create();
        scene->addChild(menu);
        box->TesaBoxOpen(menu.get());
        menu->setEnabled(false);
        Press(box->GetYesItem());
        EXPECT_FALSE(box->TesaBoxIsOpen()) << type;
        EXPECT_TRUE(menu->isEnabled()) << type;
        EXPECT_FALSE(harness.director().isPaused()) << type;
        // Guards the front() call that follows, which needs at least one entry.
        ASSERT_FALSE(Audio().empty());
        EXPECT_EQ(Audio().front(), "play Sounds/button.ogg") << type;
        EXPECT_EQ(g_OpenMessageboxCount, 0) << type;
    }
}

// The hand-over state and purchase index before and after a press on yes, and whether the platform
// is asked to buy.
struct BuyCase {
    int buyStateBefore;
    int pendingIndexBefore;
    int buyStateAfter;
    int indexAfter;
    bool buys;
};

// State 1 turns into 2 and nothing is bought. Any other state tested stays as it was, the purchase
// index becomes 1 and item001 is ordered, even if the index already held 3.
TEST_F(MessageBoxButtons, NotEnoughCoinsYesGoesToTheShopOrBuysTheSmallestPack) {
    const BuyCase cases[] = {
        {1, 0, 2, 0, false},  // from an event's shop: off to the lobby's coin shop
        {0, 0, 0, 1, true},   // buy the one-coin pack directly
        {0, 3, 0, 1, true},   // even while another purchase is pending
        {3, 0, 3, 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("buy state " + std::to_string(c.buyStateBefore));
        // A recorder for each case, so its call list holds the purchases of that case alone.
        testsupport::RecordedPlatform platformCalls;
        g_iBuyState = c.buyStateBefore;
        g_iSelectPurchaseIndex = c.pendingIndexBefore;
        auto box = Make(19);
        box->TesaBoxOpen(nullptr);
        Press(box->GetYesItem());
        EXPECT_FALSE(box->TesaBoxIsOpen());
        EXPECT_EQ(g_iBuyState, c.buyStateAfter);
        EXPECT_EQ(g_iSelectPurchaseIndex, c.indexAfter);
        EXPECT_EQ(platformCalls.calls(),
                  c.buys ? std::vector<std::string>{"buy item001"} : std::vector<std::string>{});
        EXPECT_EQ(Audio().front(), "play Sounds/button.ogg");
    }
}

// Cancelling type 19 sets state 3 and the main button of type 30 sets 4. The other cancels leave
// the state alone.
TEST_F(MessageBoxButtons, CancelAndMainSetTheHandOverState) {
    struct Case {
        int type;
        bool main;
        int buyStateAfter;
    };
    const Case cases[] = {
        {19, false, 3}, {30, true, 4}, {30, false, 0}, {1, false, 0}, {20, false, 0}};
    for (const auto& c : cases) {
        // Restarted for each case, so that a 3 or 4 from the previous one cannot pass for a
        // result.
        g_iBuyState = 0;
        auto box = Make(c.type);
        box->TesaBoxOpen(nullptr);
        Press(c.main ? box->GetMainItem() : box->GetNoItem());
        EXPECT_EQ(g_iBuyState, c.buyStateAfter) << c.type;
        EXPECT_FALSE(box->TesaBoxIsOpen()) << c.type;
        EXPECT_FALSE(harness.director().hasEnded()) << c.type;
        EXPECT_EQ(Audio().front(), "play Sounds/button.ogg") << c.type;
    }
}

TEST_F(MessageBoxButtons, UpdateOfferOpensTheConfiguredStorePage) {
    // The address is read from the shared configuration when the button is pressed. The
    // configuration is put back to its defaults at the end, as later tests use the same object.
    gameConfig().storePageUrl = "https://store.test/tumblewick";
    auto box = Make(20);
    box->TesaBoxOpen(nullptr);
    Press(box->GetYesItem());
    EXPECT_EQ(eng::platform::openedURLs(),
              std::vector<std::string>{"https://store.test/tumblewick"});
    EXPECT_FALSE(box->TesaBoxIsOpen());
    gameConfig() = GameConfig{};
}

// The order is part of the expectation: the click sound plays before its own effect is unloaded,
// and the music is released only after all effects, just before the audio ends.
TEST_F(MessageBoxButtons, QuitUnloadsTheEffectsInOrderAndEndsTheDirector) {
    const std::vector<std::string> expected = {
        "play Sounds/button.ogg",     "unload Sounds/effect2.ogg", "unload Sounds/006-System06.ogg",
        "unload Sounds/button.ogg",   "unload Sounds/Chime2.ogg",  "unload Sounds/throw.ogg",
        "unload Sounds/shooting.ogg", "unload Sounds/golf.ogg",    "unload Sounds/Crash.ogg",
        "unload Sounds/can.ogg",      "music stop release",        "end",
    };
    for (int type : {1, 2, 30}) {
        // The previous type has ended the director, so each round needs a new one with a new
        // running scene before a box can be opened and tapped.
        eng::Director::resetShared({1280, 720});
        scene = eng::Scene::create();
        harness.run(scene);
        auto box = Make(type);
        box->TesaBoxOpen(nullptr);
        Press(box->GetYesItem());
        EXPECT_EQ(Audio(), expected) << type;
        EXPECT_TRUE(harness.director().hasEnded()) << type;
        EXPECT_TRUE(box->TesaBoxIsOpen()) << type;  // quitting does not close the box first
        EXPECT_EQ(g_OpenMessageboxCount, 1) << type;
        // Quitting leaves the box counted as open. Without this the next type would start at 1 and
        // read 2 after opening.
        g_OpenMessageboxCount = 0;
    }
}

}  // namespace
