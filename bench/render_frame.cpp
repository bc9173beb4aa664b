// Render cost of one 1280x720 frame through the node tree and the SDL renderer (software, on an
// offscreen surface) against a raw loop of SDL_RenderCopyEx calls drawing the same SDL textures
// at the same places with the same modulation. Both run in one process on one canvas, and the
// third benchmark alternates them frame by frame so machine noise hits both alike; its `ratio`
// counter is tree time over raw time. For instruction counts, run it under
// `valgrind --tool=callgrind` with --benchmark_min_time=0.01 and compare the inclusive costs of
// Director::drawFrame and Fixture::rawFrame.

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "eng/Director.h"
#include "eng/Scene.h"
#include "eng/Sprite.h"
#include "eng/Texture.h"
#include "eng/sdl/OffscreenCanvas.h"

namespace {

constexpr eng::Size kWindow{1280, 720};
constexpr int kSprites = 200;

std::shared_ptr<eng::Texture> picture(int w, int h, bool round) {
    std::vector<std::uint8_t> px;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float dx = float(x) - float(w) / 2 + 0.5f, dy = float(y) - float(h) / 2 + 0.5f;
            bool inside = !round || dx * dx + dy * dy < float(w * w) / 4;
            px.insert(px.end(), {std::uint8_t(x * 4), std::uint8_t(y * 4), 200,
                                 std::uint8_t(inside ? 255 : 0)});
        }
    return eng::Texture::createFromPixels(w, h, std::move(px), round ? "ball" : "ground");
}

// One sprite's place and look, shared by both loops.
struct Placement {
    float x, y, rotation;
    eng::Color3 tint;
    std::uint8_t opacity;
};

struct Fixture {
    std::unique_ptr<eng::sdl::OffscreenCanvas> canvas;
    std::shared_ptr<eng::Texture> ground = picture(64, 36, false);
    std::shared_ptr<eng::Texture> ball = picture(64, 64, true);
    std::vector<Placement> places;

    Fixture() {
        eng::Director::resetShared(kWindow);
        std::string error;
        canvas = eng::sdl::OffscreenCanvas::create(kWindow, error);
        auto scene = eng::Scene::create();
        auto bg = eng::Sprite::createWithTexture(ground);
        bg->setAnchorPoint({0, 0});
        bg->setScaleX(kWindow.width / 64);
        bg->setScaleY(kWindow.height / 36);
        scene->addChild(bg);
        for (int i = 0; i < kSprites; ++i) {
            Placement p{float(40 + (i * 97) % 1200),
                        float(40 + (i * 53) % 640),
                        float(i * 7 % 360),
                        {std::uint8_t(255 - i), std::uint8_t(128 + i / 2), 255},
                        std::uint8_t(128 + i % 128)};
            places.push_back(p);
            auto s = eng::Sprite::createWithTexture(ball);
            s->setPosition(p.x, p.y);
            s->setRotation(p.rotation);
            s->setColor(p.tint);
            s->setOpacity(p.opacity);
            scene->addChild(s);
        }
        eng::Director::shared().runWithScene(scene);
        eng::Director::shared().setRenderer(&canvas->renderer());
    }

    void treeFrame() { eng::Director::shared().drawFrame(); }

    void rawFrame() {
        SDL_Renderer* r = canvas->renderer().sdlRenderer();
        SDL_Texture* g = canvas->renderer().textureFor(*ground);
        SDL_Texture* b = canvas->renderer().textureFor(*ball);
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        SDL_RenderClear(r);
        SDL_SetTextureBlendMode(g, SDL_BLENDMODE_NONE);
        SDL_SetTextureColorMod(g, 255, 255, 255);
        SDL_SetTextureAlphaMod(g, 255);
        SDL_RenderCopyF(r, g, nullptr, nullptr);
        SDL_SetTextureBlendMode(b, SDL_BLENDMODE_BLEND);
        for (const Placement& p : places) {
            SDL_SetTextureColorMod(b, p.tint.r, p.tint.g, p.tint.b);
            SDL_SetTextureAlphaMod(b, p.opacity);
            SDL_FRect dst{p.x - 32, kWindow.height - p.y - 32, 64, 64};
            SDL_RenderCopyExF(r, b, nullptr, &dst, p.rotation, nullptr, SDL_FLIP_NONE);
        }
        SDL_RenderFlush(r);
    }
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

void BM_NodeTreeFrame(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state) f.treeFrame();
}
BENCHMARK(BM_NodeTreeFrame)->Unit(benchmark::kMillisecond);

void BM_RawCopyExFrame(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state) f.rawFrame();
}
BENCHMARK(BM_RawCopyExFrame)->Unit(benchmark::kMillisecond);

void BM_TreeOverRaw(benchmark::State& state) {
    Fixture& f = fixture();
    using Clock = std::chrono::steady_clock;
    double tree = 0, raw = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        f.treeFrame();
        auto t1 = Clock::now();
        f.rawFrame();
        auto t2 = Clock::now();
        tree += std::chrono::duration<double, std::milli>(t1 - t0).count();
        raw += std::chrono::duration<double, std::milli>(t2 - t1).count();
    }
    double n = double(state.iterations());
    state.counters["tree_ms"] = tree / n;
    state.counters["raw_ms"] = raw / n;
    state.counters["ratio"] = raw > 0 ? tree / raw : 0;
}
BENCHMARK(BM_TreeOverRaw)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
