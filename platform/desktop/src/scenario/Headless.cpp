#include "desktop/scenario/Headless.h"

#include <fstream>
#include <istream>
#include <ostream>

#include "GameHooks.h"
#include "desktop/GameStart.h"
#include "desktop/autoplay/Autoplay.h"
#include "desktop/scenario/HttpRecorder.h"
#include "desktop/scenario/Runner.h"
#include "eng/CurlTransport.h"
#include "eng/HttpClient.h"

namespace desktop::scenario {
namespace {

// Without a script the run is a fixed number of frames and an optional picture of the last one.
int runWithoutScript(Runner& runner, const HeadlessOptions& options, std::ostream& err) {
    std::string error;
    if (!runner.execute(Frames{options.frames}, error) ||
        (!options.screenshot.empty() && !runner.execute(Screenshot{options.screenshot}, error))) {
        err << error << '\n';
        runner.finish();
        return kExitScriptError;
    }
    return runner.finish();
}

}  // namespace

int runHeadless(const HeadlessOptions& options, std::istream& in, std::ostream& out,
                std::ostream& err) {
    if (options.autoplay) return autoplay::runAutoplay(options, out, err);
    std::ifstream file;
    if (!options.scenario.empty() && options.scenario != "-") {
        file.open(options.scenario);
        if (!file) {
            err << "cannot open scenario file " << options.scenario << '\n';
            return kExitUsage;
        }
    }
    if (!prepareGame(options, err)) return kExitUsage;

    auto recorder = std::make_shared<HttpRecorder>();
    eng::HttpClient::shared().setTransport(
        std::make_unique<RecordingTransport>(eng::makeCurlTransport(), recorder));

    RunnerSettings settings;
    settings.windowSize = options.windowSize;
    settings.dt = options.dt;
    settings.strictAssets = options.strictAssets;
    int code = kExitOk;
    {
        Runner runner(settings, makeGameHooks(options, recorder), out, err);
        if (!runner.start()) {
            // Under --strict-assets the missing files are the better answer.
            const int assets = runner.finish();
            code = assets != kExitOk ? assets : kExitUsage;
        } else if (options.scenario.empty()) {
            code = runWithoutScript(runner, options, err);
        } else {
            code = runner.run(options.scenario == "-" ? in : file);
        }
    }
    shutdownGame();
    // Nothing may outlive the run holding on to the recorder or the scene's requests.
    eng::HttpClient::shared().setTransport(nullptr);
    return code;
}

}  // namespace desktop::scenario
