// The items: presses and counts, the three board tools dragged onto the board, the item
// balls in the shooter and in flight, and the package prices.
#include "SpecialsFixture.h"

#include <set>

namespace game::test {
namespace {

// A point over the centre of `c` and one in the shooter area (below the line).
engine::Vec2 over(const PlayRules& rules, int c) { return rules.cellCentre(c); }
// y grows upward on this board, so a smaller y is lower in the window and subtracting from the
// line's height lands under it.
engine::Vec2 belowTheLine(const PlayRules& rules)
{
    return {240.0f, rules.board().geometry().deadLineY - 80.0f};
}

// Drags the selected tool from the top of the board to `to` and lets go there.
void drag(SpecialsFixture& f, engine::Vec2 to)
{
    // A tool must already have been selected with `press`. No frame is stepped between begin, move
    // and end, so every event of the drag is logged with the same frame number.
    f.rules->touchBegan({240.0f, 700.0f});
    f.rules->touchMoved(to);
    f.rules->touchEnded(to);
    f.collect();
}

TEST(ItemPress, UnlockRuleAndPressesWithoutABallOrACount)
{
    // After 5 completed levels items 1-3 are open; 4-7 stay locked unless some are owned.
    for (int k = 1; k <= 7; ++k) EXPECT_EQ(Items::unlocked(k, 5), k <= 3) << k;
    // The seven counts stand for items 1 to 7 in order. The 2 belongs to item 7, which is enabled
    // because some are owned although 5 completed levels leave it locked. Item 6 is locked too and
    // has none, so it stays disabled.
    Items owned({0, 0, 0, 0, 0, 0, 2}, 5, 1);
    EXPECT_TRUE(owned.enabled(7));
    EXPECT_FALSE(owned.enabled(6));

    SpecialsFixture f;
    holdRow(f);
    f.startWithSpecials(20, {0, 0, 0, 0, 0, 0, 0});
    // A count of 0 offers the packages, for every kind of item.
    for (int k = 1; k <= 7; ++k) f.items->press(*f.rules, k);
    f.collect();
    const auto offers = f.of(PlayEventKind::ItemBuyOffer);
    ASSERT_EQ(offers.size(), 7u);
    // Events keep the order of the presses, so the offer at index k - 1 must name item k.
    for (int k = 1; k <= 7; ++k) EXPECT_EQ(offers[k - 1].event.item(), k);
    // The refused presses must leave no trace: no tool is in hand, and the shooter still holds a
    // plain colour instead of an item ball.
    EXPECT_EQ(f.items->selectedTool(), Items::kNone);
    EXPECT_TRUE(BallCode::isColour(f.rules->loadedCode()));
}

TEST(ItemPress, AimingGuideIsSpentOnceAndStaysOn)
{
    SpecialsFixture f;
    holdRow(f);
    PlayRules& rules = f.startWithSpecials(20, {2, 0, 0, 0, 0, 0, 0});
    // Two are owned. The first press turns the guide on and takes the count to 1; the second finds
    // it already on and must not take it to 0, hence one use and one switch-on event below.
    f.items->press(rules, 1);
    f.items->press(rules, 1);
    f.collect();
    EXPECT_TRUE(f.items->aimingGuide());
    EXPECT_EQ(f.items->count(1), 1);
    EXPECT_EQ(f.count(PlayEventKind::AimingGuideOn), 1);
    EXPECT_EQ(f.count(PlayEventKind::ItemUsed), 1);
    // The guide draws the aiming line in its bouncing, longer form.
    const engine::Vec2 aim{60.0f, 500.0f};
    rules.touchBegan(aim);
    f.collect();
    std::vector<HintDot> guide, plain;
    float angle = 0.0f;
    // Both reference lines use the same aim point and differ only in the flag for the longer form.
    // Their sizes have to differ, or the last check would also pass with the guide having no
    // effect on the dots.
    Aiming::buildLine(rules.board(), rules.config(), aim, true, guide, angle);
    Aiming::buildLine(rules.board(), rules.config(), aim, false, plain, angle);
    ASSERT_NE(guide.size(), plain.size());
    EXPECT_EQ(rules.hintDots().size(), guide.size());
}

TEST(ItemPress, ASecondItemBallGivesTheFirstOneBack)
{
    SpecialsFixture f;
    holdRow(f);
    PlayRules& rules = f.startWithSpecials(20, {0, 0, 4, 0, 0, 0, 4});
    f.items->press(rules, 3);
    // An item ball shows in two ways: by its code (33 for item 3, 37 for item 7) and by the item
    // index the shooter keeps beside it. The index is what allows the right count to be refunded.
    EXPECT_EQ(rules.loadedCode(), 33);
    EXPECT_EQ(rules.shooter().itemIndexOfLoaded(), 3);
    EXPECT_EQ(f.items->count(3), 3);
    f.items->press(rules, 7);
    EXPECT_EQ(rules.loadedCode(), 37);
    EXPECT_EQ(rules.shooter().itemIndexOfLoaded(), 7);
    EXPECT_EQ(f.items->count(3), 4); // given back
    EXPECT_EQ(f.items->count(7), 3);
    f.items->press(rules, 7); // already loaded: nothing
    EXPECT_EQ(f.items->count(7), 3);
    f.collect();
    // Each change of a count was reported to be shown and saved.
    const auto counts = f.of(PlayEventKind::ItemCount);
    // Three changes: item 3 drops to 3, item 3 returns to 4, item 7 drops to 3. The refund comes
    // second, before the new item is paid for, and the repeated press of item 7 reports nothing.
    ASSERT_EQ(counts.size(), 3u);
    EXPECT_EQ(counts[1].event.item(), 3);
    EXPECT_EQ(counts[1].event.value, 4);

    // The item follows its ball through a swap, and a plain ball dealt next has none.
    rules.shooter().swapBalls();
    // An index of -1 means that the loaded ball did not come from an item.
    EXPECT_EQ(rules.shooter().itemIndexOfLoaded(), -1);
    EXPECT_EQ(rules.nextCode(), 37);
    rules.shooter().swapBalls();
    EXPECT_EQ(rules.shooter().itemIndexOfLoaded(), 7);
    ASSERT_TRUE(rules.shooter().fire({240.0f, 600.0f}));
    EXPECT_EQ(rules.shooter().itemIndexOfLoaded(), -1);
}

TEST(ItemPress, TheCatItemTakesTheGlowAway)
{
    SpecialsFixture f;
    holdRow(f);
    PlayConfig config;
    // With one charge needed, a single call fills the gauge and lights the glow without any ball
    // being burst.
    config.powerNeeded = 1;
    f.start(20, config);
    // The rules own their extensions. The fixture keeps bare pointers to them, which stay valid
    // only as long as this rules object lives.
    f.specials = &f.rules->addExtension(std::make_unique<SpecialBalls>());
    f.items =
        &f.rules->addExtension(std::make_unique<Items>(std::array<int, 7>{0, 0, 0, 0, 1, 0, 0}, 130, 5));
    f.rules->matcher().chargePowerGauge();
    // The glow must be seen on first; otherwise the check that it has gone would pass without the
    // item doing anything.
    ASSERT_TRUE(f.rules->matcher().scores().powerGlow());
    f.items->press(*f.rules, 5);
    f.collect();
    EXPECT_FALSE(f.rules->matcher().scores().powerGlow());
    EXPECT_EQ(f.count(PlayEventKind::PowerGlowHidden), 1);
}

// Each name becomes part of a test's name, so it has to be unique within the suite and made of
// letters and digits.
struct ToolCase {
    const char* name;
    int tool;
    int where; // 0 below the line, 1 an empty cell, 2 off the board
};

class ToolNotUsed : public testing::TestWithParam<ToolCase> {};

TEST_P(ToolNotUsed, CostsNothing)
{
    const ToolCase& c = GetParam();
    SpecialsFixture f;
    holdRow(f);
    f.put(cell(1, 4), 3);
    PlayRules& rules = f.startWithSpecials();
    // The board is compared whole with this snapshot, so a ball removed or recoloured anywhere
    // makes the case fail.
    const auto before = f.board.logicalBoard();
    f.items->press(rules, c.tool);
    ASSERT_EQ(f.items->selectedTool(), c.tool);
    // Cell (3, 4) is empty because only row 0 and (1, 4) are filled. The last point works out at
    // the board's top plus 350, well above it.
    const engine::Vec2 to = c.where == 0   ? belowTheLine(rules)
                            : c.where == 1 ? over(rules, cell(3, 4))
                                           : engine::Vec2{240.0f, -50.0f + rules.board().boardTop() + 400.0f};
    drag(f, to);
    // A tool can act some time after it is let go, as the hammer does after its swing, so a second
    // passes before the count and the board are checked.
    f.stepFrames(60);
    EXPECT_EQ(f.items->count(c.tool), 5);
    EXPECT_EQ(f.board.logicalBoard(), before);
    EXPECT_EQ(f.items->selectedTool(), Items::kNone);
    EXPECT_FALSE(f.items->cursorExists());
    // Only the last cursor event tells how the drag ended: a release below the line removes the
    // cursor at once, while a miss above it sends the cursor flying back.
    const auto cursor = f.of(PlayEventKind::ToolCursor);
    ASSERT_FALSE(cursor.empty());
    EXPECT_EQ(cursor.back().event.cursorAction(),
              c.where == 0 ? ToolCursorAction::Removed : ToolCursorAction::FlyBack);
    EXPECT_TRUE(f.items->highlights().empty());
}

INSTANTIATE_TEST_SUITE_P(Tools, ToolNotUsed,
                         testing::Values(ToolCase{"HammerBelowTheLine", 2, 0},
                                         ToolCase{"HammerOnAnEmptyCell", 2, 1},
                                         ToolCase{"BrushOnAnEmptyCell", 4, 1},
                                         ToolCase{"ColourRemovalBelowTheLine", 6, 0},
                                         ToolCase{"ColourRemovalOffTheBoard", 6, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Hammer, RemovesTheBallAndWhatHungFromIt)
{
    SpecialsFixture f;
    holdRow(f);
    f.put(cell(1, 4), 3);
    f.put(cell(2, 4), 5);  // hangs from (1, 4) alone
    f.put(cell(1, 5), 15); // a hex ball beside it
    PlayRules& rules = f.startWithSpecials();
    // The drag is written out here instead of using `drag`, because the highlight has to be read
    // while the tool is still held over the ball.
    f.items->press(rules, 2);
    f.rules->touchBegan({240.0f, 700.0f});
    f.rules->touchMoved(over(rules, cell(1, 4)));
    f.collect();
    EXPECT_EQ(f.items->highlights(), std::vector<int>{cell(1, 4)});
    f.rules->touchEnded(over(rules, cell(1, 4)));
    f.collect();
    EXPECT_EQ(f.items->count(2), 4);
    EXPECT_EQ(f.board.logical(cell(1, 4)), 3); // it strikes after the swing
    ASSERT_GE(f.runUntilSettled(), 0);
    EXPECT_EQ(f.board.logical(cell(1, 4)), 0);
    EXPECT_EQ(f.board.logical(cell(2, 4)), 0); // fell
    EXPECT_EQ(f.count(PlayEventKind::BallDropStarted), 1);
    EXPECT_EQ(f.board.logical(cell(1, 5)), 3); // hex took the hammered colour
    // 20 for the ball struck by the hammer and 30 for the one that fell, the same 30 a loose ball
    // earns after a match.
    EXPECT_EQ(rules.scores().score(), 20 + 30);
    EXPECT_EQ(countSound(f, 20), 1);
    f.expectBoardAgreesWithNodes();
}

TEST(Hammer, OnABombSetsItOffOnce)
{
    SpecialsFixture f;
    holdRow(f);
    f.fillRow(1, 3);
    f.put(cell(1, 4), 20);
    PlayRules& rules = f.startWithSpecials();
    f.items->press(rules, 2);
    drag(f, over(rules, cell(1, 4)));
    ASSERT_GE(f.runUntilSettled(), 0);
    EXPECT_EQ(f.count(PlayEventKind::BombBlast), 1);
    // The hammer's strike and the bomb's own blast both concern this cell, yet it may burst only
    // once.
    EXPECT_EQ(f.ofCell(PlayEventKind::BallBurst, cell(1, 4)).size(), 1u);
    EXPECT_EQ(f.board.logical(cell(1, 4)), 0);
    // The six neighbours include two balls of row 0, which the blast must clear as well, and two
    // cells of row 2 that were empty from the start.
    for (int dir = 0; dir < 6; ++dir) {
        const int n = Board::getNextBallWithDirection(cell(1, 4), dir);
        EXPECT_EQ(f.board.logical(n), 0) << n;
    }
    f.expectBoardAgreesWithNodes();
}

TEST(Brush, PaintsTheRowInTheTouchedBallsCode)
{
    SpecialsFixture f;
    holdRow(f);
    const int row[10] = {1, 16, 3, 0, 12, 4, 20, 4, 6, 3};
    for (int c = 0; c < 10; ++c) f.put(cell(1, c), row[c]);
    PlayRules& rules = f.startWithSpecials();
    f.items->press(rules, 4);
    f.rules->touchBegan({240.0f, 700.0f});
    f.rules->touchMoved(over(rules, cell(1, 5)));
    f.collect();
    // Ten columns less the gap at column 3.
    EXPECT_EQ(f.items->highlights().size(), 9u); // every ball of the row
    f.rules->touchEnded(over(rules, cell(1, 5)));
    ASSERT_GE(f.runUntilSettled(), 0);
    // The touched ball, in column 5, has code 4. Special codes such as 16, 12 and 20 are painted
    // over too, while the gap stays empty. Columns 4 to 9 end up as six equal neighbours, and
    // still no match is run.
    for (int c = 0; c < 10; ++c) EXPECT_EQ(f.board.logical(cell(1, c)), row[c] ? 4 : 0) << c;
    EXPECT_EQ(f.count(PlayEventKind::BallBurst), 0); // nothing is matched or removed
    EXPECT_EQ(f.count(PlayEventKind::BrushStrokes), 1);
    EXPECT_EQ(f.items->count(4), 4);
    f.expectBoardAgreesWithNodes();
}

TEST(ColourRemoval, RemovesEveryVisibleBallOfTheColourOnePerStepWithABeam)
{
    SpecialsFixture f;
    holdRow(f);
    // Rows 1-12 full, colour 5 in every other cell: far more than 100 of them.
    for (int r = 1; r <= 30; ++r)
        for (int c = 0; c < 10; ++c) f.put(cell(r, c), (r + c) % 2 ? 5 : 3);
    PlayRules& rules = f.startWithSpecials();
    int visible = 0;
    // The fill puts five balls of colour 5 in each of 30 rows, 150 in all, but the tool takes only
    // those on screen, so the expected number is counted from the rules' own visibility test.
    for (int c = 0; c < Board::kCells; ++c) visible += f.board.logical(c) == 5 && rules.onScreenBelowTop(c);
    ASSERT_GT(visible, 100);
    f.items->press(rules, 6);
    // 3 + 4 is odd, so the ball under the tool has colour 5, and that is the colour removed.
    drag(f, over(rules, cell(3, 4)));
    // The list is complete on release, before any frame has run.
    EXPECT_EQ(f.items->colourList().count, visible);
    ASSERT_GE(f.runUntilSettled(3000), 0);
    EXPECT_EQ(countSound(f, 12), 1);
    // Beams link one removed ball to the next, so there is one fewer than there are balls: 101
    // balls would give 100 beams.
    EXPECT_EQ(f.count(PlayEventKind::ColourBeam), visible - 1);
    for (int c = 0; c < Board::kCells; ++c) {
        // Balls of this colour outside the visible part may remain, so only visible cells are
        // checked.
        if (rules.onScreenBelowTop(c)) {
            EXPECT_NE(f.board.logical(c), 5) << c;
        }
    }
    const auto bursts = f.of(PlayEventKind::BallBurst);
    ASSERT_GE(bursts.size(), 2u);
    EXPECT_NEAR((bursts[2].frame - bursts[1].frame) / 60.0, 0.04, 1.0 / 60);
    f.expectBoardAgreesWithNodes();
}

TEST(BombItemBall, ExplodesOnTheFirstBallItTouchesAndSticksAsABombAtTheCeiling)
{
    SpecialsFixture f;
    holdRow(f);
    for (int r = 1; r <= 4; ++r) f.fillRow(r, 3);
    PlayRules& rules = f.startWithSpecials();
    f.items->press(rules, 3);
    const int target = cell(4, 4);
    f.shoot(over(rules, target), 33);
    ASSERT_GE(f.runUntilSettled(), 0);
    // The ball goes off in flight and never takes a cell, so no snap may be logged.
    EXPECT_EQ(f.count(PlayEventKind::BallSnapped), 0);
    EXPECT_EQ(f.count(PlayEventKind::BombBlast), 1);
    const int listed = f.specials->bombItemRunner().list().count;
    EXPECT_GE(listed, 11);
    for (int c : f.specials->bombItemRunner().list()) EXPECT_EQ(f.board.logical(c), 0) << c;
    EXPECT_EQ(rules.scores().comboCount(), 0); // the item does not count as a combo
    f.expectBoardAgreesWithNodes();

    SpecialsFixture g; // an empty board below the ceiling
    g.startWithSpecials();
    // With nothing in the way the ball flies straight to the ceiling and settles there. Its flight
    // code 33 turns into 20, the code of a bomb on the board.
    g.shoot(PlayFixture::straightUp(), 33);
    ASSERT_GE(g.runUntilSettled(), 0);
    ASSERT_EQ(g.count(PlayEventKind::BallSnapped), 1);
    EXPECT_EQ(g.board.logical(g.snappedCell()), 20);
}

TEST(PiercingBall, RemovesEverythingOnItsWayAndLeavesThroughTheTop)
{
    SpecialsFixture f;
    holdRow(f);
    for (int r = 1; r <= 6; ++r) f.fillRow(r, 3);
    f.put(cell(3, 4), 16); // a coin on the way
    PlayRules& rules = f.startWithSpecials(5);
    f.shoot(over(rules, cell(3, 4)), 37);
    ASSERT_GE(f.runUntilSettled(), 0);
    EXPECT_EQ(f.count(PlayEventKind::BallSnapped), 0);
    EXPECT_EQ(f.count(PlayEventKind::BallLeftWindow), 1);
    EXPECT_EQ(f.count(PlayEventKind::WallBounce), 0);
    EXPECT_EQ(f.count(PlayEventKind::CoinFlight), 1);
    EXPECT_EQ(f.board.logical(cell(3, 4)), 0);
    const int struck = f.count(PlayEventKind::BallBurst);
    // At least one ball from each of the six full rows it crosses.
    EXPECT_GE(struck, 6);
    // Nothing settles and no group bursts, so the turn has to be closed by the ball leaving the
    // window.
    EXPECT_TRUE(rules.shooter().turnFinished());
    EXPECT_FALSE(rules.flyingNodePresent());
    f.expectBoardAgreesWithNodes();
}

TEST(ItemShop, PackagePrices)
{
    EXPECT_EQ(ItemShop::price(6, 3), 2209);
    EXPECT_EQ(ItemShop::amount(3), 50);
    EXPECT_EQ(ItemShop::price(1, 0), 239);
    EXPECT_EQ(ItemShop::price(7, 3), 2379);
    // Item 8 and package 4 lie just past the last valid ones, and both give 0.
    EXPECT_EQ(ItemShop::price(8, 0), 0);
    EXPECT_EQ(ItemShop::amount(4), 0);
}

} // namespace
} // namespace game::test
