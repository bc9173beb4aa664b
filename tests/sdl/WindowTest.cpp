// The window loop under SDL's dummy video driver: life-cycle handlers, host keys, quitting and
// the frame-time cap.

#include "eng/sdl/Window.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "eng/Director.h"
#include "eng/Layer.h"
#include "eng/Scene.h"

namespace eng::sdl {
namespace {

// Checks the frame-timing helpers with literal frame lengths and no window, then drives a real
// Window one step() at a time. The window tests push hand-made SDL events, call step() to have
// them handled, and read the effect from the shared Director, the renderer, the SDL window or the
// recording TouchLayer. SDL's event queue and the Director belong to the whole process, so the
// fixture flushes the one and resets the other before it opens a window. Sizes matter throughout:
// the game is 320x200 points whatever size the window takes.
TEST(FrameTimeTest, MeasuredTimeIsCappedAtOneTwentiethOfASecond) {
    // Negative time becomes 0 and 0.05 passes unchanged, while 0.2 and even 30 seconds come out as
    // 0.05, so a long stall moves the game on by one twentieth of a second at most.
    const struct {
        double measured;
        float passed;
    } cases[] = {{-0.01, 0}, {0, 0}, {0.016, 0.016f}, {0.05, 0.05f}, {0.2, 0.05f}, {30, 0.05f}};
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(cappedFrameTime(c.measured), c.passed) << "measured " << c.measured;
}

// The verdict rests on the average, not on single frames. Against an interval of 16.7 ms, a steady
// 6.9 ms (144 Hz) and the 1, 1, 16, 16 pattern averaging 8.5 ms both hold, while four frames of 3
// ms and one of 7 ms average 3.8 ms and fail.
TEST(VsyncWatchTest, JudgesVsyncBrokenOnlyWhenARunOfFramesIsFarTooShortOnAverage) {
    constexpr double kInterval = 1.0 / 60;
    constexpr int kRun = VsyncWatch::kFramesToJudge;
    const struct {
        const char* name;
        std::vector<double> pattern;  // frame lengths, repeated
        int frames;
        bool holds;
    } cases[] = {
        {"frames at the display's rate", {1.0 / 60}, 10 * kRun, true},
        {"frames at a 144 Hz display's rate", {1.0 / 144}, 10 * kRun, true},
        {"slow frames", {0.05}, 10 * kRun, true},
        {"a spinning loop", {0.003}, kRun, false},
        {"a spinning loop one frame short of a judgement", {0.003}, kRun - 1, true},
        // Under a virtual display a spinning loop still has a longer frame every few (pictures
        // uploaded): it spins all the same.
        {"a spinning loop with a longer frame every fifth",
         {0.003, 0.003, 0.003, 0.003, 0.007},
         kRun,
         false},
        {"a present that waits after a few quick ones",
         {0.001, 0.001, 0.016, 0.016},
         10 * kRun,
         true},
    };
    for (const auto& c : cases) {
        // Each case needs a fresh watch, because a verdict once reached would carry over into the
        // next one.
        VsyncWatch watch;
        bool holds = true;
        // The pattern repeats by index, and just the answer to the last frame is compared. That is
        // how the case of kRun - 1 frames shows that no verdict falls early.
        for (int i = 0; i < c.frames; ++i)
            holds = watch.observe(c.pattern[i % c.pattern.size()], kInterval);
        EXPECT_EQ(holds, c.holds) << c.name;
    }
}

// Once vsync is judged broken, ten further runs of perfectly timed frames do not bring it back.
TEST(VsyncWatchTest, AJudgementStands) {
    constexpr double kInterval = 1.0 / 60;
    VsyncWatch watch;
    for (int i = 0; i < VsyncWatch::kFramesToJudge; ++i) watch.observe(0.001, kInterval);
    EXPECT_FALSE(watch.holds());
    for (int i = 0; i < 10 * VsyncWatch::kFramesToJudge; ++i)
        EXPECT_FALSE(watch.observe(kInterval, kInterval));
}

// Keeps the location of every touch that begins, in order of arrival. The list is not emptied
// between clicks, so tests read its last entry.
class TouchLayer : public Layer {
  public:
    void onTouchesBegan(const TouchSet& touches) override {
        for (const Touch& t : touches) began.push_back(t.location);
    }
    std::vector<Vec2> began;
};

class WindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The final 0 leaves a video driver already set in the environment in place.
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS), 0) << SDL_GetError();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        // Must come before the handlers and the scene are set, since both are given to the shared
        // Director that this call replaces.
        Director::resetShared({320, 200});
        Director::shared().setApplicationHandlers([this] { ++backgrounds_; },
                                                  [this] { ++foregrounds_; });
        auto scene = Scene::create();
        auto layer = std::make_shared<TouchLayer>();
        layer->setTouchEnabled(true);
        // A non-owning pointer: the fixture relies on the running scene to keep the layer alive.
        layer_ = layer.get();
        scene->addChild(layer);
        Director::shared().runWithScene(scene);
        // The process id keeps test processes running at the same time out of each other's
        // folders.
        folder_ =
            std::filesystem::temp_directory_path() / ("tw-window-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder_);
        WindowOptions options;
        options.size = {320, 200};
        options.screenshotFolder = folder_.string();
        std::string error;
        window_ = Window::open(options, error);
        ASSERT_TRUE(window_) << error;
        Director::shared().setRenderer(&window_->renderer());
    }
    // The window has to go while SDL's video subsystem is still up, so SDL_QuitSubSystem, which
    // balances the call in SetUp, comes last.
    void TearDown() override {
        window_.reset();
        Director::resetShared();
        std::filesystem::remove_all(folder_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }

    // The event's windowID stays 0, so these tests depend on step() acting on window events
    // without matching the id.
    static void pushWindowEvent(SDL_WindowEventID id) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = Uint8(id);
        SDL_PushEvent(&e);
    }
    // Sets the scancode alone and sends no key-up: the keycode stays 0, so the host keys must be
    // recognised by scancode.
    static void pushKey(SDL_Scancode code) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.scancode = code;
        SDL_PushEvent(&e);
    }

    std::unique_ptr<Window> window_;
    TouchLayer* layer_ = nullptr;
    std::filesystem::path folder_;
    int backgrounds_ = 0;
    int foregrounds_ = 0;
};

