// Frame cost of the engine's own work: a headless scene of 500 sprites, each running a repeating
// sequence of actions, stepped by the director with a recording or a null renderer.

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "eng/Actions.h"
#include "eng/Director.h"
#include "eng/Layer.h"
#include "eng/Scene.h"
#include "eng/Sprite.h"
#include "eng/Texture.h"
#include "eng/headless/RecordingRenderer.h"

// Counts heap allocations, to show that a steady frame of the node tree allocates nothing. The
// replaced operators pair malloc with free, which GCC cannot see through once inlined.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
namespace {
std::atomic<std::size_t> allocations{0};
}
void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

std::shared_ptr<eng::Scene> buildScene(int sprites) {
    std::vector<std::uint8_t> px(32 * 32 * 4, 200);
    auto texture = eng::Texture::createFromPixels(32, 32, std::move(px), "bench/sprite.png");
    auto scene = eng::Scene::create();
    auto layer = eng::Layer::create();
    for (int i = 0; i < sprites; ++i) {
        auto sprite = eng::Sprite::createWithTexture(texture);
        sprite->setPosition(float(i % 40) * 32, float(i / 40) * 32);
        // Staggered lengths so that steps end on different frames, as in play.
        double t = 0.3 + 0.01 * (i % 17);
        sprite->runAction(eng::RepeatForever::create(eng::Sequence::create(
            {eng::MoveBy::create(t, {40, 0}), eng::RotateBy::create(t, 90),
             eng::Spawn::create({eng::ScaleTo::create(t, 1.5f), eng::FadeTo::create(t, 120)}),
             eng::MoveBy::create(t, {-40, 0}), eng::ScaleTo::create(t, 1.0f),
             eng::FadeTo::create(t, 255)})));
        layer->addChild(sprite);
    }
    scene->addChild(layer);
    return scene;
}

template <typename RendererT>
void sceneFrame(benchmark::State& state) {
    const int sprites = int(state.range(0));
    eng::Director::resetShared({1280, 720});
    eng::Director& director = eng::Director::shared();
    RendererT renderer;
    director.setRenderer(&renderer);
    director.runWithScene(buildScene(sprites));
    for (int i = 0; i < 10; ++i) director.mainLoop(1.0f / 60);  // reach the steady state
    std::size_t allocationsBefore = allocations.load();
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state) director.mainLoop(1.0f / 60);
    double ns =
        std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
    double perFrame = ns / double(state.iterations());
    state.counters["ns_per_frame"] = perFrame;
    state.counters["ns_per_sprite"] = perFrame / sprites;
    state.counters["allocs_per_frame"] =
        double(allocations.load() - allocationsBefore) / double(state.iterations());
    director.setRenderer(nullptr);
    eng::Director::resetShared();
}

void BM_SceneFrameNullRenderer(benchmark::State& state) {
    sceneFrame<eng::headless::NullRenderer>(state);
}
void BM_SceneFrameRecordingRenderer(benchmark::State& state) {
    sceneFrame<eng::headless::RecordingRenderer>(state);
}

}  // namespace

BENCHMARK(BM_SceneFrameNullRenderer)->Arg(500);
BENCHMARK(BM_SceneFrameRecordingRenderer)->Arg(500);
BENCHMARK_MAIN();
