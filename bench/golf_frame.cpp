// Cost of one frame of running golf rounds (physics step, sprite sync, the game timers with the
// play step, actions and the null renderer's draw) beside the raw Box2D step of the same world,
// in one run. Both replay the same recorded play: the lines the end-to-end bot sent while it
// cleared rounds 1 and 2 (bench/golf_frame.jsonl), on the generated pictures and club shapes.
// The raw run steps the world itself, timed alone, and does the rest of each frame untimed, so
// both see the same balls in the same places.
//
// Instructions, the stable measure here: run the frame benchmark under callgrind collecting only
// the replayed frames and compare its total with b2World::Step's inclusive count in the same run:
//   valgrind --tool=callgrind --toggle-collect='*Replay::Frame*' bench_golf_frame
//       --benchmark_filter=BM_GolfRoundFrame --benchmark_min_time=0.5

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <deque>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "GameGolf.h"
#include "eng/Assets.h"
#include "eng/Menu.h"
#include "eng/Scene.h"
#include "eng/ShapeCache.h"
#include "eng/Texture.h"
#include "eng/testing/Harness.h"
#include "framework/EventRandom.h"
#include "shared/Globals.h"

namespace {

constexpr float kDt = 1.0f / 60;

// One recorded line as the frames it runs: a touch, a press of a menu picture, or frames alone.
struct Input {
    enum class Kind { Frames, Down, Up, Press } kind = Kind::Frames;
    int frames = 0;
    eng::Vec2 at;
    std::string picture;
};

std::deque<Input> ReadReplay() {
    std::deque<Input> inputs;
    std::ifstream in(TW_BENCH_REPLAY);
    for (std::string text; std::getline(in, text);) {
        const auto line = nlohmann::json::parse(text, nullptr, false);
        if (line.is_discarded()) continue;
        Input input;
        if (line.contains("frames")) {
            input.frames = line["frames"];
        } else if (line.contains("wait")) {
            input.frames = int(std::ceil(double(line["wait"]) / kDt - 1e-6));
        } else if (line.contains("down") || line.contains("up")) {
            const bool down = line.contains("down");
            const auto& p = line[down ? "down" : "up"];
            input = {down ? Input::Kind::Down : Input::Kind::Up, 1, {p[0], p[1]}, {}};
        } else if (line.contains("press")) {
            input = {Input::Kind::Press, 2, {}, line["press"]};
        }
        inputs.push_back(input);
    }
    return inputs;
}

// A golf stage game from its start button, played by the recording frame by frame.
struct Replay {
    explicit Replay(bool stepsItself) : harness({1280, 720}, kDt), selfStep(stepsItself) {
        harness.setRecording(false);
        ResetGlobals();
        g_fMainScale = 1.0f;
        SetEventSeedSource([] { return 7L; });
        eng::assets::setRoot(TW_ASSET_DIR);
        eng::TextureCache::shared().clear();
        eng::ShapeCache::shared().clear();
        inputs = ReadReplay();
        scene = GameGolf::create();
        if (!scene) return;
        auto holder = eng::Scene::create();
        holder->addChild(scene);
        harness.run(holder);
        if (selfStep) scene->unschedule("tick");
        scene->StartGame(MODE_STAGE);
    }
    ~Replay() { SetEventSeedSource({}); }

    [[nodiscard]] bool done() const { return inputs.empty(); }

    // The next frame of the recording with its input; the raw run's own step is timed and
    // returned (seconds), the full frame's is the caller's to time.
    double Frame() {
        Input& next = inputs.front();
        if (next.kind == Input::Kind::Down) harness.touchDown(next.at);
        if (next.kind == Input::Kind::Up) harness.touchUp(next.at);
        if (next.kind == Input::Kind::Press) {
            if (next.frames == 2) pressAt = PressPoint(next.picture);
            if (next.frames == 2) harness.touchDown(pressAt);
            if (next.frames == 1) harness.touchUp(pressAt);
        }
        if (--next.frames <= 0) inputs.pop_front();
        double stepped = 0;
        if (selfStep && !harness.director().isPaused()) stepped = StepAlone();
        harness.frame();
        return stepped;
    }

    eng::Vec2 PressPoint(const std::string& picture) const {
        eng::MenuItemImage* item = harness.findMenuItem(picture);
        if (!item) return {};
        const eng::Size size = item->contentSize();
        return item->convertToWorldSpace({size.width / 2, size.height / 2});
    }

    // The world's step timed alone, then the sprite sync the scene's own step does after it.
    double StepAlone() {
        b2World* world = scene->World();
        const auto start = std::chrono::steady_clock::now();
        world->Step(kDt, 8, 3);
        const auto end = std::chrono::steady_clock::now();
        for (b2Body* body = world->GetBodyList(); body; body = body->GetNext()) {
            auto* sprite = reinterpret_cast<eng::Sprite*>(body->GetUserData().pointer);
            if (!sprite) continue;
            sprite->setPosition(body->GetPosition().x * PTM_RATIO,
                                body->GetPosition().y * PTM_RATIO);
            sprite->setRotation(-(body->GetAngle() * 57.29578f));
        }
        return std::chrono::duration<double>(end - start).count();
    }

    eng::testing::Harness harness;
    bool selfStep;
    std::deque<Input> inputs;
    eng::Vec2 pressAt;
    std::shared_ptr<GameGolf> scene;
};

void Report(benchmark::State& state, const Replay& replay, int holes, int rounds) {
    state.counters["bodies"] = float(replay.scene->World()->GetBodyCount());
    state.counters["holes"] = benchmark::Counter(holes, benchmark::Counter::kAvgIterations);
    state.counters["replays"] = float(rounds);
}

// Runs the recording over and over; `frame` runs one frame and gives its time in seconds.
template <class FrameFn>
void RunReplays(benchmark::State& state, bool stepsItself, FrameFn frame) {
    auto replay = std::make_unique<Replay>(stepsItself);
    if (!replay->scene || replay->done()) {
        state.SkipWithError("no golf scene or no recording (are the assets generated?)");
        return;
    }
    int holes = 0, replays = 1, points = 0;
    for (auto _ : state) {
        state.SetIterationTime(frame(*replay));
        if (replay->scene->m_iPoint > points) holes += replay->scene->m_iPoint - points;
        points = replay->scene->m_iPoint;
        if (!replay->done()) continue;
        state.PauseTiming();
        // The director is shared: the finished replay must let go of it before the next runs.
        replay.reset();
        replay = std::make_unique<Replay>(stepsItself);
        points = 0;
        ++replays;
        state.ResumeTiming();
    }
    Report(state, *replay, holes, replays);
}

void BM_GolfRoundFrame(benchmark::State& state) {
    RunReplays(state, false, [](Replay& replay) {
        const auto start = std::chrono::steady_clock::now();
        replay.Frame();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    });
}
BENCHMARK(BM_GolfRoundFrame)->UseManualTime();

void BM_GolfRawStepSameWorld(benchmark::State& state) {
    RunReplays(state, true, [](Replay& replay) { return replay.Frame(); });
}
BENCHMARK(BM_GolfRawStepSameWorld)->UseManualTime();

}  // namespace

BENCHMARK_MAIN();
