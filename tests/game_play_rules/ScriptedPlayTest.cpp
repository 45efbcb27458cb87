// Scripted shots over the real levels 1-10: every ball ends (settles or leaves), no ball
// settles into a cell that holds one, the same seed and shots replay the same game, and
// three pinned games end in their known states.
#include "game/data/LevelTables.h"
#include "game/play/Board.h"
#include "game/play/rules/PlayRules.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace game::test {
namespace {

struct RunResult {
    std::vector<uint64_t> hashes; // after every shot
    int shotsFired = 0;
    int score = 0;
    bool cleared = false;
};

// Plays `level` with the rules' generator seeded by `seed` and the player's aim drawn from
// a second generator, shot after shot until the shots run out or the board is cleared.
RunResult playLevel(int level, long seed)
{
    RunResult result;
    Board board(BoardGeometry::forLevelPlay(480.0f, 800.0f, 1.0f, 1.0f));
    board.loadLevel(level);
    // The start slide: the lowest row comes to rest one row above the middle.
    const float slide = board.getAllBallHeight() * board.geometry().rowHeight - 400.0f;
    if (slide > 0.0f) board.setBoardTop(board.boardTop() + slide);

    engine::Random48 rng(seed);
    PlayRules rules(board, rng);
    rules.createBoardNodes();
    rules.setShotsLeft(gLevelMaxBallCount[level - 1]);
    rules.chooseFirstBalls();
    rules.setPlaying(true);
    rules.clearEvents();

    engine::Random48 aim(seed * 31 + level);
    std::vector<bool> hadNode(Board::kCells);
    while (rules.shotsLeft() > 0 && !result.cleared) {
        const engine::Vec2 target{static_cast<float>(aim.next() % 480),
                                  static_cast<float>(200 + aim.next() % 600)};
        EXPECT_TRUE(rules.shooter().fire(target)) << "level " << level << " shot " << result.shotsFired;
        if (testing::Test::HasFailure()) return result;
        ++result.shotsFired;
        int frames = 0;
        for (; frames < 900 && (rules.flyingNodePresent() || rules.matcher().burstRunning()); ++frames) {
            for (int cell = 0; cell < Board::kCells; ++cell) hadNode[cell] = rules.nodes().has(cell);
            const auto before = board.logicalBoard();
            rules.step();
            for (const PlayEvent& e : rules.events()) {
                if (e.kind == PlayEventKind::BallSnapped) {
                    EXPECT_FALSE(hadNode[e.cell])
                        << "level " << level << ": cell " << e.cell << " had a node";
                    EXPECT_EQ(before[e.cell], 0)
                        << "level " << level << ": cell " << e.cell << " held a ball";
                }
                if (e.kind == PlayEventKind::BoardCleared) result.cleared = true;
            }
            rules.clearEvents();
        }
        EXPECT_LT(frames, 900) << "level " << level << ": ball stuck after shot " << result.shotsFired;
        if (testing::Test::HasFailure()) return result;
        // Let the drops fade before the next shot, as a player would.
        for (int i = 0; i < 20; ++i) rules.step();
        rules.clearEvents();
        // Every ball the rules see is on screen as a node.
        for (int cell = 0; cell < Board::kCells; ++cell) {
            if (board.logical(cell) > 0) {
                EXPECT_TRUE(rules.nodes().has(cell)) << "level " << level << " cell " << cell;
            }
        }
        result.hashes.push_back(rules.stateHash());
    }
    result.score = rules.scores().score();
    return result;
}

TEST(ScriptedPlay, LevelsOneToTenEveryShotEndsAndNoCellTakesTwoBalls)
{
    for (int level = 1; level <= 10; ++level) {
        SCOPED_TRACE(level);
        const RunResult run = playLevel(level, 20261223 + level);
        ASSERT_FALSE(testing::Test::HasFailure());
        EXPECT_GT(run.shotsFired, 0);
        EXPECT_GT(run.score, 0) << "some shot of the level should have scored";
    }
}

TEST(ScriptedPlay, SameSeedAndShotsReplayTheSameGame)
{
    for (int level : {1, 4, 9}) {
        SCOPED_TRACE(level);
        const RunResult a = playLevel(level, 77);
        const RunResult b = playLevel(level, 77);
        ASSERT_FALSE(a.hashes.empty());
        EXPECT_EQ(a.hashes, b.hashes);
        EXPECT_EQ(a.score, b.score);
        const RunResult c = playLevel(level, 78);
        EXPECT_NE(a.hashes.back(), c.hashes.back());
    }
}

// The rules are deterministic across compilers, flags and machines: these scripted games
// end in the states pinned here. A change to a rule that moves them on purpose updates
// the table: run this test, check that the new scores make sense for the change, and copy
// the printed hashes and scores in. Drift with no change of rule is a fault (floating
// point contracted or reordered, an unseeded choice, an unordered container).
TEST(ScriptedPlay, PinnedGamesEndInTheirKnownStates)
{
    struct Pinned {
        int level;
        long seed;
        uint64_t hash;
        int score;
        int shots;
    } const pinned[] = {
        {1, 77, 854321476735520851u, 620, 25},
        {8, 77, 8983227510389541177u, 1040, 50}, // the boss board, slid up
        {9, 2026, 7590226707825963480u, 60, 40},
    };
    // Every game is played before any is compared: a failure stops playLevel's later runs.
    std::vector<RunResult> runs;
    for (const Pinned& p : pinned) runs.push_back(playLevel(p.level, p.seed));
    for (size_t i = 0; i < runs.size(); ++i) {
        const Pinned& p = pinned[i];
        const RunResult& run = runs[i];
        ASSERT_FALSE(run.hashes.empty());
        EXPECT_EQ(run.hashes.back(), p.hash)
            << "level " << p.level << " seed " << p.seed << ": {" << p.level << ", " << p.seed << ", "
            << run.hashes.back() << "u, " << run.score << ", " << run.shotsFired << "}";
        EXPECT_EQ(run.score, p.score) << "level " << p.level;
        EXPECT_EQ(run.shotsFired, p.shots) << "level " << p.level;
    }
}

} // namespace
} // namespace game::test
