// The player program plays real levels through a finger's touches on the headless screen.
#include <gtest/gtest.h>

#include "game/app/GameSettings.h"
#include "game/bot/AutoPlayer.h"
#include "game/play/rules/PlayRules.h"
#include "tests/game_play/PlayScreen.h"

namespace {

using game::AutoPlayer;
using game::AutoPlayResult;
using game::BotSkill;

// Plays the level to its end dialog; the touches go through the harness as a finger's.
AutoPlayResult playWhole(int level, BotSkill skill, uint64_t seed, fizztest::HarnessOptions options = {},
                         playtest::PlayScreen::Prepare prepare = {}, bool useItems = false,
                         std::array<int, 7>* countsAfter = nullptr)
{
    playtest::PlayScreen s(level, std::move(prepare), options);
    game::AutoPlayOptions o;
    o.skill = skill;
    o.seed = seed;
    o.useItems = useItems;
    AutoPlayer bot(o);
    // The cap is 60 * 60 * 10 = 36000 frames, ten minutes at 60 frames a second, so a bot that
    // gets nowhere fails the check below and does not hang the run.
    for (int frame = 0; frame < 60 * 60 * 10 && !bot.result(); ++frame) {
        // The bot looks at the screen as the last frame left it, and its touches are delivered
        // before the next frame runs. Changing that order would shift the game against the bot's
        // decisions.
        for (const AutoPlayer::Touch& t : bot.step(s.h.director())) {
            using P = AutoPlayer::Touch::Phase;
            if (t.phase == P::Down) s.h.touchDown(t.point.x, t.point.y);
            else if (t.phase == P::Move) s.h.touchMove(t.point.x, t.point.y);
            else s.h.touchUp(t.point.x, t.point.y);
        }
        s.h.runFrames(1);
    }
    EXPECT_TRUE(bot.result().has_value()) << "level " << level << " never reached its end dialog";
    // The counts are read while the play screen is alive, since the settings belong to its
    // harness. Item kinds run from 1 to 7 and the array from 0, so kind 1 lands in slot 0.
    if (countsAfter)
        for (int k = 1; k <= 7; ++k) (*countsAfter)[k - 1] = game::GameSettings(*s.h.settings()).itemCount(k);
    // Without a result the caller gets a default one, so its own checks fail in turn and no empty
    // optional is read.
    return bot.result().value_or(AutoPlayResult{});
}

TEST(AutoPlayer, PerfectSkillWinsWithShotsToSpareAndRepeatsItsGameForASeed)
{
    // Two seeds are at work: this one goes to the harness, while the one passed to playWhole goes
    // to the bot. Both must match for a game to repeat.
    fizztest::HarnessOptions options;
    options.seed = 7;
    const AutoPlayResult a = playWhole(3, BotSkill::Perfect, 7, options);
    EXPECT_TRUE(a.won);
    EXPECT_FALSE(a.stuck);
    EXPECT_EQ(a.catsRescued, a.catTotal);
    EXPECT_GT(a.shotsLeft, 0);
    EXPECT_GE(a.stars, 1);
    EXPECT_EQ(a.shotsFired + a.shotsLeft, a.shotsGiven) << "every shot the bot fired was counted by the game";

    // A new screen and a new bot play the second game, so equal frame counts and scores also show
    // that nothing carried over from the first.
    const AutoPlayResult b = playWhole(3, BotSkill::Perfect, 7, options);
    EXPECT_EQ(b.frames, a.frames);
    EXPECT_EQ(b.score, a.score);
    EXPECT_EQ(b.shotsFired, a.shotsFired);
}

TEST(AutoPlayer, HumanSkillAimsWithASeededHandAndReachesTheEnd)
{
    fizztest::HarnessOptions options;
    options.seed = 7;
    // The harness seed stays at 7 and only the bot's seed changes from 1 to 2, so a difference
    // between the games comes from the bot's hand.
    const AutoPlayResult a = playWhole(3, BotSkill::Human, 1, options);
    const AutoPlayResult b = playWhole(3, BotSkill::Human, 2, options);
    EXPECT_FALSE(a.stuck);
    EXPECT_FALSE(b.stuck);
    // The same board, another hand: the games differ.
    EXPECT_NE(std::make_pair(a.frames, a.score), std::make_pair(b.frames, b.score));
}

TEST(AutoPlayer, WithItemsTakesThemUpThroughTheItemPadAndStillCountsEveryShot)
{
    // Level 12 holds six cats; every item is owned and unlocked.
    auto stock = [](game::GameSettings& settings) {
        settings.setCompleteLevel(40);
        for (int k = 1; k <= 7; ++k) settings.setItemCount(k, 3);
    };
    fizztest::HarnessOptions options;
    options.seed = 3;
    std::array<int, 7> after{};
    const AutoPlayResult a = playWhole(12, BotSkill::Perfect, 3, options, stock, true, &after);
    EXPECT_TRUE(a.won);
    EXPECT_GT(a.itemsUsed, 1);
    EXPECT_EQ(a.shotsFired + a.shotsLeft, a.shotsGiven);
    // What the bot took up was spent from the stored counts, the guide among them (a full
    // power gauge may have granted one back).
    int spent = 0;
    // Each kind started at 3, so one left at 2 adds 1. An item granted back lowers the sum: four
    // used and one returned gives 3, which is why the sum may be below itemsUsed but not above it.
    for (int k = 1; k <= 7; ++k) spent += 3 - after[k - 1];
    EXPECT_GT(spent, 1);
    EXPECT_LE(spent, a.itemsUsed);
    // Slot 0 is kind 1: one of its three is gone at the end.
    EXPECT_EQ(after[0], 2);

    // Level, seeds and stock are the same as before and only useItems differs, so the two shot
    // counts can be compared fairly.
    const AutoPlayResult plain = playWhole(12, BotSkill::Perfect, 3, options, stock, false);
    EXPECT_EQ(plain.itemsUsed, 0);
    EXPECT_LT(a.shotsFired, plain.shotsFired) << "the items saved no shot";
}

// The parameter is the planner's useItems setting; the suite runs once with false and once with
// true.
class PlannerLeavesTheGameUntouched : public testing::TestWithParam<bool> {};

TEST_P(PlannerLeavesTheGameUntouched, WithOrWithoutItems)
{
    playtest::PlayScreen s(1, [](game::GameSettings& settings) {
        settings.setCompleteLevel(40);
        for (int k = 1; k <= 7; ++k) settings.setItemCount(k, 2);
    });
    ASSERT_TRUE(s.startPlay());
    s.settle();
    // The hash is taken after the board has settled, and no frame runs before it is taken again,
    // so a difference can only come from plan().
    const uint64_t before = s.rules().stateHash();
    const size_t events = s.rules().events().size();
    game::PlannerSettings settings = game::PlannerSettings::forSkill(BotSkill::Perfect);
    settings.useItems = GetParam();
    settings.itemGain = -1.0e9; // any item will do: every kind is looked at and one chosen
    game::ShotPlanner planner(settings, 1);
    const game::PlannedShot shot = planner.plan(s.rules());
    EXPECT_EQ(s.rules().stateHash(), before);
    EXPECT_EQ(s.rules().events().size(), events);
    // Two of kind 2 were stocked and two must remain: a plan may name an item but does not spend
    // it.
    EXPECT_EQ(s.scene->items().count(2), 2);
    EXPECT_GT(planner.probesFlown(), 100);
    EXPECT_GE(shot.degrees, 8.0f);
    EXPECT_LE(shot.degrees, 172.0f);
    // Item 0 stands for no item, so the plan must name one exactly when items are allowed.
    EXPECT_EQ(shot.item != 0, GetParam());
    if (shot.usesTool()) {
        EXPECT_GT(s.board().logical(shot.toolCell), 0) << "a tool is put down on a ball";
    }
}

INSTANTIATE_TEST_SUITE_P(Items, PlannerLeavesTheGameUntouched, testing::Bool());

TEST(ShotPlanner, FillingTheFanBetweenAimsThatSnapAlikeChoosesAsFlyingEveryAim)
{
    // Opening boards of a small, a middling and a deep level, with their special balls.
    for (int level : {3, 22, 60}) {
        playtest::PlayScreen s(level);
        ASSERT_TRUE(s.startPlay());
        s.settle();
        game::PlannerSettings filling = game::PlannerSettings::forSkill(BotSkill::Perfect);
        ASSERT_GT(filling.fillSpan, 0.0f);
        game::PlannerSettings every = filling;
        // A span of 0 turns filling off, which makes this planner the reference that flies the
        // aims the other one fills in.
        every.fillSpan = 0.0f;
        game::ShotPlanner a(filling, 1), b(every, 1);
        const game::PlannedShot fast = a.plan(s.rules());
        const game::PlannedShot full = b.plan(s.rules());
        // The results are compared exactly, without a tolerance: filling may save flights but must
        // not change the choice or its value.
        EXPECT_EQ(fast.degrees, full.degrees) << "level " << level;
        EXPECT_EQ(fast.swapFirst, full.swapFirst) << "level " << level;
        EXPECT_EQ(fast.value, full.value) << "level " << level;
        EXPECT_GT(a.aimsFilled(), 0) << "level " << level;
        EXPECT_EQ(b.aimsFilled(), 0);
        // At least about half of the filled aims must be real savings. With 100 filled and 400
        // probes flown by the full planner, the filling one must fly fewer than 350.
        EXPECT_LT(a.probesFlown(), b.probesFlown() - a.aimsFilled() / 2) << "level " << level;
        EXPECT_GT(b.probesRemembered(), 0) << "level " << level << ": no two aims snapped alike";
    }
}

TEST(ShotPlanner, PutsAToolDownOnlyUnderTheTopBar)
{
    // Only the hammer: its best blow on level 5 is high on the board, where the balls hang.
    playtest::PlayScreen s(5, [](game::GameSettings& settings) {
        settings.setCompleteLevel(40);
        settings.setItemCount(2, 2);
    });
    ASSERT_TRUE(s.startPlay());
    s.settle();
    game::PlannerSettings settings = game::PlannerSettings::forSkill(BotSkill::Perfect);
    settings.useItems = true;
    settings.itemGain = -1.0e9;
    // This planner has no ceiling and shows where the hammer would go if free; the second has the
    // same settings and seed, so the bar is the one difference.
    game::ShotPlanner free(settings, 1);
    const game::PlannedShot anywhere = free.plan(s.rules());
    ASSERT_EQ(anywhere.item, 2);
    // The bar is set at the centre of the chosen ball, whose upper half then reaches past it, so
    // the second planner has to pick another cell.
    const float top = s.rules().cellCentre(anywhere.toolCell).y;

    game::ShotPlanner barred(settings, 1);
    barred.setToolCeiling(top); // that ball's top is now under the bar
    const game::PlannedShot below = barred.plan(s.rules());
    ASSERT_EQ(below.item, 2);
    // The whole ball must be below the bar and not just its centre: with the bar at 600 and a
    // diameter of 40, the centre must lie under 580.
    EXPECT_LT(s.rules().cellCentre(below.toolCell).y + s.board().geometry().ballDiameter / 2.0f, top);
}

} // namespace
