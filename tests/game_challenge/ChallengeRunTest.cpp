// Whole challenge runs on a headless screen, played with touches: the start, the sinking, a run won by
// its last shot, one lost at the dead line with a record score left unsaved, the pull-down
// and refill, the pause dialog freezing the sinking, and a new run from its restart.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/scene/MenuItemSprite.h"
#include "game/challenge/GameChallengePauseScene.h"
#include "game/challenge/GameChallengeScene.h"
#include "game/play/GameFailScene.h"
#include "game/play/GameSuccessScene.h"
#include "game/play/PlayStateDump.h"
#include "tests/game_map/FlowScreen.h"

namespace {

using flowtest::FlowScreen;
using game::Board;
using game::ChallengeFeed;
using game::GameChallengeScene;
using game::Screen;

struct ChallengeScreen {
    explicit ChallengeScreen(const FlowScreen::Prepare& prepare = {})
        : f(Screen::Challenge, prepare, {}, true)
    {}
    GameChallengeScene* scene() { return f.layer<GameChallengeScene>(); }
    bool startPlay()
    {
        for (int i = 0; i < 900 && !scene()->playing(); ++i) f.h.runFrames(1);
        return scene()->playing();
    }
    void fireAt(engine::Vec2 p)
    {
        f.h.touchDown(p.x, p.y);
        f.h.runFrames(1);
        f.h.touchMove(p.x, p.y);
        f.h.touchUp(p.x, p.y);
    }
    template <class T> T* dialog()
    {
        for (const auto& child : scene()->children())
            if (auto* d = dynamic_cast<T*>(child.get())) return d;
        return nullptr;
    }
    nlohmann::json state() { return nlohmann::json::parse(game::playStateJson(f.h.director())); }
    FlowScreen f;
};

TEST(ChallengeRun, StartsWithAHundredShotsAndRestsOneRowAboveTheMiddle)
{
    ChallengeScreen r;
    GameChallengeScene* s = r.scene();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(r.state()["scene"], "GameChallengeScene");
    EXPECT_EQ(s->board().getAllBallHeight(), 40);
    ASSERT_TRUE(r.startPlay());
    const nlohmann::json st = r.state();
    EXPECT_EQ(st["shots_left"], 100);
    EXPECT_EQ(st["target_score"], 10000);
    EXPECT_EQ(st["level"], 0);
    EXPECT_EQ(st["cat_total"], 0);
    const auto& g = s->board().geometry();
    EXPECT_NEAR(s->board().lowestRowY(), g.halfHeight + g.rowHeight, 2.0f);
    // Every ball's sprite stands on its cell.
    for (int cell = 0; cell < Board::kCells; ++cell) {
        engine::Node* ball = s->boardView().ball(cell);
        if (!ball || s->board().display(cell) == 0) continue;
        ASSERT_NEAR(ball->positionY(), s->rules().cellCentre(cell).y, 1.0f) << cell;
    }
}

TEST(ChallengeRun, TheSinkingTakesEveryBallDownWithTheBoard)
{
    ChallengeScreen r;
    ASSERT_TRUE(r.startPlay());
    GameChallengeScene* s = r.scene();
    const float top = s->board().boardTop();
    r.f.h.runSeconds(2); // twenty steps, no shot
    ASSERT_LT(s->board().boardTop(), top - 5.0f);
    int balls = 0;
    for (int cell = 0; cell < Board::kCells; ++cell) {
        engine::Node* ball = s->boardView().ball(cell);
        if (!ball || s->board().display(cell) == 0) continue;
        ++balls;
        ASSERT_NEAR(ball->positionY(), s->rules().cellCentre(cell).y, 0.01f) << cell;
    }
    EXPECT_GT(balls, 100);
}

TEST(ChallengeRun, TheLastShotWinsTheRunAndSavesARecordBeforeTheClearingRun)
{
    ChallengeScreen r([](game::GameSettings& s) { s.setChallengeHighscore(0); });
    ASSERT_TRUE(r.startPlay());
    GameChallengeScene* s = r.scene();
    s->setBallCountValue(1);
    r.fireAt({240, 700});
    for (int i = 0; i < 600 && !s->gameOver(); ++i) r.f.h.runFrames(1);
    ASSERT_TRUE(s->gameOver());
    EXPECT_TRUE(s->won());
    const int scoreAtWin = s->rules().scores().score();
    EXPECT_EQ(r.f.settings().challengeHighscore(), scoreAtWin);
    for (int i = 0; i < 60 * 30 && !r.dialog<game::GameSuccessScene>(); ++i) r.f.h.runFrames(1);
    auto* success = r.dialog<game::GameSuccessScene>();
    ASSERT_NE(success, nullptr);
    // The clearing run and the bonus balls add to the score shown, not to the best.
    EXPECT_GT(s->rules().scores().score(), scoreAtWin);
    EXPECT_EQ(r.f.settings().challengeHighscore(), scoreAtWin);
    EXPECT_EQ(r.f.settings().levelScore(), s->rules().scores().score());
    EXPECT_EQ(success->level(), 0);
    EXPECT_EQ(r.state()["scene"], "GameSuccessScene");
}

TEST(ChallengeRun, ClearingTheBoardWinsTheRunWithShotsLeft)
{
    ChallengeScreen r;
    ASSERT_TRUE(r.startPlay());
    GameChallengeScene* s = r.scene();
    // Two red balls left in row 0, one row above the middle (too low for a pull-down); a
    // red shot at them empties the board.
    const float restY = s->board().geometry().halfHeight + s->board().geometry().rowHeight;
    s->rebuildBoard([restY](Board& b) {
        b.clear();
        b.setBoth(4, 1);
        b.setBoth(5, 1);
        b.setBoardTop(restY);
    });
    s->setLoadedBall(1);
    r.fireAt({240, restY});
    for (int i = 0; i < 600 && !s->gameOver(); ++i) r.f.h.runFrames(1);
    ASSERT_TRUE(s->gameOver());
    EXPECT_TRUE(s->won());
    EXPECT_EQ(s->rules().shotsLeft(), 99);
    EXPECT_EQ(s->board().getAllBallHeight(), 0);
}

TEST(ChallengeRun, TheDeadLineLosesTheRunAndTheRecordIsNotSaved)
{
    ChallengeScreen r([](game::GameSettings& s) { s.setChallengeHighscore(100); });
    ASSERT_TRUE(r.startPlay());
    GameChallengeScene* s = r.scene();
    s->rules().scores().addBallPoints(5000);
    // The board hangs just above the dead line; the sinking takes it over.
    const auto& g = s->board().geometry();
    s->rebuildBoard([&](Board& b) {
        b.setBoardTop(g.deadLineY + 1.0f + static_cast<float>(b.getAllBallHeight() - 1) * g.rowHeight);
    });
    r.f.h.runFrames(2);
    EXPECT_TRUE(r.state()["warning"]);
    for (int i = 0; i < 120 && !s->gameOver(); ++i) r.f.h.runFrames(1);
    ASSERT_TRUE(s->gameOver());
    EXPECT_FALSE(s->won());
    r.f.h.runSeconds(0.6);
    EXPECT_NE(r.dialog<game::GameFailScene>(), nullptr);
    EXPECT_EQ(r.state()["scene"], "GameFailScene");
    EXPECT_EQ(r.f.settings().challengeHighscore(), 100);
}

// Only the top `rows` rows are left: the lowest row then hangs far above the middle.
void keepTopRows(GameChallengeScene& s, int rows)
{
    s.rebuildBoard([rows](Board& b) {
        for (int cell = rows * Board::kColumns; cell < Board::kCells; ++cell) b.setBoth(cell, 0);
    });
}

TEST(ChallengeRun, AShortBoardIsPulledDownAndRefilledWithoutAVisibleMove)
{
    ChallengeScreen r;
    ASSERT_TRUE(r.startPlay());
    GameChallengeScene* s = r.scene();
    keepTopRows(*s, 12);
    r.f.h.runFrames(2);
    EXPECT_TRUE(s->feed().refilling());
    EXPECT_EQ(s->pullDowns(), 1);
    // Wait for the end of the move, just before the refill.
    int frames = 0;
    while (s->refills() == 0 && frames < 600) {
        r.f.h.runFrames(1);
        ++frames;
        if (s->refills() == 0 && s->feed().refilling()) continue;
    }
    ASSERT_EQ(s->refills(), 1);
    EXPECT_FALSE(s->feed().refilling());
    EXPECT_EQ(s->board().getAllBallHeight(), 12 + ChallengeFeed::kRefillRows);
    const auto& g = s->board().geometry();
    EXPECT_NEAR(s->board().lowestRowY(), g.halfHeight, 1.0f);
    EXPECT_EQ(r.state()["refills"], 1);
}

TEST(ChallengeRun, TheRefillKeepsEveryBallOnScreenWhereItStood)
{
    ChallengeScreen r;
    ASSERT_TRUE(r.startPlay());
    GameChallengeScene* s = r.scene();
    keepTopRows(*s, 12);
    // Run to the frame before the refill, remember the sprites, then step once.
    std::vector<std::pair<int, engine::Vec2>> before;
    for (int i = 0; i < 600 && s->refills() == 0; ++i) {
        before.clear();
        for (int cell = 0; cell < 12 * Board::kColumns; ++cell)
            if (engine::Node* ball = s->boardView().ball(cell)) before.emplace_back(cell, ball->position());
        r.f.h.runFrames(1);
    }
    ASSERT_EQ(s->refills(), 1);
    ASSERT_FALSE(before.empty());
    for (const auto& [cell, p] : before) {
        engine::Node* ball = s->boardView().ball(cell + ChallengeFeed::kRefillRows * Board::kColumns);
        ASSERT_NE(ball, nullptr) << cell;
        EXPECT_NEAR(ball->positionX(), p.x, 0.01f);
        EXPECT_NEAR(ball->positionY(), p.y, 1.0f); // at most one sinking step between the frames
    }
}

TEST(ChallengeRun, ThePauseDialogFreezesTheSinkingAndItsRestartStartsANewRun)
{
    ChallengeScreen r;
    ASSERT_TRUE(r.startPlay());
    GameChallengeScene* s = r.scene();
    r.f.h.runSeconds(1);
    const float top = s->board().boardTop();
    r.f.h.back();
    auto* pause = r.dialog<game::GameChallengePauseScene>();
    ASSERT_NE(pause, nullptr);
    r.f.h.runSeconds(3);
    EXPECT_EQ(s->board().boardTop(), top);
    EXPECT_EQ(r.state()["scene"], "GamePauseScene");
    FlowScreen::press(pause->button(game::GamePauseScene::kResumeTag));
    r.f.h.runSeconds(0.6);
    EXPECT_EQ(r.dialog<game::GameChallengePauseScene>(), nullptr);
    const float resumed = s->board().boardTop();
    EXPECT_NEAR(resumed, top, 0.6f); // at most one step between the back key and the freeze
    r.f.h.runSeconds(2);
    EXPECT_NEAR(s->board().boardTop(), resumed - 10.0f, 0.6f); // 5 points a second once resumed

    // Restart: a fresh run, no entry used.
    r.f.settings().setUnlimitCount(1);
    r.fireAt({240, 700});
    r.f.h.runSeconds(0.2);
    r.f.h.back();
    pause = r.dialog<game::GameChallengePauseScene>();
    ASSERT_NE(pause, nullptr);
    FlowScreen::press(pause->button(game::GamePauseScene::kRestartTag));
    EXPECT_TRUE(r.f.runUntil("GameChallengeScene", 2));
    GameChallengeScene* fresh = r.scene();
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh, s);
    EXPECT_EQ(fresh->rules().shotsLeft(), 100);
    EXPECT_EQ(fresh->rules().scores().score(), 0);
    EXPECT_EQ(r.f.settings().unlimitCount(), 1);
}

} // namespace
