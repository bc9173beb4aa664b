// What a visit to the lobby costs, from the generated asset tree as the game loads it: the build
// on a first visit (every picture decoded) and on a return from an event (pictures cached), beside
// the floor of decoding the same pictures alone; and one lobby frame while the account request is
// pending (the connecting label's dots change every 0.2 s), beside the frame of an empty scene.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "GameView.h"
#include "eng/Assets.h"
#include "eng/AudioBackend.h"
#include "eng/AudioEngine.h"
#include "eng/HttpClient.h"
#include "eng/MemoryHttpTransport.h"
#include "eng/NotificationCenter.h"
#include "eng/Scene.h"
#include "eng/Settings.h"
#include "eng/Texture.h"
#include "eng/testing/Harness.h"
#include "shared/Globals.h"

namespace {

// Every picture the lobby's build loads (English), as the layout names them.
std::vector<std::string> LobbyPictures() {
    std::vector<std::string> files = {kBackground.picture,
                                      kCoinBackground.picture,
                                      kSidePanel.picture,
                                      kShopButton.normal,
                                      kShopButton.selected,
                                      kRankingButton.normal,
                                      kRankingButton.selected,
                                      kTrophyButton.normal,
                                      kTrophyButton.selected,
                                      kLoginNormal,
                                      kLoginSelected,
                                      kShopBackNormal,
                                      kShopBackSelected,
                                      kEditBoxBackground,
                                      "Messagebox/type1/Messagebox.png",
                                      "Messagebox/type1/yeson.png",
                                      "Messagebox/type1/yesoff.png",
                                      "Messagebox/type1/noon.png",
                                      "Messagebox/type1/nooff.png"};
    for (const EventButtonLayout& b : kEventButtons) {
        files.push_back(b.normal);
        files.push_back(b.selected);
        files.push_back(b.disabled);
    }
    for (const CoinPackLayout& p : kCoinPacks) {
        files.push_back(p.normal);
        files.push_back(p.selected);
    }
    return files;
}

struct Visit {
    Visit() : harness({1280, 720}) {
        harness.setRecording(false);
        ResetGlobals();
        g_fMainScale = 1.0f;
        eng::assets::setRoot(TW_ASSET_DIR);
        const auto data = std::filesystem::temp_directory_path() / "tw-bench-lobby";
        std::filesystem::create_directories(data);
        ok = eng::Settings::shared().open((data / "settings.db").string());
        // The account request stays pending, so the connecting label keeps animating.
        eng::HttpClient::shared().setTransport(std::make_unique<eng::MemoryHttpTransport>());
    }
    ~Visit() {
        eng::HttpClient::shared().setTransport(nullptr);
        eng::Settings::shared().close();
    }
    eng::testing::Harness harness;
    bool ok = false;
};

void BM_DecodeLobbyPicturesFloor(benchmark::State& state) {
    Visit visit;
    const std::vector<std::string> files = LobbyPictures();
    for (auto _ : state) {
        eng::TextureCache::shared().clear();
        for (const std::string& file : files)
            benchmark::DoNotOptimize(eng::TextureCache::shared().load(file));
    }
    state.counters["pictures"] = double(files.size());
}

// Logged in, as on a return from an event: the build sends no request, so no pending request
// keeps a built lobby alive between iterations.
void BM_LobbyBuild(benchmark::State& state) {
    Visit visit;
    g_bLogIn = true;
    const bool firstVisit = state.range(0) == 1;
    for (auto _ : state) {
        state.PauseTiming();
        eng::AudioEngine::shared().recording()->clear();
        if (firstVisit) eng::TextureCache::shared().clear();
        state.ResumeTiming();
        auto lobby = GameView::create();
        if (!lobby) {
            state.SkipWithError("the lobby did not build");
            return;
        }
        benchmark::DoNotOptimize(lobby.get());
    }
    state.SetLabel(firstVisit ? "first visit" : "return visit");
}

void BM_EmptySceneFrameFloor(benchmark::State& state) {
    Visit visit;
    visit.harness.run(eng::Scene::create());
    for (auto _ : state) visit.harness.frame();
}

void BM_LobbyFrame(benchmark::State& state) {
    Visit visit;
    auto lobby = GameView::create();
    if (!lobby) {
        state.SkipWithError("the lobby did not build");
        return;
    }
    auto scene = eng::Scene::create();
    scene->addChild(lobby);
    visit.harness.run(scene);
    for (auto _ : state) visit.harness.frame();
    state.counters["connecting"] = lobby->ConnectingLabel()->isVisible() ? 1 : 0;
}

}  // namespace

BENCHMARK(BM_DecodeLobbyPicturesFloor)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LobbyBuild)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EmptySceneFrameFloor)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LobbyFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
