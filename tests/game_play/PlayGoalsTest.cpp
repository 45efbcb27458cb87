// The goals of a level in the running scene: the cats flying to the counter and the last
// one's win, the loss that waits for it, the boss with its alarm, cover, hearts and defeat,
// and whole games played by a greedy player from the slide to their dialog, with the
// settings they leave and the board's descent within its limits all the way.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/render/LabelBMFont.h"
#include "game/app/GameSettings.h"
#include "game/play/GameFailScene.h"
#include "game/play/GameSuccessScene.h"
#include "game/play/LevelProgress.h"
#include "game/play/SaveMeDialog.h"
#include "game/play/goals/BoardDescent.h"
#include "tests/game_play/PlayBot.h"

namespace playtest {
namespace {

nlohmann::json dump(PlayScreen& s) { return nlohmann::json::parse(game::playStateJson(s.h.director())); }

// Runs until a dialog is up (or `seconds` pass); returns its name.
std::string runToDialog(PlayScreen& s, double seconds)
{
    for (int i = 0; i < static_cast<int>(seconds * 60) && s.scene->openDialogName().empty(); ++i)
        s.h.runFrames(1);
    return s.scene->openDialogName();
}

// Three 3s hanging from row 0 of 2s by a chain down the right edge, a cat on the middle
// one; in the first row on screen, or far down (when `far`) so that the cat's flight is
// long. The loaded ball is a 3.
void groupWithACat(PlayScreen& s, bool far)
{
    // Rows above the window's top (after a start slide) are out of play.
    const float above = s.board().boardTop() - 780.0f;
    const int hidden = above > 0.0f ? static_cast<int>(std::ceil(above / s.board().geometry().rowHeight)) : 0;
    s.scene->rebuildBoard([&](Board& b) {
        b.clear();
        for (int c = 0; c < Board::kColumns; ++c) b.setBoth(c, 2);
        const int lowRow = (far ? 11 : 1) + hidden;
        for (int row = 1; row < lowRow; ++row) b.setBoth(row * 10 + 9, 2); // the chain down the right
        for (int c : {7, 8, 9}) b.setBoth(lowRow * 10 + c, 3);
        b.setCat(0, lowRow * 10 + 8);
    });
    s.scene->setLoadedBall(3);
}

TEST(PlayCats, TheLastCatWinsWhenItReachesTheCounter)
{
    PlayScreen s(1);
    ASSERT_TRUE(s.startPlay());
    groupWithACat(s, false);
    EXPECT_EQ(s.scene->hud().catTotalLabel()->getString(), "1");
    s.fireAt(bestAim(s));
    int released = -1;
    for (int i = 0; i < 120 && released < 0; ++i) {
        s.h.runFrames(1);
        if (s.scene->catFlights().flying(0)) released = i;
    }
    ASSERT_GE(released, 0) << "the cat was never freed";
    ASSERT_NE(s.scene->catFlights().falling(0), nullptr);
    EXPECT_EQ(s.scene->catFlights().falling(0)->tag(), 2100);
    EXPECT_TRUE(s.scene->playing()); // freed is not yet rescued
    EXPECT_EQ(s.scene->catsRescued(), 0);
    EXPECT_EQ(dump(s)["cats_flying"], 1);

    s.h.runSeconds(0.45);
    EXPECT_TRUE(s.scene->playing()); // it waits 0.5 s before it sets off
    s.h.runSeconds(1.4);
    EXPECT_EQ(s.scene->catFlights().flying(0), nullptr);
    EXPECT_EQ(s.scene->catsRescued(), 1);
    EXPECT_EQ(s.scene->hud().rescuedLabel()->getString(), "1");
    EXPECT_TRUE(s.scene->gameOver());
    EXPECT_TRUE(s.scene->won());
    // The falling cat stays where it came to rest, above the launcher.
    ASSERT_NE(s.scene->catFlights().falling(0), nullptr);
    EXPECT_GT(s.scene->catFlights().falling(0)->positionY(), s.shooter().y + 49.0f);
    EXPECT_EQ(runToDialog(s, 60.0), "GameSuccessScene");
}

TEST(PlayCats, ALossThatComesWhileTheLastCatFliesWaitsForIt)
{
    PlayScreen s(1);
    ASSERT_TRUE(s.startPlay());
    groupWithACat(s, true);
    s.scene->setBallCountValue(1);
    s.fireAt(bestAim(s));
    ASSERT_GE(s.settle(), 0);
    ASSERT_TRUE(s.scene->catFlights().flying(0)) << "the cat was never freed";
    // Out of shots 1.5 s after the shot; the cat needs 0.5 s + about 1.3 s: the loss comes
    // first and waits.
    bool waited = false;
    for (int i = 0; i < 180 && s.scene->playing(); ++i) {
        s.h.runFrames(1);
        waited = waited || s.scene->lossWaitsForCats();
        EXPECT_EQ(s.scene->saveMeDialog(), nullptr);
    }
    EXPECT_TRUE(waited);
    EXPECT_TRUE(s.scene->won());
    EXPECT_EQ(s.scene->catsRescued(), 1);
    EXPECT_EQ(runToDialog(s, 60.0), "GameSuccessScene");
}

int bonusBalls(PlayScreen& s)
{
    int n = 0;
    for (int j = 0; j < 20; ++j) n += s.scene->getChildByTag(2500 + j) ? 1 : 0;
    return n;
}

TEST(PlayLevelEnd, TheClearingRunTakesTheBallsLeftFromTheLowestCellOnThenTheBonusBalls)
{
    PlayScreen s(1);
    ASSERT_TRUE(s.startPlay());
    groupWithACat(s, false);
    s.fireAt(bestAim(s));
    for (int i = 0; i < 400 && !s.scene->gameOver(); ++i) s.h.runFrames(1);
    ASSERT_TRUE(s.scene->won());
    std::vector<int> left;
    for (int cell = 0; cell < Board::kCells; ++cell)
        if (s.board().logical(cell) > 0 && s.rules().onScreenBelowTop(cell)) left.push_back(cell);
    ASSERT_GE(left.size(), 5u);
    std::vector<int> gone;
    const int score = s.rules().scores().score();
    for (int frame = 0; frame < 300 && gone.size() < left.size(); ++frame) {
        s.h.runFrames(1);
        for (int cell : left)
            if (s.board().logical(cell) == 0 && std::find(gone.begin(), gone.end(), cell) == gone.end())
                gone.push_back(cell);
    }
    EXPECT_EQ(gone, left); // ascending: the top left first, one per tick
    EXPECT_EQ(s.rules().scores().score(), score + 10 * static_cast<int>(left.size()));
    s.h.runFrames(3);
    const int bonus = bonusBalls(s);
    EXPECT_GE(bonus, 10);
    EXPECT_LE(bonus, 19);
    EXPECT_FALSE(s.scene->hud().shotsLabel()->isVisible());
    EXPECT_EQ(runToDialog(s, 10.0), "GameSuccessScene");
    EXPECT_EQ(s.rules().scores().score(), score + 10 * static_cast<int>(left.size()) + 10 * bonus);
}

TEST(PlayLevelEnd, NothingLeftOnScreenMeansSixBonusBalls)
{
    PlayScreen s(1);
    ASSERT_TRUE(s.startPlay());
    s.layout(fullRow(0, 3));
    s.scene->setLoadedBall(2);
    s.fireAt(aimAtDegrees(s, 160.0)); // a first shot to the side brings row 0 onto the screen
    ASSERT_GE(s.settle(), 0);
    ASSERT_LT(s.board().boardTop(), 800.0f);
    s.scene->setLoadedBall(3);
    s.fireAt({240.0f, 600.0f}); // the whole top row bursts and everything falls
    for (int i = 0; i < 400 && !s.scene->gameOver(); ++i) s.h.runFrames(1);
    ASSERT_TRUE(s.scene->won());
    s.h.runSeconds(0.55);
    EXPECT_EQ(bonusBalls(s), 6);
    EXPECT_EQ(runToDialog(s, 10.0), "GameSuccessScene");
}

TEST(PlayLevelEnd, TheNewCatShowFollowsAWinOfItsLevelAsTheFurthestOne)
{
    struct Case {
        int level, completedBefore, shown;
    };
    // Level 6 the first time and again while it is the furthest; not when later levels are
    // done; never after level 5.
    for (const Case c : {Case{6, 5, 1}, Case{6, 6, 1}, Case{6, 9, 0}, Case{5, 4, 0}, Case{15, 14, 2}}) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << " after " << c.completedBefore);
        PlayScreen s(c.level, [&](game::GameSettings& g) { g.setCompleteLevel(c.completedBefore); });
        ASSERT_TRUE(s.startPlay());
        groupWithACat(s, false);
        s.fireAt(bestAim(s));
        EXPECT_EQ(runToDialog(s, 60.0), "GameSuccessScene");
        EXPECT_EQ(s.scene->newCharacterShown(), c.shown);
    }
}

