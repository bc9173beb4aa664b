#include "WindowHost.h"

#include "WindowAutoplay.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <iostream>
#include <memory>

#include "desktop/DesktopConventions.h"
#include "desktop/GameStart.h"
#include "eng/AudioEngine.h"
#include "eng/CurlTransport.h"
#include "eng/DataDir.h"
#include "eng/Director.h"
#include "eng/HttpClient.h"
#include "eng/Log.h"
#include "eng/Scene.h"
#include "eng/sdl/MixerAudioBackend.h"
#include "eng/sdl/Window.h"

namespace host {
namespace {

// Without a display SDL falls back to drivers that draw into memory: a window nobody sees.
bool hasDisplay() {
    const char* driver = SDL_GetCurrentVideoDriver();
    for (const char* invisible : {"offscreen", "dummy"})
        if (driver && SDL_strcmp(driver, invisible) == 0) return false;
    return true;
}

// Opening the sound device can take a tenth of a second (longer where there is none, while SDL
// tries each driver): it is opened once the first frame is on screen, and whatever the game
// preloaded or started meanwhile is handed over to it.
void installAudio() {
    std::string error;
    if (auto mixer = eng::sdl::MixerAudioBackend::open(error))
        eng::AudioEngine::shared().handOver(std::move(mixer));
    else
        eng::log("Audio: %s; sounds are recorded, not played", error.c_str());
}

// Set before main() runs (after the libraries were loaded): how long a player waits for the
// first picture, logged once it is on screen (bench/startup_report.py reads it).
const auto kProgramStart = std::chrono::steady_clock::now();

// What runs after every frame: the sound device after the first one, then the caller's own.
std::function<void()> afterEachFrame(std::function<void()> then) {
    return [then = std::move(then), audioOpened = false]() mutable {
        if (!audioOpened) {
            audioOpened = true;
            const std::chrono::duration<double, std::milli> waited =
                std::chrono::steady_clock::now() - kProgramStart;
            eng::log("First frame on screen %.1f ms after start", waited.count());
            installAudio();
        }
        if (then) then();
    };
}

// The game as the headless run starts it: configuration, services, the first scene.
bool launchFirstScene(const Options& options) {
    if (!desktop::prepareGame(options.run, std::cerr)) return false;
    eng::HttpClient::shared().setTransport(eng::makeCurlTransport());
    // A player at the window confirms each simulated purchase.
    SetPlatformServices(desktop::makeDesktopServices(/*askPlayer=*/true));
    std::string error;
    if (desktop::launchGame(options.run, error)) return true;
    std::fprintf(stderr, "tumblewick: %s\n", error.c_str());
    return false;
}

// --screenshot FILE [--frames N] in the window: the window's own picture of frame N, then quit.
std::function<void()> screenshotThenQuit(eng::sdl::Window& window, const Options& options,
                                         int& code) {
    if (options.run.screenshot.empty()) return {};
    return [&window, &options, &code, requested = false]() mutable {
        eng::Director& director = eng::Director::shared();
        if (requested || director.frameCount() + 1 < std::uint64_t(options.run.frames)) return;
        requested = true;
        window.renderer().captureNextFrame([&window, &options, &code] {
            std::string error;
            if (!window.screenshot(options.run.screenshot, error)) {
                std::fprintf(stderr, "tumblewick: %s\n", error.c_str());
                code = 1;
            }
            eng::Director::shared().end();
        });
    };
}

}  // namespace

int runWindow(const Options& options) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "tumblewick: no display: %s (try --headless)\n", SDL_GetError());
        return 1;
    }
    if (!hasDisplay() && options.run.screenshot.empty()) {
        std::fprintf(stderr,
                     "tumblewick: no display (SDL video driver \"%s\"); use --headless, or "
                     "--screenshot FILE --frames N for one picture\n",
                     SDL_GetCurrentVideoDriver());
        SDL_Quit();
        return 1;
    }
    eng::Director::shared().setWindowSize(options.run.windowSize);
    eng::Director::shared().setVisibleRect(
        {0, 0, options.run.windowSize.width, options.run.windowSize.height});
    eng::sdl::WindowOptions windowOptions;
    windowOptions.size = options.run.windowSize;
    windowOptions.fullscreen = options.fullscreen;
    if (eng::datadir::ensure()) windowOptions.screenshotFolder = eng::datadir::path();
    std::string error;
    int code = 0;
    {
        auto window = eng::sdl::Window::open(windowOptions, error);
        if (!window) {
            std::fprintf(stderr, "tumblewick: %s\n", error.c_str());
            SDL_Quit();
            return 1;
        }
        Options launch = options;
        // The demo plays a stage game from its start; F9 can also start the bot later.
        if (launch.run.autoplay && launch.run.event != 0 && launch.run.startMode == 0)
            launch.run.startMode = 1;
        if (launchFirstScene(launch)) {
            window->setUnseenHandler(desktop::pauseEventWhenUnseen);
            eng::Director::shared().setBackKeyHandler(desktop::closeTopBoxOfEvent);
            std::unique_ptr<WindowAutoplay> autoplay;
            if (launch.run.event != 0)
                autoplay = std::make_unique<WindowAutoplay>(launch.run.event, launch.run.autoplay);
            auto shot = screenshotThenQuit(*window, options, code);
            window->run(afterEachFrame([&autoplay, shot] {
                if (autoplay) autoplay->afterFrame();
                if (shot) shot();
            }));
        } else {
            code = 1;
        }
        desktop::shutdownGame();
        eng::HttpClient::shared().setTransport(nullptr);
        eng::AudioEngine::shared().end();
        // The mixer goes before SDL does.
        eng::AudioEngine::shared().setBackend(nullptr);
        eng::Director::resetShared(options.run.windowSize);
    }
    if (TTF_WasInit()) TTF_Quit();
    SDL_Quit();
    return code;
}

}  // namespace host
