#include "eng/sdl/Window.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <ctime>
#include <filesystem>

#include "eng/Director.h"
#include "eng/Log.h"
#include "eng/sdl/OffscreenCanvas.h"

namespace eng::sdl {

namespace {

// Kept free at the end of a frame that holds its own rate, for the delay's own inaccuracy.
constexpr double kPrepareMargin = 0.002;
// Taken for waiting pictures after a frame presented with vsync.
constexpr double kPrepareSlice = 0.002;

// Without a GPU device node, OpenGL is Mesa's software rasteriser: it draws no faster than SDL's
// own software renderer and maps a compiler (tens of megabytes) into the process to do it.
bool hasGpuDevice() {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec))
        if (entry.path().filename().string().rfind("renderD", 0) == 0) return true;
    return std::filesystem::exists("/dev/nvidia0", ec);
}

void chooseRenderDriver() {
    // A driver the player named (SDL_RENDER_DRIVER) is theirs to keep.
    if (SDL_GetHint(SDL_HINT_RENDER_DRIVER) != nullptr || hasGpuDevice()) return;
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
}

}  // namespace

std::unique_ptr<Window> Window::open(const WindowOptions& options, std::string& error) {
    if (!TTF_WasInit() && TTF_Init() != 0) {
        error = std::string("SDL_ttf: ") + TTF_GetError();
        return nullptr;
    }
    // Show the input method's own candidate window while composing (Korean, for instance).
    SDL_SetHint(SDL_HINT_IME_SHOW_UI, "1");
    chooseRenderDriver();
    std::unique_ptr<Window> w(new Window);
    w->options_ = options;
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    w->window_ =
        SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         int(options.size.width), int(options.size.height), flags);
    if (!w->window_) {
        error = std::string("window: ") + SDL_GetError();
        return nullptr;
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    // SDL starts with text input on; it belongs to edit boxes only (the mapper turns it on), or an
    // input method would compose from every key pressed during play.
    SDL_StopTextInput();
    w->sdl_ =
        SDL_CreateRenderer(w->window_, -1, SDL_RENDERER_PRESENTVSYNC | SDL_RENDERER_TARGETTEXTURE);
    if (!w->sdl_) w->sdl_ = SDL_CreateRenderer(w->window_, -1, SDL_RENDERER_TARGETTEXTURE);
    if (!w->sdl_) {
        error = std::string("renderer: ") + SDL_GetError();
        return nullptr;
    }
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(w->sdl_, &info) == 0) {
        w->vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
        log("Window: %s renderer, vsync %s", info.name, w->vsync_ ? "on" : "off");
    }
    SDL_RenderSetLogicalSize(w->sdl_, int(options.size.width), int(options.size.height));
    // Making the renderer can hide and show the window again; that is no trip to the background.
    SDL_PumpEvents();
    SDL_FlushEvent(SDL_WINDOWEVENT);
    w->renderer_ = std::make_unique<SdlRenderer>(w->sdl_);
    w->input_ = std::make_unique<InputMapper>(Director::shared(), options.size);
    return w;
}

Window::~Window() {
    if (Director* d = Director::current(); d && d->renderer() == renderer_.get())
        d->setRenderer(nullptr);
    renderer_.reset();
    if (sdl_) SDL_DestroyRenderer(sdl_);
    if (window_) SDL_DestroyWindow(window_);
}

void Window::run(const std::function<void()>& afterFrame) {
    Director::shared().setRenderer(renderer_.get());
    lastCounter_ = SDL_GetPerformanceCounter();
    while (step())
        if (afterFrame) afterFrame();
}

bool Window::step() {
    Director& director = Director::shared();
    Uint64 frameStart = SDL_GetPerformanceCounter();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) quit_ = true;
        if (filter_ && filter_(e)) continue;
        if (e.type == SDL_WINDOWEVENT) handleWindowEvent(e.window.event);
        if (e.type == SDL_KEYDOWN && !e.key.repeat && handleHostKey(e.key.keysym.scancode))
            continue;
        input_->handle(e);
    }
    if (quit_ || director.hasEnded()) return false;
    input_->syncTextInput();
    renderer_->setComposition(input_->composition());

    double freq = double(SDL_GetPerformanceFrequency());
    if (lastCounter_ == 0) lastCounter_ = frameStart;
    const double measured = double(frameStart - lastCounter_) / freq;
    float dt = cappedFrameTime(measured);
    lastCounter_ = frameStart;
    if (vsync_ && !inBackground_ && !vsyncWatch_.observe(measured, director.animationInterval())) {
        vsync_ = false;
        log("Window: vsync does not wait for the display; the frame rate is held by the loop");
    }
    if (driver_) {
        driver_(dt);
    } else {
        director.mainLoop(dt);
    }

    // Pictures loaded but not drawn yet (boxes, animation frames) are decoded and uploaded in
    // the time the frame leaves, so the frame that first shows one does not wait for it. With
    // vsync the present has already waited: a slice is taken from the next frame instead.
    const bool holdsRate = holdsRate_ && (!vsync_ || inBackground_);
    const double spent = double(SDL_GetPerformanceCounter() - frameStart) / freq;
    const double idle = director.animationInterval() - spent;
    renderer_->prepareLoadedTextures(holdsRate ? idle - kPrepareMargin : kPrepareSlice);

    // Without vsync, and while minimised (where a present may not wait), hold the frame rate.
    if (holdsRate) {
        double wait =
            director.animationInterval() - double(SDL_GetPerformanceCounter() - frameStart) / freq;
        if (wait > 0) SDL_Delay(Uint32(wait * 1000));
    }
    return !quit_ && !director.hasEnded();
}

