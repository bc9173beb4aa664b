#include "WindowHost.h"

#include "WindowAutoplay.h"
#include "WindowPlayback.h"
#include "WindowRecording.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>

#include "desktop/DesktopConventions.h"
#include "desktop/GameStart.h"
#include "desktop/replay/ReplayCapture.h"
#include "desktop/replay/ReplayPlayback.h"
#include "eng/AudioEngine.h"
#include "eng/CurlTransport.h"
#include "eng/DataDir.h"
#include "eng/Director.h"
#include "eng/HttpClient.h"
#include "eng/Log.h"
#include "eng/Scene.h"
#include "eng/sdl/MixerAudioBackend.h"
#include "eng/sdl/Window.h"
#include "shared/GameConfig.h"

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

// The game as the headless run starts it: configuration, services, the first scene. `ready`
// runs once the configuration and data folder are in place, before the first scene is built.
bool launchFirstScene(const Options& options, const std::function<void()>& ready) {
    if (!desktop::prepareGame(options.run, std::cerr)) return false;
    eng::HttpClient::shared().setTransport(eng::makeCurlTransport());
    // A player at the window confirms each simulated purchase.
    SetPlatformServices(desktop::makeDesktopServices(/*askPlayer=*/true));
    if (ready) ready();
    std::string error;
    if (desktop::launchGame(options.run, error)) return true;
    std::fprintf(stderr, "tumblewick: %s\n", error.c_str());
    return false;
}

// --frames N with --record and no --screenshot: the window records N frames and quits (a window
// nobody sees, in tests).
std::function<void()> quitAfterFrames(const Options& options) {
    if (options.run.frames <= 0 || options.run.record.empty() || !options.run.screenshot.empty())
        return {};
    return [frames = std::uint64_t(options.run.frames)] {
        if (eng::Director::shared().frameCount() >= frames) eng::Director::shared().end();
    };
}

// A live game in the window, recorded as it is played.
int playLive(eng::sdl::Window& window, const Options& options, int& code) {
    Options launch = options;
    // The demo plays a stage game from its start; F9 can also start the bot later.
    if (launch.run.autoplay && launch.run.event != 0 && launch.run.startMode == 0)
        launch.run.startMode = 1;
    // A replay can only repeat a seed it knows.
    if (!launch.run.seed) launch.run.seed = desktop::replay::clockSeed();
    std::unique_ptr<WindowRecording> recording;
    const auto startRecording = [&] {
        recording = std::make_unique<WindowRecording>(desktop::replay::headerFor(launch.run),
                                                      launch.run.record, gameConfig().keepReplays,
                                                      eng::datadir::path(), window.renderer());
        recording->attach();
    };
    // The recorder sits below the HTTP client: the transport goes before the recorder does.
    const auto stop = [] {
        desktop::shutdownGame();
        eng::HttpClient::shared().setTransport(nullptr);
    };
    if (!launchFirstScene(launch, startRecording)) {
        stop();
        return 1;
    }
    window.setUnseenHandler(desktop::pauseEventWhenUnseen);
    eng::Director::shared().setBackKeyHandler(desktop::closeTopBoxOfEvent);
    window.setFrameDriver([&recording](float dt) { recording->runFrame(dt); });
    window.setEventFilter([&recording](const SDL_Event& e) { return recording->handleEvent(e); });
    std::unique_ptr<WindowAutoplay> autoplay;
    if (launch.run.event != 0)
        autoplay = std::make_unique<WindowAutoplay>(launch.run.event, launch.run.autoplay);
    auto shot = screenshotThenQuit(window, options, code);
    auto quit = quitAfterFrames(options);
    window.run(afterEachFrame([&autoplay, shot, quit] {
        if (autoplay) autoplay->afterFrame();
        if (shot) shot();
        if (quit) quit();
    }));
    window.setFrameDriver({});
    window.setEventFilter({});
    const bool saved = recording->finish();
    stop();
    return saved ? code : 1;
}

// --replay FILE in the window: the recorded frames at the player's pace.
int playReplay(eng::sdl::Window& window, const Options& options,
               const desktop::replay::Replay& replay, bool watched) {
    desktop::replay::PlaybackStage stage;
    if (!stage.prepare(replay, options.run, std::cerr)) return 2;
    SetPlatformServices(
        desktop::makeDesktopServices(replay.header.host == desktop::replay::Host::Window));
    std::string error;
    if (!desktop::launchGame(stage.options(), error)) {
        std::fprintf(stderr, "tumblewick: %s\n", error.c_str());
        desktop::shutdownGame();
        return 1;
    }
    desktop::replay::installHostConventions(replay.header.host);
    WindowPlayback playback(replay, stage.transport(), window.renderer(), watched,
                            options.run.frameHashes);
    window.setFrameDriver([&playback](float dt) { playback.runFrame(dt); });
    window.setEventFilter([&playback](const SDL_Event& e) { return playback.handleEvent(e); });
    // Nobody watching: the recorded frame times are the game's; the frames need not wait.
    window.setHoldsFrameRate(watched);
    int code = 0;
    window.run(afterEachFrame(screenshotThenQuit(window, options, code)));
    window.setFrameDriver({});
    window.setEventFilter({});
    desktop::shutdownGame();
    return code != 0 ? code : playback.exitCode();
}

}  // namespace

int runWindow(const Options& given) {
    Options options = given;
    std::optional<desktop::replay::Replay> replay;
    if (!options.run.replay.empty()) {
        replay.emplace();
        std::string error;
        if (!desktop::replay::loadPlayable(options.run.replay, *replay, error)) {
            std::fprintf(stderr, "tumblewick: replay refused: %s\n", error.c_str());
            return 2;
        }
        options.run.windowSize = replay->header.size;
    }
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "tumblewick: no display: %s (try --headless)\n", SDL_GetError());
        return 1;
    }
    // Without a display only a run that ends by itself is started: one picture, a replay played
    // through, or a recording of --frames N.
    const bool watched = hasDisplay();
    if (!watched && options.run.screenshot.empty() && !replay && !quitAfterFrames(options)) {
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
        if (replay) {
            code = playReplay(*window, options, *replay, watched);
        } else {
            code = playLive(*window, options, code);
        }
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
