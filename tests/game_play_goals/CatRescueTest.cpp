// Cats hidden in balls: freed by whatever removes their ball, counted when they reach the
// counter, and the last one wins a level without a boss.
#include "GoalsFixture.h"

namespace game::test {
namespace {

// Row 0 held, a group of three 3s under it with cats on two of them.
void groupWithCats(GoalsFixture& f)
{
    f.board.setBoardTop(700.0f); // row 0 on screen
    f.fillRow(0, 2);
    for (int cell : {10, 11, 12}) f.put(cell, 3);
    f.board.setCat(0, 11);
    f.board.setCat(4, 12);
}

TEST(CatRescue, BurstBallsFreeTheirCatsWhichCountOnArrival)
{
    GoalsFixture f;
    groupWithCats(f);
    f.startWithGoals(false);
    f.settleAt(13, 3);
    f.stepFrames(20); // the burst: one ball every 0.04 s
    const auto released = f.of(PlayEventKind::CatReleased);
    ASSERT_EQ(released.size(), 2u);
    EXPECT_EQ(released[0].event.catSlot(), 4); // the burst runs from the settled ball outwards
    EXPECT_EQ(released[1].event.catSlot(), 0);
    EXPECT_EQ(f.board.catSlotAt(11), -1);
    EXPECT_EQ(f.cats->inFlight(), 2);
    EXPECT_TRUE(f.cats->winPending(*f.rules));

    for (const LoggedEvent& e : released) {
        const float t = e.event.catFlightSeconds();
        EXPECT_GT(t, 0.0f);
        EXPECT_LE(t, CatRescue::kLongestFlight);
        EXPECT_NEAR(t, std::min(e.event.point.distance(GoalsFixture::kCounter) / 400.0f, 1.3f), 1e-4f);
        // It comes to rest 50 to 99 points above the launcher's cat.
        EXPECT_GE(e.event.catFallY(), GoalsFixture::kLauncherY + 50.0f);
        EXPECT_LT(e.event.catFallY(), GoalsFixture::kLauncherY + 100.0f);
    }
    EXPECT_EQ(f.count(PlayEventKind::CatArrived), 0);
    f.stepFrames(120); // 0.5 s + at most 1.3 s
    const auto arrived = f.of(PlayEventKind::CatArrived);
    ASSERT_EQ(arrived.size(), 2u);
    EXPECT_EQ(arrived[0].event.catsRescuedCount(), 1);
    EXPECT_EQ(arrived[1].event.catsRescuedCount(), 2);
    // Arrival comes 0.5 s plus the flight after the release, to the frame.
    const LoggedEvent& first = released[0];
    const int due = first.frame + (PlayTimers::ticks(0.5 + first.event.catFlightSeconds()) + 9) / 10;
    EXPECT_NEAR(arrived[0].frame, due, 1);
    EXPECT_EQ(f.count(PlayEventKind::CatsRescued), 1);
    EXPECT_GT(f.of(PlayEventKind::CatsRescued)[0].frame, arrived[0].frame - 1);
    EXPECT_FALSE(f.cats->winPending(*f.rules));
}

TEST(CatRescue, OnABossLevelTheLastCatWinsNothing)
{
    GoalsFixture f;
    groupWithCats(f);
    f.startWithGoals(true);
    f.settleAt(13, 3);
    f.stepFrames(150);
    EXPECT_EQ(f.cats->rescued(), 2);
    EXPECT_EQ(f.count(PlayEventKind::CatsRescued), 0);
    EXPECT_FALSE(f.cats->winPending(*f.rules));
}

TEST(CatRescue, DroppedBallsAndCellsWithoutCatsBehaveAsTheyShould)
{
    GoalsFixture f;
    f.board.setBoardTop(700.0f);
    f.fillRow(0, 2);
    // 14 hangs only from 4 and 5 through 3s that burst: it drops, and its cat is freed.
    f.put(4, 3);
    f.put(5, 3);
    f.put(14, 6);
    f.board.setCat(2, 14);
    f.board.setCat(3, 200); // a cat elsewhere keeps the level going
    f.startWithGoals(false);
    f.settleAt(3, 3); // 3, 4, 5 burst; 14 is cut loose
    f.stepFrames(150);
    ASSERT_EQ(f.count(PlayEventKind::CatReleased), 1);
    EXPECT_EQ(f.of(PlayEventKind::CatReleased)[0].event.cell, 14);
    EXPECT_EQ(f.cats->rescued(), 1);
    EXPECT_EQ(f.count(PlayEventKind::CatsRescued), 0); // one cat still hidden
    EXPECT_EQ(f.board.catSlotAt(200), 3);
}

TEST(CatRescue, TheCounterNeverPassesTheTotal)
{
    GoalsFixture f;
    f.board.setCat(0, 30);
    f.startWithGoals(false);
    f.cats->arrive(*f.rules, 0);
    f.cats->arrive(*f.rules, 0); // a stray second arrival
    EXPECT_EQ(f.cats->rescued(), 1);
    f.cats->setRescued(-4);
    EXPECT_EQ(f.cats->rescued(), 0);
}

} // namespace
} // namespace game::test
