// What a frame of a recorded game costs beside the physics step of the same world in the same
// run. Each recording holds the script lines a player's game sent to the headless program (the
// swipes with a move every frame, the presses on the round boxes, the waits); the bench replays
// them through the program's own script runner on the generated assets, from a fresh start each
// time, so changing labels, touch moves and pictures loaded at their first use all count.
//
// Wall time: every frame is timed alone (the script lines are parsed before the clock starts) and
// the world's own profile gives the time its Step took inside that frame. Instructions, the
// stable measure: valgrind --tool=callgrind --toggle-collect='eng::testing::Harness::frame*'
// build/bench/bench_event_replay, then callgrind_annotate --inclusive=yes: the frames' total
// against the share of b2World::Step within them. Record a new game with bench/plays/record_*.py.

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "EventRegistry.h"
#include "desktop/GameStart.h"
#include "desktop/scenario/Command.h"
#include "desktop/scenario/Headless.h"
#include "desktop/scenario/Runner.h"
#include "eng/Director.h"
#include "eng/Scene.h"
#include "eng/ShapeCache.h"
#include "eng/Texture.h"
#include "eng/testing/Harness.h"
#include "framework/EventLayer.h"

namespace {

namespace scenario = desktop::scenario;
using Clock = std::chrono::steady_clock;

struct Recording {
    const char* name;
    int event;
    int startMode;
    long seed;
    const char* file;  ///< under bench/plays
};

// Each event issue adds the game its end-to-end bot played.
constexpr Recording kRecordings[] = {
    {"GoalKickStage", 1, MODE_STAGE, 7, "goal_kick-stage.jsonl"},
    {"ShootingStage", 5, MODE_STAGE, 11, "shooting-stage.jsonl"},
    {"BasketballStage", 3, MODE_STAGE, 7, "basketball-stage.jsonl"},
    {"BasketballRanking", 3, MODE_RANKING, 7, "basketball-ranking.jsonl"},
    {"HeadingStage", 6, MODE_STAGE, 7, "heading-stage.jsonl"},
};

std::vector<scenario::Command> LoadCommands(const Recording& recording, std::string& error) {
    std::ifstream in(std::filesystem::path(TW_BENCH_PLAYS) / recording.file);
    if (!in) error = std::string("cannot open ") + recording.file;
    std::vector<scenario::Command> commands;
    for (std::string text; error.empty() && std::getline(in, text);) {
        scenario::ParsedLine line = scenario::parseLine(text);
        if (!line.ok()) error = line.error;
        commands.push_back(std::move(line.command));
    }
    return commands;
}

struct Totals {
    long frames = 0;
    double frameSeconds = 0;
    double stepSeconds = 0;
    int points = 0;
};

// One whole game from a fresh start, as the program plays it: nothing cached from the last one.
bool ReplayOnce(const Recording& recording, const std::vector<scenario::Command>& commands,
                Totals& totals, std::string& error) {
    eng::TextureCache::shared().clear();
    eng::ShapeCache::shared().clear();
    scenario::HeadlessOptions options;
    options.seed = recording.seed;
    options.event = recording.event;
    options.startMode = recording.startMode;
    options.assetDir = TW_BENCH_ASSETS;
    const auto data = std::filesystem::temp_directory_path() / "tw-bench-event-replay";
    std::filesystem::remove_all(data);
    options.dataDir = data.string();
    std::ostringstream out, err;
    if (!desktop::prepareGame(options, err)) {
        error = err.str();
        return false;
    }
    bool ok = true;
    {
        scenario::GameHooks hooks;
        hooks.launch = [&options](std::string& why) { return desktop::launchGame(options, why); };
        scenario::Runner runner({}, std::move(hooks), out, err);
        ok = runner.start();
        Clock::time_point began;
        EventLayer* event = RunningEventLayer();
        b2World* world = event ? event->World() : nullptr;
        runner.harness().setFrameHooks(
            [&] { began = Clock::now(); },
            [&] {
                totals.frameSeconds += std::chrono::duration<double>(Clock::now() - began).count();
                ++totals.frames;
                if (world) totals.stepSeconds += world->GetProfile().step / 1e3;
            });
        for (const auto& command : commands) {
            if (!ok) break;
            ok = runner.execute(command, error);
        }
        // The event must still be the one whose world was measured.
        if (!world || RunningEventLayer() != event) {
            error = "the recorded game did not stay in its event";
            ok = false;
        } else {
            totals.points = event->m_iPoint;
        }
    }
    desktop::shutdownGame();
    std::filesystem::remove_all(data);
    if (!ok && error.empty()) error = err.str();
    return ok;
}

void BM_Replay(benchmark::State& state, const Recording& recording) {
    std::string error;
    const auto commands = LoadCommands(recording, error);
    if (!error.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    Totals totals;
    for (auto _ : state) {
        Totals game;
        if (!ReplayOnce(recording, commands, game, error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        state.SetIterationTime(game.frameSeconds);
        totals.frames += game.frames;
        totals.frameSeconds += game.frameSeconds;
        totals.stepSeconds += game.stepSeconds;
        totals.points = game.points;
    }
    const double frames = double(std::max(1L, totals.frames));
    state.counters["frames"] = frames / double(state.iterations());
    state.counters["frame_us"] = totals.frameSeconds / frames * 1e6;
    state.counters["step_us"] = totals.stepSeconds / frames * 1e6;
    state.counters["frame_per_step"] =
        totals.stepSeconds > 0 ? totals.frameSeconds / totals.stepSeconds : 0;
    state.counters["points"] = totals.points;
}

}  // namespace

int main(int argc, char** argv) {
    for (const Recording& recording : kRecordings)
        benchmark::RegisterBenchmark(recording.name, BM_Replay, recording)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
