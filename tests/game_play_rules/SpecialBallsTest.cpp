// The special balls of a layout: water and clear water, hex, coin, broken, lightning and
// bomb balls, with the timing of their step-by-step effects and the board they leave.
#include "SpecialsFixture.h"

#include <set>

namespace game::test {
namespace {

TEST(WaterBall, RecoloursItsRowOutwardsOneColumnPerStepSpecialBallsIncluded)
{
    SpecialsFixture f;
    holdRow(f);
    // Row 1: the water ball (colour 5) at column 4, a coin, a bomb and an obstacle in it.
    const int row[10] = {1, 16, 3, 20, 12, 21, 0, 4, 6, 3};
    for (int c = 0; c < 10; ++c) f.put(cell(1, c), row[c]);
    PlayRules& rules = f.startWithSpecials();
    f.shootAt(cell(1, 4), 7);
    ASSERT_GE(f.runUntilSettled(), 0);

    for (int c = 0; c < 10; ++c) {
        if (row[c] == 0) continue;
        EXPECT_EQ(f.board.logical(cell(1, c)), 5) << "column " << c;
        EXPECT_EQ(f.board.display(cell(1, c)), 5) << "column " << c;
    }
    EXPECT_EQ(f.board.logical(cell(1, 6)), 0); // the gap stays empty
    EXPECT_EQ(countSound(f, 16), 1);
    // The touched ball changes in the frame of the touch, before the flying ball settles;
    // every other ball 0.06 s per column further out.
    const auto touched = f.ofCell(PlayEventKind::BallRecoloured, cell(1, 4));
    ASSERT_EQ(touched.size(), 1u);
    const int t0 = touched[0].frame;
    EXPECT_EQ(f.of(PlayEventKind::BallSnapped)[0].frame, t0);
    for (int c = 0; c < 10; ++c) {
        if (c == 4 || row[c] == 0) continue;
        const auto changed = f.ofCell(PlayEventKind::BallRecoloured, cell(1, c));
        ASSERT_EQ(changed.size(), 1u) << "column " << c;
        EXPECT_NEAR((changed[0].frame - t0) / 60.0, 0.06 * std::abs(c - 4), 1.0 / 60) << "column " << c;
    }
    // Nothing in the row exploded or paid out: recolouring is not a touch.
    EXPECT_EQ(f.count(PlayEventKind::BombBlast), 0);
    EXPECT_EQ(f.count(PlayEventKind::CoinFlight), 0);
    f.expectBoardAgreesWithNodes();
    (void)rules;
}

struct WaterCase {
    const char* name;
    int touched;
    int flying;
    int expected; // the row's colour afterwards (the touched code when unchanged)
};

class WaterTouch : public testing::TestWithParam<WaterCase> {};

TEST_P(WaterTouch, TakesTheColourItsRuleGives)
{
    const WaterCase& c = GetParam();
    SpecialsFixture f;
    holdRow(f);
    f.put(cell(1, 3), 1);
    f.put(cell(1, 4), c.touched);
    f.put(cell(1, 5), 6);
    f.startWithSpecials();
    f.shootAt(cell(1, 4), c.flying);
    ASSERT_GE(f.runUntilSettled(), 0);
    EXPECT_EQ(f.board.logical(cell(1, 4)), c.expected);
    if (c.expected != c.touched) {
        EXPECT_EQ(f.board.logical(cell(1, 3)), c.expected);
        EXPECT_EQ(f.board.logical(cell(1, 5)), c.expected);
    } else {
        EXPECT_EQ(f.count(PlayEventKind::BallRecoloured), 0);
    }
    // Only a water ball makes its sound.
    EXPECT_EQ(countSound(f, 16), c.touched == 19 ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(Balls, WaterTouch,
                         testing::Values(WaterCase{"WaterTakesItsOwnColour", 12, 3, 5},
                                         WaterCase{"WaterWithTheRainbowBall", 12, 35, 5},
                                         WaterCase{"ClearWaterTakesTheShotsColour", 19, 3, 3},
                                         WaterCase{"ClearWaterIgnoresTheRainbowBall", 19, 35, 19}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(HexBall, TakesTheColourOfABurstingNeighbour)
{
    SpecialsFixture f;
    holdRow(f);
    f.put(cell(1, 3), 4);
    f.put(cell(1, 4), 4);
    f.put(cell(1, 5), 15); // hex, next to (1, 4)
    PlayRules& rules = f.startWithSpecials();
    f.settleAt(cell(2, 3), 4); // touches (1, 3) and (1, 4): a group of three
    ASSERT_GE(f.runUntilSettled(), 0);
    EXPECT_EQ(f.board.logical(cell(1, 5)), 4);
    EXPECT_EQ(f.board.display(cell(1, 5)), 4);
    EXPECT_TRUE(rules.nodes().has(cell(1, 5)));
    EXPECT_EQ(f.ofCell(PlayEventKind::BallRecoloured, cell(1, 5)).size(), 1u);
}

TEST(LightningBall, ASettledBallNextToItClearsTheRowAndNotTheBrokenBall)
{
    SpecialsFixture f;
    holdRow(f);
    f.fillRow(1, 3);
    f.put(cell(1, 5), 18); // lightning
    f.put(cell(2, 4), 17); // a broken ball next to the same cell
    PlayRules& rules = f.startWithSpecials();
    // (2, 5) touches the lightning ball (1, 5) and the broken ball (2, 4).
    const int s = cell(2, 5);
    f.settleAt(s, 6);
    for (int c = 0; c < 10; ++c) EXPECT_EQ(f.board.logical(cell(1, c)), 0) << c; // at once
    ASSERT_GE(f.runUntilSettled(), 0);

    EXPECT_EQ(countSound(f, 10), 1);
    ASSERT_EQ(f.count(PlayEventKind::LightningLine), 1);
    EXPECT_EQ(f.of(PlayEventKind::LightningLine)[0].event.value, 1);
    // Ten balls struck, 20 each, one column per 0.04 s.
    std::vector<LoggedEvent> struck;
    for (const LoggedEvent& e : f.of(PlayEventKind::BallBurst))
        if (Board::rowOf(e.event.cell) == 1) struck.push_back(e);
    ASSERT_EQ(struck.size(), 10u);
    for (int c = 0; c < 10; ++c) EXPECT_EQ(struck[c].event.cell, cell(1, c));
    EXPECT_NEAR((struck[9].frame - struck[0].frame) / 60.0, 0.36, 1.0 / 60);
    // The broken ball was not triggered; with row 1 gone it fell with the settled ball.
    EXPECT_EQ(f.count(PlayEventKind::BallGrown), 0);
    EXPECT_TRUE(f.ofCell(PlayEventKind::BallRecoloured, cell(2, 4)).empty());
    EXPECT_EQ(f.board.logical(cell(2, 4)), 0);
    EXPECT_EQ(f.board.logical(s), 0);
    EXPECT_EQ(rules.scores().score(), 10 * 20 + 2 * 30);
    EXPECT_TRUE(rules.shooter().turnFinished());
    f.expectBoardAgreesWithNodes();
}

TEST(BrokenBall, TakesTheSettledColourAndFillsItsEmptyRingOneCellAtATime)
{
    SpecialsFixture f;
    holdRow(f);
    const int b = cell(1, 4);
    f.put(b, 17);
    PlayRules& rules = f.startWithSpecials();
    // Settle below-right of the broken ball (direction 5 from it); its other free cells fill.
    const int s = Board::getNextBallWithDirection(b, 5);
    f.settleAt(s, 3);
    EXPECT_EQ(f.board.logical(b), 3); // at once
    ASSERT_GE(f.runUntilSettled(), 0);

    std::vector<int> expected;
    for (int dir = 0; dir < 6; ++dir) {
        const int n = Board::getNextBallWithDirection(b, dir);
        if (n != Board::kNoCell && n != s && !(Board::rowOf(n) == 0)) expected.push_back(n);
    }
    const auto grown = f.of(PlayEventKind::BallGrown);
    std::vector<int> grownCells;
    for (const LoggedEvent& e : grown) grownCells.push_back(e.event.cell);
    EXPECT_EQ(grownCells, expected); // direction order, taken cells skipped
    ASSERT_FALSE(grown.empty());
    EXPECT_LE(grown[0].frame, 4); // the first tick, 0.04 s after the settle
    for (int n : expected) {
        EXPECT_EQ(f.board.logical(n), 3);
        EXPECT_TRUE(rules.nodes().has(n));
    }
    // The settled ball made a pair with the broken ball before the ring appeared: no burst.
    EXPECT_EQ(f.count(PlayEventKind::BallBurst), 0);
    f.expectBoardAgreesWithNodes();
}

TEST(BrokenBall, OnlyTheFirstInDirectionOrderAndOnlyForAColour)
{
    SpecialsFixture f;
    holdRow(f);
    f.put(cell(1, 4), 17);
    f.put(cell(1, 5), 17);
    PlayRules& rules = f.startWithSpecials();
    // (2, 4) in an even row touches (1, 4) in direction 1 and ... take the cell below both.
    const int s = Board::getNextBallWithDirection(cell(1, 4), 5);
    ASSERT_EQ(Board::getNextBallWithDirection(s, 1), cell(1, 5));
    f.settleAt(s, 2);
    ASSERT_GE(f.runUntilSettled(), 0);
    // Direction 1 (up-right) comes before direction 2 (up-left).
    EXPECT_EQ(f.board.logical(cell(1, 5)), 2);
    EXPECT_EQ(f.board.logical(cell(1, 4)), 17);

    SpecialsFixture g;
    holdRow(g);
    g.put(cell(1, 4), 17);
    g.startWithSpecials();
    g.settleAt(Board::getNextBallWithDirection(cell(1, 4), 5), 21); // an obstacle settles
    ASSERT_GE(g.runUntilSettled(), 0);
    EXPECT_EQ(g.board.logical(cell(1, 4)), 17);
    EXPECT_EQ(g.count(PlayEventKind::BallGrown), 0);
    (void)rules;
}

struct BombCase {
    const char* name;
    int neighbours; // of the six, in direction order, that hold a ball
    int praiseTier;
    int bonus;
};

class BombPraise : public testing::TestWithParam<BombCase> {};

TEST_P(BombPraise, PraiseByTheLengthOfItsList)
{
    const BombCase& c = GetParam();
    SpecialsFixture f;
    holdRow(f);
    const int bomb = cell(3, 4);
    // (1, 5) and (2, 5), the bomb's neighbour in direction 1, hold it from above.
    f.put(cell(1, 5), 6);
    f.put(cell(2, 5), 6);
    f.put(bomb, 20);
    int placed = 0;
    for (int dir = 0; dir < 6 && placed < c.neighbours; ++dir) {
        const int n = Board::getNextBallWithDirection(bomb, dir);
        if (f.board.logical(n) == 0) f.put(n, 4);
        ++placed;
    }
    PlayRules& rules = f.startWithSpecials();
    const int before = rules.scores().score();
    f.specials->explodeBomb(rules, bomb);
    ASSERT_GE(f.runUntilSettled(), 0);

    const int listed = 1 + c.neighbours;
    EXPECT_EQ(f.specials->bombRunner().list().count, listed);
    EXPECT_EQ(f.count(PlayEventKind::BombBlast), 1);
    const auto praise = f.of(PlayEventKind::Praise);
    if (c.praiseTier == 0) {
        EXPECT_TRUE(praise.empty());
    } else {
        ASSERT_EQ(praise.size(), 1u);
        EXPECT_EQ(praise[0].event.value, c.praiseTier);
    }
    const int drops = f.count(PlayEventKind::BallDropStarted);
    EXPECT_EQ(rules.scores().score() - before, 10 * listed + c.bonus + 30 * drops);
    EXPECT_EQ(rules.scores().comboCount(), 1);
    EXPECT_TRUE(rules.shooter().turnFinished());
    f.expectBoardAgreesWithNodes();
}

INSTANTIATE_TEST_SUITE_P(Bombs, BombPraise,
                         testing::Values(BombCase{"SixNeighbours", 6, 2, 100},
                                         BombCase{"ThreeNeighbours", 3, 1, 50},
                                         BombCase{"TwoNeighbours", 2, 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BombBall, AFlyingBallThatTouchesItIsUsedUpAndSetsItOff)
{
    SpecialsFixture f;
    holdRow(f);
    const int bomb = cell(1, 4);
    f.put(bomb, 20);
    PlayRules& rules = f.startWithSpecials(5);
    f.shootAt(bomb, 3);
    ASSERT_GE(f.runUntilSettled(), 0);
    EXPECT_EQ(f.count(PlayEventKind::BallSnapped), 0);
    EXPECT_EQ(f.count(PlayEventKind::FlyingBallRemoved), 1);
    EXPECT_EQ(f.count(PlayEventKind::BombBlast), 1);
    EXPECT_EQ(f.board.logical(bomb), 0);
    EXPECT_EQ(rules.shotsLeft(), 4);
    EXPECT_FALSE(rules.flyingNodePresent());
    f.expectBoardAgreesWithNodes();
}

TEST(BombBall, AChainedBombExplodesInTurnAndTheFirstListIsClearedWithoutScore)
{
    SpecialsFixture f;
    holdRow(f);
    f.fillRow(1, 6);
    f.fillRow(2, 6);
    const int first = cell(3, 4);
    const int second = Board::getNextBallWithDirection(first, 0); // (3, 5), listed second
    f.fillRow(3, 4);
    f.put(first, 20);
    f.put(second, 20);
    PlayRules& rules = f.startWithSpecials();
    f.specials->explodeBomb(rules, first);
    ASSERT_GE(f.runUntilSettled(), 0);

    const auto blasts = f.of(PlayEventKind::BombBlast);
    ASSERT_EQ(blasts.size(), 2u);
    EXPECT_EQ(blasts[0].event.cell, first);
    EXPECT_EQ(blasts[1].event.cell, second);
    // Each ball is scored at most once, and every ball of both lists is gone.
    std::set<int> scored;
    for (const LoggedEvent& e : f.of(PlayEventKind::BallBurst))
        EXPECT_TRUE(scored.insert(e.event.cell).second);
    for (int dir = -1; dir < 6; ++dir) {
        const int a = dir < 0 ? first : Board::getNextBallWithDirection(first, dir);
        const int b = dir < 0 ? second : Board::getNextBallWithDirection(second, dir);
        EXPECT_EQ(f.board.logical(a), 0) << a;
        EXPECT_EQ(f.board.logical(b), 0) << b;
    }
    // The first bomb's cells after the chained one went in the sweep, without a burst.
    EXPECT_GT(f.count(PlayEventKind::StaleNodeRemoved), 0);
    EXPECT_EQ(rules.scores().comboCount(), 2);
    f.expectBoardAgreesWithNodes();
}

struct CoinCase {
    const char* name;
    int how; // 0 touched by a flying ball, 1 dropped, 2 blown up
    int z;
};

class CoinBall : public testing::TestWithParam<CoinCase> {};

TEST_P(CoinBall, SendsItsCoinsOnce)
{
    const CoinCase& c = GetParam();
    SpecialsFixture f;
    holdRow(f);
    const int coin = cell(2, 4);
    f.put(cell(1, 4), 5);
    f.put(cell(1, 3), 5);
    f.put(coin, 16); // hangs from (1, 4) and (1, 3)
    if (c.how == 2) f.put(cell(2, 5), 20);
    PlayRules& rules = f.startWithSpecials();
    if (c.how == 0) {
        f.shootAt(coin, 3);
        f.stepFrames(1);
        // The coin went; the same ball flies on.
        for (int i = 0; i < 60 && f.count(PlayEventKind::CoinFlight) == 0; ++i) f.stepFrames(1);
        EXPECT_TRUE(rules.flying());
    } else if (c.how == 1) {
        f.settleAt(cell(2, 3), 5); // bursts (1, 3), (1, 4) and itself: the coin is cut loose
    } else {
        f.specials->explodeBomb(rules, cell(2, 5));
    }
    ASSERT_GE(f.runUntilSettled(), 0);
    const auto flights = f.of(PlayEventKind::CoinFlight);
    ASSERT_EQ(flights.size(), 1u);
    EXPECT_EQ(flights[0].event.value, c.z);
    EXPECT_EQ(flights[0].event.point, rules.cellCentre(coin));
    EXPECT_NE(f.board.logical(coin), 16); // the shot may settle where the coin was
    f.expectBoardAgreesWithNodes();
}

INSTANTIATE_TEST_SUITE_P(Coins, CoinBall,
                         testing::Values(CoinCase{"Touched", 0, 1}, CoinCase{"Dropped", 1, 2},
                                         CoinCase{"BlownUp", 2, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

// Keeps the node of one cell, as the boss does for the cells its spread is flying to.
class GuardCell : public MatcherExtension {
public:
    explicit GuardCell(int cell)
        : cell_(cell)
    {}
    std::unique_ptr<PlayExtension> clone() const override { return std::make_unique<GuardCell>(*this); }
    bool keepsNode(const Matcher&, int cell) const override { return cell == cell_; }

private:
    int cell_;
};

TEST(SpreadGuard, RemovalsScoreAGuardedCellButLeaveItsNode)
{
    // A lightning row and a bomb each reach the guarded cell.
    for (const bool bomb : {false, true}) {
        SCOPED_TRACE(bomb ? "bomb" : "lightning");
        SpecialsFixture f;
        holdRow(f);
        f.fillRow(1, 3);
        const int guarded = cell(1, 6);
        PlayRules& rules = f.startWithSpecials();
        rules.addExtension(std::make_unique<GuardCell>(guarded));
        f.put(cell(1, 5), bomb ? 20 : 18);
        if (bomb) f.specials->explodeBomb(rules, cell(1, 5));
        else f.specials->startLightning(rules, 1, false);
        ASSERT_GE(f.runUntilSettled(), 0);
        EXPECT_TRUE(rules.nodes().has(guarded));
        EXPECT_EQ(f.board.logical(guarded), 0);
        const auto burst = f.ofCell(PlayEventKind::BallBurst, guarded);
        ASSERT_EQ(burst.size(), 1u);
        EXPECT_FALSE(burst[0].event.nodeGoes());
        // Every removed ball scored, the guarded one included.
        EXPECT_EQ(f.count(PlayEventKind::ScoreLabel), f.count(PlayEventKind::BallBurst));
    }
}

TEST(BombItemPattern, TwoRingsClippedByTheWallsAndTheBoard)
{
    // A full board of rows 0-9: the pattern alone decides what is listed.
    SpecialsFixture f;
    for (int r = 0; r < 10; ++r) f.fillRow(r, 3);
    PlayRules& rules = f.startWithSpecials();
    BombRunner runner(999);
    auto listed = [&](int row, int column) {
        runner.listBombItem(rules, cell(row, column));
        return std::vector<int>(runner.list().begin(), runner.list().end());
    };
    // Column 0 of an even row: itself, columns 1-2 of its row, columns 0-1 of the rows one
    // and two above and below.
    EXPECT_EQ(listed(4, 0),
              (std::vector<int>{cell(4, 0), cell(4, 1), cell(4, 2), cell(3, 0), cell(3, 1), cell(5, 0),
                                cell(5, 1), cell(2, 0), cell(2, 1), cell(6, 0), cell(6, 1)}));
    // An odd row leans right; column 9 loses what lies past the wall.
    EXPECT_EQ(listed(5, 9),
              (std::vector<int>{cell(5, 9), cell(5, 7), cell(5, 8), cell(4, 8), cell(4, 9), cell(6, 8),
                                cell(6, 9), cell(3, 8), cell(3, 9), cell(7, 8), cell(7, 9)}));
    EXPECT_EQ(listed(5, 4).size(), 19u);
    EXPECT_EQ(listed(4, 4).size(), 19u);
    // Row 0: nothing above it; empty cells are not listed.
    f.board.setBoth(cell(2, 4), 0);
    EXPECT_EQ(listed(0, 4).size(), 1u + 4 + 4 + 2);
}

} // namespace
} // namespace game::test
