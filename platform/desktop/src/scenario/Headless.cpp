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

// Writes the recorded run; the exit code stays the run's unless only the file failed.
int saveRecording(const HeadlessOptions& options, const replay::RunRecording& recording, int code,
                  std::ostream& err) {
    std::string error;
    if (!recording.replay()) {
        err << "no replay written: the run did not start\n";
        return code == kExitOk ? kExitUsage : code;
    }
    if (!replay::saveReplay(options.record, *recording.replay(), error)) {
        err << error << '\n';
        return code == kExitOk ? kExitUsage : code;
    }
    return code;
}

// --autoplay --record FILE: the bot's game, recorded as a player's would be.
int recordAutoplay(const HeadlessOptions& given, std::ostream& out, std::ostream& err) {
    if (given.games != 1) {
        err << "--record keeps one game: no --games beside it\n";
        return kExitUsage;
    }
    HeadlessOptions options = given;
    auto recording = std::make_shared<replay::RunRecording>();
    options.observer = recording;
    const int code = autoplay::runAutoplay(options, out, err);
    return saveRecording(options, *recording, code, err);
}

}  // namespace

int runHeadless(const HeadlessOptions& given, std::istream& in, std::ostream& out,
                std::ostream& err) {
    if (!given.replay.empty()) return replay::playHeadless(given, out, err);
    if (given.autoplay && !given.record.empty()) return recordAutoplay(given, out, err);
    if (given.autoplay) return autoplay::runAutoplay(given, out, err);
    HeadlessOptions options = given;
    std::shared_ptr<replay::RunRecording> recording;
    if (!options.record.empty()) {
        // A replay can only repeat a seed it knows.
        if (!options.seed) options.seed = replay::clockSeed();
        recording = std::make_shared<replay::RunRecording>();
        options.observer = recording;
    }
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
        } else {
            code = options.scenario.empty() ? runWithoutScript(runner, options, err)
                                            : runner.run(options.scenario == "-" ? in : file);
        }
    }
    if (recording) code = saveRecording(options, *recording, code, err);
    shutdownGame();
    // Nothing may outlive the run holding on to the recorder or the scene's requests.
    eng::HttpClient::shared().setTransport(nullptr);
    return code;
}

}  // namespace desktop::scenario
