// The flying ball: launch velocity, wall bounces, leaving the window, the ceiling, the
// choice of the cell, touching two balls in one frame, and the elastic bump.
#include "PlayFixture.h"

#include <algorithm>
#include <set>

namespace game::test {
namespace {

TEST(Flight, LaunchVelocityIsThirtyPointsPerFrameAndAlwaysUp)
{
    PlayFixture f;
    PlayRules& rules = f.start();
    struct Case {
        engine::Vec2 target;
        float vx, vy, angle;
    } const cases[] = {
        {{240, 600}, 0.0f, 30.0f, 0.0f},
        {{540, 442}, 21.2132f, 21.2132f, 45.0f},
        {{-60, 442}, -21.2132f, 21.2132f, -45.0f},
        {{540, -158}, 21.2132f, 21.2132f, 45.0f}, // a point below still sends the ball up
        {{240, 142}, 0.0f, 0.0f, 0.0f},           // on the shooter: no direction at all
    };
    for (const Case& c : cases) {
        const float angle = rules.flight().aimVelocityAt(c.target);
        EXPECT_NEAR(rules.flight().velocity().x, c.vx, 1e-3f) << c.target.x << "," << c.target.y;
        EXPECT_NEAR(rules.flight().velocity().y, c.vy, 1e-3f);
        EXPECT_NEAR(angle, c.angle, 1e-3f);
    }
    // A ball never rises slower than 0.1 * fScaleX per frame.
    rules.flight().launch({240, 300}, {30, 0}, 1);
    f.stepFrames(1);
    EXPECT_FLOAT_EQ(rules.flyingBallPosition().y, 300.1f);
}

TEST(Flight, BouncesOffBothWallsWithSoundFifteen)
{
    PlayFixture f;
    PlayRules& rules = f.start();
    rules.setLoadedCode(1);
    ASSERT_TRUE(rules.shooter().fire({240 + 300, 142 + 173.205f})); // 30 degrees
    ASSERT_GE(f.runUntilIdle(), 0);
    const auto bounces = f.of(PlayEventKind::WallBounce);
    ASSERT_EQ(bounces.size(), 3u);
    EXPECT_FLOAT_EQ(bounces[0].event.point.x, 453.75f); // W - left limit
    EXPECT_FLOAT_EQ(bounces[1].event.point.x, 26.25f);  // left limit
    EXPECT_FLOAT_EQ(bounces[2].event.point.x, 453.75f);
    EXPECT_EQ(countSound(f, 15), 3);
    // The empty board lets it reach the ceiling.
    EXPECT_EQ(f.of(PlayEventKind::BallSnapped).at(0).event.value, static_cast<int>(SnapKind::Ceiling));
}

TEST(Flight, PiercingBallGoesThroughTheSideWall)
{
    PlayFixture f;
    PlayRules& rules = f.start(5);
    f.shoot({240 + 300, 142 + 173.205f}, PlayRules::kPiercingBall);
    ASSERT_GE(f.runUntilIdle(), 0);
    EXPECT_EQ(f.count(PlayEventKind::WallBounce), 0);
    ASSERT_EQ(f.count(PlayEventKind::BallLeftWindow), 1);
    EXPECT_GT(f.of(PlayEventKind::BallLeftWindow)[0].event.point.x, 480.0f + 22.5f);
    EXPECT_FALSE(rules.flyingNodePresent());
    EXPECT_TRUE(rules.shooter().turnFinished());
    EXPECT_EQ(f.count(PlayEventKind::BallSnapped), 0);
}

TEST(Flight, LeavingTheWindowWithNoShotsLeftStartsTheLossCheck)
{
    PlayFixture f;
    PlayRules& rules = f.start(1);
    f.shoot({240 + 300, 142 + 173.205f}, PlayRules::kPiercingBall);
    f.stepFrames(120);
    ASSERT_EQ(f.count(PlayEventKind::BallLeftWindow), 1);
    ASSERT_EQ(f.count(PlayEventKind::OutOfShots), 1);
    EXPECT_EQ(f.of(PlayEventKind::OutOfShots)[0].frame - f.of(PlayEventKind::BallLeftWindow)[0].frame, 90);
    EXPECT_EQ(rules.shotsLeft(), 0);
}

TEST(Flight, ChallengeHasNoCeilingAndEndsAtOnce)
{
    PlayFixture f;
    PlayConfig challenge;
    challenge.ceilingSnaps = false;
    challenge.outOfShotsDelay = 0.0;
    PlayRules& rules = f.start(1, challenge);
    ASSERT_TRUE(rules.shooter().fire(PlayFixture::straightUp()));
    f.stepFrames(40);
    EXPECT_EQ(f.count(PlayEventKind::BallSnapped), 0);
    ASSERT_EQ(f.count(PlayEventKind::BallLeftWindow), 1);
    ASSERT_EQ(f.count(PlayEventKind::OutOfShots), 1);
    EXPECT_EQ(f.of(PlayEventKind::OutOfShots)[0].frame, f.of(PlayEventKind::BallLeftWindow)[0].frame);
}

TEST(Flight, CeilingSnapTakesTheNearestColumnOrItsNearestFreeNeighbour)
{
    // A straight shot reaches y = 802 at x = 240: column 4.75 rounds to 5. Cells that still
    // have a node (a ball bursting away: logical 0, node present) are not free.
    struct Case {
        const char* name;
        std::vector<int> takenNodes;
        int expected; // -1: flies on and leaves the window
    } const cases[] = {
        {"free cell", {}, 5},
        {"column 5 still shown: nearest free neighbour in angle (170 deg -> left)", {5}, 4},
        {"left taken too: 240 deg beats 300 and 0", {4, 5}, 14},
        {"no free neighbour: flies on", {4, 5, 6, 14, 15}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayFixture f;
        PlayRules& rules = f.start();
        for (int cell : c.takenNodes) {
            f.board.setDisplay(cell, 3);
            rules.nodes().create(cell);
        }
        f.shoot(PlayFixture::straightUp(), 2);
        f.stepFrames(40);
        EXPECT_EQ(f.snappedCell(), c.expected);
        if (c.expected >= 0) {
            EXPECT_EQ(f.of(PlayEventKind::BallSnapped)[0].event.code, 2);
            EXPECT_EQ(f.of(PlayEventKind::BallSnapped)[0].frame, 22);
        } else {
            EXPECT_EQ(f.count(PlayEventKind::BallLeftWindow), 1);
        }
    }
}

TEST(Flight, TheCeilingCatchesABallThatCrossesItAndTheWindowEdgeInOneStep)
{
    // The board top is the window's top (800); the ball is r = 22.5 wide. From just below
    // the ceiling a 30-point step ends past 822.5, out of the window: the ceiling still
    // catches it. When the ceiling has no room the ball is lost, once, and not kept aloft.
    struct Case {
        const char* name;
        float fromY;
        std::vector<int> takenNodes;
        int expected; // -1: lost
    } const cases[] = {
        {"one step from well below: 795 -> 825", 795.0f, {}, 5},
        {"right at the ceiling: 800 -> 830", 800.0f, {}, 5},
        {"inside the window after the step: 780 -> 810", 780.0f, {}, 5},
        {"no room at the ceiling", 795.0f, {4, 5, 6, 14, 15}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayFixture f;
        PlayRules& rules = f.start();
        for (int cell : c.takenNodes) {
            f.board.setDisplay(cell, 3);
            rules.nodes().create(cell);
        }
        rules.flight().launch({240.0f, c.fromY}, {0.0f, 30.0f}, 2);
        f.collect();
        f.stepFrames(3);
        EXPECT_EQ(f.snappedCell(), c.expected);
        EXPECT_EQ(f.count(PlayEventKind::BallLeftWindow), c.expected < 0 ? 1 : 0);
        EXPECT_FALSE(rules.flying());
        if (c.expected >= 0) {
            EXPECT_EQ(f.board.logical(c.expected), 2);
        }
    }
}

TEST(Flight, BombItemBallAtTheCeilingStaysAsABombBall)
{
    PlayFixture f;
    f.start();
    f.shoot(PlayFixture::straightUp(), PlayRules::kBombItemBall);
    f.stepFrames(40);
    ASSERT_EQ(f.snappedCell(), 5);
    EXPECT_EQ(f.board.logical(5), PlayRules::kBombBall);
    EXPECT_EQ(f.board.display(5), PlayRules::kBombBall);
}

TEST(GetNearestValue, ClosestFreeNeighbourInAngleLowerDirectionOnTies)
{
    // Cell 44: row 4 (even), column 4, centre (206.25, 644.12). Its neighbours by
    // direction: 45, 34, 33, 43, 53, 54.
    struct Case {
        const char* name;
        engine::Vec2 offset;    // ball position relative to the cell centre
        std::vector<int> taken; // neighbours with a node
        int expected;
    } const cases[] = {
        {"straight below: 240 and 300 tie, 240 wins", {0, -30}, {}, 53},
        {"straight below, 240 taken", {0, -30}, {53}, 54},
        {"straight above: 60 and 120 tie, 60 wins", {0, 30}, {}, 34},
        {"right", {30, 0}, {}, 45},
        {"left", {-30, 0}, {}, 43},
        {"below right (315)", {20, -20}, {}, 54},
        {"below right, 300 taken: 0 beats 240", {20, -20}, {54}, 45},
        {"every neighbour taken", {0, -30}, {45, 34, 33, 43, 53, 54}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayFixture f;
        f.put(44, 1);
        PlayRules& rules = f.start();
        for (int cell : c.taken) rules.nodes().create(cell);
        const engine::Vec2 q = rules.cellCentre(44);
        EXPECT_EQ(rules.flight().freeNeighbourToward(44, q, q + c.offset), c.expected);
    }
    // Off the board's left edge the missing neighbour is skipped.
    PlayFixture f;
    PlayRules& rules = f.start();
    const engine::Vec2 q = rules.cellCentre(40);
    EXPECT_EQ(rules.flight().freeNeighbourToward(40, q, q + engine::Vec2{0, -30}), 50);
}

// Row 0 full of colour 2 holds two colour-1 balls in row 1 (cells 14 and 15). A straight
// shot at x = 240 is within one diameter of both in the same frame (y = 742).
void twoBallsFixture(PlayFixture& f)
{
    f.fillRow(0, 2);
    f.put(14, 1);
    f.put(15, 1);
}

TEST(Flight, TouchingTwoBallsInOneFrameSettlesNextToTheHigherCellAndBumpsBoth)
{
    PlayFixture f;
    twoBallsFixture(f);
    PlayRules& rules = f.start();
    // The cell between them is still taken by a fading node, so the two balls would
    // give different cells: 26 next to cell 15, 24 next to cell 14.
    rules.nodes().create(25);
    f.shoot(PlayFixture::straightUp(), 4);
    f.stepFrames(25);
    ASSERT_EQ(f.count(PlayEventKind::BallSnapped), 1);
    const LoggedEvent snap = f.of(PlayEventKind::BallSnapped)[0];
    EXPECT_EQ(snap.event.cell, 26);
    EXPECT_EQ(snap.event.value, static_cast<int>(SnapKind::Touch));
    EXPECT_EQ(snap.event.point.y, 742.0f);
    std::set<int> bumped;
    for (const LoggedEvent& e : f.of(PlayEventKind::BallBumped)) {
        EXPECT_EQ(e.frame, snap.frame);
        bumped.insert(e.event.cell);
    }
    EXPECT_TRUE(bumped.count(14));
    EXPECT_TRUE(bumped.count(15));
    EXPECT_FALSE(bumped.count(26)) << "the new ball is still moving into its cell";
    EXPECT_EQ(f.board.logical(26), 4);
}

TEST(Flight, BumpPushesForwardAndFadesWithTheAngle)
{
    PlayFixture f;
    twoBallsFixture(f);
    f.start();
    f.shoot(PlayFixture::straightUp(), 4);
    f.stepFrames(25);
    const auto bumps = f.of(PlayEventKind::BallBumped);
    ASSERT_FALSE(bumps.empty());
    // The touched ball is pushed at full speed, directly away from the ball; its
    // neighbours less, by the cosine of the angle.
    float strongest = 0.0f;
    for (const LoggedEvent& e : bumps) {
        const float len = e.event.vec.length();
        EXPECT_LE(len, 30.0f + 1e-3f);
        strongest = std::max(strongest, len);
    }
    EXPECT_GT(strongest, 29.0f);
    // A bump spreads at most three balls deep, each ball once.
    std::set<int> cells;
    for (const LoggedEvent& e : bumps) EXPECT_TRUE(cells.insert(e.event.cell).second) << e.event.cell;
}

TEST(Flight, SettledStepRemovesTheFlyingNodeAfterTheSnapAnimation)
{
    struct Case {
        const char* name;
        bool ceiling;
        int frames;
    } const cases[] = {{"touch: 0.3 s", false, 18}, {"ceiling: 0.2 s", true, 12}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayFixture f;
        if (!c.ceiling) twoBallsFixture(f);
        PlayRules& rules = f.start();
        f.shoot(PlayFixture::straightUp(), 4);
        f.stepFrames(60);
        ASSERT_EQ(f.count(PlayEventKind::BallSettledStep), 1);
        EXPECT_EQ(f.of(PlayEventKind::BallSettledStep)[0].frame - f.of(PlayEventKind::BallSnapped)[0].frame,
                  c.frames);
        EXPECT_EQ(f.of(PlayEventKind::FlyingBallRemoved)[0].frame,
                  f.of(PlayEventKind::BallSettledStep)[0].frame);
        EXPECT_TRUE(rules.shooter().canFire(PlayFixture::straightUp()));
    }
}

} // namespace
} // namespace game::test
