// Synthetic SDL events (pushed onto SDL's queue under the dummy video driver) arriving as touches,
// the back key and edit-box text.

#include "eng/sdl/InputMapper.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "eng/Director.h"
#include "eng/EditBox.h"
#include "eng/Layer.h"
#include "eng/Scene.h"
#include "eng/Texture.h"

namespace eng::sdl {
namespace {

// Sends hand-made events through SDL's own queue into an InputMapper and checks what reaches the
// scene: touches, back-key calls and edit-box text. The recording layer and the text log write
// down what they are called with. Each deliver() call stands for one frame: it pushes the events,
// drains the queue into the mapper, syncs text input and runs the Director once. Expectations are
// read after that. SDL counts y from the top and the scene from the bottom, so expected heights
// are flipped within the 200-point window.
constexpr Size kWindow{400, 200};

struct Seen {
    TouchPhase phase;
    int id;
    Vec2 at;
};

class RecordingLayer : public Layer {
  public:
    void onTouchesBegan(const TouchSet& t) override { note(TouchPhase::Began, t); }
    void onTouchesMoved(const TouchSet& t) override { note(TouchPhase::Moved, t); }
    void onTouchesEnded(const TouchSet& t) override { note(TouchPhase::Ended, t); }
    void onBackKey() override { ++backKeys; }
    std::vector<Seen> seen;
    int backKeys = 0;

  private:
    void note(TouchPhase phase, const TouchSet& touches) {
        // Touch sets are flattened into one list, so the tests can check the order of arrival by
        // index.
        for (const Touch& t : touches) seen.push_back({phase, t.id, t.location});
    }
};

struct TextLog : EditBoxDelegate {
    void editBoxTextChanged(EditBox*, const std::string& text) override { changes.push_back(text); }
    void editBoxReturn(EditBox*) override { ++returns; }
    std::vector<std::string> changes;
    int returns = 0;
};

class InputMapperTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // SDL reads this variable when video starts, so it is set before the init call. The last
        // argument 0 leaves a driver chosen in the environment in place.
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS), 0) << SDL_GetError();
        // Starting video may queue events of its own; left there, they would reach the mapper
        // along with the first delivered ones.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        Director::resetShared(kWindow);
        auto scene = Scene::create();
        auto layer = std::make_shared<RecordingLayer>();
        layer->setTouchEnabled(true);
        layer->setBackKeyEnabled(true);
        // The plain pointer stays usable because the scene owns the layer and scene_ keeps the
        // scene alive.
        layer_ = layer.get();
        scene->addChild(layer);
        scene_ = scene;
        Director::shared().runWithScene(scene);
        mapper_ = std::make_unique<InputMapper>(Director::shared(), kWindow);
    }
    void TearDown() override {
        Director::resetShared();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }

    /// Pushes the events through SDL's queue, maps what comes out, then runs a frame.
    void deliver(std::vector<SDL_Event> events) {
        // SDL_PushEvent returns 1 when the event was queued, 0 when a filter dropped it and a
        // negative number on failure. A failed assertion leaves only this helper; the calling test
        // goes on.
        for (SDL_Event& e : events) ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
        SDL_Event e;
        while (SDL_PollEvent(&e)) mapper_->handle(e);
        mapper_->syncTextInput();
        Director::shared().mainLoop(1.0f / 60);
    }

    // Motion and button events use different members of the SDL_Event union, so position and
    // device id must go into the one that matches the type. Coordinates are window pixels with y
    // down.
    static SDL_Event mouse(Uint32 type, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
            e.motion.which = which;
        } else {
            e.button.x = x;
            e.button.y = y;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.which = which;
        }
        return e;
    }
    // SDL gives finger positions as fractions of the window, from 0 to 1 with y down, not as
    // pixels.
    static SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    }
    // Only the scancode is filled in and the keycode stays 0, so these events reach a mapper that
    // goes by scancode.
    static SDL_Event key(SDL_Scancode code, bool repeat = false) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.scancode = code;
        e.key.repeat = repeat;
        return e;
    }
    static SDL_Event text(Uint32 type, const char* utf8) {
        SDL_Event e{};
        e.type = type;
        // Committed and composing text live in different union members. SDL_strlcpy cuts text that
        // is too long and still ends it with a zero.
        if (type == SDL_TEXTINPUT)
            SDL_strlcpy(e.text.text, utf8, sizeof e.text.text);
        else
            SDL_strlcpy(e.edit.text, utf8, sizeof e.edit.text);
        return e;
    }

    RecordingLayer* layer_ = nullptr;
    std::shared_ptr<Scene> scene_;
    // Made after the director reset: the reset replaces the director it would hold.
    std::unique_ptr<InputMapper> mapper_;
};

