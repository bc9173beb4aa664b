// Cost of the engine services the game calls at its save points and in play: a durable settings
// write (one fsync'd commit), a read, a sealed secret round trip, a notification post, loading a
// shape list.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "eng/NotificationCenter.h"
#include "eng/SecureStore.h"
#include "eng/Settings.h"
#include "eng/ShapeCache.h"

namespace {

struct Folder {
    std::string path;
    Folder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "tw-bench-XXXXXX").string();
        path = ::mkdtemp(pattern.data()) ? pattern : std::string(".");
    }
    ~Folder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

void SettingsDurableWrite(benchmark::State& state) {
    // Declared before the settings so that it is destroyed after them: the settings object is gone
    // before its folder is removed.
    Folder dir;
    eng::Settings settings;
    settings.open(dir.path + "/settings.db");
    int coins = 0;
    // Counting up gives each write a value different from the last, so no iteration repeats what
    // is already stored.
    for (auto _ : state) settings.setInt("GameMoney", ++coins);
}
BENCHMARK(SettingsDurableWrite);

void SettingsRead(benchmark::State& state) {
    Folder dir;
    eng::Settings settings;
    settings.open(dir.path + "/settings.db");
    // Written once before timing starts, so the reads have a stored value to find and the write
    // stays out of the result.
    settings.setInt("GameMoney", 100);
    for (auto _ : state) benchmark::DoNotOptimize(settings.getInt("GameMoney"));
}
BENCHMARK(SettingsRead);

void SecureStoreSetGet(benchmark::State& state) {
    Folder dir;
    eng::SecureStore store;
    store.open(dir.path + "/settings.db", dir.path + "/secret.key");
    // Set and get share one iteration, so the reported time is that of the pair.
    for (auto _ : state) {
        store.set("Password", "correct horse");
        benchmark::DoNotOptimize(store.get("Password"));
    }
}
BENCHMARK(SecureStoreSetGet);

void NotificationPost(benchmark::State& state) {
    eng::NotificationCenter centre;
    int owners[8] = {};
    int heard = 0;
    // The address of each int serves as a distinct observer identity; all eight handlers add to
    // the same counter.
    for (int& o : owners)
        centre.addObserver(&o, "notification", [&](const std::string&) { ++heard; });
    for (auto _ : state) centre.post("notification", "1");
    benchmark::DoNotOptimize(heard);
}
BENCHMARK(NotificationPost);

void ShapeListLoad(benchmark::State& state) {
    const std::string file = std::string(TW_BENCH_FIXTURES) + "/shapes/goal.plist";
    for (auto _ : state) {
        // A new cache on each pass keeps shapes loaded by the previous one from being reused; its
        // construction and destruction are timed too.
        eng::ShapeCache cache;
        benchmark::DoNotOptimize(cache.addShapesWithFile(file));
    }
}
BENCHMARK(ShapeListLoad);

}  // namespace

BENCHMARK_MAIN();
