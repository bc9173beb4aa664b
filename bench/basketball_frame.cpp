// Cost of one frame of a running basketball round (physics step, sprite sync, the game timers
// with the play step, actions, the null renderer's draw) beside the raw Box2D step of the same
// world stepped alone. The round is a ranking minute replayed from the inputs the end-to-end bot
// sent (basketball_frame.jsonl): its lobs at the sliding hoop, on the generated pictures and
// shapes loaded as the game loads them. The clock is topped up so the replay can start over.
//
// Instructions, the stable measure here, come from one run under callgrind, collecting only the
// timed frames: valgrind --tool=callgrind --toggle-collect='*MeasuredFrame*'
// build/bench/bench_basketball_frame --benchmark_filter=RoundFrame, then callgrind_annotate
// --inclusive=yes: the frames' total against the share of b2World::Step within them.

#include <benchmark/benchmark.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

#include "GameBasketball.h"
#include "eng/Assets.h"
#include "eng/Scene.h"
#include "eng/ShapeCache.h"
#include "eng/Texture.h"
#include "eng/testing/Harness.h"
#include "framework/EventRandom.h"
#include "shared/Globals.h"

namespace {

constexpr float kDt = 1.0f / 60;

// One frame of the recording: at most one touch, then the frame runs.
struct FrameInput {
    enum Touch { None, Down, Move, Up } touch = None;
    eng::Vec2 at;
};

// The recorded lines as the scenario runner plays them, frame by frame: a swipe is a touch
// down and a frame, a move and a frame for each step, then the lift and a frame.
std::vector<FrameInput> LoadPlay() {
    std::vector<FrameInput> frames;
    std::ifstream in(TW_BENCH_PLAY);
    for (std::string text; std::getline(in, text);) {
        const nlohmann::json line = nlohmann::json::parse(text, nullptr, false);
        if (line.contains("frames")) {
            frames.resize(frames.size() + line["frames"].get<std::size_t>());
        } else if (line.contains("wait")) {
            frames.resize(frames.size() +
                          std::size_t(std::lround(line["wait"].get<double>() / kDt)));
        } else if (line.contains("swipe")) {
            const auto& s = line["swipe"];
            const eng::Vec2 from{s["from"][0], s["from"][1]}, to{s["to"][0], s["to"][1]};
            const long steps = std::max(1L, std::lround(s["seconds"].get<double>() / kDt));
            frames.push_back({FrameInput::Down, from});
            for (long i = 1; i <= steps; ++i) {
                const float t = float(i) / float(steps);
                frames.push_back({FrameInput::Move,
                                  {from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t}});
            }
            frames.push_back({FrameInput::Up, to});
        }
    }
    return frames;
}

struct Round {
    Round() : harness({1280, 720}, kDt), play(LoadPlay()) {
        harness.setRecording(false);
        ResetGlobals();
        g_fMainScale = 1.0f;
        SetEventSeedSource([] { return 7L; });
        eng::assets::setRoot(TW_BENCH_ASSETS);
        eng::TextureCache::shared().clear();
        eng::ShapeCache::shared().clear();
        scene = GameBasketball::create();
        if (!scene || play.empty()) return;
        auto holder = eng::Scene::create();
        holder->addChild(scene);
        harness.run(holder);
        scene->StartGame(MODE_RANKING);
        // The first pass loads every picture and sound the play uses; the timed passes repeat it.
        for (std::size_t i = 0; i < play.size(); ++i) Frame();
        baskets = 0;
        points = scene->m_iPoint;
    }
    ~Round() { SetEventSeedSource({}); }

    // Out of line, so callgrind can collect the timed frames alone (not the first pass).
    [[gnu::noinline]] void MeasuredFrame() { Frame(); }

    [[gnu::noinline]] void Frame() {
        const FrameInput& input = play[next];
        next = (next + 1) % play.size();
        switch (input.touch) {
            case FrameInput::Down:
                harness.touchDown(input.at);
                break;
            case FrameInput::Move:
                harness.touchMove(input.at);
                break;
            case FrameInput::Up:
                harness.touchUp(input.at);
                break;
            case FrameInput::None:
                break;
        }
        scene->m_iTime = 60;
        const int before = scene->m_iPoint;
        harness.frame();
        if (scene->m_iPoint > before) ++baskets;
    }

    eng::testing::Harness harness;
    std::vector<FrameInput> play;
    std::size_t next = 0;
    std::shared_ptr<GameBasketball> scene;
    int baskets = 0;
    int points = 0;
};

void BM_BasketballRoundFrame(benchmark::State& state) {
    Round round;
    if (!round.scene || round.play.empty()) {
        state.SkipWithError("scene did not build or no recorded play");
        return;
    }
    for (auto _ : state) round.MeasuredFrame();
    state.counters["bodies"] = float(round.scene->World()->GetBodyCount());
    state.counters["baskets"] = float(round.baskets);
    state.counters["first_pass_points"] = float(round.points);
    state.counters["playing"] = round.scene->m_bPlaying ? 1 : 0;
}
BENCHMARK(BM_BasketballRoundFrame);

void BM_RawStepSameWorld(benchmark::State& state) {
    Round round;
    if (!round.scene || round.play.empty()) {
        state.SkipWithError("scene did not build or no recorded play");
        return;
    }
    b2World* world = round.scene->World();
    for (auto _ : state) world->Step(kDt, 8, 3);
    state.counters["bodies"] = float(world->GetBodyCount());
}
BENCHMARK(BM_RawStepSameWorld);

}  // namespace

BENCHMARK_MAIN();
