/*
 * Brings the game from options to a running scene and down again. prepareGame() must come before
 * launchGame(), because it resets the globals and sets the configuration, country and event seed
 * that the first scene starts from; shutdownGame() ends the run. Games can follow one another in
 * one process.
 */
#include "desktop/GameStart.h"

#include "AppDelegate.h"
#include "EventRegistry.h"
#include "InitScene.h"
#include "desktop/ConfigFile.h"
#include "desktop/DesktopPlatformServices.h"
#include "eng/Assets.h"
#include "eng/DataDir.h"
#include "eng/Director.h"
#include "eng/Settings.h"
#include "framework/EventRandom.h"
#include "shared/Globals.h"
#include "shared/NationCode.h"
#include "shared/PurchaseHandOver.h"
#include "shared/SavedState.h"
#include "shared/ScreenScale.h"

namespace desktop {

bool prepareGame(const scenario::HeadlessOptions& options, std::ostream& err) {
    // Autoplay calls this for each game in one process, so the state left by the last one is reset
    // first.
    ResetGlobals();
    ClearPurchaseResults();
    if (!options.dataDir.empty()) eng::datadir::set(options.dataDir);
    if (!options.assetDir.empty()) eng::assets::setRoot(options.assetDir);

    std::vector<std::pair<std::string, std::string>> overrides;
    if (!options.server.empty()) overrides.emplace_back("serverBaseUrl", options.server);
    // A bad configuration file is reported and the defaults are played with.
    for (const auto& problem : ConfigureGame(overrides, options.readConfigFile))
        err << "configuration: " << problem << '\n';

    // The platform tells the country before the first scene is built.
    if (options.country) OnNetworkCountry(options.country->c_str());
    if (options.seed) {
        // Every request for a seed gets the same number. The seed is copied, since options may be
        // gone by the time it is asked for.
        SetEventSeedSource([seed = *options.seed] { return seed; });
    } else {
        // An empty source also takes away a fixed seed left by an earlier game.
        SetEventSeedSource({});
    }
    return true;
}

namespace {

std::shared_ptr<eng::Scene> firstScene(int event, int startMode) {
    if (event != 0) {
        // The start scene computes the scale; starting in an event skips it.
        const eng::Size size = eng::Director::shared().windowSize();
        g_fMainScale = ComputeMainScale(size.width, size.height);
        // The lobby loads the saved coins, items and records; starting in an event skips it.
        LoadSavedState();
        auto layer = CreateEventLayer(event);
        // With start mode 0 the layer is built but not started here; autoplay uses that to begin
        // at the pre-game menu.
        if (layer && startMode != 0) layer->StartGame(startMode);
        return MakeEventScene(std::move(layer));
    }
    return InitScene::scene();
}

}  // namespace

bool launchGame(const scenario::HeadlessOptions& options, std::string& error) {
    const eng::Size size = eng::Director::shared().windowSize();
    const int event = options.event;
    const int startMode = options.startMode;
    RendererNativeInit(static_cast<int>(size.width), static_cast<int>(size.height),
                       [event, startMode] { return firstScene(event, startMode); });
    // Success is judged by whether a scene is running, so error is written only on failure.
    if (eng::Director::shared().runningScene()) return true;
    error = event != 0 ? "event " + std::to_string(event) +
                             " could not be built (not in this build, or a picture is missing)"
                       : "the start scene could not be built (a picture is missing)";
    return false;
}

std::unique_ptr<PlatformServices> makeDesktopServices(bool askPlayer) {
    auto services =
        std::make_unique<DesktopPlatformServices>(eng::Settings::shared(), gameConfig());
    // True sends each purchase to a dialog; false uses the configured answer and delay.
    services->setAskPlayer(askPlayer);
    return services;
}

void shutdownGame() {
    ShutdownApplication();
}

}  // namespace desktop
