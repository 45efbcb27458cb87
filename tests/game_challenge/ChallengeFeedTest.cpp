// The endless board's rule on a bare board: the sinking pace, the dead line, when the board
// is pulled down, and the refill that adds 20 rows above without moving a ball on screen.
#include <gtest/gtest.h>

#include "engine/base/Random48.h"
#include "game/challenge/ChallengeFeed.h"
#include "game/play/Board.h"

namespace {

using game::Board;
using game::BoardGeometry;
using game::ChallengeFeed;

Board boardOfRows(int rows, float top)
{
    Board b(BoardGeometry::forChallenge(480, 800, 1.0f, 1.0f));
    b.setBoardTop(top);
    for (int cell = 0; cell < rows * Board::kColumns; ++cell) b.setBoth(cell, 1 + cell % 7);
    return b;
}

TEST(ChallengeFeed, SinksFiveTimesFScaleXPointsASecondExceptWhileRefilling)
{
    for (float fScaleX : {1.0f, 2.0f}) {
        ChallengeFeed feed(fScaleX);
        float sunk = 0.0f;
        for (int i = 0; i < 600; ++i) sunk += feed.advance(1.0f / 60.0f);
        // One step of 0.5 * fScaleX every 0.1 s (the timer restarts at the step), ten a second.
        EXPECT_NEAR(sunk / 10.0f, 5.0f * fScaleX, 0.5f * fScaleX * 1.01f) << fScaleX;
        feed.startRefill();
        float during = 0.0f;
        for (int i = 0; i < 120; ++i) during += feed.advance(1.0f / 60.0f);
        EXPECT_EQ(during, 0.0f);
    }
}

TEST(ChallengeFeed, TheDeadLineAndTheWarningFollowTheLowestRow)
{
    Board b = boardOfRows(10, 800);
    const BoardGeometry& g = b.geometry();
    EXPECT_FLOAT_EQ(g.deadLineY, 0.14f * 800 + 110);
    const float lowestAt = [&](float y) { return y + 9 * g.rowHeight; }(0); // top above the lowest row
    struct Case {
        float lowestY;
        bool warning;
        bool lost;
    };
    for (const Case& c : {Case{g.warningY + 1, false, false}, Case{g.warningY - 1, true, false},
                          Case{g.deadLineY + 0.5f, true, false}, Case{g.deadLineY - 0.5f, true, true}}) {
        b.setBoardTop(c.lowestY + lowestAt);
        EXPECT_NEAR(b.lowestRowY(), c.lowestY, 0.01f);
        EXPECT_EQ(ChallengeFeed::warning(b), c.warning) << c.lowestY;
        EXPECT_EQ(ChallengeFeed::lost(b), c.lost) << c.lowestY;
    }
    // An empty board is never lost.
    Board empty = boardOfRows(0, 100);
    EXPECT_FALSE(ChallengeFeed::lost(empty));
}

TEST(ChallengeFeed, PullsDownOnlyBetweenShotsWhenTheLowestRowIsTwoRowsAboveTheMiddle)
{
    ChallengeFeed feed(1.0f);
    Board b = boardOfRows(10, 800);
    const BoardGeometry& g = b.geometry();
    const float above = 9 * g.rowHeight;
    b.setBoardTop(g.halfHeight + 2 * g.rowHeight + 10 + above);
    EXPECT_NEAR(feed.pullDownDistance(b, true), 2 * g.rowHeight + 10, 0.01f);
    EXPECT_EQ(feed.pullDownDistance(b, false), 0.0f);
    b.setBoardTop(g.halfHeight + 2 * g.rowHeight - 1 + above);
    EXPECT_EQ(feed.pullDownDistance(b, true), 0.0f);
    b.setBoardTop(g.halfHeight + 200 + above);
    feed.startRefill();
    EXPECT_EQ(feed.pullDownDistance(b, true), 0.0f);
}

TEST(ChallengeFeed, ARefillAddsExactlyTwentyRowsAboveAShortBoardAndNothingMoves)
{
    struct Case {
        int rows;
        bool added;
    };
    for (const Case& c : {Case{17, true}, Case{5, true}, Case{18, false}, Case{30, false}}) {
        SCOPED_TRACE(c.rows);
        Board b = boardOfRows(c.rows, 1200);
        const Board before = b;
        ChallengeFeed feed(1.0f);
        engine::Random48 rng(42);
        feed.startRefill();
        EXPECT_EQ(feed.finishRefill(b, rng), c.added);
        EXPECT_FALSE(feed.refilling());
        const int shift = c.added ? ChallengeFeed::kRefillRows * Board::kColumns : 0;
        EXPECT_EQ(b.getAllBallHeight(), c.rows + (c.added ? ChallengeFeed::kRefillRows : 0));
        // Every ball of the old board is 20 rows lower and on the same point of the screen.
        for (int cell = 0; cell < c.rows * Board::kColumns; ++cell) {
            ASSERT_EQ(b.logical(cell + shift), before.logical(cell)) << cell;
            const engine::Vec2 was = before.getBallPosition(cell), now = b.getBallPosition(cell + shift);
            ASSERT_NEAR(now.x, was.x, 1e-3f);
            ASSERT_NEAR(now.y, was.y, 1e-2f);
        }
        if (c.added) {
            int filled = 0;
            for (int cell = 0; cell < shift; ++cell) filled += b.logical(cell) != 0 ? 1 : 0;
            EXPECT_GT(filled, 0); // the new rows come from a late level's layout
        }
    }
}

} // namespace
