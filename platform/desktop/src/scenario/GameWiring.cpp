#include "GameWiring.h"

#include "eng/Director.h"
#include "eng/Scene.h"

#ifdef TW_HAVE_ENGINE_DEMO
#include "eng/demo/DemoScene.h"
#endif

namespace desktop::scenario {

bool prepareGame(const HeadlessOptions& options, std::ostream& err) {
    if (options.event != 0) {
        err << "--event " << options.event << ": this build has no event scenes yet\n";
        return false;
    }
    return true;
}

GameHooks makeGameHooks(const HeadlessOptions& options, std::shared_ptr<HttpRecorder> recorder) {
    GameHooks hooks;
    hooks.screenshot = options.screenshotWriter;
    hooks.launch = [] {
#ifdef TW_HAVE_ENGINE_DEMO
        eng::Director::shared().runWithScene(eng::demo::buildDemoScene());
#else
        eng::Director::shared().runWithScene(eng::Scene::create());
#endif
    };
    hooks.sections.set("http", [recorder] { return recorder->takeEntries(); });
    return hooks;
}

}  // namespace desktop::scenario
