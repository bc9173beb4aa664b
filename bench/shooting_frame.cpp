// Cost of one frame of a running shooting round (physics step, sprite sync, the game timers with
// the launch tick and the play step, actions, the null renderer's draw) beside the raw Box2D step
// of the same world stepped alone, in one run. The round is round 1 of a stage game with seed 11
// at 1280 x 720, on the generated pictures, with the taps of round 1 of the end-to-end bot's game
// (bench/plays/shooting-stage.jsonl) at the frames it sent them; when the recorded round is over
// the game is built anew, untimed. bench_event_replay plays the whole recorded game through the
// program's script runner instead, beside the Step inside each frame.
//
// For instruction counts run it under `valgrind --tool=callgrind --dump-instr=no` with
// --benchmark_min_time=... and compare the inclusive cost of `(anonymous namespace)::Round::Frame`
// with that of `b2World::Step` called from it, and with BM_RawStepSameWorld's Step.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "GameShooting.h"
#include "eng/Assets.h"
#include "eng/Scene.h"
#include "eng/testing/Harness.h"
#include "framework/EventRandom.h"
#include "shared/Globals.h"

namespace {

constexpr float kDt = 1.0f / 60;
constexpr long kSeed = 11;

struct RecordedTap {
    int frame;
    float x, y;
};

// Taps of round 1 as the end-to-end bot sent them (the frame of the dump it aimed from), which
// cleared the round with its 25 bullets.
constexpr RecordedTap kTaps[] = {
    {254, 1082.13f, 611.714f},  {296, 1082.13f, 611.714f},  {380, 1082.13f, 611.714f},
    {464, 283.882f, 611.595f},  {632, 283.882f, 611.595f},  {674, 1082.13f, 611.714f},
    {716, 283.882f, 611.595f},  {758, 283.882f, 611.595f},  {800, 1082.13f, 611.714f},
    {842, 283.882f, 611.595f},  {884, 1082.13f, 611.714f},  {926, 1082.13f, 611.714f},
    {1010, 1082.13f, 611.714f}, {1052, 1082.13f, 611.714f}, {1094, 1082.13f, 611.714f},
    {1178, 283.882f, 611.595f}, {1262, 1082.13f, 611.714f}, {1346, 1082.13f, 611.714f},
    {1388, 1082.13f, 611.714f}, {1472, 283.882f, 611.595f}, {1514, 1082.13f, 611.714f},
    {1556, 283.882f, 611.595f}, {1598, 1082.13f, 611.714f}, {1682, 1082.13f, 611.714f},
    {1850, 1082.13f, 611.714f},
};
// The recorded round ends with its last bullet, at the second after the last tap; this bounds
// a replay that went astray.
constexpr int kRoundFrames = 2500;

struct Round {
    Round() : harness({1280, 720}, kDt) {
        harness.setRecording(false);
        ResetGlobals();
        g_fMainScale = 1.0f;
        SetEventSeedSource([] { return kSeed; });
        eng::assets::setRoot(TW_ASSET_DIR);
        Restart();
    }
    ~Round() { SetEventSeedSource({}); }

    // The game as the headless program starts it: built, the stage start, the round box closed.
    void Restart() {
        scene = GameShooting::create();
        if (!scene) return;
        auto holder = eng::Scene::create();
        holder->addChild(scene);
        scene->StartGame(MODE_STAGE);
        harness.run(holder);
        harness.press("Messagebox/type4/yeson.png");
        frame = 2;
        next = 0;
    }

    bool Over() const { return scene->m_iRound != 1 || frame >= kRoundFrames; }

    [[gnu::noinline]] void Frame() {
        // A tap aimed at frame f goes down in frame f + 1 and is lifted in frame f + 2.
        const RecordedTap* tap = next < std::size(kTaps) ? &kTaps[next] : nullptr;
        if (tap && frame == tap->frame) harness.touchDown({tap->x, tap->y});
        if (tap && frame == tap->frame + 1) {
            harness.touchUp({tap->x, tap->y});
            ++next;
        }
        harness.frame();
        ++frame;
    }

    eng::testing::Harness harness;
    std::shared_ptr<GameShooting> scene;
    int frame = 0;
    std::size_t next = 0;
};

void BM_ShootingRoundFrame(benchmark::State& state) {
    Round round;
    if (!round.scene) {
        state.SkipWithError("scene did not build (generated assets missing?)");
        return;
    }
    int points = 0;
    for (auto _ : state) {
        if (round.Over()) {
            state.PauseTiming();
            points = round.scene->m_iPoint;
            round.Restart();
            state.ResumeTiming();
        }
        round.Frame();
    }
    state.counters["bodies"] = float(round.scene->World()->GetBodyCount());
    state.counters["round1_points"] = float(points);
    state.counters["playing"] = round.scene->m_bPlaying ? 1 : 0;
}
BENCHMARK(BM_ShootingRoundFrame);

// The world of the same game at the middle of round 1, stepped alone.
void BM_RawStepSameWorld(benchmark::State& state) {
    Round round;
    if (!round.scene) {
        state.SkipWithError("scene did not build (generated assets missing?)");
        return;
    }
    while (round.frame < 900) round.Frame();
    b2World* world = round.scene->World();
    for (auto _ : state) world->Step(kDt, 8, 3);
    state.counters["bodies"] = float(world->GetBodyCount());
}
BENCHMARK(BM_RawStepSameWorld);

}  // namespace

BENCHMARK_MAIN();
