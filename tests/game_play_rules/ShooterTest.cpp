// The loaded and next balls: choosing them, the swap, firing and its preconditions, and
// the last two shots.
#include "PlayFixture.h"

namespace game::test {
namespace {

// Touch points shared by the tests. On a 480-wide screen the next ball's x is 0.2 * 480 = 96.
// kAbove lies in the middle of the width and well over the line at y = 192 below which no shot
// starts, so one point serves both as a valid tap and as a straight-up aim.
constexpr engine::Vec2 kNextBall{96.0f, 142.0f}; // 0.2 W, shooter y
constexpr engine::Vec2 kAbove{240.0f, 600.0f};

// The scan meets 5, 3, 5, 16, 7: a repeated colour keeps its first place and the coin is skipped,
// which gives 5, 3, 7. The dealt codes depend on the seed, so twenty seeds are tried, and even the
// flying code must come from the list before any shot.
TEST(Shooter, ColourListFollowsTheBoardInScanOrder)
{
    for (long seed = 1; seed <= 20; ++seed) {
        PlayFixture f(seed);
        f.put(0, 5);
        f.put(1, 3);
        f.put(2, 5);
        f.put(11, 16); // a coin ball has no colour
        f.put(12, 7);
        PlayRules& rules = f.start();
        ASSERT_EQ(rules.shooter().colourCount(), 3);
        EXPECT_EQ(rules.shooter().colourList()[0], 5);
        EXPECT_EQ(rules.shooter().colourList()[1], 3);
        EXPECT_EQ(rules.shooter().colourList()[2], 7);
        for (int code : {rules.loadedCode(), rules.nextCode(), rules.flight().flyingCode()})
            EXPECT_TRUE(code == 5 || code == 3 || code == 7) << code;
    }
}

// With no colours on the board the deal falls back to the whole range 1 to 7. The 200 shots are
// far more than the 60 fired, so the queue never reaches its last two balls, where dealing ends.
TEST(Shooter, EmptyBoardDealsAnyColour)
{
    PlayFixture f;
    PlayRules& rules = f.start(200);
    // Indexed by colour code, so slot 0 stays unused. The two range assertions must come before
    // the write, since a code above 7 would land outside the array.
    bool seen[8] = {};
    for (int shot = 0; shot < 60; ++shot) {
        ASSERT_GE(rules.nextCode(), 1);
        ASSERT_LE(rules.nextCode(), 7);
        seen[rules.nextCode()] = true;
        // Clear the board between shots so the list stays empty.
        f.board.clear();
        // Board codes and nodes are stored separately, so both are cleared each time to keep them
        // in agreement.
        rules.nodes().clear();
        rules.shooter().fire(kAbove);
        f.runUntilIdle();
        f.board.clear();
        rules.nodes().clear();
    }
    int colours = 0;
    for (int c = 1; c <= 7; ++c) colours += seen[c];
    EXPECT_EQ(colours, 7);
}

// One touch from press to release. When swaps and fires are both false, the touch must change
// nothing.
struct SwapCase {
    const char* name;
    engine::Vec2 began;
    engine::Vec2 ended;
    bool swaps;
    bool fires;
};

TEST(Shooter, SwapTouches)
{
    // Both ends of the touch count: a swap must begin and end on the next ball, and a press there
    // that is released above the line does not turn into a shot. The reach is a strict bound, so
    // 39 points away hits and 40 misses.
    const SwapCase cases[] = {
        {"tap on the next ball", kNextBall, {kNextBall.x + 10, kNextBall.y - 10}, true, false},
        {"starts on the next ball, ends above the line", kNextBall, kAbove, false, false},
        {"starts above, ends on the next ball", kAbove, kNextBall, false, false},
        {"plain shot", kAbove, kAbove, false, true},
        {"39 points off is still on the ball", {kNextBall.x + 39, kNextBall.y}, kNextBall, true, false},
        {"40 points off is not", {kNextBall.x + 40, kNextBall.y}, kNextBall, false, false},
    };
    for (const SwapCase& c : cases) {
        SCOPED_TRACE(c.name);
        PlayFixture f;
        for (int cell = 0; cell < 10; ++cell) f.put(cell, 1 + cell % 7);
        PlayRules& rules = f.start();
        rules.setLoadedCode(2);
        const int loaded = rules.loadedCode();
        const int next = rules.nextCode();
        rules.touchBegan(c.began);
        rules.touchEnded(c.ended);
        // The touches run outside a frame step, so their events are gathered by hand before being
        // counted.
        f.collect();
        EXPECT_EQ(f.count(PlayEventKind::SwapBalls), c.swaps ? 1 : 0);
        EXPECT_EQ(rules.flying(), c.fires);
        // This holds in every case, so a press on the next ball that ends elsewhere leaves no
        // request behind for a later touch.
        EXPECT_FALSE(rules.shooter().swapRequested());
        if (c.swaps) {
            EXPECT_EQ(rules.loadedCode(), next);
            EXPECT_EQ(rules.nextCode(), loaded);
            EXPECT_EQ(f.sounds().back(), 5);
        } else if (!c.fires) {
            // A shot is left out here because firing moves the next ball into the loaded place.
            EXPECT_EQ(rules.loadedCode(), loaded);
        }
    }
}

// The index goes with the ball, not the slot: 7 for the loaded piercing ball, -1 once an ordinary
// ball takes its place, and 7 again after the second swap.
TEST(Shooter, SwapCarriesTheItemIndex)
{
    PlayFixture f;
    PlayRules& rules = f.start();
    rules.setLoadedCode(PlayRules::kPiercingBall);
    EXPECT_EQ(rules.shooter().itemIndexOfLoaded(), 7);
    rules.shooter().swapBalls();
    EXPECT_EQ(rules.shooter().itemIndexOfLoaded(), -1);
    EXPECT_EQ(rules.nextCode(), PlayRules::kPiercingBall);
    rules.shooter().swapBalls();
    EXPECT_EQ(rules.shooter().itemIndexOfLoaded(), 7);
}

// Firing shifts the queue by one: loaded becomes flying, next becomes loaded, and a new next is
// dealt from the board. A row of a single colour makes that deal predictable.
TEST(Shooter, FiringMovesTheQueueAndSpendsAShot)
{
    PlayFixture f;
    f.fillRow(0, 4);
    PlayRules& rules = f.start(10);
    const int loaded = rules.loadedCode();
    const int next = rules.nextCode();
    ASSERT_TRUE(rules.shooter().fire(kAbove));
    f.collect();
    EXPECT_EQ(rules.flight().flyingCode(), loaded);
    EXPECT_EQ(rules.loadedCode(), next);
    EXPECT_EQ(rules.nextCode(), 4); // the only colour on the board
    EXPECT_EQ(rules.shotsLeft(), 9);
    EXPECT_EQ(f.sounds().back(), 13);
    ASSERT_EQ(f.count(PlayEventKind::ShotFired), 1);
    const PlayEvent shot = f.of(PlayEventKind::ShotFired)[0].event;
    // The aim point is directly above the shooter, so the whole speed of 30 goes into y.
    EXPECT_FLOAT_EQ(shot.vec.x, 0.0f);
    EXPECT_FLOAT_EQ(shot.vec.y, 30.0f);
    // No second shot while the first ball's node exists.
    EXPECT_FALSE(rules.shooter().canFire(kAbove));
}

// Each case goes through the touch handlers rather than fire(), with one condition changed at a
// time. The line itself is excluded: y = 192 does nothing, y = 192.5 fires.
TEST(Shooter, FiringPreconditions)
{
    struct Case {
        const char* name;
        bool playing;
        int shots;
        engine::Vec2 at;
        bool fires;
    } const cases[] = {
        {"playing, above the line", true, 5, kAbove, true},
        {"not playing yet", false, 5, kAbove, false},
        {"no shots left", true, 0, kAbove, false},
        {"on the shooter-area line (y = 192)", true, 5, {240, 192}, false},
        {"just above the line", true, 5, {240, 192.5f}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayFixture f;
        PlayRules& rules = f.start(c.shots);
        rules.setPlaying(c.playing);
        // Raised beforehand so that its value after the touch shows whether a shot cleared it.
        rules.shooter().setTurnFinished(true);
        rules.touchBegan(c.at);
        rules.touchEnded(c.at);
        EXPECT_EQ(rules.flying(), c.fires);
        // Only a shot clears the turn-finished flag; a touch that fires nothing keeps it.
        EXPECT_EQ(rules.shooter().turnFinished(), !c.fires);
    }
}

// The shown balls never outnumber the shots left: with one left only the loaded ball stays, with
// none both are gone.
TEST(Shooter, LastTwoShotsRemoveTheNextThenTheLoadedBall)
{
    PlayFixture f;
    f.fillRow(0, 4);
    PlayRules& rules = f.start(2);
    EXPECT_TRUE(rules.shooter().loadedShown());
    EXPECT_TRUE(rules.shooter().nextShown());

    ASSERT_TRUE(rules.shooter().fire(kAbove));
    f.collect();
    EXPECT_EQ(rules.shotsLeft(), 1);
    EXPECT_TRUE(rules.shooter().loadedShown());
    EXPECT_FALSE(rules.shooter().nextShown());
    ASSERT_FALSE(f.of(PlayEventKind::NextBall).empty());
    EXPECT_EQ(f.of(PlayEventKind::NextBall).back().event.value, static_cast<int>(BallShowKind::Removed));
    // The first ball must finish before the second shot, as firing is refused while its node
    // exists.
    ASSERT_GE(f.runUntilIdle(), 0);

    ASSERT_TRUE(rules.shooter().fire(kAbove));
    f.collect();
    EXPECT_EQ(rules.shotsLeft(), 0);
    EXPECT_FALSE(rules.shooter().loadedShown());
    EXPECT_EQ(f.of(PlayEventKind::LoadedBall).back().event.value, static_cast<int>(BallShowKind::Removed));
    ASSERT_GE(f.runUntilIdle(), 0);
    EXPECT_FALSE(rules.shooter().canFire(kAbove));
    // The last ball's loose-ball check starts the loss check 1.5 s (90 frames) later.
    EXPECT_EQ(f.count(PlayEventKind::OutOfShots), 0);
    f.stepFrames(90);
    ASSERT_EQ(f.count(PlayEventKind::OutOfShots), 1);
    // The delay counts from the frame in which the last ball snapped, not from when play went
    // idle: 1.5 * 60 = 90 frames exactly.
    EXPECT_EQ(f.of(PlayEventKind::OutOfShots)[0].frame - f.of(PlayEventKind::BallSnapped).back().frame, 90);
}

} // namespace
} // namespace game::test
