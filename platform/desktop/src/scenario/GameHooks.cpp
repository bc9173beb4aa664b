/*
 * Connects the scenario runner to the game. makeGameHooks fills in the callbacks and dump
 * sections, and on the way installs platform services that record what the game asks for, so
 * calling it also changes the game's surroundings.
 */
#include "GameHooks.h"

#include "PlatformServices.h"
#include "RecordingPlatformServices.h"
#include "desktop/GameStart.h"
#include "desktop/scenario/GameState.h"
#include "eng/NotificationCenter.h"
#include "shared/NationCode.h"
#include "shared/PurchaseHandOver.h"

namespace desktop::scenario {

GameHooks makeGameHooks(const HeadlessOptions& options, std::shared_ptr<HttpRecorder> recorder) {
    GameHooks hooks;
    hooks.screenshot = options.screenshotWriter;
    // options is captured by copy, so the hook does not depend on the caller's object still
    // existing.
    hooks.launch = [options](std::string& error) { return launchGame(options, error); };
    hooks.country = [](const std::string& country) { OnNetworkCountry(country.c_str()); };
    hooks.purchase = [](const std::string& data, const std::string& signature) {
        DeliverPurchaseResult(data, signature);
    };
    hooks.notify = [](const std::string& text) {
        eng::NotificationCenter::shared().post("notification", text);
    };

    // What the game asks of the platform is recorded, then carried out as in the window.
    auto services =
        std::make_unique<RecordingPlatformServices>(makeDesktopServices(options.storeAsksPlayer));
    // Taken before the move, which leaves `services` null. The object itself stays put, so the
    // reference is good for as long as the installed services live.
    const RecordingPlatformServices& recording = *services;
    SetPlatformServices(std::move(services));

    // Both hooks hold their own copy of the observer pointer; without an observer they stay unset.
    if (auto observer = options.observer) {
        hooks.started = [observer, options](eng::testing::Harness& harness) {
            observer->started(options, harness);
        };
        hooks.ending = [observer] { observer->ending(); };
    }

    hooks.sections.set("globals", collectGlobals);
    hooks.sections.set("event", collectEvent);
    hooks.sections.set("bodies", collectEventBodies);
    hooks.sections.set("boxes", collectBoxes);
    hooks.sections.set("audio", audioCollector());
    hooks.sections.set("platform", platformCollector(recording));
    hooks.sections.set("http", [recorder] { return recorder->takeEntries(); });
    return hooks;
}

}  // namespace desktop::scenario
