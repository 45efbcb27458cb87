// The per-frame cost of play (flight step + collision check with a ball in flight over a
// full 40-row board) and the per-shot cost of matching (group search + loose-ball check)
// on a large board.
#include "game/play/Board.h"
#include "game/play/rules/Items.h"
#include "game/play/rules/PlayRules.h"
#include "game/play/rules/SpecialBalls.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

namespace {

using game::Board;
using game::BoardGeometry;
using game::PlayRules;

Board fullBoard(float boardTop)
{
    Board board(BoardGeometry::forLevelPlay(480.0f, 800.0f, 1.0f, 1.0f));
    for (int cell = 0; cell < Board::kLayoutCells; ++cell)
        board.setBoth(cell, 1 + (cell * 7 + cell / 10) % 7);
    board.setBoardTop(boardTop);
    return board;
}

// Arg 0: the board after its start slide (rows 30-39 on screen); arg 1: board top at the
// window's top, so rows 0-16 are on screen above the shooter.
void BM_FrameStepWithFlyingBall(benchmark::State& state)
{
    const float top = state.range(0) == 0 ? 800.0f + 40 * 38.9711f - 400.0f : 800.0f;
    Board board = fullBoard(top);
    engine::Random48 rng(1);
    PlayRules rules(board, rng);
    rules.createBoardNodes();
    rules.setShotsLeft(10);
    rules.chooseFirstBalls();
    rules.setPlaying(true);
    const float lowestY = board.getBallPosition(39, 0).y;
    const engine::Vec2 start{240.0f, std::max(150.0f, lowestY - 60.0f)};
    for (auto _ : state) {
        rules.flight().launch(start, {0.0f, 0.1f}, 3); // never reaches a ball: every frame scans
        rules.step();
        rules.clearEvents();
        benchmark::DoNotOptimize(rules.flyingBallPosition());
    }
    state.SetLabel("one 1/60 s frame");
}
BENCHMARK(BM_FrameStepWithFlyingBall)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Rows 1-20 colour 1 hang from row 0 and hold rows 21-39 (colour 3): a ball settled in
// row 20 bursts 200 balls at once and cuts 190 loose.
Board bigGroupBoard()
{
    Board board(BoardGeometry::forLevelPlay(480.0f, 800.0f, 1.0f, 1.0f));
    for (int c = 0; c < 10; ++c) board.setBoth(c, 2);
    for (int cell = 10; cell < 210; ++cell) board.setBoth(cell, 1);
    for (int cell = 210; cell < 400; ++cell) board.setBoth(cell, 3);
    board.setBoardTop(799.0f);
    return board;
}

void BM_GroupSearch(benchmark::State& state)
{
    Board board = bigGroupBoard();
    engine::Random48 rng(1);
    PlayRules rules(board, rng);
    rules.createBoardNodes();
    for (auto _ : state) benchmark::DoNotOptimize(rules.matcher().findGroup(205));
    state.SetLabel("200-ball group");
}
BENCHMARK(BM_GroupSearch)->Unit(benchmark::kMicrosecond);

void BM_SettleBurstAndLooseCheck(benchmark::State& state)
{
    const Board start = bigGroupBoard();
    Board board = start;
    engine::Random48 rng(1);
    auto rules = std::make_unique<PlayRules>(board, rng);
    for (auto _ : state) {
        state.PauseTiming();
        board = start;
        rules = std::make_unique<PlayRules>(board, rng);
        rules->createBoardNodes();
        state.ResumeTiming();
        rules->matcher().matchFrom(205); // group search, logical removal, loose-ball check
        benchmark::DoNotOptimize(rules->events().size());
    }
    state.SetLabel("200 burst + 190 dropped");
}
BENCHMARK(BM_SettleBurstAndLooseCheck)->Unit(benchmark::kMicrosecond);

// The colour removal over a board whose 20 rows on screen hold colour 1 in every other
// cell (100 balls): the use, the swing, the chain of 100 bursts and beams at 0.04 s and
// the loose-ball checks, frame by frame until it has played out.
void BM_ColourRemovalChain(benchmark::State& state)
{
    Board start(BoardGeometry::forLevelPlay(480.0f, 800.0f, 1.0f, 1.0f));
    for (int c = 0; c < 10; ++c) start.setBoth(c, 2);
    for (int cell = 10; cell < 210; ++cell) start.setBoth(cell, cell % 2 ? 1 : 3);
    start.setBoardTop(799.0f);
    Board board = start;
    engine::Random48 rng(1);
    std::unique_ptr<PlayRules> rules;
    int frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        board = start;
        rules = std::make_unique<PlayRules>(board, rng);
        rules->addExtension(std::make_unique<game::SpecialBalls>());
        auto& items = rules->addExtension(
            std::make_unique<game::Items>(std::array<int, 7>{1, 1, 1, 1, 1, 1, 1}, 130, 1));
        rules->createBoardNodes();
        rules->setShotsLeft(10);
        rules->chooseFirstBalls();
        rules->setPlaying(true);
        state.ResumeTiming();
        items.press(*rules, game::Items::kColourRemoval);
        const engine::Vec2 at = rules->cellCentre(55);
        rules->touchBegan({240.0f, 700.0f});
        rules->touchMoved(at);
        rules->touchEnded(at);
        frames = 0;
        do {
            rules->step();
            rules->clearEvents();
            ++frames;
        } while (items.busy(*rules) && frames < 2000);
        benchmark::DoNotOptimize(board.logical(55));
    }
    state.counters["frames"] = frames;
    state.SetLabel("100 balls of one colour");
}
BENCHMARK(BM_ColourRemovalChain)->Unit(benchmark::kMicrosecond);

} // namespace
