// The board's motion: the descent that keeps the lowest row near the middle of the screen
// within the ceiling's limit, what holds it back, and the push-back near the dead line.
#include "GoalsFixture.h"

namespace game::test {
namespace {

constexpr float kRow = 45.0f * 0.8660254f; // row height at scale 1

TEST(BoardDescent, DistanceToTheMiddleWithinTheCeilingLimit)
{
    struct Case {
        const char* what;
        float boardTop;
        int lowestRow;
        bool boss;
        float expected;
    };
    // H = 800, half = 400; limits: H - 90 = 710, boss H - 150 = 650.
    const Case cases[] = {
        {"far above the middle: down to the middle", 1200.0f, 10, false, 1200.0f - 10 * kRow - 400.0f},
        {"the ceiling limit comes first", 800.0f, 2, false, 90.0f},
        {"boss level: the deeper limit", 800.0f, 2, true, 150.0f},
        {"exactly two rows above the middle: no move", 400.0f + 2 * kRow + 3 * kRow, 3, false, 0.0f},
        {"ceiling at its limit", 710.0f, 0, false, 0.0f},
        {"boss ceiling at its limit", 650.0f, 0, true, 0.0f},
    };
    for (const Case& c : cases) {
        Board board(BoardGeometry::forLevelPlay(480.0f, 800.0f, 1.0f, 1.0f));
        board.setBoardTop(c.boardTop);
        board.setBoth(c.lowestRow * 10 + 3, 1);
        PlayConfig config;
        EXPECT_NEAR(BoardDescent::descentDistance(board, config, c.boss), c.expected, 0.01f) << c.what;
    }
    EXPECT_NEAR(BoardDescent::descentSeconds(125.0f, PlayConfig{}), 1.0f, 1e-6f);
}

// A tall board: rows 0-29 of colour 1 in column 0 (a hanging chain) under a full row 0.
void tallBoard(GoalsFixture& f, float boardTop)
{
    f.board.setBoardTop(boardTop);
    f.fillRow(0, 2);
    for (int row = 1; row < 30; ++row) f.put(row * 10, 1 + row % 2 * 2);
}

TEST(BoardDescent, StartsOnlyWhenTheShotHasPlayedOutAndBlocksFiring)
{
    GoalsFixture f;
    tallBoard(f, 1800.0f);
    PlayRules& rules = f.startWithGoals(false);
    rules.shooter().setTurnFinished(false); // a shot is still resolving
    f.stepFrames(3);
    EXPECT_EQ(f.count(PlayEventKind::BoardMoved), 0);

    rules.shooter().setTurnFinished(true);
    f.stepFrames(1);
    ASSERT_EQ(f.count(PlayEventKind::BoardMoved), 1);
    const PlayEvent move = f.of(PlayEventKind::BoardMoved)[0].event;
    EXPECT_EQ(move.boardMove(), BoardMove::Down);
    const float lowest = 1800.0f - 29 * kRow;
    EXPECT_NEAR(move.moveDistance(), -(lowest - 400.0f), 0.01f);
    EXPECT_NEAR(move.moveSeconds(), 2.0f * (lowest - 400.0f) / 250.0f, 1e-4f);
    EXPECT_TRUE(f.descent->movingDown());
    EXPECT_FALSE(rules.shooter().canFire(PlayFixture::straightUp()));
    f.stepFrames(5); // no second descent while this one runs
    EXPECT_EQ(f.count(PlayEventKind::BoardMoved), 1);

    f.playMoves();
    EXPECT_FALSE(f.descent->movingDown());
    EXPECT_TRUE(rules.shooter().canFire(PlayFixture::straightUp()));
    EXPECT_NEAR(f.board.lowestRowY(), 400.0f, 0.01f);
    f.stepFrames(5); // at the middle: nothing more
    EXPECT_EQ(f.count(PlayEventKind::BoardMoved), 1);
}

TEST(BoardDescent, WaitsForAFlyingBallAndABossSpread)
{
    GoalsFixture f;
    tallBoard(f, 1800.0f);
    PlayRules& rules = f.startWithGoals(true, 20, BossStrength::forLevel(8));
    rules.shooter().setTurnFinished(true);
    rules.flight().launch({240.0f, 120.0f}, {0.0f, 0.5f}, 1); // crawling up, far from anything
    f.stepFrames(3);
    EXPECT_EQ(f.count(PlayEventKind::BoardMoved), 0);
    rules.flight().removeFlyingBall();
    f.stepFrames(1);
    EXPECT_EQ(f.count(PlayEventKind::BoardMoved), 1);
    f.playMoves();
}

TEST(BoardDescent, OnABossLevelWaitsForTheSpreadToLand)
{
    GoalsFixture f;
    f.board.setBoardTop(790.0f); // row 0 on screen: the boss wakes
    f.fillRow(0, 2);
    f.put(Board::kBossAnchorCell, Board::kBossAnchorCode);
    for (int row = 1; row <= 4; ++row) f.put(row * 10 + 4, 4);
    PlayRules& rules = f.startWithGoals(true, 20, BossStrength::forLevel(8));
    rules.shooter().setTurnFinished(false);
    f.stepFrames(1);
    ASSERT_TRUE(f.boss->awake());
    for (int i = 0; i < 4; ++i) f.boss->countShot();
    f.boss->spread(*f.rules);
    ASSERT_TRUE(f.boss->spreading());
    rules.shooter().setTurnFinished(true);
    f.stepFrames(10);
    EXPECT_EQ(f.count(PlayEventKind::BoardMoved), 0);
    f.stepFrames(30); // landed
    ASSERT_EQ(f.count(PlayEventKind::BoardMoved), 1);
    // The thrown balls made the board one row deeper; the ceiling limit of a boss level
    // (H - 150) is what stops it.
    EXPECT_NEAR(f.of(PlayEventKind::BoardMoved)[0].event.moveDistance(), -140.0f, 0.01f);
}

TEST(BoardDescent, PushBackWhenASettledBallHangsBelowTheDeadLine)
{
    GoalsFixture f;
    // Dead line at 0.14 * 800 + 130 = 242: row 15 (y 215) hangs below it.
    f.board.setBoardTop(800.0f);
    for (int row = 0; row <= 15; ++row) f.put(row * 10 + 5 - row % 2, 4);
    PlayRules& rules = f.startWithGoals(false);
    ASSERT_LT(f.board.lowestRowY(), f.board.geometry().deadLineY);
    rules.flight().finishSettle(140); // the ball-settled step of some ball
    rules.flight().finishSettle(140); // a second one while the first push runs: no push
    f.collect();
    const auto moves = f.of(PlayEventKind::BoardMoved);
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0].event.boardMove(), BoardMove::Up);
    EXPECT_NEAR(moves[0].event.moveDistance(), 2 * kRow, 1e-3f);
    EXPECT_NEAR(moves[0].event.moveSeconds(), 0.05f, 1e-6f);
    f.playMoves();
    EXPECT_FALSE(f.descent->movingUp());
    rules.flight().finishSettle(140); // two rows up it hangs above the line: no push
    f.collect();
    EXPECT_EQ(f.count(PlayEventKind::BoardMoved), 1);
    f.board.setBoardTop(f.board.boardTop() - 3 * kRow); // below again: the next settled ball pushes
    rules.flight().finishSettle(140);
    f.collect();
    EXPECT_EQ(f.count(PlayEventKind::BoardMoved), 2);
}

} // namespace
} // namespace game::test
