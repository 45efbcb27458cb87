// Shots played with the finger: where the ball lands, the burst ball by ball, the drops,
// the swap, the last two shots, and many shots over the first ten levels.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>

#include "engine/render/LabelBMFont.h"
#include "engine/render/SpriteBatchNode.h"
#include "game/data/LevelTables.h"
#include "tests/game_play/PlayScreen.h"

namespace playtest {
namespace {

// A point 300 points from the shooter at `degrees` counter-clockwise from +x.
Vec2 aim(const PlayScreen& s, float degrees)
{
    const double r = degrees * 3.141592653589793 / 180.0;
    return {s.shooter().x + static_cast<float>(300.0 * std::cos(r)),
            s.shooter().y + static_cast<float>(300.0 * std::sin(r))};
}

TEST(PlayShot, StraightUpSticksUnderTheCeilingInTheNearestColumn)
{
    PlayScreen s(1);
    ASSERT_TRUE(s.startPlay());
    s.layout({{0, 2}, {1, 2}, {2, 2}, {3, 2}});
    s.scene->setLoadedBall(1);
    const Vec2 up{240.0f, 600.0f};
    // x = 240: 4.75 ball widths from the left limit, so column 5.
    EXPECT_EQ(s.predictCell(1, up), 5);
    s.fireAt(up);
    EXPECT_EQ(s.rules().shotsLeft(), gLevelMaxBallCount[0] - 1);
    ASSERT_NE(s.scene->getChildByTag(GameScene::kFlyingTag), nullptr);
    ASSERT_GE(s.settle(), 0);
    EXPECT_EQ(s.board().logical(5), 1);
    EXPECT_EQ(s.board().display(5), 1);
    ASSERT_NE(s.ball(5), nullptr);
    EXPECT_EQ(s.ball(5)->position(), s.board().getBallPosition(5));
    EXPECT_EQ(s.scene->getChildByTag(GameScene::kFlyingTag), nullptr);
    EXPECT_EQ(s.soundCount(13), 1); // the shot
}

TEST(PlayShot, BouncesOffTheSideWallsAndLandsWhereTheRulesSay)
{
    PlayScreen s(1);
    ASSERT_TRUE(s.startPlay());
    auto row = fullRow(0, 2);
    for (auto cell : fullRow(1, 4)) row.push_back(cell);
    s.layout(row);
    s.scene->setLoadedBall(3);
    const Vec2 target = aim(s, 30.0f);
    const int expected = s.predictCell(3, target);
    ASSERT_GE(expected, 20); // under row 1, next to what it touched

    s.fireAt(target);
    const float left = s.board().geometry().leftLimit;
    float minX = 1e9f, maxX = -1e9f;
    for (int i = 0; i < 300 && s.scene->rules().flying(); ++i) {
        s.h.runFrames(1);
        if (engine::Node* ball = s.scene->getChildByTag(GameScene::kFlyingTag)) {
            minX = std::min(minX, ball->positionX());
            maxX = std::max(maxX, ball->positionX());
        }
    }
    EXPECT_FLOAT_EQ(maxX, 480.0f - left); // turned at the right wall
    EXPECT_GE(s.soundCount(15), 1);
    EXPECT_GE(minX, left);
    ASSERT_GE(s.settle(), 0);
    EXPECT_EQ(s.board().logical(expected), 3);
    ASSERT_NE(s.ball(expected), nullptr);
    EXPECT_EQ(s.ball(expected)->position(), s.board().getBallPosition(expected));
}

// Row 0 holds everything up; 10 and 11 are a pair of 3s; 20 hangs from 10 alone.
struct BurstBoard {
    static std::vector<std::pair<int, int>> cells()
    {
        auto cells = fullRow(0, 5);
        cells.push_back({10, 3});
        cells.push_back({11, 3});
        cells.push_back({20, 4});
        return cells;
    }
};

TEST(PlayBurst, AGroupOfThreeBurstsBallByBallWithTensAndItsLooseBallDropsWithThirty)
{
    PlayScreen s(1);
    ASSERT_TRUE(s.startPlay());
    s.layout(BurstBoard::cells());
    s.scene->setLoadedBall(3);
    const Vec2 target = s.board().getBallPosition(12);
    const int cell = s.predictCell(3, target);
    ASSERT_EQ(cell, 12);

    s.fireAt(target);
    for (int i = 0; i < 120 && !s.ball(cell); ++i) s.h.runFrames(1);
    // Settled: the group left the logical board at once, the loose ball too.
    for (int c : {10, 11, 12, 20}) EXPECT_EQ(s.board().logical(c), 0) << c;
    ASSERT_NE(s.ball(20), nullptr); // fading out

    std::map<int, int> goneAt; // cell -> frame its sprite went
    Vec2 dropLabel{};
    bool thirty = false;
    bool tensChecked = false;
    for (int frame = 1; frame <= 40; ++frame) {
        s.h.runFrames(1);
        for (int c : {10, 11, 12}) {
            if (goneAt.count(c) || s.ball(c)) continue;
            goneAt[c] = frame;
            // Each burst flashes where its ball was.
            EXPECT_GT(s.scene->effectsBatch()->childrenCount(), 0u);
        }
        if (!thirty && !s.labelsShowing("30").empty()) {
            thirty = true;
            dropLabel = s.labelsShowing("30").front();
            EXPECT_EQ(s.ball(20), nullptr); // the label comes when the fade has ended
            EXPECT_NEAR(frame, 18, 1);      // 0.3 s
        }
        if (goneAt.size() == 3 && !tensChecked) {
            tensChecked = true; // the last ball has just gone: all three "10"s still rise
            EXPECT_EQ(s.labelsShowing("10").size(), 3u);
        }
    }
    EXPECT_TRUE(tensChecked);
    ASSERT_EQ(goneAt.size(), 3u);
    std::vector<int> frames;
    for (auto [c, f] : goneAt) frames.push_back(f);
    std::sort(frames.begin(), frames.end());
    // One ball every 0.04 s: 2 or 3 frames apart at 60 frames a second, never together.
    for (size_t i = 1; i < frames.size(); ++i) {
        EXPECT_GE(frames[i] - frames[i - 1], 2);
        EXPECT_LE(frames[i] - frames[i - 1], 3);
    }
    EXPECT_TRUE(thirty);
    EXPECT_NEAR(dropLabel.x, s.board().getBallPosition(20).x, 0.5f);
    EXPECT_EQ(s.rules().scores().score(), 3 * 10 + 30);
    EXPECT_EQ(s.soundCount(14), 3);
    ASSERT_GE(s.settle(), 0);
    EXPECT_EQ(s.rules().scores().comboCount(), 1);
}

TEST(PlayBurst, SixteenBallsEarnTheTopPraiseAndFiveHundred)
{
    PlayScreen s(1);
    ASSERT_TRUE(s.startPlay());
    // Rows 1 and 2 hold 15 balls of colour 6 under a full row 0 of colour 5.
    auto cells = fullRow(0, 5);
    for (int c = 10; c < 20; ++c) cells.push_back({c, 6});
    for (int c = 20; c < 25; ++c) cells.push_back({c, 6});
    s.layout(cells);
    s.scene->setLoadedBall(6);
    const Vec2 target = s.board().getBallPosition(25);
    ASSERT_EQ(s.predictCell(6, target), 25);
    s.fireAt(target);
    bool praised = false;
    for (int i = 0; i < 120; ++i) {
        s.h.runFrames(1);
        if (s.soundCount(2) > 0) praised = true;
    }
    EXPECT_TRUE(praised);
    EXPECT_EQ(s.rules().scores().score(), 16 * 10 + 500);
    EXPECT_EQ(s.soundCount(1), 0); // not the third tier's sound as well
}

TEST(PlayShot, TouchingTwoBallsInOneFrameSettlesOnceAndBumpsBoth)
{
    PlayScreen s(1);
    ASSERT_TRUE(s.startPlay());
    auto cells = fullRow(0, 2);
    cells.push_back({14, 1});
    cells.push_back({15, 1});
    s.layout(cells);
    s.scene->setLoadedBall(4);
    const Vec2 up{240.0f, 600.0f};
    const int expected = s.predictCell(4, up);
    ASSERT_GE(expected, 20);
    s.fireAt(up);
    for (int i = 0; i < 60 && !s.ball(expected); ++i) s.h.runFrames(1);
    ASSERT_NE(s.ball(expected), nullptr);
    // Both touched balls were pushed in the frame of the snap.
    EXPECT_GT(s.ball(14)->numberOfRunningActions(), 0u);
    EXPECT_GT(s.ball(15)->numberOfRunningActions(), 0u);
    ASSERT_GE(s.settle(), 0);
    EXPECT_EQ(s.ball(14)->position(), s.board().getBallPosition(14));
    EXPECT_EQ(s.ball(15)->position(), s.board().getBallPosition(15));
    EXPECT_EQ(s.board().logical(expected), 4);
}

TEST(PlayBurst, TheThirdBurstingShotInARowShowsTimesTwo)
{
    PlayScreen s(1);
    ASSERT_TRUE(s.startPlay());
    auto cells = fullRow(0, 7);
    for (auto [cell, code] :
         std::vector<std::pair<int, int>>{{10, 1}, {11, 1}, {13, 3}, {14, 3}, {16, 5}, {17, 5}})
        cells.push_back({cell, code});
    s.layout(cells);
    auto comboLabel = [&s]() -> engine::LabelBMFont* {
        for (const auto& child : s.scene->children())
            if (auto* l = dynamic_cast<engine::LabelBMFont*>(child.get()); l && l->zOrder() == 5) return l;
        return nullptr;
    };
    // Each shot lands under its pair (cells 20, 23, 26 of row 2 touch both balls above).
    const std::pair<int, int> shots[] = {{20, 1}, {23, 3}, {26, 5}};
    std::vector<std::string> shown; // the combo text each shot brought, "" for none
    for (auto [cell, code] : shots) {
        s.scene->setLoadedBall(code);
        const Vec2 target = s.board().getBallPosition(cell);
        ASSERT_GE(s.predictCell(code, target), 0);
        s.fireAt(target);
        std::string text;
        for (int i = 0; i < 200; ++i) {
            s.h.runFrames(1);
            if (engine::LabelBMFont* l = comboLabel()) text = l->getString();
            if (!s.rules().flyingNodePresent() && !s.rules().matcher().burstRunning()) break;
        }
        shown.push_back(text);
        ASSERT_GE(s.settle(), 0);
        s.h.runSeconds(1.2); // the message fades out before the next shot
    }
    EXPECT_EQ(s.rules().scores().comboCount(), 3);
    EXPECT_EQ(shown, (std::vector<std::string>{"", "x 1", "x 2"}));
    EXPECT_EQ(s.rules().scores().score(), 9 * 10); // the combo adds nothing
}

TEST(PlayShooter, TappingTheNextBallSwapsAndADragAwayDoesNothing)
{
    PlayScreen s(1);
    ASSERT_TRUE(s.startPlay());
    const int loaded = s.rules().loadedCode();
    const int next = s.rules().nextCode();
    engine::Node* loadedSprite = s.scene->getChildByTag(GameScene::kLoadedTag);
    engine::Node* nextSprite = s.scene->getChildByTag(GameScene::kNextTag);
    s.h.tap(s.nextPoint());
    EXPECT_EQ(s.rules().loadedCode(), next);
    EXPECT_EQ(s.rules().nextCode(), loaded);
    EXPECT_EQ(s.scene->getChildByTag(GameScene::kLoadedTag), nextSprite);
    EXPECT_EQ(s.scene->getChildByTag(GameScene::kNextTag), loadedSprite);
    EXPECT_EQ(s.soundCount(5), 1);
    s.h.runSeconds(0.3);
    EXPECT_EQ(nextSprite->position(), s.shooter());
    EXPECT_EQ(loadedSprite->position(), s.nextPoint());

    // Starting on the next ball and lifting over the board neither swaps nor fires.
    const int shots = s.rules().shotsLeft();
    s.h.touchDown(s.nextPoint().x, s.nextPoint().y);
    s.h.touchMove(240.0f, 500.0f);
    s.h.touchUp(240.0f, 500.0f);
    s.h.runFrames(1);
    EXPECT_EQ(s.rules().loadedCode(), next);
    EXPECT_EQ(s.rules().shotsLeft(), shots);
    EXPECT_EQ(s.scene->getChildByTag(GameScene::kFlyingTag), nullptr);
}

TEST(PlayShooter, AimingDrawsDotsThatCrawlAndLiftingClearsThem)
{
    PlayScreen s(1);
    ASSERT_TRUE(s.startPlay());
    s.layout(fullRow(0, 2));
    s.h.touchDown(240.0f, 600.0f);
    const int dots = static_cast<int>(s.rules().hintDots().size());
    ASSERT_GT(dots, 0);
    engine::Node* first = s.scene->boardView().batch()->getChildByTag(GameScene::kDotTagBase);
    ASSERT_NE(first, nullptr);
    const float y0 = first->positionY();
    s.h.runSeconds(0.25); // the dot timer fires twice (it starts counting on the next frame)
    EXPECT_NEAR(first->positionY(), y0 + 4.0f, 0.01f); // 2 points per 0.1 s, straight up
    s.h.touchMove(240.0f, 150.0f);                     // into the shooter area: the line goes
    EXPECT_EQ(s.scene->boardView().batch()->getChildByTag(GameScene::kDotTagBase), nullptr);
    s.h.touchUp(240.0f, 150.0f);
    EXPECT_EQ(s.rules().shotsLeft(), gLevelMaxBallCount[0]); // not fired from the shooter area
}

TEST(PlayShooter, TheLastTwoShotsTakeTheNextThenTheLoadedBall)
{
    PlayScreen s(1);
    ASSERT_TRUE(s.startPlay());
    s.layout(fullRow(0, 2));
    s.scene->setBallCountValue(2);
    EXPECT_EQ(s.scene->hud().shotsLabel()->getString(), "2");
    s.fireAt({240.0f, 600.0f});
    ASSERT_GE(s.settle(), 0);
    EXPECT_EQ(s.rules().shotsLeft(), 1);
    EXPECT_NE(s.scene->getChildByTag(GameScene::kLoadedTag), nullptr);
    EXPECT_EQ(s.scene->getChildByTag(GameScene::kNextTag), nullptr);
    s.fireAt({150.0f, 600.0f});
    ASSERT_GE(s.settle(), 0);
    EXPECT_EQ(s.rules().shotsLeft(), 0);
    EXPECT_EQ(s.scene->getChildByTag(GameScene::kLoadedTag), nullptr);
    EXPECT_EQ(s.scene->hud().shotsLabel()->getString(), "0");
    // Out of shots: the loss check ends play 1.5 s later.
    s.h.runSeconds(1.6);
    EXPECT_FALSE(s.scene->playing());
    EXPECT_TRUE(s.scene->gameOver());
}

// At rest the sprites and the boards agree: a sprite in a cell exactly when its
// display code is set, one sprite per cell, and nothing left in flight.
void expectBoardAtRest(PlayScreen& s, int level, int shot)
{
    SCOPED_TRACE(testing::Message() << "level " << level << " shot " << shot);
    std::set<int> tags;
    for (const auto& child : s.scene->boardView().batch()->children()) {
        const int tag = child->tag();
        if (tag < 1000 || tag >= 2500) continue;
        EXPECT_TRUE(tags.insert(tag).second) << "two balls in cell " << tag - 1000;
    }
    for (int cell = 0; cell < Board::kCells; ++cell) {
        EXPECT_EQ(s.board().display(cell) != 0, tags.count(1000 + cell) == 1) << "cell " << cell;
        EXPECT_EQ(s.board().display(cell), s.board().logical(cell)) << "cell " << cell;
    }
    EXPECT_EQ(s.scene->getChildByTag(GameScene::kFlyingTag), nullptr);
}

class PlayLevels : public testing::TestWithParam<int> {};

TEST_P(PlayLevels, ScriptedShotsResolveWithOneBallPerCell)
{
    const int level = GetParam();
    PlayScreen s(level);
    ASSERT_TRUE(s.startPlay());
    const float angles[] = {90.0f, 62.0f, 118.0f, 25.0f, 155.0f, 80.0f, 100.0f, 40.0f, 140.0f, 70.0f};
    int shot = 0;
    for (float a : angles) {
        if (!s.scene->playing()) break;
        const int before = s.rules().shotsLeft();
        s.fireAt(aim(s, a));
        EXPECT_EQ(s.rules().shotsLeft(), before - 1);
        ASSERT_GE(s.settle(), 0) << "a ball stayed in flight, level " << level;
        expectBoardAtRest(s, level, ++shot);
    }
    EXPECT_TRUE(shot >= 5 || s.scene->gameOver()) << shot << " shots"; // a short level may be won before
}

INSTANTIATE_TEST_SUITE_P(FirstTen, PlayLevels, testing::Range(1, 11));

// The scene adds nothing of its own to a game: the same touches given to a bare copy of
// the rules with the same goals, on the same frames and with the same seed, end in the
// same state. The twin's board moves at once where the scene's takes its time: the shots
// are far enough apart for every move to have ended.
class PlayAgreement : public testing::TestWithParam<int> {};

TEST_P(PlayAgreement, SceneAndBareRulesEndInTheSameState)
{
    const int level = GetParam();
    PlayScreen s(level);
    ASSERT_TRUE(s.startPlay());

    Board board(s.board().geometry());
    board.setBoardTop(800.0f);
    board.loadLevel(level);
    board.setBoardTop(s.board().boardTop()); // where the start slide left it
    engine::Random48 rng(s.scene->seed());
    game::PlayRules twin(board, rng, s.rules().config());
    twin.addExtension(std::make_unique<game::SpecialBalls>());
    const bool boss = s.scene->bossLevel();
    auto& descent = twin.addExtension(std::make_unique<game::BoardDescent>(boss));
    if (boss) twin.addExtension(std::make_unique<game::BossFight>(game::BossStrength::forLevel(level)));
    twin.addExtension(std::make_unique<game::CatRescue>(boss, s.scene->hud().catIcon()->position(),
                                                        s.board().geometry().shooterPoint.y));
    twin.createBoardNodes();
    if (boss)
        twin.nodes().setOffset(Board::kBossAnchorCell, s.rules().nodes().offset(Board::kBossAnchorCell));
    twin.setShotsLeft(gLevelMaxBallCount[level - 1]);
    twin.chooseFirstBalls();
    twin.setPlaying(true);
    ASSERT_EQ(twin.stateHash(), s.rules().stateHash());
    auto twinStep = [&] {
        twin.step();
        for (const game::PlayEvent& e : twin.events()) {
            if (e.kind != game::PlayEventKind::BoardMoved) continue;
            board.setBoardTop(board.boardTop() + e.moveDistance());
            descent.finishMove(e.boardMove());
        }
        twin.clearEvents();
    };

    for (float a : {70.0f, 115.0f, 90.0f, 35.0f, 145.0f, 60.0f}) {
        const Vec2 p = aim(s, a);
        s.fireAt(p);
        twin.touchBegan(p);
        twinStep();
        twin.touchMoved(p);
        twin.touchEnded(p);
        for (int i = 0; i < 150; ++i) {
            s.h.runFrames(1);
            twinStep();
        }
        twin.clearEvents();
        ASSERT_EQ(s.rules().stateHash(), twin.stateHash()) << "after the shot at " << a;
    }
    EXPECT_EQ(s.rules().scores().score(), twin.scores().score());
    for (int cell = 0; cell < Board::kCells; ++cell) EXPECT_EQ(s.board().logical(cell), board.logical(cell));
}

// 1 and 8: a flat board and a sliding boss board; 4, 14, 18 and 26 hold the special balls.
INSTANTIATE_TEST_SUITE_P(FlatAndSliding, PlayAgreement, testing::Values(1, 8, 4, 14, 18, 26));

TEST(PlayReplay, SameSeedAndTouchesGiveTheSameGame)
{
    auto play = [] {
        PlayScreen s(4);
        EXPECT_TRUE(s.startPlay());
        for (float a : {75.0f, 105.0f, 50.0f, 130.0f, 88.0f}) {
            s.fireAt(aim(s, a));
            s.settle();
        }
        return std::make_pair(s.rules().stateHash(), s.rules().scores().score());
    };
    const auto first = play();
    const auto second = play();
    EXPECT_EQ(first, second);
}

} // namespace
} // namespace playtest
