/*
 * Launches the game and passes background and foreground changes on to the director and the music.
 * RendererNativeInit creates the single AppDelegate on its first call, and launching it registers
 * two handlers with the director before the first scene runs. Those handlers capture the raw
 * object, so ShutdownApplication clears them before it destroys the application.
 */
#include "AppDelegate.h"

#include "GameItem.h"
#include "InitScene.h"
#include "TesaMessageBox.h"
#include "eng/AudioEngine.h"
#include "eng/Director.h"
#include "eng/NotificationCenter.h"

namespace {

// 60 frames a second.
constexpr double kAnimationInterval = 0.016666666666666666;

// A function-local static, built on first use. It is empty before the first RendererNativeInit and
// again after ShutdownApplication, so an init after a shutdown launches afresh.
std::unique_ptr<AppDelegate>& application() {
    static std::unique_ptr<AppDelegate> app;
    return app;
}

}  // namespace

AppDelegate::AppDelegate(SceneFactory firstScene) : firstScene_(std::move(firstScene)) {}

bool AppDelegate::applicationDidFinishLaunching() {
    auto& director = eng::Director::shared();
    director.setApplicationHandlers([this] { applicationDidEnterBackground(); },
                                    [this] { applicationWillEnterForeground(); });
    director.setDisplayStats(false);
    director.setAnimationInterval(kAnimationInterval);
    std::shared_ptr<eng::Scene> scene = firstScene_ ? firstScene_() : InitScene::scene();
    // On failure the handlers and the frame interval stay set, but no scene runs.
    if (!scene) return false;
    director.runWithScene(std::move(scene));
    return true;
}

void AppDelegate::applicationDidEnterBackground() {
    eng::Director::shared().pause();
    eng::AudioEngine::shared().pauseBackgroundMusic();
}

void AppDelegate::applicationWillEnterForeground() {
    // A box or card left open (the pause box the trip away opened) keeps the game stopped
    // until the player answers it; only its close resumes the director.
    if (!TesaMessageBox::AnyOpen() && !GameItem::AnyCardOpen()) eng::Director::shared().resume();
    // Runs even when an open box keeps the director paused.
    eng::AudioEngine::shared().rewindBackgroundMusic();
}

AppDelegate* RendererNativeInit(int width, int height, AppDelegate::SceneFactory firstScene) {
    auto& app = application();
    if (!app) {
        // Must come before the launch, because that is where the first scene is built.
        eng::Director::shared().setWindowSize(
            {static_cast<float>(width), static_cast<float>(height)});
        app = std::make_unique<AppDelegate>(std::move(firstScene));
        app->applicationDidFinishLaunching();
    } else {
        eng::NotificationCenter::shared().post("event_come_to_foreground", "");
    }
    return app.get();
}

void ShutdownApplication() {
    eng::Director::shared().setApplicationHandlers(nullptr, nullptr);
    application().reset();
}