// A boss level's board at rest below the top of the screen: the anchor and a few far balls
// in row 0, nothing between the launcher and the boss. One shot to the side brings the
// board down (so the boss wakes); returns the boss's position.
Vec2 openBossLevel(PlayScreen& s)
{
    EXPECT_TRUE(s.startPlay());
    s.scene->rebuildBoard([&](Board& b) {
        b.clear();
        for (int c : {0, 1, 8, 9}) b.setBoth(c, 4);
        b.setBoth(Board::kBossAnchorCell, Board::kBossAnchorCode);
    });
    s.scene->setLoadedBall(4);
    s.fireAt(aimAtDegrees(s, 160.0)); // to the left wall and up into column 0
    EXPECT_GE(s.settle(), 0);
    return game::BossFight::position(s.rules());
}

void shootAtBoss(PlayScreen& s, float dx)
{
    const Vec2 boss = game::BossFight::position(s.rules());
    s.scene->setLoadedBall(1);
    s.fireAt({boss.x + dx, boss.y});
    ASSERT_GE(s.settle(), 0);
}

TEST(PlayBoss, TwoLivesTheCoverGoesThenTheBossFalls)
{
    PlayScreen s(8);
    const Vec2 boss = openBossLevel(s);
    EXPECT_LT(s.board().boardTop(), 800.0f);
    EXPECT_GE(s.board().boardTop(), 800.0f - 150.0f - 0.01f);
    const game::BossFight* fight = s.scene->bossFight();
    ASSERT_NE(fight, nullptr);
    EXPECT_TRUE(fight->awake());
    EXPECT_EQ(s.soundCount(17), 1); // the alarm
    game::BossView* view = s.scene->bossView();
    ASSERT_NE(view, nullptr);
    EXPECT_NEAR(view->boss()->positionX(), boss.x, 0.01f);
    EXPECT_EQ(view->heartsShown(), 2);

    shootAtBoss(s, 0.0f);
    EXPECT_EQ(fight->lives(), 1);
    EXPECT_FALSE(fight->covered());
    EXPECT_EQ(view->cover(), nullptr);
    EXPECT_FALSE(view->fullHeart(1)->isVisible());
    EXPECT_TRUE(view->lostHeart(1)->isVisible());
    EXPECT_EQ(s.soundCount(18), 1);
    EXPECT_EQ(s.board().logical(14), 1); // the shot ball stuck beside the boss
    EXPECT_NE(s.ball(14), nullptr);
    EXPECT_TRUE(s.scene->playing());

    shootAtBoss(s, 30.0f); // past the stuck ball
    EXPECT_FALSE(fight->present());
    EXPECT_EQ(s.soundCount(21), 1);
    EXPECT_EQ(view->heartsShown(), 0);
    EXPECT_TRUE(s.scene->won());
    const nlohmann::json state = dump(s);
    EXPECT_EQ(state["boss"]["lives"], 0);
    EXPECT_EQ(state["boss"]["present"], false);
    EXPECT_EQ(runToDialog(s, 60.0), "GameSuccessScene");
}

