// Cost of one frame of a running can knock-down game (physics step, sprite sync, the game timers
// with the play step and the target watch, actions, null-renderer draw) beside the raw Box2D step
// of the same world stepped alone, in one run. The game is the ranking game the end-to-end bot
// plays with seed 11 on the generated pictures: its swipes are replayed frame for frame, so the
// frames measured are those of real play (a ball in flight, cans knocked off, layouts rebuilt).
// Both benchmarks time the same two-second windows after every fifth throw, the same number of
// them, so their instruction counts compare frame for frame; the replay up to a window runs
// untimed.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <memory>

#include "GameBaseball.h"
#include "eng/Assets.h"
#include "eng/Scene.h"
#include "eng/Texture.h"
#include "eng/testing/Harness.h"
#include "framework/EventRandom.h"
#include "shared/Globals.h"

namespace {

constexpr float kDt = 1.0f / 60;
constexpr int kWindowFrames = 120;
// Each of the eight windows twice.
constexpr int kWindowRuns = 16;

struct RecordedSwipe {
    int frame;  ///< frames run before the finger went down
    eng::Vec2 from, to;
    float seconds;
};

// The bot's ranking game (seed 11, 1280 x 720): it ends at frame 3661 with 61 points.
constexpr RecordedSwipe kRecorded[] = {
    {70, {1152.000f, 240.000f}, {871.406f, 346.146f}, 0.20f},
    {144, {1152.000f, 240.000f}, {852.215f, 228.648f}, 0.20f},
    {213, {1152.000f, 240.000f}, {853.918f, 273.871f}, 0.20f},
    {362, {1152.000f, 240.000f}, {881.333f, 369.381f}, 0.20f},
    {441, {1152.000f, 240.000f}, {852.777f, 261.579f}, 0.20f},
    {605, {1152.000f, 240.000f}, {868.407f, 337.852f}, 0.20f},
    {679, {1152.000f, 240.000f}, {853.155f, 266.301f}, 0.20f},
    {848, {1152.000f, 240.000f}, {856.068f, 289.239f}, 0.20f},
    {917, {1152.000f, 240.000f}, {866.730f, 332.849f}, 0.20f},
    {986, {1152.000f, 240.000f}, {853.015f, 215.342f}, 0.20f},
    {1150, {1152.000f, 240.000f}, {868.623f, 338.475f}, 0.20f},
    {1219, {1152.000f, 240.000f}, {852.623f, 220.670f}, 0.20f},
    {1288, {1152.000f, 240.000f}, {853.877f, 273.506f}, 0.20f},
    {1452, {1152.000f, 240.000f}, {874.010f, 352.790f}, 0.20f},
    {1531, {1152.000f, 240.000f}, {854.034f, 205.126f}, 0.20f},
    {1600, {1152.000f, 240.000f}, {854.417f, 278.002f}, 0.20f},
    {1749, {1152.000f, 240.000f}, {852.776f, 218.433f}, 0.20f},
    {1823, {1152.000f, 240.000f}, {871.597f, 346.650f}, 0.20f},
    {1897, {1152.000f, 240.000f}, {855.960f, 288.585f}, 0.20f},
    {2051, {1152.000f, 240.000f}, {870.322f, 343.235f}, 0.20f},
    {2125, {1152.000f, 240.000f}, {852.758f, 218.693f}, 0.20f},
    {2194, {1152.000f, 240.000f}, {853.670f, 271.613f}, 0.20f},
    {2343, {1152.000f, 240.000f}, {854.052f, 275.026f}, 0.20f},
    {2417, {1152.000f, 240.000f}, {869.638f, 341.348f}, 0.20f},
    {2591, {1152.000f, 240.000f}, {853.254f, 212.597f}, 0.20f},
    {2665, {1152.000f, 240.000f}, {870.081f, 342.575f}, 0.20f},
    {2734, {1152.000f, 240.000f}, {855.785f, 287.501f}, 0.20f},
    {2888, {1152.000f, 240.000f}, {853.537f, 270.329f}, 0.20f},
    {2957, {1152.000f, 240.000f}, {853.276f, 212.357f}, 0.20f},
    {3026, {1152.000f, 240.000f}, {872.892f, 349.995f}, 0.20f},
    {3185, {1152.000f, 240.000f}, {886.317f, 379.329f}, 0.20f},
    {3264, {1152.000f, 240.000f}, {854.407f, 277.923f}, 0.20f},
    {3423, {1152.000f, 240.000f}, {854.256f, 276.721f}, 0.20f},
    {3492, {1152.000f, 240.000f}, {872.445f, 348.854f}, 0.20f},
};
constexpr int kRecordedPoints = 61;

// The game from its start, advanced frame by frame with the recorded swipes.
struct Replay {
    Replay() : harness({1280, 720}, kDt) {
        harness.setRecording(false);
        ResetGlobals();
        g_fMainScale = 1.0f;
        SetEventSeedSource([] { return 11L; });
        eng::assets::setRoot(TW_ASSET_DIR);
        scene = GameBaseball::create();
        if (!scene) return;
        auto holder = eng::Scene::create();
        holder->addChild(scene);
        harness.run(holder);
        scene->StartGame(MODE_RANKING);
    }
    ~Replay() { SetEventSeedSource({}); }

