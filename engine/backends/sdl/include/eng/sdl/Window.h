#pragma once
// The desktop window and its loop. The window's logical size is the game's window size; resizing
// scales the picture with letterboxing. F11 toggles fullscreen, F3 the debug overlay, F12 writes a
// timestamped PNG into the screenshot folder. Minimising or hiding calls the director's
// background handler, restoring the foreground one. Each frame passes the measured time, capped
// at 1/20 s, to Director::mainLoop (or to the host's frame driver); without vsync a limiter holds
// the director's frame interval.

#include <functional>
#include <memory>
#include <string>

#include "eng/Geometry.h"
#include "eng/sdl/InputMapper.h"
#include "eng/sdl/SdlRenderer.h"
#include "eng/sdl/VsyncWatch.h"

struct SDL_Window;
struct SDL_Renderer;
union SDL_Event;

namespace eng::sdl {

struct WindowOptions {
    Size size{1280, 720};  ///< logical size, points
    bool fullscreen = false;
    std::string title = "Tumblewick";
    std::string screenshotFolder;  ///< where F12 writes; empty = the working directory
};

/// The longest frame time the loop passes on (a stall must not tunnel bodies through walls).
inline constexpr float kMaxFrameSeconds = 1.0f / 20;

/// Caps a measured frame time.
[[nodiscard]] inline float cappedFrameTime(double seconds) {
    return seconds < 0 ? 0.0f : seconds > kMaxFrameSeconds ? kMaxFrameSeconds : float(seconds);
}

class Window {
  public:
    /// Opens the window (SDL video must be initialised). Null with `error` set when it cannot.
    [[nodiscard]] static std::unique_ptr<Window> open(const WindowOptions& options,
                                                      std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    /// Sets itself as the director's renderer and runs frames until the window closes or the
    /// director ends. `afterFrame` runs after each frame (the host's own checks).
    void run(const std::function<void()>& afterFrame = {});
    /// One iteration of the loop: events, one frame, the limiter. False once the loop should stop.
    bool step();

    [[nodiscard]] SdlRenderer& renderer() { return *renderer_; }
    [[nodiscard]] InputMapper& input() { return *input_; }
    [[nodiscard]] bool hasVsync() const { return vsync_; }
    /// Called when the player can no longer see or reach the window (focus lost, minimised),
    /// before the director hears of a trip to the background: the host's chance to stop play.
    void setUnseenHandler(std::function<void()> handler) { unseen_ = std::move(handler); }
    /// Runs each frame with the measured, capped frame time in place of Director::mainLoop(dt)
    /// (a recording rounds the time it keeps; a replay runs its own frames). Empty: mainLoop.
    void setFrameDriver(std::function<void(float dt)> driver) { driver_ = std::move(driver); }
    /// Sees each event before the window and the game do; true keeps it from both (a replay's
    /// own keys, and the player's input while a replay plays). Empty: none.
    void setEventFilter(std::function<bool(const SDL_Event& event)> filter) {
        filter_ = std::move(filter);
    }
    /// Whether the loop holds the director's frame interval when vsync does not (default).
    /// Without it, frames follow each other at once: a replay nobody watches.
    void setHoldsFrameRate(bool holds) { holdsRate_ = holds; }
    void toggleFullscreen();
    /// Writes the picture drawn so far this frame (from SdlRenderer::captureNextFrame); false
    /// with `error` set on failure.
    [[nodiscard]] bool screenshot(const std::string& path, std::string& error);
    /// The file name F12 would write now, in the screenshot folder.
    [[nodiscard]] std::string timestampedScreenshotPath() const;

  private:
    Window() = default;
    void handleWindowEvent(int event);
    bool handleHostKey(int scancode);

    WindowOptions options_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* sdl_ = nullptr;
    std::unique_ptr<SdlRenderer> renderer_;
    std::unique_ptr<InputMapper> input_;
    bool vsync_ = false;
    VsyncWatch vsyncWatch_;
    bool quit_ = false;
    bool inBackground_ = false;
    struct Frame {
        int x = 0, y = 0, w = 0, h = 0;
    } windowed_;  // place and size before fullscreen, to come back to
    unsigned long long lastCounter_ = 0;
    std::function<void()> unseen_;
    std::function<void(float)> driver_;
    std::function<bool(const SDL_Event&)> filter_;
    bool holdsRate_ = true;
};

}  // namespace eng::sdl
