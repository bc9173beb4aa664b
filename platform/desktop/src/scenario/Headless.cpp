#include "desktop/scenario/Headless.h"

#include <fstream>
#include <istream>
#include <ostream>

#include "GameHooks.h"
#include "desktop/GameStart.h"
#include "desktop/autoplay/Autoplay.h"
#include "desktop/replay/ReplayCapture.h"
#include "desktop/replay/ReplayPlayback.h"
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

int runHeadless(const HeadlessOptions& given, std::istream& in, std::ostream& out,
                std::ostream& err) {
    if (!given.replay.empty()) return replay::playHeadless(given, out, err);
    if (given.autoplay) return autoplay::runAutoplay(given, out, err);
    HeadlessOptions options = given;
    // A replay can only repeat a seed it knows.
    if (!options.record.empty() && !options.seed) options.seed = replay::clockSeed();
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
    std::unique_ptr<eng::HttpTransport> transport =
        std::make_unique<RecordingTransport>(eng::makeCurlTransport(), recorder);
    std::unique_ptr<replay::Recorder> replayRecorder;
    if (!options.record.empty()) {
        replayRecorder = std::make_unique<replay::Recorder>(replay::headerFor(options));
        transport = replayRecorder->wrap(std::move(transport));
    }
    eng::HttpClient::shared().setTransport(std::move(transport));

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
        } else {
            if (replayRecorder) replayRecorder->attach(runner.harness());
            code = options.scenario.empty() ? runWithoutScript(runner, options, err)
                                            : runner.run(options.scenario == "-" ? in : file);
            std::string error;
            if (replayRecorder &&
                !replay::saveReplay(options.record, replayRecorder->finish(), error)) {
                err << error << '\n';
                if (code == kExitOk) code = kExitUsage;
            }
        }
    }
    shutdownGame();
    // Nothing may outlive the run holding on to the recorder or the scene's requests.
    eng::HttpClient::shared().setTransport(nullptr);
    return code;
}

}  // namespace desktop::scenario