void Window::handleWindowEvent(int event) {
    Director& director = Director::shared();
    bool away = event == SDL_WINDOWEVENT_MINIMIZED || event == SDL_WINDOWEVENT_HIDDEN;
    bool back = event == SDL_WINDOWEVENT_RESTORED || event == SDL_WINDOWEVENT_SHOWN;
    if ((away || event == SDL_WINDOWEVENT_FOCUS_LOST) && unseen_) unseen_();
    // Minimised then hidden is one trip to the background, not two.
    if (away && !inBackground_) {
        inBackground_ = true;
        director.enterBackground();
    } else if (back && inBackground_) {
        inBackground_ = false;
        director.enterForeground();
        lastCounter_ = SDL_GetPerformanceCounter();  // the time away is not game time
    }
}

bool Window::handleHostKey(int scancode) {
    switch (scancode) {
        case SDL_SCANCODE_F11:
            toggleFullscreen();
            return true;
        case SDL_SCANCODE_F3:
            renderer_->setOverlayShown(!renderer_->isOverlayShown());
            return true;
        case SDL_SCANCODE_F12: {
            renderer_->captureNextFrame([this, path = timestampedScreenshotPath()] {
                std::string error;
                if (screenshot(path, error))
                    log("Screenshot: %s", path.c_str());
                else
                    log("Screenshot failed: %s", error.c_str());
            });
            return true;
        }
        default:
            return false;
    }
}

void Window::toggleFullscreen() {
    bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    if (!full) {
        SDL_GetWindowSize(window_, &windowed_.w, &windowed_.h);
        SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
        SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
        return;
    }
    SDL_SetWindowFullscreen(window_, 0);
    // Without a window manager nothing gives the window its old frame back: it would stay at
    // the screen's size. Asking for the size it had is harmless where a manager restores it.
    if (windowed_.w > 0 && windowed_.h > 0) {
        SDL_SetWindowSize(window_, windowed_.w, windowed_.h);
        SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
    }
}

std::string Window::timestampedScreenshotPath() const {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char name[64];
    std::strftime(name, sizeof name, "screenshot-%Y%m%d-%H%M%S", &local);
    std::string folder = options_.screenshotFolder;
    if (!folder.empty() && folder.back() != '/') folder += '/';
    // Two presses in one second must not overwrite the first picture.
    std::string path = folder + name + ".png";
    for (int n = 2; std::filesystem::exists(path); ++n)
        path = folder + name + "-" + std::to_string(n) + ".png";
    return path;
}

bool Window::screenshot(const std::string& path, std::string& error) {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(sdl_, &w, &h) != 0) {
        error = SDL_GetError();
        return false;
    }
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!shot) {
        error = SDL_GetError();
        return false;
    }
    // Read back the whole output (letterbox bars included): the logical viewport does not apply.
    SDL_Rect viewport;
    SDL_RenderGetViewport(sdl_, &viewport);
    float sx, sy;
    SDL_RenderGetScale(sdl_, &sx, &sy);
    SDL_RenderSetLogicalSize(sdl_, 0, 0);
    SDL_RenderSetViewport(sdl_, nullptr);
    SDL_RenderSetScale(sdl_, 1, 1);
    bool ok = SDL_RenderReadPixels(sdl_, nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels,
                                   shot->pitch) == 0;
    if (!ok) error = SDL_GetError();
    SDL_RenderSetLogicalSize(sdl_, int(options_.size.width), int(options_.size.height));
    ok = ok && savePng(shot, path, error);
    SDL_FreeSurface(shot);
    return ok;
}

}  // namespace eng::sdl