TEST(PlayBoss, ThreeLivesTheFirstHitOnlyMarksAHeart)
{
    PlayScreen s(96);
    openBossLevel(s);
    const game::BossFight* fight = s.scene->bossFight();
    ASSERT_NE(fight, nullptr);
    game::BossView* view = s.scene->bossView();
    EXPECT_EQ(view->heartsShown(), 3);
    shootAtBoss(s, 0.0f);
    EXPECT_EQ(fight->lives(), 2);
    EXPECT_NE(view->cover(), nullptr);
    EXPECT_FALSE(view->fullHeart(2)->isVisible());
    EXPECT_TRUE(view->fullHeart(1)->isVisible());
    shootAtBoss(s, 30.0f);
    EXPECT_EQ(fight->lives(), 1);
    EXPECT_EQ(view->cover(), nullptr);
    EXPECT_EQ(view->heartsShown(), 1);
    EXPECT_FALSE(s.scene->gameOver());
}

// Whole games: the greedy player from the slide to the dialog. On the way, every rest
// finds the board as far down as it may go (so every row comes into view as the board is
// cleared) and never past the ceiling's limit.
class PlayFullGame : public testing::TestWithParam<int> {};

TEST_P(PlayFullGame, FromTheSlideToTheDialogWithTheKeysItLeaves)
{
    const int level = GetParam();
    PlayScreen s(level, [&](game::GameSettings& settings) { settings.setCompleteLevel(level - 1); });
    ASSERT_TRUE(s.startPlay());
    const bool boss = s.scene->bossLevel();
    const float limit = 800.0f - (boss ? 150.0f : 90.0f);
    const int rows = s.board().getAllBallHeight();
    float lowestTop = s.board().boardTop();
    int shots = 0;
    while (s.scene->playing() && shots < 200) {
        s.fireAt(bestAim(s));
        ++shots;
        // Until the shot and whatever it set moving have been still for 0.5 s.
        for (int frame = 0, still = 0; frame < 1800 && still < 30; ++frame) {
            s.h.runFrames(1);
            lowestTop = std::min(lowestTop, s.board().boardTop());
            still = s.idle() ? still + 1 : 0;
        }
        if (!s.scene->playing()) break;
        ASSERT_TRUE(s.idle()) << "shot " << shots;
        EXPECT_NEAR(game::BoardDescent::descentDistance(s.board(), s.rules().config(), boss), 0.0f, 0.01f)
            << "shot " << shots << ": the board stopped short";
    }
    EXPECT_GE(lowestTop, limit - 0.01f);
    // Level 48's forty rows all came into view: row 0 was brought down to the ceiling's limit.
    if (level == 48) {
        EXPECT_NEAR(lowestTop, limit, 0.01f);
    }
    const std::string dialog = runToDialog(s, 90.0);
    game::GameSettings settings(*s.h.settings());
    const int score = s.rules().scores().score();
    const int target = s.rules().scores().targetScore();
    std::printf("level %d: %s after %d shots, score %d of %d, %d rows, board top down to %.1f\n", level,
                s.scene->won() ? "won" : "lost", shots, score, target, rows, lowestTop);
    EXPECT_EQ(settings.targetScore(), target);
    EXPECT_EQ(settings.levelScore(), score);
    if (s.scene->won()) {
        EXPECT_EQ(dialog, "GameSuccessScene");
        // The best and the stars kept are the score the dialog shows, the clearing run and
        // the bonus balls included.
        EXPECT_EQ(settings.completeLevel(), level);
        EXPECT_EQ(settings.highscore(level), score);
        EXPECT_EQ(s.scene->highScore(), score);
        EXPECT_EQ(settings.levelStar(level), game::starsForScore(score, target));
        return;
    }
    ASSERT_EQ(dialog, "SaveMeDialog");
    s.h.runSeconds(0.4);
    auto* saveMe = dynamic_cast<game::SaveMeDialog*>(s.scene->saveMeDialog());
    ASSERT_NE(saveMe, nullptr);
    s.h.tap(fizztest::Harness::centreOf(*saveMe->button(game::SaveMeDialog::kCloseTag)));
    EXPECT_EQ(runToDialog(s, 2.0), "GameFailScene");
    EXPECT_EQ(settings.completeLevel(), level - 1);
    EXPECT_EQ(settings.highscore(level), 0);
    EXPECT_EQ(settings.levelStar(level), 0);
}

INSTANTIATE_TEST_SUITE_P(Levels, PlayFullGame, testing::Values(5, 8, 40, 48, 128));

} // namespace
} // namespace playtest