TEST_F(InputMapperTest, LeftMouseIsTouchZeroMovingOnlyWhileHeld) {
    deliver({mouse(SDL_MOUSEBUTTONDOWN, 10, 20), mouse(SDL_MOUSEMOTION, 30, 20)});
    // After the release neither the motion nor the made-up press may add an entry, so three remain
    // in all. SDL's y 20 becomes 200 - 20 = 180.
    deliver({mouse(SDL_MOUSEBUTTONUP, 30, 20), mouse(SDL_MOUSEMOTION, 50, 50),
             // Mouse events a touch screen makes up for its fingers are not a second touch.
             mouse(SDL_MOUSEBUTTONDOWN, 60, 60, SDL_TOUCH_MOUSEID)});
    ASSERT_EQ(layer_->seen.size(), 3u);
    const Seen expected[] = {{TouchPhase::Began, 0, {10, 180}},
                             {TouchPhase::Moved, 0, {30, 180}},
                             {TouchPhase::Ended, 0, {30, 180}}};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(layer_->seen[i].phase, expected[i].phase) << "event " << i;
        EXPECT_EQ(layer_->seen[i].id, 0) << "event " << i;
        EXPECT_EQ(layer_->seen[i].at, expected[i].at) << "event " << i << ": origin lower left";
    }
}

TEST_F(InputMapperTest, FingersAreTouchesWithTheirOwnIdsInWindowPoints) {
    // Finger ids start at 1 because 0 belongs to the mouse: 77 gets 1 and 99 gets 2. The position
    // (0.5, 0.25) becomes x 0.5 * 400 = 200 and y 200 - 0.25 * 200 = 150.
    deliver({finger(SDL_FINGERDOWN, 77, 0.5f, 0.25f), finger(SDL_FINGERDOWN, 99, 0.25f, 0.5f)});
    deliver({finger(SDL_FINGERMOTION, 99, 0.5f, 0.5f), finger(SDL_FINGERUP, 77, 0.5f, 0.25f)});
    // Finger 77 has lifted, so 1 is the lowest id not in use, while 99 still holds 2.
    deliver({finger(SDL_FINGERDOWN, 5, 1.0f, 1.0f)});  // takes the freed id
    ASSERT_EQ(layer_->seen.size(), 5u);
    EXPECT_EQ(layer_->seen[0].id, 1);
    EXPECT_EQ(layer_->seen[0].at, (Vec2{200, 150}));
    EXPECT_EQ(layer_->seen[1].id, 2);
    EXPECT_EQ(layer_->seen[1].at, (Vec2{100, 100}));
    EXPECT_EQ(layer_->seen[2].phase, TouchPhase::Moved);
    EXPECT_EQ(layer_->seen[2].id, 2);
    EXPECT_EQ(layer_->seen[3].phase, TouchPhase::Ended);
    EXPECT_EQ(layer_->seen[3].id, 1);
    EXPECT_EQ(layer_->seen[4].id, 1);
    EXPECT_EQ(layer_->seen[4].at, (Vec2{400, 0}));
}

