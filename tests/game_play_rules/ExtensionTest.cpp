// The places where special balls, items, cats, the boss and the descent plug in: each hook
// runs where its rule needs it, gets the part it extends, and can change what the shared
// rules do next.
#include "PlayFixture.h"

#include <algorithm>

namespace game::test {
namespace {

// A coin ball done the way the special-balls rules will do it: touched, it leaves the
// board and the flying ball flies on.
class CoinTouch : public FlightExtension {
public:
    std::unique_ptr<PlayExtension> clone() const override { return std::make_unique<CoinTouch>(*this); }
    TouchResult onBallTouched(Flight& flight, int cell, engine::Vec2) override
    {
        PlayRules& rules = flight.rules();
        if (!flight.flying() || rules.board().logical(cell) != BallCode::kCoin) return TouchResult::Ordinary;
        rules.emit(PlayEvent::coinFlight(cell, BallCode::kCoin, 1, rules.cellCentre(cell)));
        rules.nodes().remove(cell);
        rules.board().setBoth(cell, 0);
        rules.matcher().releaseBall(cell, rules.cellCentre(cell));
        rules.matcher().dropLooseBalls();
        return TouchResult::EndCheck;
    }
};

// One extension on all three parts.
class Recorder : public ShooterExtension, public FlightExtension, public MatcherExtension {
public:
    std::unique_ptr<PlayExtension> clone() const override { return std::make_unique<Recorder>(*this); }
    std::vector<int> released, beforeSearch, settledSteps, bursting;
    int looseChecks = 0, shots = 0, frames = 0;
    bool blockFiring = false;
    int keep = -1;

    void onBallReleased(Matcher&, int cell, engine::Vec2) override { released.push_back(cell); }
    void beforeGroupSearch(Matcher&, int cell) override { beforeSearch.push_back(cell); }
    void onBallSettledStep(Flight&, int cell) override { settledSteps.push_back(cell); }
    void onBallBursting(Matcher&, int cell) override { bursting.push_back(cell); }
    void onLooseBallCheck(Matcher&) override { ++looseChecks; }
    void onShotFired(Shooter&) override { ++shots; }
    void afterFlightStep(Flight&) override { ++frames; }
    bool allowsFiring(const Shooter&) const override { return !blockFiring; }
    bool keepsNode(const Matcher&, int cell) const override { return cell == keep; }
};

TEST(Extensions, CoinTouchLetsTheBallFlyOnAndSettleLater)
{
    PlayFixture f;
    f.fillRow(0, 2);
    f.put(14, PlayRules::kCoinBall); // in the way of a straight shot
    PlayRules& rules = f.start();
    rules.addExtension(std::make_unique<CoinTouch>());
    f.shoot(PlayFixture::straightUp(), 3);
    ASSERT_GE(f.runUntilIdle(), 0);
    EXPECT_EQ(f.count(PlayEventKind::CoinFlight), 1);
    // It flew on to the row-0 balls above (cells 5 and 4 in the next frame) and settled
    // under cell 5, in the cell the coin has just left.
    EXPECT_EQ(f.snappedCell(), 14);
    EXPECT_EQ(f.board.logical(14), 3);
    EXPECT_GT(f.of(PlayEventKind::BallSnapped)[0].frame, f.of(PlayEventKind::CoinFlight)[0].frame);
}

TEST(Extensions, HooksRunWhereTheirRulesNeedThem)
{
    PlayFixture f;
    f.fillRow(0, 2);
    f.put(14, 1);
    f.put(15, 1);
    f.put(24, 4); // drops when 14 bursts
    PlayRules& rules = f.start();
    Recorder& rec = rules.addExtension(std::make_unique<Recorder>());
    rec.keep = 15; // as if a boss spread ball were landing there
    f.shoot(PlayFixture::straightUp(), 1);
    ASSERT_GE(f.runUntilIdle(), 0);
    EXPECT_EQ(rec.shots, 1);
    EXPECT_GT(rec.frames, 20);
    EXPECT_EQ(rec.beforeSearch, std::vector<int>({25}));
    EXPECT_EQ(rec.settledSteps, std::vector<int>({25}));
    EXPECT_EQ(rec.looseChecks, 1);
    EXPECT_EQ(rec.bursting, std::vector<int>({25, 15, 14}));
    // Every removed ball releases what it carries: the dropped one first, then the group.
    EXPECT_EQ(rec.released, std::vector<int>({24, 25, 15, 14}));
    // The kept node stays on screen; the rest go.
    EXPECT_TRUE(rules.nodes().has(15));
    EXPECT_FALSE(rules.nodes().has(14));

    rec.blockFiring = true;
    EXPECT_FALSE(rules.shooter().fire(PlayFixture::straightUp()));
}

class BossWall : public FlightExtension {
public:
    std::unique_ptr<PlayExtension> clone() const override { return std::make_unique<BossWall>(*this); }
    bool onCollisionBeforeScan(Flight& flight, engine::Vec2 p) override
    {
        if (p.y < 500.0f) return false;
        flight.removeFlyingBall();
        return true;
    }
};

TEST(Extensions, TheBossHookRunsBeforeTheScanAndCanTakeTheBall)
{
    PlayFixture f;
    f.fillRow(0, 2);
    f.put(14, 1);
    PlayRules& rules = f.start();
    rules.addExtension(std::make_unique<BossWall>());
    f.shoot(PlayFixture::straightUp(), 1);
    f.stepFrames(30);
    EXPECT_EQ(f.count(PlayEventKind::BallSnapped), 0);
    EXPECT_EQ(f.count(PlayEventKind::FlyingBallRemoved), 1);
    EXPECT_TRUE(rules.shooter().canFire(PlayFixture::straightUp()));
}

class Hammer : public ShooterExtension {
public:
    bool selected = true;
    std::vector<TouchPhase> phases;
    std::unique_ptr<PlayExtension> clone() const override { return std::make_unique<Hammer>(*this); }
    bool ownsTouches(const Shooter&) const override { return selected; }
    void onTouch(Shooter&, TouchPhase phase, engine::Vec2) override { phases.push_back(phase); }
};

TEST(Extensions, ASelectedBoardToolTakesTheTouchesAboveTheShooterArea)
{
    PlayFixture f;
    f.fillRow(0, 2);
    PlayRules& rules = f.start();
    Hammer& hammer = rules.addExtension(std::make_unique<Hammer>());
    rules.shooter().setTurnFinished(true);
    rules.touchBegan({240, 500});
    rules.touchMoved({250, 510});
    rules.touchEnded({250, 510});
    EXPECT_EQ(hammer.phases,
              std::vector<TouchPhase>({TouchPhase::Began, TouchPhase::Moved, TouchPhase::Ended}));
    EXPECT_FALSE(rules.flying());
    EXPECT_TRUE(rules.hintDots().empty());
    EXPECT_FALSE(rules.shooter().turnFinished()) << "the tool's effect finishes the turn";
    // The next-ball tap still swaps.
    rules.touchBegan({96, 142});
    rules.touchEnded({96, 142});
    f.collect();
    EXPECT_EQ(f.count(PlayEventKind::SwapBalls), 1);
    EXPECT_EQ(hammer.phases.size(), 3u);
}

} // namespace
} // namespace game::test
