// Cost of one frame of a running goal-kick round (physics step, sprite sync, the game timers with
// the play step, actions) beside the raw Box2D step of the same world stepped alone. The round is
// kept going by a swipe from the kicker every half second, so balls are always in flight; the
// clock and the ball count are topped up so the round never ends.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "GameScene.h"
#include "eng/Assets.h"
#include "eng/Scene.h"
#include "eng/Texture.h"
#include "eng/testing/Harness.h"
#include "framework/EventRandom.h"
#include "shared/Globals.h"

namespace {

constexpr float kDt = 1.0f / 60;
constexpr int kSwipeEvery = 30;  // frames

void AddPicture(const std::string& name, int w, int h) {
    std::vector<std::uint8_t> px(std::size_t(w) * std::size_t(h) * 4, 200);
    eng::TextureCache::shared().add(name,
                                    eng::Texture::createFromPixels(w, h, std::move(px), name));
}

void AddPictures() {
    struct Picture {
        const char* name;
        int w, h;
    };
    const Picture pictures[] = {
        {"Image/goalpost/background.png", 64, 36},
        {"Image/gameover.png", 32, 32},
        {"Image/goal.png", 64, 32},
        {"Item/coin.png", 32, 32},
        {"Image/soccerball.png", 32, 32},
        {"Image/soccerball-1.png", 32, 32},
        {"Image/goalpost/waterbottle.png", 16, 40},
        {"Image/goalpost/chicken.png", 40, 30},
        {"Image/Number.png", 710, 71},
        {"Item/Tbox1.png", 48, 48},
        {"Image/goalpost/480/goalpost-1.png", 40, 120},
        {"Image/goalpost/720/goalpost-1.png", 60, 180},
        {"Image/goalpost/1080/goalpost-1.png", 90, 270},
        {"Image/goalpost/exclamationmark.png", 20, 40},
    };
    for (const Picture& p : pictures) AddPicture(p.name, p.w, p.h);
    char file[96];
    for (int i = 1; i <= 15; ++i) {
        std::snprintf(file, sizeof file, "Image/round/round%d.png", i);
        AddPicture(file, 64, 32);
    }
    for (int i = 1; i <= 6; ++i) {
        std::snprintf(file, sizeof file, "Image/kitty/soccermotion%d.png", i);
        AddPicture(file, 80, 120);
    }
    for (int i = 1; i <= 10; ++i) {
        std::snprintf(file, sizeof file, "Image/goalpost/player/soccermotion1-%d.png", i);
        AddPicture(file, 40, 60);
        std::snprintf(file, sizeof file, "Image/goalpost/player/soccermotion2-%d.png", i);
        AddPicture(file, 40, 60);
    }
    for (int i = 1; i <= 4; ++i) {
        std::snprintf(file, sizeof file, "Image/goalpost/obstacle%d.png", i);
        AddPicture(file, 30, 90);
    }
}

// A stage round 12 (goal at full speed, two figures, players running) in play.
struct Round {
    Round() : harness({1280, 720}, kDt) {
        harness.setRecording(false);
        ResetGlobals();
        g_fMainScale = 1.0f;
        g_iStartRound = 12;
        SetEventSeedSource([] { return 1L; });
        eng::assets::setRoot(TW_BENCH_FIXTURES);
        AddPictures();
        scene = GameScene::create();
        if (!scene) return;
        auto holder = eng::Scene::create();
        holder->addChild(scene);
        harness.run(holder);
        scene->StartGame(MODE_STAGE);
        scene->m_RoundBox->TesaBoxClose();
        for (int frame = 0; frame < 600; ++frame) Frame(frame);
    }
    ~Round() { SetEventSeedSource({}); }

    void Frame(int frame) {
        const eng::Vec2 kicker = scene->m_Shooter->position();
        if (frame % kSwipeEvery == 0) harness.touchDown(kicker);
        // 450 points in 0.2 s: about 70 m/s, the pace of a player's swipe.
        if (frame % kSwipeEvery == 12) harness.touchMove({kicker.x - 450, kicker.y + 30});
        if (frame % kSwipeEvery == 13) harness.touchUp({kicker.x - 450, kicker.y + 30});
        scene->m_iTime = 30;
        scene->m_iBall = 20;
        harness.frame();
    }

    eng::testing::Harness harness;
    std::shared_ptr<GameScene> scene;
};

void BM_GoalKickRoundFrame(benchmark::State& state) {
    Round round;
    if (!round.scene) {
        state.SkipWithError("scene did not build");
        return;
    }
    int frame = 0;
    for (auto _ : state) round.Frame(frame++);
    state.counters["bodies"] = float(round.scene->World()->GetBodyCount());
    state.counters["balls"] = float(round.scene->m_BallMap.size());
    state.counters["playing"] = round.scene->m_bPlaying ? 1 : 0;
}
BENCHMARK(BM_GoalKickRoundFrame);

void BM_RawStepSameWorld(benchmark::State& state) {
    Round round;
    if (!round.scene) {
        state.SkipWithError("scene did not build");
        return;
    }
    b2World* world = round.scene->World();
    for (auto _ : state) world->Step(kDt, 8, 3);
    state.counters["bodies"] = float(world->GetBodyCount());
}
BENCHMARK(BM_RawStepSameWorld);

}  // namespace

BENCHMARK_MAIN();
