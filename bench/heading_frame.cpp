// Cost of one frame of a running heading round (physics step, sprite sync, the game timers with
// the play step and the ball service, actions, the null renderer's draw) beside the raw Box2D
// step of the same world stepped alone. A finger slides the cat under the ball as a player
// follows it, so a ball is almost always in flight or on the head; the clock and the lives are
// topped up and the run held at 0 so the round never ends. The argument is the round: 5 has the
// hill of 100 edges, 13 the wind, the posts and four obstacles, 15 the turning obstacles.
//
// For instruction counts run it under `valgrind --tool=callgrind` with
// --benchmark_min_time=0.01 and compare the inclusive costs of HeadingFrame and RawStep.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

#include "GameSoccer.h"
#include "eng/Assets.h"
#include "eng/Scene.h"
#include "eng/ShapeCache.h"
#include "eng/Texture.h"
#include "eng/testing/Harness.h"
#include "framework/EventRandom.h"
#include "shared/Globals.h"

namespace {

constexpr float kDt = 1.0f / 60;
constexpr float kFingerY = 200;
constexpr float kLongestMove = 40;  // points per frame: a quick slide
// The cat meets the ball a little off the head's apex, on the side that sends it back inwards.
constexpr float kAimOffset = 14;

struct Round {
    explicit Round(int round) : harness({1280, 720}, kDt) {
        harness.setRecording(false);
        ResetGlobals();
        g_fMainScale = 1.0f;
        g_iStartRound = round;
        SetEventSeedSource([] { return 1L; });
        eng::assets::setRoot(TW_ASSET_DIR);
        eng::TextureCache::shared().clear();
        eng::ShapeCache::shared().clear();
        scene = GameSoccer::create();
        if (!scene) return;
        auto holder = eng::Scene::create();
        holder->addChild(scene);
        harness.run(holder);
        scene->StartGame(MODE_STAGE);
        harness.frame();
        CloseBoxes();
        harness.advance(1.05);  // the round picture
        CloseBoxes();
        finger = scene->m_CharSprite->position().x;
        harness.touchDown({finger, kFingerY}, 1);
        for (int frame = 0; frame < 600; ++frame) Frame();
    }
    ~Round() { SetEventSeedSource({}); }

    // The round box, and "NetWork error" from the item upload with no server.
    void CloseBoxes() {
        for (auto* box : {scene->m_NoticeBox.get(), scene->m_RoundBox.get()})
            if (box->TesaBoxIsOpen()) box->TesaBoxClose();
    }

    void Frame() {
        if (!scene->m_BallMap.empty()) {
            const b2Body* ball = scene->m_BallMap.begin()->first;
            const float ballX = ball->GetPosition().x * PTM_RATIO;
            const float target = ballX + (ballX < 640 ? -kAimOffset : kAimOffset);
            const float cat = scene->m_CharSprite->position().x;
            finger += std::clamp(target - cat, -kLongestMove, kLongestMove);
            harness.touchMove({finger, kFingerY}, 1);
        }
        scene->m_iTime = 30;
        scene->m_iBall = 3;
        // A run at the target would clear the round at the first lost ball.
        scene->m_iPoint = 0;
        harness.frame();
    }

    eng::testing::Harness harness;
    std::shared_ptr<GameSoccer> scene;
    float finger = 640;
};

[[gnu::noinline]] void HeadingFrame(Round& round) {
    round.Frame();
}

[[gnu::noinline]] void RawStep(b2World* world) {
    world->Step(kDt, 8, 3);
}

void BM_HeadingRoundFrame(benchmark::State& state) {
    Round round(int(state.range(0)));
    if (!round.scene || !round.scene->m_pCharBody) {
        state.SkipWithError("scene did not build");
        return;
    }
    const int servedBefore = round.scene->m_iBallSerial;
    for (auto _ : state) HeadingFrame(round);
    state.counters["bodies"] = float(round.scene->World()->GetBodyCount());
    state.counters["served"] = float(round.scene->m_iBallSerial - servedBefore);
    state.counters["playing"] = round.scene->m_bPlaying ? 1 : 0;
}
BENCHMARK(BM_HeadingRoundFrame)->Arg(5)->Arg(13)->Arg(15);

void BM_RawStepSameWorld(benchmark::State& state) {
    Round round(int(state.range(0)));
    if (!round.scene || !round.scene->m_pCharBody) {
        state.SkipWithError("scene did not build");
        return;
    }
    b2World* world = round.scene->World();
    for (auto _ : state) RawStep(world);
    state.counters["bodies"] = float(world->GetBodyCount());
}
BENCHMARK(BM_RawStepSameWorld)->Arg(5)->Arg(13)->Arg(15);

}  // namespace

BENCHMARK_MAIN();
