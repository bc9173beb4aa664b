// Frame cost of the engine's own work: a headless scene of 500 sprites, each running a repeating
// sequence of actions, stepped by the director with a null or a recording renderer, beside the
// floor of the same animation computed on a plain array.

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cmath>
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

// The floor: the same six-step animation computed on a plain array, ending in the 2x3 transform a
// renderer needs, with no tree, no actions and no scheduler.
struct PlainSprite {
    double step, elapsed = 0;
    float x, y, rotation = 0, scale = 1, opacity = 255;
    eng::Affine transform;
};

void animate(PlainSprite& s, double dt) {
    s.elapsed += dt;
    double cycle = std::fmod(s.elapsed, 6 * s.step);
    int phase = int(cycle / s.step);
    float t = float((cycle - phase * s.step) / s.step);
    switch (phase) {
        case 0:
            s.x += 40 * float(dt / s.step);
            break;
        case 1:
            s.rotation = 90 * t;
            break;
        case 2:
            s.scale = 1 + 0.5f * t, s.opacity = 255 - 135 * t;
            break;
        case 3:
            s.x -= 40 * float(dt / s.step);
            break;
        case 4:
            s.scale = 1.5f - 0.5f * t;
            break;
        default:
            s.opacity = 120 + 135 * t;
            break;
    }
    float r = s.rotation * 3.14159265f / 180;
    float c = std::cos(r) * s.scale, sn = std::sin(r) * s.scale;
    s.transform = {c, -sn, sn, c, s.x - (c * 16 + sn * 16), s.y - (-sn * 16 + c * 16)};
}

void BM_PlainArrayFloor(benchmark::State& state) {
    const int sprites = int(state.range(0));
    std::vector<PlainSprite> all;
    for (int i = 0; i < sprites; ++i) {
        PlainSprite s;
        s.step = 0.3 + 0.01 * (i % 17);
        s.x = float(i % 40) * 32;
        s.y = float(i / 40) * 32;
        all.push_back(s);
    }
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        for (auto& s : all) animate(s, 1.0 / 60);
        benchmark::DoNotOptimize(all.data());
    }
    double ns =
        std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
    state.counters["ns_per_frame"] = ns / double(state.iterations());
    state.counters["ns_per_sprite"] = ns / double(state.iterations()) / sprites;
}

}  // namespace

BENCHMARK(BM_PlainArrayFloor)->Arg(500);
BENCHMARK(BM_SceneFrameNullRenderer)->Arg(500);
BENCHMARK(BM_SceneFrameRecordingRenderer)->Arg(500);
BENCHMARK_MAIN();
