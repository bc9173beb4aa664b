// Cost of an event's per-frame physics step with the sprite sync, beside the raw Box2D step of the
// same world: ten balls bouncing between the goal kick's bounds, a thrown object and three
// figures, stepped at 1/60 s.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "GameScene.h"
#include "eng/Assets.h"
#include "eng/Director.h"
#include "eng/Texture.h"
#include "framework/EventRandom.h"
#include "shared/Globals.h"

namespace {

constexpr float kDt = 1.0f / 60;

// Puts a uniform w by h picture, four bytes per pixel (32 by 32 takes 4096 bytes), into the shared
// texture cache under the name the scene will ask for.
void AddPicture(const std::string& name, int w, int h) {
    std::vector<std::uint8_t> px(std::size_t(w) * std::size_t(h) * 4, 200);
    eng::TextureCache::shared().add(name,
                                    eng::Texture::createFromPixels(w, h, std::move(px), name));
}

std::shared_ptr<GameScene> BuildScene() {
    // This root holds no files, so pictures have to come from the cache: the AddPicture calls must
    // run before the scene is created and before the cache.load calls below.
    eng::assets::setRoot("/nonexistent/bench-assets");
    eng::Director::resetShared({1280, 720});
    ResetGlobals();
    g_fMainScale = 1.0f;
    // A constant seed gives both benchmarks the same starting scene, so their times can be
    // compared.
    SetEventSeedSource([] { return 1L; });
    for (const char* name :
         {"Image/goalpost/background.png", "Image/kitty/soccermotion1.png", "Image/gameover.png",
          "Image/goal.png", "Item/coin.png", "Image/soccerball.png",
          "Image/goalpost/waterbottle.png", "Image/goalpost/obstacle1.png"})
        AddPicture(name, 32, 32);
    AddPicture("Image/Number.png", 710, 71);
    for (int round = 1; round <= 15; ++round) {
        // The longest name, with round 15, takes 23 characters and the terminator, well within the
        // buffer.
        char file[64];
        std::snprintf(file, sizeof file, "Image/round/round%d.png", round);
        AddPicture(file, 32, 32);
    }
    auto scene = GameScene::create();
    if (!scene) return nullptr;
    auto& cache = eng::TextureCache::shared();
    for (int i = 0; i < 10; ++i) {
        // Restitution 1: the balls keep bouncing between the bottom and top edges, never resting.
        b2Body* ball = scene->addNewSpriteAtPosition({200.0f + 90 * float(i), 300},
                                                     cache.load("Image/soccerball.png"), KIND_BALL,
                                                     1.0f, 0.0f, 1.0f, false);
        // Speeds run from 8 to 17 m/s across the ten balls, which start 90 points apart from x =
        // 200 to x = 1010, so they do not move in lockstep.
        ball->SetLinearVelocity({0, 8.0f + float(i)});
    }
    scene->addNewSpriteAtPosition({640, 500}, cache.load("Image/goalpost/waterbottle.png"),
                                  KIND_WATER_BOTTLE, 10, 0.7f, 0.3f, false);
    for (float y : {150.0f, 350.0f, 550.0f})
        scene->addNewSpriteAtPosition({256, y}, cache.load("Image/goalpost/obstacle1.png"),
                                      KIND_FIGURE, 1, 0.7f, 0.3f, false);
    return scene;
}

void BM_EventTick(benchmark::State& state) {
    auto scene = BuildScene();
    if (!scene) {
        state.SkipWithError("scene did not build");
        return;
    }
    // The scene is built once, outside the timing, and each iteration carries on from the last
    // one's state. Calling tick directly leaves the director's timers, actions and drawing out of
    // the figure.
    for (auto _ : state) scene->tick(kDt);
    state.counters["bodies"] = float(scene->World()->GetBodyCount());
}
BENCHMARK(BM_EventTick);

void BM_RawStepSameWorld(benchmark::State& state) {
    auto scene = BuildScene();
    if (!scene) {
        state.SkipWithError("scene did not build");
        return;
    }
    b2World* world = scene->World();
    // Stepping the world directly with 8 velocity and 3 position iterations leaves the sprites
    // where they were, so no sync is timed.
    for (auto _ : state) world->Step(kDt, 8, 3);
    state.counters["bodies"] = float(world->GetBodyCount());
}
BENCHMARK(BM_RawStepSameWorld);

}  // namespace

BENCHMARK_MAIN();
