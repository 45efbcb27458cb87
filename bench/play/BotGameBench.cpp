// Level play simulated headless (no drawing) with the player program at the shooter: the
// cost of one step of the whole game (scene, rules, views, actions) while the bot plays,
// and of one whole bot game (its probes included). Arg: the level.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "engine/audio/NullAudioBackend.h"
#include "game/app/AppDelegate.h"
#include "game/app/AtlasLoader.h"
#include "game/app/GameContext.h"
#include "game/app/GameSettings.h"
#include "game/app/Globals.h"
#include "game/bot/AutoPlayer.h"
#include "game/play/GameScene.h"
#include "tests/support/Harness.h"

namespace {

struct GameRun {
    int64_t frames = 0;
    double frameSeconds = 0.0; // the game's steps alone
    double playSeconds = 0.0;  // the bot's steps (its planning) and the game's, launch left out
    game::AutoPlayResult result;
};

GameRun playLevel(int level)
{
    GameRun run;
    fizztest::Harness h;
    h.withResources(FIZZ_BENCH_RESOURCE_DIR);
    h.platform().setDrawing(false);
    game::GameSettings(*h.settings()).setCurrentLevel(level);
    {
        game::AppDelegate app([] {
            game::loadGameAtlases(*game::gameContext().resources);
            game::buildSharedAnimations(*game::gameContext().resources);
            return game::GameScene::scene();
        });
        h.launch(app);
        game::AutoPlayer bot({});
        using clock = std::chrono::steady_clock;
        const auto start = clock::now();
        for (int frame = 0; frame < 60 * 60 * 30 && !bot.result(); ++frame) {
            for (const game::AutoPlayer::Touch& t : bot.step(h.director())) {
                using P = game::AutoPlayer::Touch::Phase;
                if (t.phase == P::Down) h.touchDown(t.point.x, t.point.y);
                else if (t.phase == P::Move) h.touchMove(t.point.x, t.point.y);
                else h.touchUp(t.point.x, t.point.y);
            }
            const auto t0 = clock::now();
            h.runFrames(1);
            run.frameSeconds += std::chrono::duration<double>(clock::now() - t0).count();
            ++run.frames;
        }
        run.playSeconds = std::chrono::duration<double>(clock::now() - start).count();
        run.result = bot.result().value_or(game::AutoPlayResult{});
    }
    game::resetGlobals();
    return run;
}

// Manual time: the game's steps only, so the figure is per simulated frame.
void BM_LevelPlayFrame(benchmark::State& state)
{
    int64_t frames = 0;
    for (auto _ : state) {
        const GameRun run = playLevel(static_cast<int>(state.range(0)));
        state.SetIterationTime(run.frameSeconds / static_cast<double>(run.frames));
        frames += run.frames;
    }
    state.counters["frames_per_game"] = static_cast<double>(frames) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_LevelPlayFrame)
    ->Arg(10)
    ->Arg(60)
    ->Arg(120)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(3);

// us_per_frame: the whole game's time, planning included, over its simulated frames;
// play_us_per_frame leaves the program's launch (atlases, level load) out.
void BM_WholeBotGame(benchmark::State& state)
{
    GameRun run;
    int64_t frames = 0;
    double playSeconds = 0.0;
    for (auto _ : state) {
        run = playLevel(static_cast<int>(state.range(0)));
        frames += run.frames;
        playSeconds += run.playSeconds;
    }
    state.counters["us_per_frame"] = benchmark::Counter(
        static_cast<double>(frames) * 1e-6, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["play_us_per_frame"] = 1e6 * playSeconds / static_cast<double>(frames);
    state.counters["frames"] = static_cast<double>(run.frames);
    state.counters["shots"] = run.result.shotsFired;
    state.counters["won"] = run.result.won ? 1 : 0;
}
BENCHMARK(BM_WholeBotGame)->Arg(10)->Arg(60)->Arg(120)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
