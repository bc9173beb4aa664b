/*
 * Sets up the game for a headless run and builds the runner's hooks. prepareGame resets the
 * globals and applies folders, configuration and country; it must run before the launch hook,
 * which starts the first scene. makeGameHooks also installs recording platform services, which the
 * "platform" section reads.
 */
#include "GameWiring.h"

#include "PlatformServices.h"
#include "RecordingPlatformServices.h"
#include "desktop/ConfigFile.h"
#include "desktop/scenario/GameState.h"
#include "eng/Assets.h"
#include "eng/DataDir.h"
#include "eng/Director.h"
#include "eng/NotificationCenter.h"
#include "eng/Scene.h"
#include "shared/Globals.h"
#include "shared/NationCode.h"
#include "shared/PurchaseHandOver.h"

#ifdef TW_HAVE_ENGINE_DEMO
#include "eng/demo/DemoScene.h"
#endif

namespace desktop::scenario {

// Returns false only when an event is asked for, and does so before any global state is touched.
bool prepareGame(const HeadlessOptions& options, std::ostream& err) {
    if (options.event != 0) {
        err << "--event " << options.event << ": this build has no event scenes yet\n";
        return false;
    }
    // The resets come first; run later, they could wipe what the configuration and country calls
    // below have set.
    ResetGlobals();
    ClearPurchaseResults();
    if (!options.dataDir.empty()) eng::datadir::set(options.dataDir);
    if (!options.assetDir.empty()) eng::assets::setRoot(options.assetDir);

    std::vector<std::pair<std::string, std::string>> overrides;
    // An override is added only for a given address, so an empty option does not blank the
    // configured one.
    if (!options.server.empty()) overrides.emplace_back("serverBaseUrl", options.server);
    // A bad configuration file is reported and the defaults are played with, as in the window.
    for (const auto& problem : ConfigureGame(overrides))
        err << "configuration: " << problem << '\n';

    // The platform tells the country before the first scene is built.
    if (options.country) OnNetworkCountry(options.country->c_str());
    // Configuration problems have only been printed; they do not make the run fail.
    return true;
}

GameHooks makeGameHooks(const HeadlessOptions& options, std::shared_ptr<HttpRecorder> recorder) {
    GameHooks hooks;
    hooks.screenshot = options.screenshotWriter;
    hooks.launch = [] {
#ifdef TW_HAVE_ENGINE_DEMO
        // With the demo compiled in, its scene is launched; otherwise the runner gets an empty
        // one.
        eng::Director::shared().runWithScene(eng::demo::buildDemoScene());
#else
        eng::Director::shared().runWithScene(eng::Scene::create());
#endif
    };
    hooks.country = [](const std::string& country) { OnNetworkCountry(country.c_str()); };
    hooks.purchase = [](const std::string& data, const std::string& signature) {
        DeliverPurchaseResult(data, signature);
    };
    hooks.notify = [](const std::string& text) {
        eng::NotificationCenter::shared().post("notification", text);
    };

    auto services = std::make_unique<RecordingPlatformServices>();
    // Must be taken before the move empties `services`; platformCollector reads through it later.
    const RecordingPlatformServices& recording = *services;
    SetPlatformServices(std::move(services));

    hooks.sections.set("globals", collectGlobals);
    hooks.sections.set("audio", audioCollector());
    hooks.sections.set("platform", platformCollector(recording));
    // The captured shared pointer keeps the recorder alive as long as this section exists.
    hooks.sections.set("http", [recorder] { return recorder->takeEntries(); });
    return hooks;
}

}  // namespace desktop::scenario
