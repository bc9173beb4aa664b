// Cost of drawing the asset tree: the whole manifest on two threads (the build's budget is two
// cores), one full-screen background, and one small button.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "Generator.h"
#include "Manifest.h"
#include "Recipes.h"

namespace {

// Loaded on the first call and kept for the whole run, so the entry pointer RenderOne takes stays
// valid. A manifest that cannot be loaded becomes an empty one.
const assetgen::Manifest& manifest() {
    static const assetgen::Manifest m =
        assetgen::loadManifest(TW_ASSET_MANIFEST).value_or(assetgen::Manifest{});
    return m;
}

void WholeTreeTwoThreads(benchmark::State& state) {
    // The process id keeps two runs at the same time out of each other's output.
    const std::string out =
        (std::filesystem::temp_directory_path() / ("tw-bench-assets-" + std::to_string(getpid())))
            .string();
    for (auto _ : state) {
        auto errors = assetgen::generate(manifest().entries, {out, "", 2});
        if (!errors.empty()) state.SkipWithError(errors.front().c_str());
    }
    std::filesystem::remove_all(out);
    state.counters["files"] = static_cast<double>(manifest().entries.size());
}
BENCHMARK(WholeTreeTwoThreads)->Unit(benchmark::kMillisecond)->Iterations(3);

void RenderOne(benchmark::State& state, const std::string& name) {
    const assetgen::Entry* entry = nullptr;
    // The search does not stop at a match, so the last of several entries with one name would be
    // drawn.
    for (const auto& e : manifest().entries)
        if (e.name == name) entry = &e;
    // Also reached when the manifest failed to load, because the search then has no entries.
    if (!entry) {
        state.SkipWithError("not in the manifest");
        return;
    }
    for (auto _ : state) {
        cairo_surface_t* s = assetgen::renderPicture(*entry);
        benchmark::DoNotOptimize(s);
        // Released inside the loop so surfaces do not pile up; the measured time includes it.
        cairo_surface_destroy(s);
    }
}
BENCHMARK_CAPTURE(RenderOne, golf_ground, std::string("Image/Golf/round9-ground.png"))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RenderOne, button, std::string("Button/startbtn.png"))
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