// SDL 2 turns text input on by itself when video starts on platforms without a screen keyboard, so
// it has to be switched off by the time the window is open.
TEST_F(WindowTest, TextInputIsOffUntilAnEditBoxHasFocus) {
    EXPECT_FALSE(SDL_IsTextInputActive()) << "an input method would compose from play keys";
    window_->step();
    EXPECT_FALSE(SDL_IsTextInputActive());
}

TEST_F(WindowTest, OpeningTheWindowIsNoTripToTheBackground) {
    EXPECT_TRUE(window_->step());
    EXPECT_TRUE(window_->step());
    EXPECT_EQ(backgrounds_, 0);
    EXPECT_EQ(foregrounds_, 0);
}

TEST_F(WindowTest, MinimiseAndRestoreCallTheLifeCycleHandlersOnce) {
    pushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
    pushWindowEvent(SDL_WINDOWEVENT_HIDDEN);
    EXPECT_TRUE(window_->step());
    EXPECT_EQ(backgrounds_, 1) << "minimised and hidden is one trip away";
    EXPECT_EQ(foregrounds_, 0);
    pushWindowEvent(SDL_WINDOWEVENT_RESTORED);
    pushWindowEvent(SDL_WINDOWEVENT_SHOWN);
    EXPECT_TRUE(window_->step());
    EXPECT_EQ(foregrounds_, 1);
    pushWindowEvent(SDL_WINDOWEVENT_SHOWN);
    EXPECT_TRUE(window_->step());
    EXPECT_EQ(foregrounds_, 1) << "shown while already in front";
}

TEST_F(WindowTest, FocusLossAndMinimiseTellTheHostBeforeTheTripToTheBackground) {
    // A recorded 0 proves the order: the host was told while the background handler had not yet
    // run. On minimising, the second 0 is noted before backgrounds_ rises to 1.
    std::vector<int> seen;  // backgrounds so far, each time the host hears of it
    window_->setUnseenHandler([&] { seen.push_back(backgrounds_); });
    pushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    EXPECT_TRUE(window_->step());
    EXPECT_EQ(seen, (std::vector<int>{0}));
    EXPECT_EQ(backgrounds_, 0) << "an unfocused window is still on screen";
    pushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
    EXPECT_TRUE(window_->step());
    EXPECT_EQ(seen, (std::vector<int>{0, 0}));
    EXPECT_EQ(backgrounds_, 1);
    pushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    pushWindowEvent(SDL_WINDOWEVENT_RESTORED);
    EXPECT_TRUE(window_->step());
    EXPECT_EQ(seen.size(), 2u) << "coming back is not another loss";
}

TEST_F(WindowTest, F3TogglesTheDebugOverlayAndIsNotTheGamesKey) {
    EXPECT_FALSE(window_->renderer().isOverlayShown());
    pushKey(SDL_SCANCODE_F3);
    window_->step();
    EXPECT_TRUE(window_->renderer().isOverlayShown());
    EXPECT_EQ(Director::shared().queuedInputCount(), 0u);
    pushKey(SDL_SCANCODE_F3);
    window_->step();
    EXPECT_FALSE(window_->renderer().isOverlayShown());
}

