// Cost of the settings store on a real file. Play saves and flushes the score at every
// change, so "write + flush" is the number that matters; it must stay far under a frame.
#include "engine/store/SettingsStore.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;

// A store in a fresh folder under the temp folder (or $FIZZ_BENCH_DIR, to measure
// another disk), removed afterwards.
struct TempStore {
    TempStore()
    {
        const char* base = std::getenv("FIZZ_BENCH_DIR");
        std::string pattern =
            ((base ? fs::path(base) : fs::temp_directory_path()) / "fizz-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) std::abort();
        dir = pattern;
        store = engine::SettingsStore::open(dir / "settings.sqlite");
        // A realistic amount of saved state: progress of 130 levels and more.
        for (int i = 1; i <= 130; ++i) {
            store->setIntegerForKey("highscore" + std::to_string(i), i * 1000);
            store->setIntegerForKey("LevelStar" + std::to_string(i), i % 4);
        }
        store->flush();
    }
    ~TempStore()
    {
        store.reset();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    fs::path dir;
    std::unique_ptr<engine::SettingsStore> store;
};

// The mean hides rare stalls (a checkpoint's fsync), so the worst single flush is
// reported too ("max_us"); that is the one that could cost a frame.
void BM_WriteIntAndFlush(benchmark::State& state)
{
    TempStore t;
    int score = 0;
    double worst = 0;
    for (auto _ : state) {
        auto begin = std::chrono::steady_clock::now();
        t.store->setIntegerForKey("level_score", ++score);
        t.store->flush();
        worst = std::max(
            worst,
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - begin).count());
    }
    state.counters["max_us"] = worst;
}
BENCHMARK(BM_WriteIntAndFlush)->Unit(benchmark::kMicrosecond);

// At the game's pace (a flush every frame or so, here every 2 ms) rather than back to
// back: only the write + flush is timed. "max_us" is the worst flush of the run.
void BM_WriteIntAndFlushPaced(benchmark::State& state)
{
    TempStore t;
    int score = 0;
    double worst = 0;
    for (auto _ : state) {
        auto begin = std::chrono::steady_clock::now();
        t.store->setIntegerForKey("level_score", ++score);
        t.store->flush();
        double us =
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - begin).count();
        state.SetIterationTime(us / 1e6);
        worst = std::max(worst, us);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    state.counters["max_us"] = worst;
}
BENCHMARK(BM_WriteIntAndFlushPaced)->Iterations(1500)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The end of a level writes a handful of keys and flushes once.
void BM_WriteTenKeysAndFlush(benchmark::State& state)
{
    TempStore t;
    int v = 0;
    for (auto _ : state) {
        for (int k = 0; k < 10; ++k) t.store->setIntegerForKey("item_count" + std::to_string(k), ++v);
        t.store->flush();
    }
}
BENCHMARK(BM_WriteTenKeysAndFlush)->Unit(benchmark::kMicrosecond);

void BM_ReadInt(benchmark::State& state)
{
    TempStore t;
    int i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(t.store->getIntegerForKey("highscore" + std::to_string(1 + (i++ % 130))));
    }
}
BENCHMARK(BM_ReadInt)->Unit(benchmark::kMicrosecond);

void BM_Open(benchmark::State& state)
{
    TempStore t;
    fs::path file = t.store->file();
    t.store.reset();
    for (auto _ : state) benchmark::DoNotOptimize(engine::SettingsStore::open(file));
}
BENCHMARK(BM_Open)->Unit(benchmark::kMicrosecond);

} // namespace
