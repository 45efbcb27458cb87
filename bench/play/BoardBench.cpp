// Board-heavy operations the rules run per shot (and the height scan, per frame).
#include "game/play/Board.h"

#include <benchmark/benchmark.h>

namespace {

// A full 40-row board of one colour: the worst case of a group search.
game::Board fullBoard(int rows)
{
    game::Board board;
    // The colour must stay the one BM_FloodFillFullBoard's predicate accepts, or its search from
    // cell 0 would match nothing.
    for (int cell = 0; cell < rows * game::Board::kColumns; ++cell) board.setBoth(cell, 3);
    return board;
}

void BM_FloodFillFullBoard(benchmark::State& state)
{
    const game::Board board = fullBoard(static_cast<int>(state.range(0)));
    game::CellList found;
    for (auto _ : state) {
        board.floodFill(
            0, [&](int c) { return board.logical(c) == 3; }, found);
        benchmark::DoNotOptimize(found.count);
    }
    // The board is const, so each search meets the same group and the last count can stand for
    // every iteration.
    state.SetItemsProcessed(state.iterations() * found.count);
}
BENCHMARK(BM_FloodFillFullBoard)->Arg(40)->Arg(150);

void BM_FindLooseBallsLevel(benchmark::State& state)
{
    game::Board board;
    board.loadLevel(static_cast<int>(state.range(0)));
    game::CellList loose;
    for (auto _ : state) benchmark::DoNotOptimize(board.findLooseBalls(loose));
}
BENCHMARK(BM_FindLooseBallsLevel)->Arg(1)->Arg(130);

void BM_AllBallHeight(benchmark::State& state)
{
    game::Board board;
    // The lone ball's cell sets what the height scan meets: with ten cells to a row, 399 is the
    // last cell of row 39 and 0 the first of row 0.
    board.setLogical(static_cast<int>(state.range(0)), 1);
    for (auto _ : state) benchmark::DoNotOptimize(board.getAllBallHeight());
}
BENCHMARK(BM_AllBallHeight)->Arg(399)->Arg(0);

void BM_LoadLevel(benchmark::State& state)
{
    game::Board board;
    for (auto _ : state) {
        // Reuses one board, so every load after the first replaces a level already in place.
        board.loadLevel(130);
        benchmark::DoNotOptimize(board.logical(0));
    }
}
BENCHMARK(BM_LoadLevel);

} // namespace

BENCHMARK_MAIN();
