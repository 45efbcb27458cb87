// Coins in level play: the counter's limits and the key behind it, coin flights to the
// counter, the rewarded-video coins with their "+50 Coins", the star bar's daily mission
// and the stars a final score earns.
#include <gtest/gtest.h>

#include "engine/render/LabelBMFont.h"
#include "engine/render/LabelTTF.h"
#include "engine/store/NotificationCenter.h"
#include "game/app/CoinReward.h"
#include "game/app/GameContext.h"
#include "game/play/LevelProgress.h"
#include "tests/game_play/PlayScreen.h"

namespace playtest {
namespace {

TEST(PlayCoins, SetCoinValueClampsSavesAndShows)
{
    PlayScreen s(1);
    struct Case {
        int set;
        int kept;
    };
    // The limit itself is allowed: 999999 is kept as it is, 1000000 comes down to it, and a
    // negative value becomes 0.
    for (const Case c : {Case{350, 350}, Case{-5, 0}, Case{1000000, 999999}, Case{999999, 999999}}) {
        SCOPED_TRACE(c.set);
        s.scene->setCoinValue(c.set);
        EXPECT_EQ(s.scene->coins(), c.kept);
        EXPECT_EQ(s.scene->hud().coinLabel()->getString(), std::to_string(c.kept));
        s.h.reopenSettings();                          // the write was flushed
        game::gameContext().settings = s.h.settings(); // the game must not keep the closed store
        // Read through the reopened store, so this sees what was written out and not a value still
        // held in memory.
        EXPECT_EQ(game::GameSettings(*s.h.settings()).coin(), c.kept);
    }
}

TEST(PlayCoins, ACoinFlightAddsThreeWhenItReachesTheCounterAndSaturates)
{
    // Four coins short of the limit, so the first flight's three fit (999998) and the second's
    // would make 1000001, which must stop at 999999.
    PlayScreen s(1, [](game::GameSettings& g) { g.setCoin(999995); });
    ASSERT_TRUE(s.startPlay());
    s.scene->coinCounter().startCoinFlight({240.0f, 400.0f}, 2);
    s.scene->coinCounter().startCoinFlight({400.0f, 300.0f}, 2);
    // Two calls give two coins in flight although each passes a 2, so that last argument is not a
    // number of coins.
    EXPECT_EQ(s.scene->coinCounter().coinsInFlight(), 2);
    EXPECT_EQ(s.scene->coins(), 999995); // nothing until they arrive
    s.h.runSeconds(1.5);                 // 700 points at 600 a second
    EXPECT_EQ(s.scene->coinCounter().coinsInFlight(), 0);
    EXPECT_EQ(s.scene->coins(), 999999);
    EXPECT_EQ(game::GameSettings(*s.h.settings()).coin(), 999999);
}

TEST(PlayCoins, AVideoRewardShowsTheStoredCoinsThenTheFiftyCoinsText)
{
    PlayScreen s(1);
    ASSERT_TRUE(s.startPlay());
    // Goes through the settings and the notification centre, not the scene. The counter must
    // already be right with no frame run in between: 320 is the 120 paid on top of the 200 held
    // before.
    game::payRewardCoins(*s.h.settings(), *s.h.notifications(), game::RewardEntry::GameOver, 120);
    EXPECT_EQ(s.scene->coins(), 320);
    EXPECT_EQ(s.scene->hud().coinLabel()->getString(), "320");
    // The coins count at once but the text comes later: it is absent here and must be up a quarter
    // of a second on.
    EXPECT_EQ(s.scene->getChildByTag(game::CoinCounter::kRewardTextTag), nullptr);
    s.h.runSeconds(0.25);
    auto* text = dynamic_cast<engine::LabelTTF*>(s.scene->getChildByTag(game::CoinCounter::kRewardTextTag));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getString(), "+50 Coins"); // whatever the video paid
    EXPECT_EQ(text->zOrder(), game::CoinCounter::kRewardTextZ);
    EXPECT_NEAR(text->positionY(), 800.0f / 1.6f, 10.0f);
    // The text has to remove itself; nothing in the test takes it down.
    s.h.runSeconds(1.5);
    EXPECT_EQ(s.scene->getChildByTag(game::CoinCounter::kRewardTextTag), nullptr);
}

TEST(PlayStarBar, TheThirdStarStepsDailyMissionFiveOnce)
{
    // The stored number counts down: it starts at 2, and one step leaves 1. A second step would
    // leave 0, which is how a repeat would show.
    PlayScreen s(1, [](game::GameSettings& g) { g.setDailyMissionComplete(5, 2); });
    const int target = s.rules().scores().targetScore();
    // Twice the target is the three-star mark, so this change passes the first and second stars as
    // well and must light all three.
    s.scene->setStarValue(target, target * 2); // from nothing to three stars in one change
    // Still three stars, so the mission must not step again, while the stored level score does
    // follow to three times the target.
    s.scene->setStarValue(target, target * 3);
    game::GameSettings settings(*s.h.settings());
    EXPECT_EQ(settings.dailyMissionComplete(5), 1);
    EXPECT_EQ(settings.dailyMission(5), 0);
    for (int i = 1; i <= 3; ++i) EXPECT_TRUE(s.scene->hud().star(i)->isVisible());
    EXPECT_EQ(settings.levelScore(), target * 3);
}

TEST(LevelProgressStars, ByScoreAgainstTarget)
{
    struct Case {
        int score, target, stars;
    };
    // Stars come at 1, 1.5 and 2 times the target, each mark included: 1499 of 1000 earns one
    // star, 1500 earns two. With a target of 0 every mark is 0, so a score of 0 earns all three.
    const Case cases[] = {{999, 1000, 0},  {1000, 1000, 1}, {1499, 1000, 1}, {1500, 1000, 2},
                          {1999, 1000, 2}, {2000, 1000, 3}, {15, 10, 2},     {0, 0, 3}};
    for (const Case& c : cases) EXPECT_EQ(game::starsForScore(c.score, c.target), c.stars) << c.score;
}

TEST(LevelProgressSave, BestAndStarsAtAndAroundTheTarget)
{
    fizztest::Harness h;
    struct Case {
        const char* what;
        int score, target, storedBest, completed;
        int bestAfter, starsAfter, completedAfter;
    };
    // Level 5; a level beyond the completed ones moves "complete_level" on.
    const Case cases[] = {
        {"below the target: best, no stars", 900, 1000, 0, 4, 900, 0, 5},
        {"at the target", 1000, 1000, 0, 4, 1000, 1, 5},
        {"1.5 targets", 1500, 1000, 0, 4, 1500, 2, 5},
        {"2 targets", 2000, 1000, 0, 4, 2000, 3, 5},
        {"below the stored best: neither", 1500, 1000, 1600, 9, 1600, 0, 9},
        {"equal to the stored best: both rewritten", 1600, 800, 1600, 9, 1600, 3, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        game::GameSettings settings(*h.settings());
        // The cases share one store, so each writes its own starting values over what the last one
        // left.
        settings.setHighscore(5, c.storedBest);
        // Starting from 0 stars shows whether they were written: 1500 against a best of 1600 would
        // earn two by its target of 1000, yet must leave 0.
        settings.setLevelStar(5, 0);
        settings.setCompleteLevel(c.completed);
        const game::SavedProgress saved =
            game::saveWonLevel(settings, {5, c.score, c.target, c.completed, c.storedBest});
        // A score equal to the best counts as a new best: 1600 against 1600 rewrites the stars
        // too, and with a target of 800 that makes three.
        EXPECT_EQ(settings.highscore(5), c.bestAfter);
        EXPECT_EQ(settings.levelStar(5), c.starsAfter);
        // Moves on whatever the score: 900 of 1000 still takes 4 to 5. With 9 levels completed,
        // winning level 5 again must not pull the number back.
        EXPECT_EQ(settings.completeLevel(), c.completedAfter);
        EXPECT_EQ(saved.completedLevels, c.completedAfter);
    }
}

} // namespace
} // namespace playtest
