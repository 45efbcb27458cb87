// The boss: its strength by level, waking when row 0 comes onto the screen, the spread
// every few counted shots, and the hit test with the cover and the lives.
#include "GoalsFixture.h"

#include "game/data/LevelRules.h"

namespace game::test {
namespace {

TEST(BossFight, StrengthByLevel)
{
    struct Case {
        int level, lives, interval, balls, colours;
    };
    for (const Case& c :
         {Case{8, 2, 4, 4, 1}, Case{16, 2, 4, 4, 1}, Case{40, 2, 3, 4, 1}, Case{56, 2, 3, 6, 2},
          Case{64, 3, 4, 6, 2}, Case{88, 3, 4, 6, 2}, Case{96, 3, 3, 8, 3}, Case{128, 3, 3, 8, 3}}) {
        const BossStrength s = BossStrength::forLevel(c.level);
        EXPECT_TRUE(isBossLevel(c.level)) << c.level;
        EXPECT_EQ(s.lives, c.lives) << c.level;
        EXPECT_EQ(s.shotInterval, c.interval) << c.level;
        EXPECT_EQ(s.ballsPerSpread, c.balls) << c.level;
        EXPECT_EQ(s.colours, c.colours) << c.level;
    }
}

// A boss board: the anchor in cell 5, row 0 full, a column of 4s down the middle to row 5.
void bossBoard(GoalsFixture& f, float boardTop)
{
    f.board.setBoardTop(boardTop);
    f.fillRow(0, 2);
    f.put(Board::kBossAnchorCell, Board::kBossAnchorCode);
    for (int row = 1; row <= 5; ++row) f.put(row * 10 + 4, 4);
}

TEST(BossFight, WakesOnceWhenRowZeroComesOnScreen)
{
    GoalsFixture f;
    bossBoard(f, 800.0f); // row 0 at the window's top edge: still asleep
    f.startWithGoals(true);
    f.stepFrames(5);
    EXPECT_FALSE(f.boss->awake());
    f.boss->countShot(); // shots before waking do not count
    EXPECT_EQ(f.boss->shotsSinceWaking(), 0);
    f.board.setBoardTop(799.0f);
    f.stepFrames(5);
    EXPECT_TRUE(f.boss->awake());
    f.board.setBoardTop(850.0f); // pushed back above the top: it stays awake, no second alarm
    f.stepFrames(5);
    f.board.setBoardTop(790.0f);
    f.stepFrames(5);
    EXPECT_TRUE(f.boss->awake());
    EXPECT_EQ(f.count(PlayEventKind::BossAwake), 1);
    // Awake, every shot fired counts, and lets the next loose-ball check throw.
    f.shoot({30.0f, 400.0f}, 1);
    EXPECT_EQ(f.boss->shotsSinceWaking(), 1);
    EXPECT_FALSE(f.boss->armed());
    f.rules->shooter().toolUsed(); // a hammer, brush or colour removal
    EXPECT_EQ(f.boss->shotsSinceWaking(), 2);
}

TEST(BossFight, SpreadsEveryIntervalOfCountedShotsBelowTheLowestMiddleBall)
{
    GoalsFixture f;
    bossBoard(f, 700.0f);
    BossStrength strength = BossStrength::forLevel(8); // every 4 shots, 4 balls of code 1
    f.startWithGoals(true, 20, strength);
    f.stepFrames(1);
    ASSERT_TRUE(f.boss->awake());
    for (int shot = 1; shot <= 8; ++shot) {
        f.boss->countShot();
        f.rules->matcher().dropLooseBalls(); // the loose-ball check that ends every shot
        f.rules->matcher().dropLooseBalls(); // a second check of the same shot throws nothing
        f.collect();
        EXPECT_EQ(f.count(PlayEventKind::BossSpread), shot / 4) << shot;
        f.stepFrames(40); // the spread balls land
    }
    const auto balls = f.of(PlayEventKind::BossSpreadBall);
    // The lowest middle ball is cell 54 (row 5, odd): row 6, columns 4 - 2 + 1 = 3 to 6.
    ASSERT_GE(balls.size(), 4u);
    std::vector<int> first;
    for (size_t i = 0; i < 4; ++i) first.push_back(balls[i].event.cell);
    EXPECT_EQ(first, (std::vector<int>{63, 64, 65, 66}));
    for (const LoggedEvent& b : balls) {
        EXPECT_EQ(b.event.code, 1);
        EXPECT_EQ(f.board.logical(b.event.cell), 1);
        EXPECT_EQ(b.event.point, BossFight::position(*f.rules));
    }
    EXPECT_FALSE(f.boss->spreading());
    EXPECT_EQ(countSound(f, 19), 2);
}

TEST(BossFight, SpreadSkipsOccupiedAndOutsideCells)
{
    GoalsFixture f;
    f.board.setBoardTop(700.0f);
    f.fillRow(0, 2);
    f.put(Board::kBossAnchorCell, Board::kBossAnchorCode);
    f.put(12, 5); // row 1 (odd): the spread goes to row 2, columns 2 - 4 + 1 = -1 .. 6
    f.put(21, 6); // column 1: taken, and not a cell the scan looks at
    f.startWithGoals(true, 20, BossStrength::forLevel(96)); // 8 balls, every 3 shots
    f.stepFrames(1);
    for (int i = 0; i < 3; ++i) f.boss->countShot();
    f.boss->spread(*f.rules);
    f.collect();
    std::vector<int> cells;
    for (const LoggedEvent& b : f.of(PlayEventKind::BossSpreadBall)) {
        cells.push_back(b.event.cell);
        EXPECT_GE(b.event.code, 1);
        EXPECT_LE(b.event.code, 3);
    }
    EXPECT_EQ(cells, (std::vector<int>{20, 22, 23, 24, 25, 26}));
    EXPECT_TRUE(f.boss->spreading());
    // While they fly a removal leaves their nodes alone.
    EXPECT_TRUE(f.boss->keepsNode(f.rules->matcher(), 23));
    EXPECT_FALSE(f.boss->keepsNode(f.rules->matcher(), 12));
    f.stepFrames(40);
    EXPECT_FALSE(f.boss->spreading());
    EXPECT_FALSE(f.boss->keepsNode(f.rules->matcher(), 23));
    for (int cell : cells) EXPECT_GT(f.board.logical(cell), 0) << cell; // all held through 12
}

TEST(BossFight, ASpreadThatPlacesNoBallDoesNotStaySpreading)
{
    // No ball in the middle columns at all; the lowest middle ball on the last row.
    for (int lowest : {Board::kNoCell, Board::kCells - 5}) {
        GoalsFixture f;
        f.board.setBoardTop(700.0f);
        for (int c : {0, 1, 8, 9}) f.put(c, 2);
        if (lowest != Board::kNoCell) f.put(lowest, 3);
        f.startWithGoals(true, 20, BossStrength::forLevel(8));
        f.stepFrames(1);
        for (int i = 0; i < 4; ++i) f.boss->countShot();
        f.boss->spread(*f.rules);
        f.collect();
        EXPECT_EQ(f.count(PlayEventKind::BossSpreadBall), 0) << lowest;
        EXPECT_FALSE(f.boss->spreading()) << lowest; // the descent is not held back
    }
}

// Fires straight at the boss's cell from just below it.
void shootAtBoss(GoalsFixture& f, int code)
{
    const engine::Vec2 boss = BossFight::position(*f.rules);
    f.rules->flight().launch({boss.x, boss.y - 60.0f}, {0.0f, 20.0f}, code);
    f.collect();
    f.stepFrames(3);
}

TEST(BossFight, TwoLivesCoverThenBoss)
{
    GoalsFixture f;
    f.board.setBoardTop(700.0f);
    f.fillRow(0, 2);
    f.put(Board::kBossAnchorCell, Board::kBossAnchorCode);
    f.put(4, 0);
    f.put(6, 0);
    f.put(14, 0);
    f.put(15, 0); // the boss's neighbours free
    f.startWithGoals(true, 20, BossStrength::forLevel(8));
    shootAtBoss(f, 3);
    ASSERT_EQ(f.count(PlayEventKind::BossCoverHit), 1);
    const PlayEvent hit = f.of(PlayEventKind::BossCoverHit)[0].event;
    EXPECT_EQ(hit.livesLeft(), 1);
    EXPECT_TRUE(hit.coverGone());
    EXPECT_FALSE(f.boss->covered());
    EXPECT_FALSE(f.rules->flyingNodePresent());
    // The ball sticks beside the boss, with no matching.
    ASSERT_EQ(f.count(PlayEventKind::BossBallStuck), 1);
    const int stuck = f.of(PlayEventKind::BossBallStuck)[0].event.cell;
    EXPECT_TRUE(stuck == 14 || stuck == 15) << stuck;
    EXPECT_EQ(f.board.logical(stuck), 3);
    EXPECT_EQ(f.count(PlayEventKind::BallSnapped), 0);

    shootAtBoss(f, 37); // any ball counts, the piercing one too
    EXPECT_EQ(f.count(PlayEventKind::BossDefeated), 1);
    EXPECT_FALSE(f.boss->present());
    EXPECT_EQ(f.boss->lives(), 0);
    EXPECT_EQ(countSound(f, 18), 1);
    EXPECT_EQ(countSound(f, 21), 1);
}

TEST(BossFight, ThreeLivesTheFirstHitOnlyMarksAHeart)
{
    GoalsFixture f;
    f.board.setBoardTop(700.0f);
    f.fillRow(0, 2);
    f.put(Board::kBossAnchorCell, Board::kBossAnchorCode);
    f.startWithGoals(true, 20, BossStrength::forLevel(96));
    shootAtBoss(f, PlayRules::kPiercingBall); // used up by the cover without sticking
    EXPECT_EQ(f.count(PlayEventKind::BossBallStuck), 0);
    shootAtBoss(f, PlayRules::kBombItemBall); // sticks as a bomb ball
    const auto hits = f.of(PlayEventKind::BossCoverHit);
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].event.livesLeft(), 2);
    EXPECT_FALSE(hits[0].event.coverGone());
    EXPECT_EQ(hits[1].event.livesLeft(), 1);
    EXPECT_TRUE(hits[1].event.coverGone());
    ASSERT_EQ(f.count(PlayEventKind::BossBallStuck), 1);
    EXPECT_EQ(f.of(PlayEventKind::BossBallStuck)[0].event.code, PlayRules::kBombBall);
    shootAtBoss(f, 2);
    EXPECT_EQ(f.count(PlayEventKind::BossDefeated), 1);
}

TEST(BossFight, TheLastShotOnTheCoverLosesLater)
{
    GoalsFixture f;
    f.board.setBoardTop(700.0f);
    f.fillRow(0, 2);
    f.put(Board::kBossAnchorCell, Board::kBossAnchorCode);
    f.startWithGoals(true, 0, BossStrength::forLevel(96));
    shootAtBoss(f, 4);
    EXPECT_EQ(f.count(PlayEventKind::BossCoverHit), 1);
    EXPECT_EQ(f.count(PlayEventKind::OutOfShots), 0);
    f.stepFrames(91);
    EXPECT_EQ(f.count(PlayEventKind::OutOfShots), 1);
}

} // namespace
} // namespace game::test
