/*
 * Takes a text box through whole edits and checks what its delegate and the director's observer
 * hear, in what order. A helper puts a box on a running layer; the tests then begin, type and end
 * by direct calls, by taps or through the harness. Typing changes the text at once, but the
 * delegate hears of it only when the edit ends, just before the end callback. The recording
 * delegate keeps its calls in one list, so a test compares the whole sequence and a repeated or
 * misplaced call shows up.
 */
#include "eng/EditBox.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CoreFixture.h"

namespace eng::test {
namespace {

class RecordingDelegate : public EditBoxDelegate {
  public:
    void editBoxEditingDidBegin(EditBox*) override { calls.push_back("begin"); }
    void editBoxEditingDidEnd(EditBox*) override { calls.push_back("end"); }
    void editBoxTextChanged(EditBox*, const std::string& text) override {
        calls.push_back("changed:" + text);
    }
    void editBoxReturn(EditBox*) override { calls.push_back("return"); }
    std::vector<std::string> calls;
};

class EditBoxTest : public CoreTest {
  protected:
    // The scene (and a box still editing, which reports to the delegate) goes before the delegate.
    void TearDown() override { Director::resetShared(); }

    // The layer keeps the box alive after this returns, so the raw pointer is good only while the
    // box stays in the scene. The default position is also the point the tap test touches.
    EditBox* makeBox(Vec2 at = {640, 360}) {
        Layer* layer = runLayer();
        auto box = EditBox::create({320, 48}, "nine.png");
        EXPECT_TRUE(box);
        box->setPosition(at);
        box->setDelegate(&delegate);
        EditBox* raw = box.get();
        layer->addChild(box);
        return raw;
    }
    RecordingDelegate delegate;
};

TEST_F(EditBoxTest, TextChangeIsReportedOnceWhenEditingEnds) {
    EditBox* box = makeBox();
    box->beginEditing();
    box->insertText("ab");
    box->insertText("c");
    box->deleteBackward();
    box->insertText("d");
    // Four edits have been made by now and none of them has been reported.
    EXPECT_EQ(delegate.calls, (std::vector<std::string>{"begin"}));
    // Passing true marks the end as coming from the return key, which adds "return" between the
    // change and the end. The text is "ab", then "abc", back to "ab", then "abd".
    box->endEditing(true);
    box->endEditing();  // already ended: nothing more
    EXPECT_EQ(delegate.calls, (std::vector<std::string>{"begin", "changed:abd", "return", "end"}));
    EXPECT_EQ(box->text(), "abd");
    EXPECT_EQ(director().focusedEditBox(), nullptr);
}

TEST_F(EditBoxTest, EditTextObserverHearsEveryEditEndAndWhetherAFrameEndedIt) {
    EditBox* box = makeBox();
    box->setTag(7);
    std::vector<std::string> heard;
    director().setEditTextObserver(
        [&](const EditBox& b, const std::string& text, bool byReturn, bool inFrame) {
            heard.push_back(std::to_string(b.tag()) + " " + text + (byReturn ? " return" : "") +
                            (inFrame ? " in frame" : ""));
        });
    box->beginEditing();
    box->insertText("kim");
    box->endEditing(true);
    // Typed between frames, ended by the game in a frame: the typing is the host's all the same.
    box->beginEditing();
    // A new edit carries on from the text already in the box, so this gives "kim!" and not "!".
    box->insertText("!");
    box->scheduleOnce(
        "stop", [box](float) { box->endEditing(); }, 0);
    harness().frames(2);
    EXPECT_FALSE(box->isEditing());
    EXPECT_EQ(heard, (std::vector<std::string>{"7 kim return", "7 kim! in frame"}));
}

TEST_F(EditBoxTest, MaximumLengthCountsCharactersNotBytes) {
    EditBox* box = makeBox();
    box->setMaxLength(3);
    box->beginEditing();
    // Each of these characters takes three bytes in UTF-8. A limit counted in bytes would leave
    // one of them; counted in characters it keeps three and drops the fourth.
    box->insertText("가나다라");
    EXPECT_EQ(box->text(), "가나다");
    // Removes one whole character, all three bytes, so the text never ends in a broken sequence.
    box->deleteBackward();
    EXPECT_EQ(box->text(), "가나");
    // Text set by the program is cut to the limit as well, not just typed text.
    box->setText("abcdef");
    EXPECT_EQ(box->text(), "abc");
    box->insertText("z");
    EXPECT_EQ(box->text(), "abc");
}

TEST_F(EditBoxTest, PasswordShowsOneDotPerCharacterAndPlaceholderWhenEmpty) {
    EditBox* box = makeBox();
    box->setPlaceholder("Input password");
    EXPECT_EQ(box->displayText(), "Input password");
    EXPECT_TRUE(box->isShowingPlaceholder());
    // Five bytes but three characters, so three dots are expected.
    box->setText("pw가");
    box->setInputFlag(InputFlag::Password);
    EXPECT_EQ(box->displayText(), "\u2022\u2022\u2022");
    // The renderer has to draw a frame before it can be asked what it shows for the box.
    harness().frame();
    const auto* r = harness().renderer().find(box);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->text, "\u2022\u2022\u2022");
    EXPECT_EQ(r->picture, "nine.png");
}

TEST_F(EditBoxTest, TapStartsEditingAndATouchElsewhereEndsIt) {
    EditBox* box = makeBox();
    harness().tap({640, 360});
    EXPECT_TRUE(box->isEditing());
    EXPECT_EQ(director().focusedEditBox(), box);
    box->insertText("neo");
    // A touch away from the box ends the edit without the return key, so the text is reported but
    // "return" is missing from the calls.
    harness().tap({50, 50});
    EXPECT_FALSE(box->isEditing());
    EXPECT_EQ(delegate.calls, (std::vector<std::string>{"begin", "changed:neo", "end"}));
}

TEST_F(EditBoxTest, HarnessSetsTextByTagAndReportsTheChangeOnce) {
    EditBox* box = makeBox();
    box->setTag(20);
    // The harness performs a complete edit, so the delegate hears the same sequence as it does for
    // a player's typing.
    EXPECT_TRUE(harness().setEditBoxText(20, "7"));
    EXPECT_EQ(box->text(), "7");
    EXPECT_EQ(delegate.calls, (std::vector<std::string>{"begin", "changed:7", "end"}));
    EXPECT_FALSE(harness().setEditBoxText(21, "x"));
    box->setPlaceholder("Input nickname");
    EXPECT_EQ(harness().findEditBoxByPlaceholder("Input nickname"), box);
}

TEST_F(EditBoxTest, LeavingTheSceneEndsEditing) {
    EditBox* box = makeBox();
    box->beginEditing();
    box->insertText("x");
    // The box is still editing when its scene is replaced. The typed text must be reported and the
    // director must let go of the box, or it would point at a node that has left the scene.
    director().replaceScene(Scene::create());
    harness().frame();
    EXPECT_EQ(delegate.calls, (std::vector<std::string>{"begin", "changed:x", "end"}));
    EXPECT_EQ(director().focusedEditBox(), nullptr);
}

TEST_F(EditBoxTest, MissingBackgroundGivesNull) {
    EXPECT_FALSE(EditBox::create({100, 20}, "Image/none.png"));
    EXPECT_EQ(assets::missing(), (std::vector<std::string>{"Image/none.png"}));
}

}  // namespace
}  // namespace eng::test
