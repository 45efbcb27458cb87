// Matching, dropping and scoring: the burst sequence, loose balls, praise, combo, the
// rainbow rule, the cleared top row, the label pool and the power gauge.
#include "PlayFixture.h"

#include <algorithm>

namespace game::test {
namespace {

// Row 0 (colour 2) holds everything. Its centres sit on the window's top edge, so row 0
// itself never bursts.
void holdRow(PlayFixture& f) { f.fillRow(0, 2); }

TEST(Matching, GroupOfThreeBurstsBallByBallWithTenEach)
{
    PlayFixture f;
    holdRow(f);
    f.put(14, 1);
    f.put(15, 1);
    PlayRules& rules = f.start();
    f.shoot(PlayFixture::straightUp(), 1); // settles in 25, next to both
    ASSERT_GE(f.runUntilIdle(), 0);
    ASSERT_EQ(f.snappedCell(), 25);

    const auto bursts = f.of(PlayEventKind::BallBurst);
    ASSERT_EQ(bursts.size(), 3u);
    EXPECT_EQ(bursts[0].event.cell, 25); // the settled ball first, then in search order
    EXPECT_EQ(bursts[1].event.cell, 15);
    EXPECT_EQ(bursts[2].event.cell, 14);
    // 0.04 s apart on a 1/60 s frame: 2 or 3 frames, 0.08 s from first to last.
    for (size_t i = 1; i < bursts.size(); ++i) {
        const int gap = bursts[i].frame - bursts[i - 1].frame;
        EXPECT_TRUE(gap == 2 || gap == 3) << gap;
    }
    EXPECT_NEAR((bursts[2].frame - bursts[0].frame) / 60.0, 0.08, 1.0 / 60);
    const int snapFrame = f.of(PlayEventKind::BallSnapped)[0].frame;
    EXPECT_EQ(bursts[0].frame - snapFrame, 3); // the first tick, 0.04 s after the snap

    const auto labels = f.of(PlayEventKind::ScoreLabel);
    ASSERT_EQ(labels.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(labels[i].event.value, 10);
        EXPECT_EQ(labels[i].frame, bursts[i].frame);
        EXPECT_EQ(labels[i].event.point, rules.cellCentre(bursts[i].event.cell));
    }
    EXPECT_EQ(countSound(f, 14), 3);
    EXPECT_EQ(rules.scores().score(), 30);
    EXPECT_EQ(f.count(PlayEventKind::Praise), 0);
    EXPECT_EQ(rules.scores().comboCount(), 1);
    EXPECT_TRUE(rules.shooter().turnFinished());
    for (int cell : {14, 15, 25}) {
        EXPECT_EQ(f.board.logical(cell), 0);
        EXPECT_EQ(f.board.display(cell), 0);
        EXPECT_FALSE(rules.nodes().has(cell));
    }
}

TEST(Matching, LogicalBoardEmptiesAtOnceDisplayBallByBall)
{
    PlayFixture f;
    holdRow(f);
    f.put(14, 1);
    f.put(15, 1);
    PlayRules& rules = f.start();
    f.shoot(PlayFixture::straightUp(), 1);
    f.stepFrames(20); // snapped at frame 20, no burst yet
    ASSERT_EQ(f.snappedCell(), 25);
    EXPECT_EQ(f.board.logical(14), 0);
    EXPECT_EQ(f.board.display(14), 1);
    EXPECT_TRUE(rules.nodes().has(14));
    EXPECT_TRUE(rules.matcher().burstRunning());
}

TEST(Matching, LooseBallsDropAtOnceWithThirtyAfterTheirFade)
{
    PlayFixture f;
    holdRow(f);
    f.put(14, 1);
    f.put(15, 1);
    f.put(24, 4); // hangs from 14 only
    PlayRules& rules = f.start();
    f.shoot(PlayFixture::straightUp(), 1); // touches 24 first, settles in 25
    ASSERT_GE(f.runUntilIdle(), 0);
    ASSERT_EQ(f.snappedCell(), 25);

    const auto drops = f.of(PlayEventKind::BallDropStarted);
    ASSERT_EQ(drops.size(), 1u);
    EXPECT_EQ(drops[0].event.cell, 24);
    const int snapFrame = f.of(PlayEventKind::BallSnapped)[0].frame;
    EXPECT_EQ(drops[0].frame, snapFrame); // before the group's first burst
    const auto ended = f.of(PlayEventKind::BallDropEnded);
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_EQ(ended[0].frame - drops[0].frame, 18); // 0.3 s fade
    // "30" where the node was, once it has faded.
    bool thirty = false;
    for (const LoggedEvent& e : f.of(PlayEventKind::ScoreLabel))
        if (e.event.value == 30) {
            thirty = true;
            EXPECT_EQ(e.frame, ended[0].frame);
            EXPECT_EQ(e.event.point, rules.cellCentre(24));
        }
    EXPECT_TRUE(thirty);
    EXPECT_EQ(rules.scores().score(), 3 * 10 + 30);
    EXPECT_EQ(f.board.logical(24), 0);
    EXPECT_FALSE(rules.nodes().has(24));
}

TEST(Matching, ABallThatMakesNoGroupLeavesARunningBurstAlone)
{
    PlayFixture f;
    holdRow(f);
    for (int cell = 10; cell <= 17; ++cell) f.put(cell, 1);
    for (int cell = 20; cell <= 28; ++cell) f.put(cell, 1);
    PlayRules& rules = f.start();
    f.settleAt(29, 1); // 18 balls: 0.72 s of bursting
    f.stepFrames(12);
    ASSERT_TRUE(rules.matcher().burstRunning());
    f.settleAt(19, 4); // hangs from row 0, touches only bursting balls: no group
    EXPECT_EQ(rules.matcher().groupCount(), 1);
    ASSERT_GE(f.runUntilIdle(), 0);
    EXPECT_EQ(f.count(PlayEventKind::BallBurst), 18);
    EXPECT_EQ(f.board.logical(19), 4);
    EXPECT_EQ(f.board.display(19), 4);
    EXPECT_TRUE(rules.nodes().has(19));
    EXPECT_EQ(rules.scores().score(), 18 * 10 + 500);
    EXPECT_EQ(rules.scores().comboCount(), 0);
}

TEST(Matching, SceneDrivenBurstTimerBurstsOneBallPerTick)
{
    PlayFixture f;
    holdRow(f);
    f.put(14, 1);
    f.put(15, 1);
    PlayConfig config;
    config.autoBurstTimer = false;
    PlayRules& rules = f.start(20, config);
    f.settleAt(25, 1);
    f.stepFrames(30);
    EXPECT_EQ(f.count(PlayEventKind::BallBurst), 0) << "step() leaves the burst to the scene's timer";
    ASSERT_TRUE(rules.matcher().burstRunning());
    for (int tick = 1; tick <= 3; ++tick) {
        rules.matcher().burstNext();
        f.collect();
        EXPECT_EQ(f.count(PlayEventKind::BallBurst), tick);
    }
    rules.matcher().burstNext(); // the closing tick: praise, combo, turn finished
    EXPECT_FALSE(rules.matcher().burstRunning());
    EXPECT_TRUE(rules.shooter().turnFinished());
}

// A chain of n - 1 colour-1 balls from cell 10 on (rows 1 and 2 are connected through
// cells 10 and 20), completed by a ball settled in the next cell.
struct PraiseCase {
    int n;
    int tier;
    int bonus;
    int sound;
};

TEST(Matching, PraiseByGroupSize)
{
    const PraiseCase cases[] = {
        {3, 0, 0, 0},    {4, 1, 50, 8},   {5, 1, 50, 8},   {6, 2, 100, 9},  {10, 2, 100, 9},
        {11, 3, 200, 1}, {15, 3, 200, 1}, {16, 4, 500, 2}, {20, 4, 500, 2},
    };
    for (const PraiseCase& c : cases) {
        SCOPED_TRACE(c.n);
        PlayFixture f;
        holdRow(f);
        for (int i = 0; i < c.n - 1; ++i) f.put(10 + i, 1);
        PlayRules& rules = f.start();
        f.settleAt(10 + c.n - 1, 1);
        ASSERT_GE(f.runUntilIdle(), 0);
        EXPECT_EQ(f.count(PlayEventKind::BallBurst), c.n);
        EXPECT_EQ(rules.scores().score(), 10 * c.n + c.bonus);
        const auto praise = f.of(PlayEventKind::Praise);
        if (c.tier == 0) {
            EXPECT_TRUE(praise.empty());
            continue;
        }
        ASSERT_EQ(praise.size(), 1u);
        EXPECT_EQ(praise[0].event.value, c.tier);
        // At the first burst ball (the settled one), kept clear of the left edge.
        const engine::Vec2 first = rules.cellCentre(10 + c.n - 1);
        EXPECT_EQ(praise[0].event.point, engine::Vec2(std::max(first.x, 165.0f), first.y));
        EXPECT_EQ(f.sounds().back(), c.sound);
        // On the timer's tick after the last burst.
        const int gap = praise[0].frame - f.of(PlayEventKind::BallBurst).back().frame;
        EXPECT_TRUE(gap == 2 || gap == 3) << gap;
    }
}

TEST(Matching, ComboCountsConsecutiveBurstingShots)
{
    // Three separate pairs in row 1; a ball settled under a pair bursts it.
    struct Shot {
        int cell;
        int code;
    };
    const Shot shots[] = {{21, 1}, {24, 3}, {27, 5}, {29, 6}, {21, 1}};
    // Expected combo message after each shot (0: none).
    const int expectedCombo[] = {0, 1, 2, 0, 0};
    PlayFixture f;
    holdRow(f);
    for (int cell : {10, 11}) f.put(cell, 1);
    for (int cell : {13, 14}) f.put(cell, 3);
    for (int cell : {16, 17}) f.put(cell, 5);
    PlayRules& rules = f.start();
    for (size_t i = 0; i < std::size(shots); ++i) {
        SCOPED_TRACE(i);
        if (i == 4) {
            f.put(10, 1); // a new pair for the last shot
            f.put(11, 1);
            rules.nodes().create(10);
            rules.nodes().create(11);
        }
        const size_t before = f.log.size();
        f.settleAt(shots[i].cell, shots[i].code);
        ASSERT_GE(f.runUntilIdle(), 0);
        int combo = 0;
        for (size_t k = before; k < f.log.size(); ++k)
            if (f.log[k].event.kind == PlayEventKind::Combo) combo = f.log[k].event.value;
        EXPECT_EQ(combo, expectedCombo[i]);
    }
    // The third bursting shot shows "x 2" 60 points below its praise position; no points.
    const auto combos = f.of(PlayEventKind::Combo);
    ASSERT_EQ(combos.size(), 2u);
    const engine::Vec2 third = rules.cellCentre(27);
    EXPECT_EQ(combos[1].event.point, engine::Vec2(std::max(third.x, 165.0f), third.y - 60.0f));
    EXPECT_EQ(rules.scores().score(), 4 * 3 * 10 + 30); // four bursts of 3, the lone ball 29 drops
}

TEST(Matching, RainbowBallBurstsEveryTouchingPair)
{
    PlayFixture f;
    holdRow(f);
    f.put(13, 1); // (1,3) and (1,4) above cell 24
    f.put(14, 1);
    f.put(23, 3); // left of 24 and right of it: a pair of colour 3 through 22
    f.put(22, 3);
    f.put(25, 6); // a single colour 6: not a group
    PlayRules& rules = f.start();
    f.settleAt(24, PlayRules::kRainbowBall);
    EXPECT_EQ(rules.matcher().groupCount(), 5); // the rainbow ball and both pairs
    ASSERT_GE(f.runUntilIdle(), 0);
    EXPECT_EQ(f.of(PlayEventKind::Praise).at(0).event.value, 1);
    EXPECT_EQ(f.board.logical(25), 0) << "cut loose and dropped";
    EXPECT_EQ(rules.scores().score(), 5 * 10 + 50 + 30);
}

TEST(Matching, RainbowOnTheBoardJoinsAnyColourGroup)
{
    PlayFixture f;
    holdRow(f);
    f.put(14, PlayRules::kRainbowBall);
    f.put(15, 4);
    PlayRules& rules = f.start();
    f.settleAt(25, 4); // touches 15 and the rainbow ball 14
    EXPECT_EQ(rules.matcher().groupCount(), 3);
}

TEST(Matching, RowZeroOnTheWindowsTopEdgeNeverBursts)
{
    PlayFixture f;
    f.put(4, 1);
    f.put(5, 1);
    PlayRules& rules = f.start();
    f.settleAt(14, 1); // below both, but their centres are at y = H
    EXPECT_EQ(rules.matcher().groupCount(), 1);
    EXPECT_EQ(f.count(PlayEventKind::BallBurst), 0);
    EXPECT_EQ(rules.scores().comboCount(), 0);

    PlayFixture g;
    g.put(4, 1);
    g.put(5, 1);
    g.board.setBoardTop(799.0f); // one point lower: row 0 is on screen
    PlayRules& moved = g.start();
    g.settleAt(14, 1);
    EXPECT_EQ(moved.matcher().groupCount(), 3);
}

TEST(Matching, EmptyTopRowDropsEverythingAndWins)
{
    PlayFixture f;
    f.board.setBoardTop(799.0f);
    f.put(4, 1);
    f.put(5, 1);
    f.put(14, 3);
    f.put(24, 16); // a coin ball hanging under 14
    PlayRules& rules = f.start();
    f.settleAt(15, 1); // bursts 4, 5, 15: row 0 is empty
    ASSERT_EQ(f.count(PlayEventKind::BoardCleared), 1);
    EXPECT_EQ(f.count(PlayEventKind::BallDropStarted), 2);
    EXPECT_EQ(f.count(PlayEventKind::CoinFlight), 1);
    EXPECT_EQ(f.board.logical(14), 0);
    EXPECT_EQ(f.board.logical(24), 0);
    ASSERT_GE(f.runUntilIdle(), 0);
    EXPECT_EQ(rules.scores().score(), 2 * 30 + 3 * 10);
}

TEST(Matching, LoadedBallOfAVanishedColourIsReplaced)
{
    PlayFixture f;
    holdRow(f);
    f.put(14, 1);
    f.put(15, 1);
    PlayRules& rules = f.start();
    rules.setLoadedCode(1); // colour 1 leaves the board with the burst
    f.settleAt(25, 1);
    EXPECT_EQ(rules.loadedCode(), 2);
    EXPECT_EQ(rules.nextCode(), 2);
    // An item ball in the shooter stays; the next ball is still refreshed.
    PlayFixture g;
    holdRow(g);
    g.put(14, 1);
    g.put(15, 1);
    PlayRules& other = g.start();
    other.setLoadedCode(PlayRules::kRainbowBall);
    g.settleAt(25, 1);
    EXPECT_EQ(other.loadedCode(), PlayRules::kRainbowBall);
    EXPECT_EQ(other.nextCode(), 2);
}

TEST(Scoring, PerBallAdditionsStopAtTheCapBonusesDoNot)
{
    ScoreKeeper s;
    s.setScore(9999995);
    s.addBallPoints(10);
    EXPECT_EQ(s.score(), 9999999);
    s.addBallPoints(30);
    EXPECT_EQ(s.score(), 9999999);
    s.addBonus(500);
    EXPECT_EQ(s.score(), 10000499);
    s.addBallPoints(10);
    EXPECT_EQ(s.score(), 10000499) << "a per-ball addition never lowers a score past the cap";
    s.setScore(2147483000);
    s.addBonus(5000);
    EXPECT_EQ(s.score(), 2147483647) << "saturates instead of overflowing";
}

TEST(Scoring, LabelPoolSkipsLabelsWhileAllThirtyFlyWithoutLosingPoints)
{
    PlayFixture f;
    holdRow(f);
    f.put(14, 1);
    f.put(15, 1);
    for (int cell = 20; cell < 60; ++cell) f.put(cell, 3); // 40 balls hanging from 14 and 15
    PlayRules& rules = f.start();
    f.settleAt(16, 1);
    ASSERT_GE(f.runUntilIdle(), 0);
    EXPECT_EQ(f.count(PlayEventKind::BallDropStarted), 40);
    // The 40 "30" labels all start when the fades end, while three "10" labels still
    // fly: 27 are shown, 13 skipped, and every ball scores.
    int thirties = 0;
    for (const LoggedEvent& e : f.of(PlayEventKind::ScoreLabel)) thirties += e.event.value == 30;
    EXPECT_EQ(thirties, 27);
    EXPECT_EQ(f.count(PlayEventKind::ScoreLabel), 30);
    EXPECT_EQ(rules.scores().score(), 40 * 30 + 3 * 10);

    ScoreKeeper pool;
    for (int i = 0; i < ScoreKeeper::kLabelCount; ++i) EXPECT_EQ(pool.takeLabel(0, 300), i);
    EXPECT_EQ(pool.takeLabel(100, 400), -1);
    EXPECT_EQ(pool.takeLabel(300, 600), 0) << "free again once its flight has ended";
}

TEST(PowerGauge, ChargesPerRemovedBallAndWaitsWhenFull)
{
    PlayFixture f;
    holdRow(f);
    for (int i = 0; i < 3; ++i) f.put(10 + i, 1);
    PlayConfig config;
    config.powerNeeded = 4;
    PlayRules& rules = f.start(20, config);
    f.settleAt(13, 1);
    ASSERT_GE(f.runUntilIdle(), 0);
    const auto rings = f.of(PlayEventKind::PowerRing);
    ASSERT_EQ(rings.size(), 4u);
    EXPECT_EQ(rings[0].event.value, 25);
    EXPECT_EQ(rings[2].event.value, 75);
    EXPECT_EQ(rings[3].event.value, 0); // full: the ring starts again
    EXPECT_EQ(f.count(PlayEventKind::PowerFull), 1);
    EXPECT_TRUE(rules.scores().powerGlow());
    // While the glow shows, removed balls do not charge the gauge.
    f.put(10, 3);
    f.put(11, 3);
    rules.nodes().create(10);
    rules.nodes().create(11);
    f.settleAt(20, 3);
    ASSERT_GE(f.runUntilIdle(), 0);
    EXPECT_EQ(f.count(PlayEventKind::PowerRing), 4);
    rules.scores().hidePowerGlow();
    EXPECT_EQ(rules.scores().powerCount(), 0);
}

TEST(PowerGauge, ChallengeHasNone)
{
    PlayFixture f;
    holdRow(f);
    for (int i = 0; i < 3; ++i) f.put(10 + i, 1);
    PlayConfig challenge;
    challenge.powerGauge = false;
    f.start(20, challenge);
    f.settleAt(13, 1);
    ASSERT_GE(f.runUntilIdle(), 0);
    EXPECT_EQ(f.count(PlayEventKind::PowerRing), 0);
}

} // namespace
} // namespace game::test