TEST_F(InputMapperTest, BackKeys) {
    const struct {
        const char* name;
        SDL_Scancode code;
        bool repeat;
        int backKeys;
    } cases[] = {
        {"Esc", SDL_SCANCODE_ESCAPE, false, 1},
        {"Android back", SDL_SCANCODE_AC_BACK, false, 1},
        {"Backspace without an edit box", SDL_SCANCODE_BACKSPACE, false, 1},
        {"held Esc repeats nothing", SDL_SCANCODE_ESCAPE, true, 0},
        {"a letter", SDL_SCANCODE_A, false, 0},
    };
    for (const auto& c : cases) {
        // The layer's counter runs on through all rows, so each row checks only its own increase.
        int before = layer_->backKeys;
        deliver({key(c.code, c.repeat)});
        EXPECT_EQ(layer_->backKeys - before, c.backKeys) << c.name;
    }
}

TEST_F(InputMapperTest, ClickFocusesAnEditBoxThatTakesTypingUntilEnter) {
    // Twelve by twelve opaque white pixels at four bytes each, cached under the name that the edit
    // box is created with.
    std::vector<std::uint8_t> px(12 * 12 * 4, 255);
    TextureCache::shared().add("field.png", Texture::createFromPixels(12, 12, px, "field.png"));
    auto box = EditBox::create({100, 40}, "field.png");
    ASSERT_TRUE(box);
    TextLog log;
    box->setDelegate(&log);
    box->setPosition({200, 100});  // render y 100 too: the window is 200 high
    scene_->addChild(box, 5);

    deliver({mouse(SDL_MOUSEBUTTONDOWN, 200, 100), mouse(SDL_MOUSEBUTTONUP, 200, 100)});
    ASSERT_EQ(Director::shared().focusedEditBox(), box.get()) << "a click focuses the box";
    // deliver() syncs before it runs the frame, so focus gained during that frame would not be
    // noticed until another sync.
    mapper_->syncTextInput();
    EXPECT_TRUE(SDL_IsTextInputActive());

    // The first event commits text to the box. The second is an input method's unfinished
    // character, which stays in the mapper's composition and out of the box.
    deliver({text(SDL_TEXTINPUT, "ab"), text(SDL_TEXTEDITING, "ㅎ")});
    EXPECT_EQ(mapper_->composition(), "ㅎ");
    // The commit makes the text "ab한". Backspace must then remove all three UTF-8 bytes of the
    // last character; removing one byte would leave a broken string instead of "ab".
    deliver({text(SDL_TEXTINPUT, "한"), key(SDL_SCANCODE_BACKSPACE)});
    EXPECT_TRUE(mapper_->composition().empty()) << "committed text ends the composition";
    EXPECT_EQ(box->text(), "ab") << "Backspace deletes the last character, not the back key";
    EXPECT_EQ(layer_->backKeys, 0);
    deliver({text(SDL_TEXTINPUT, "한"), key(SDL_SCANCODE_RETURN)});

    EXPECT_FALSE(box->isEditing());
    // The text was altered four times, yet the delegate hears of one change, carrying the final
    // text.
    EXPECT_EQ(log.changes, std::vector<std::string>{"ab한"});
    EXPECT_EQ(log.returns, 1);
    EXPECT_FALSE(SDL_IsTextInputActive()) << "text input stops with the session";
}

TEST_F(InputMapperTest, ClickElsewhereEndsEditing) {
    std::vector<std::uint8_t> px(12 * 12 * 4, 255);
    TextureCache::shared().add("field.png", Texture::createFromPixels(12, 12, px, "field.png"));
    auto box = EditBox::create({100, 40}, "field.png");
    ASSERT_TRUE(box);
    TextLog log;
    box->setDelegate(&log);
    box->setPosition({200, 100});
    scene_->addChild(box, 5);
    deliver({mouse(SDL_MOUSEBUTTONDOWN, 200, 100), mouse(SDL_MOUSEBUTTONUP, 200, 100)});
    deliver({text(SDL_TEXTINPUT, "7")});
    // This press is far from the box. It ends the session and reports the text, but does not count
    // as a return.
    deliver({mouse(SDL_MOUSEBUTTONDOWN, 20, 20), mouse(SDL_MOUSEBUTTONUP, 20, 20)});
    EXPECT_EQ(Director::shared().focusedEditBox(), nullptr);
    EXPECT_EQ(log.changes, std::vector<std::string>{"7"});
    EXPECT_EQ(log.returns, 0);
}

}  // namespace
}  // namespace eng::sdl