TEST_F(WindowTest, F12WritesATimestampedPngIntoTheScreenshotFolder) {
    // Two presses, most likely within the same second: two files all the same.
    pushKey(SDL_SCANCODE_F12);
    window_->step();
    pushKey(SDL_SCANCODE_F12);
    window_->step();
    int pngs = 0;
    // SetUp made this folder for the test, so each entry must be a finished screenshot; a leftover
    // temporary file would fail the extension check.
    for (const auto& entry : std::filesystem::directory_iterator(folder_)) {
        std::string name = entry.path().filename().string();
        EXPECT_EQ(name.rfind("screenshot-", 0), 0u) << name;
        EXPECT_EQ(entry.path().extension(), ".png") << name;
        EXPECT_GT(entry.file_size(), 0u) << name;
        ++pngs;
    }
    EXPECT_EQ(pngs, 2);
}

TEST_F(WindowTest, ResizingKeepsTheGamesLogicalSizeAndF11TogglesFullscreen) {
    SDL_Window* w = SDL_RenderGetWindow(window_->renderer().sdlRenderer());
    ASSERT_NE(w, nullptr);
    SDL_SetWindowSize(w, 640, 300);
    window_->step();
    int lw = 0, lh = 0;
    SDL_RenderGetLogicalSize(window_->renderer().sdlRenderer(), &lw, &lh);
    EXPECT_EQ(lw, 320);
    EXPECT_EQ(lh, 200);
    // The flag is compared with its starting value, so the test holds whichever mode the window
    // opens in.
    bool before = (SDL_GetWindowFlags(w) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    pushKey(SDL_SCANCODE_F11);
    window_->step();
    EXPECT_NE((SDL_GetWindowFlags(w) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0, before);
    pushKey(SDL_SCANCODE_F11);
    window_->step();
    EXPECT_EQ((SDL_GetWindowFlags(w) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0, before);
    int ww = 0, wh = 0;
    SDL_GetWindowSize(w, &ww, &wh);
    EXPECT_EQ(ww, 640) << "the second F11 brings back the window's own size";
    EXPECT_EQ(wh, 300);
}

TEST_F(WindowTest, ClicksInALetterboxedWindowLandOnGamePoints) {
    SDL_Window* w = SDL_RenderGetWindow(window_->renderer().sdlRenderer());
    SDL_SetWindowSize(w, 640, 300);  // 1.5 x the game's 320x200, bars of 80 pixels left and right
    window_->step();
    // Window y runs down and game y runs up. Pixel (560, 300) is (560 - 80) / 1.5 = 320 across and
    // 300 / 1.5 = 200 down, which is game point (320, 0).
    const struct {
        int x, y;
        Vec2 game;
    } cases[] = {{320, 150, {160, 100}}, {80, 0, {0, 200}}, {560, 300, {320, 0}}};
    for (const auto& c : cases) {
        SDL_Event e{};
        e.type = SDL_MOUSEBUTTONDOWN;
        // SDL's scaling to the logical size matches a mouse event to its window by this id.
        e.button.windowID = SDL_GetWindowID(w);
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = c.x;
        e.button.y = c.y;
        SDL_PushEvent(&e);
        // The release ends the touch, so the next case starts a new one.
        e.type = SDL_MOUSEBUTTONUP;
        SDL_PushEvent(&e);
        // Input passes through the Director's queue, so the press is given two steps to reach the
        // layer.
        window_->step();
        window_->step();
        ASSERT_FALSE(layer_->began.empty()) << "window pixel " << c.x << "," << c.y;
        // One point of tolerance absorbs rounding, as a game point covers 1.5 window pixels.
        EXPECT_NEAR(layer_->began.back().x, c.game.x, 1) << "window pixel " << c.x << "," << c.y;
        EXPECT_NEAR(layer_->began.back().y, c.game.y, 1) << "window pixel " << c.x << "," << c.y;
    }
}

TEST_F(WindowTest, FingersInALetterboxedWindowLandOnGamePoints) {
    SDL_Window* w = SDL_RenderGetWindow(window_->renderer().sdlRenderer());
    SDL_SetWindowSize(w, 640, 300);
    window_->step();
    SDL_Event e{};
    e.type = SDL_FINGERDOWN;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = 4;
    e.tfinger.windowID = SDL_GetWindowID(w);
    // Finger positions are fractions of the whole window, bars included: 80 / 640 = 0.125 is game
    // x 0, and half the height is game y 100.
    e.tfinger.x = 80.0f / 640;  // the left edge of the picture, past the bar
    e.tfinger.y = 0.5f;
    SDL_PushEvent(&e);
    window_->step();
    window_->step();
    ASSERT_FALSE(layer_->began.empty());
    EXPECT_NEAR(layer_->began.back().x, 0, 1);
    EXPECT_NEAR(layer_->began.back().y, 100, 1);
}

// A false return from step() is what ends the loop; the first call shows that it was running until
// end().
TEST_F(WindowTest, QuitOrTheDirectorsEndStopsTheLoop) {
    EXPECT_TRUE(window_->step());
    Director::shared().end();
    EXPECT_FALSE(window_->step());
}

TEST_F(WindowTest, CloseRequestStopsTheLoop) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    EXPECT_FALSE(window_->step());
}

}  // namespace
}  // namespace eng::sdl