    // Queues this frame's touch of the recorded swipe in progress, as the runner's swipe does.
    // The swipes are in frame order and never overlap, so only the one under way is looked at:
    // walking the whole recording every frame would be timed as if the game did it.
    void Input() {
        while (next < std::size(kRecorded) && frame > LastFrame(kRecorded[next])) ++next;
        if (next == std::size(kRecorded)) return;
        const RecordedSwipe& s = kRecorded[next];
        const int steps = Steps(s);
        const int step = frame - s.frame;
        if (step == 0) harness.touchDown(s.from);
        if (step >= 1 && step <= steps) {
            const float t = float(step) / float(steps);
            harness.touchMove(
                {s.from.x + (s.to.x - s.from.x) * t, s.from.y + (s.to.y - s.from.y) * t});
        }
        if (step == steps + 1) harness.touchUp(s.to);
    }
    static int Steps(const RecordedSwipe& s) {
        return std::max(1, int(std::lround(s.seconds / kDt)));
    }
    static int LastFrame(const RecordedSwipe& s) { return s.frame + Steps(s) + 1; }
    void Frame() {
        Input();
        harness.frame();
        ++frame;
    }
    void RunTo(int end) {
        while (frame < end) Frame();
    }

    eng::testing::Harness harness;
    std::shared_ptr<GameBaseball> scene;
    int frame = 0;
    std::size_t next = 0;  ///< the first recorded swipe not yet finished
};

// The first frame after the release of every fifth throw: a ball in flight at the cans.
int WindowStart(std::size_t window) {
    const RecordedSwipe& s = kRecorded[(window * 5) % std::size(kRecorded)];
    return s.frame + int(std::lround(s.seconds / kDt)) + 2;
}

template <class Timed>
void RunWindows(benchmark::State& state, Timed timed) {
    std::size_t window = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto replay = std::make_unique<Replay>();
        if (!replay->scene) {
            state.SkipWithError("scene did not build");
            return;
        }
        replay->RunTo(WindowStart(window++));
        state.ResumeTiming();
        timed(*replay);
        state.PauseTiming();
        replay.reset();
        state.ResumeTiming();
    }
    state.counters["frame"] = benchmark::Counter(
        kWindowFrames, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The timed parts as functions of their own, so an instruction count can be taken of them alone
// (valgrind --tool=callgrind --toggle-collect='*PlayWindow*' --toggle-collect='*StepWindow*').
[[gnu::noinline]] void PlayWindow(Replay& replay) {
    for (int i = 0; i < kWindowFrames; ++i) replay.Frame();
}

[[gnu::noinline]] void StepWindow(Replay& replay) {
    b2World* world = replay.scene->World();
    for (int i = 0; i < kWindowFrames; ++i) world->Step(kDt, 8, 3);
}

void BM_CanKnockDownRankingFrame(benchmark::State& state) {
    RunWindows(state, PlayWindow);
}
BENCHMARK(BM_CanKnockDownRankingFrame)->Iterations(kWindowRuns)->Unit(benchmark::kMicrosecond);

void BM_RawStepSameWorld(benchmark::State& state) {
    RunWindows(state, StepWindow);
}
BENCHMARK(BM_RawStepSameWorld)->Iterations(kWindowRuns)->Unit(benchmark::kMicrosecond);

// Not timed: whether the replay still plays the recorded game (a change to the rules or the
// pictures makes the swipes miss, and the numbers above would then measure another game).
void BM_ReplayMatchesTheRecording(benchmark::State& state) {
    for (auto _ : state) {
        Replay replay;
        if (!replay.scene) {
            state.SkipWithError("scene did not build");
            return;
        }
        while (replay.scene->m_bPlaying && replay.frame < 4000) replay.Frame();
        state.counters["points"] = float(replay.scene->m_iPoint);
        state.counters["recorded_points"] = float(kRecordedPoints);
        if (replay.scene->m_iPoint != kRecordedPoints)
            state.SkipWithError("the replay no longer plays the recorded game");
    }
}
BENCHMARK(BM_ReplayMatchesTheRecording)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
