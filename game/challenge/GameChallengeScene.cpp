/*
 * Runs a sinking board on top of level play by overriding its set-up, frame, button and end hooks.
 * A frame applies the feed's sink distance, steps the rules, shows the score, and then tests for a
 * loss before a pull-down. A pull-down blocks the feed, slides the balls to their new places and
 * ends in a timed callback that may add rows and remakes the sprites. The board top and the sprite
 * positions are separate state, so a move of the board has to change both. Spending the last shot
 * wins the run; crossing the dead line loses it.
 */
#include "game/challenge/GameChallengeScene.h"

#include <string>

#include <nlohmann/json.hpp>

#include "engine/actions/Actions.h"
#include "engine/actions/BezierBy.h"
#include "engine/render/LabelBMFont.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteBatchNode.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Scene.h"
#include "engine/store/SettingsStore.h"
#include "game/app/AdsManager.h"
#include "game/app/CommonUtiles.h"
#include "game/app/GameContext.h"
#include "game/app/GameSettings.h"
#include "game/app/Globals.h"
#include "game/challenge/GameChallengePauseScene.h"
#include "game/play/DialogButtons.h"
#include "game/play/GameFailScene.h"
#include "game/play/GameSuccessScene.h"

namespace game {

namespace {
constexpr const char* kPullDownEnd = "onBallsFastMoveDownEnd";
constexpr const char* kReadyDown = "onReadyDown";
} // namespace

std::shared_ptr<GameChallengeScene> GameChallengeScene::create()
{
    auto layer = std::make_shared<GameChallengeScene>();
    layer->init();
    return layer;
}

std::shared_ptr<engine::Scene> GameChallengeScene::scene()
{
    auto scene = engine::Node::create<engine::Scene>();
    if (auto layer = create(); scene && layer) scene->addChild(layer);
    return scene;
}

// ---- set-up ---------------------------------------------------------------------------

void GameChallengeScene::getValue()
{
    // These two are set before the store check, so they hold without a settings store too; the
    // fields below then keep the values they had.
    level_ = 0;
    boss_ = false;
    engine::SettingsStore* store = gameContext().settings;
    if (!store) return;
    GameSettings settings(*store);
    highScore_ = settings.challengeHighscore();
    completedLevels_ = settings.completeLevelCapped();
    coins_ = settings.coinShown();
    for (int k = 1; k <= 7; ++k) itemCounts_[k - 1] = settings.itemCount(k);
}

BoardGeometry GameChallengeScene::boardGeometry(float winWidth, float winHeight) const
{
    return BoardGeometry::forChallenge(winWidth, winHeight, fScaleX, fScaleN);
}

void GameChallengeScene::loadBoard() { ChallengeFeed::loadStart(board_, rng_); }

void GameChallengeScene::configure(PlayConfig& config)
{
    config.ceilingSnaps = false;
    config.shooterAreaTop = board_.geometry().deadLineY;
    config.powerGauge = false;
    config.outOfShotsDelay = 0.0;
}

void GameChallengeScene::addGoals()
{
    // The frame update and the state dump use feed_ without a null check, so this has to run
    // before either of them.
    feed_ = &rules_->addExtension(std::make_unique<ChallengeFeed>(fScaleX));
}

void GameChallengeScene::afterBoardBuilt()
{
    rules_->scores().setTargetScore(kTargetScore);
    hud_->setStarValue(kTargetScore, 0);
    // No ceiling to hang from, no cats to count: the cat counter's label shows the score.
    panel_->setVisible(false);
    for (engine::Node* node :
         {hud_->catIcon(), hud_->slash(), static_cast<engine::Node*>(hud_->catTotalLabel())})
        if (node) node->setVisible(false);
    showScore();
    if (engine::SettingsStore* store = gameContext().settings) {
        GameSettings settings(*store);
        settings.setCurrentLevel(0); // the end dialogs show the challenge's face
    }
}

// ---- the ready sequence -------------------------------------------------------------------

void GameChallengeScene::onReadyTimer(float)
{
    // The board rises until its lowest row stands 3 balls above the middle, then settles
    // down by those 3 balls: it comes to rest one row above the middle of the screen.
    const BoardGeometry& g = board_.geometry();
    const float bounce = 3.0f * g.ballDiameter;
    // With 40 rows of height 50, a screen 800 high and balls 60 wide, bounce is 180 and rise is
    // 2000 - 400 + 180 = 1780.
    const float rise =
        static_cast<float>(board_.getAllBallHeight()) * g.rowHeight - 0.5f * winSize.height + bounce;
    const float v = 250.0f * fScaleN;
    // The doubled distance makes the settling run at half the speed of the rise: with fScaleN 1
    // and a bounce of 180 it takes 360 / 250 = 1.44 s.
    const float up = rise / v, down = 2.0f * bounce / v;
    boardView_.slideUp(*rules_, rise, up);
    board_.setBoardTop(board_.boardTop() + rise);
    scheduleOnce(
        [this, bounce, down](float) {
            // The descent's targets are the cells as they stand, before the top comes down.
            boardView_.descend(*rules_, bounce, down);
            board_.setBoardTop(board_.boardTop() - bounce);
            scheduleOnce([this](float) { onGameReadyEnd(); }, "onGameReadyEnd", down);
        },
        kReadyDown, up);
}

// ---- the frame ----------------------------------------------------------------------------

bool GameChallengeScene::turnFinished() const
{
    // The feed asks for no pull-down while this is false, so the cells are not shifted under a
    // ball in flight or a running burst.
    return !rules_->flyingNodePresent() && !rules_->matcher().burstRunning();
}

void GameChallengeScene::sinkBy(float distance)
{
    board_.setBoardTop(board_.boardTop() - distance);
    boardView_.forEachBall(
        [distance](engine::Node& ball) { ball.setPositionY(ball.positionY() - distance); });
}

void GameChallengeScene::showScore()
{
    const int score = rules_->scores().score();
    // shownScore_ starts at -1, so the first call writes a score of 0 as well; later calls touch
    // the label only when the number has changed.
    if (score == shownScore_) return;
    shownScore_ = score;
    if (engine::LabelBMFont* label = hud_->rescuedLabel()) label->setString(std::to_string(score));
}

void GameChallengeScene::update(float dt)
{
    // The board sinks before the rules step, so this frame's flight is worked out against the
    // lowered cells.
    if (const float sink = feed_->advance(dt); sink > 0.0f) sinkBy(sink);
    rules_->step();
    mirrorEvents();
    shooter_->followFlight(*rules_);
    showScore();
    if (!playing()) return; // the step's events ended the run
    deadLine_->setVisible(ChallengeFeed::warning(board_));
    // Leaving here keeps a pull-down from being started on a run that has just ended.
    if (ChallengeFeed::lost(board_)) {
        showGameOver(false);
        return;
    }
    if (const float g = feed_->pullDownDistance(board_, turnFinished()); g > 0.0f) startPullDown(g);
}

void GameChallengeScene::startPullDown(float distance)
{
    feed_->startRefill();
    ++pullDowns_;
    board_.setBoardTop(board_.boardTop() - distance);
    // This is half the speed used for the opening rise: at fScaleN 1 a distance of 250 takes 2 s.
    const float seconds = 2.0f * distance / (250.0f * fScaleN);
    for (int cell = 0; cell < Board::kCells; ++cell) {
        engine::Node* ball = boardView_.ball(cell);
        if (!ball || board_.display(cell) == 0) continue;
        ball->stopAllActions();
        // The board top was lowered above, so cellCentre already gives the ball's final place; an
        // action still running on the ball would compete with this move, hence the stop before it.
        ball->runAction(engine::MoveTo::create(seconds, rules_->cellCentre(cell)));
    }
    // The extra half second lets the slides finish before the sprites are replaced.
    scheduleOnce([this](float) { onPullDownEnd(); }, kPullDownEnd, seconds + 0.5f);
}

void GameChallengeScene::onPullDownEnd()
{
    // The sprites are made again at their cells: new rows appear above the screen and the
    // rest stands where it stood.
    bool added = false;
    // finishRefill also lifts the block on firing and sinking, so it must be called even when the
    // board is deep enough to get no rows.
    rebuildBoard([&](Board& board) { added = feed_->finishRefill(board, rng_); });
    if (added) ++refills_;
}

// ---- buttons ------------------------------------------------------------------------------

void GameChallengeScene::enableItemButtons()
{
    // Only the count decides: no item is bought in a run.
    for (int k = 1; k <= 7; ++k) hud_->setItemEnabled(k, items_->count(k) >= 1);
}

void GameChallengeScene::backCallBack(engine::MenuItem& sender)
{
    const int tag = sender.tag();
    // Tags 1 to 7 are the item buttons. A tap on an item with none left is dropped here, before
    // level play's handler can act on it.
    if (tag >= 1 && tag <= 7 && items_->count(tag) < 1) return;
    GameScene::backCallBack(sender);
}

std::shared_ptr<GamePauseScene> GameChallengeScene::makePauseDialog()
{
    return GameChallengePauseScene::create();
}

// ---- the end of the run -------------------------------------------------------------------

void GameChallengeScene::showGameOver(bool won)
{
    // When beginGameOver refuses, none of the sounds, saving or dialogs below happen.
    if (!beginGameOver(won)) return;
    deadLine_->setVisible(false);
    if (!won) {
        // Nothing more moves; the best score stays as it was.
        CommonUtiles::playBtnClkSound(7);
        stopAllActions();
        // Clearing the timers before the dialog is added also drops a pending pull-down end, which
        // would otherwise rebuild the board behind the dialog.
        unscheduleAllSelectors();
        AdsManager::showFullAddMob();
        cat_->defeatCharacterAction();
        slideDialogIn(*this, GameFailScene::create());
        return;
    }
    CommonUtiles::playBtnClkSound(6);
    cat_->winCharacterAction();
    const int score = rules_->scores().score();
    // Only a strictly higher score is written, so equalling the best leaves the store alone.
    if (engine::SettingsStore* store = gameContext().settings; store && score > highScore_) {
        GameSettings settings(*store);
        settings.setChallengeHighscore(score);
        settings.flush();
        highScore_ = score;
    }
    scheduleOnce([this](float) { onGameSuccessBallMoveStart(); }, "onGameSuccessBallMoveStart", 1.5f);
}

void GameChallengeScene::gameSuccessBallMoveBezier()
{
    for (int tag : {kLoadedTag, kNextTag, ShooterView::kArrowTag})
        if (engine::Node* node = getChildByTag(tag)) node->removeFromParent();
    const engine::Vec2 from = board_.geometry().shooterPoint;
    // The full count is set before any ball is launched, so the countdown reaches 0 once, at the
    // last landing.
    bonusFlying_ = bonusCount_;
    for (int i = 0; i < bonusCount_; ++i) {
        auto ball = BoardView::makeBall(1 + rng_.nextInt(7));
        ball->setPosition(from);
        addChild(ball, 6);
        const float rise = static_cast<float>(300 + rng_.nextInt(300)) * fScaleX;
        float side = static_cast<float>(rng_.nextInt(200)) * fScaleX;
        // Balls 0, 2, 4 and so on go left and the others right, which spreads the arcs to both
        // sides of the shooter.
        if (i % 2 == 0) side = -side;
        // The scale cancels out, so an unscaled rise of 400 takes (400 + 100) / 250 = 2 s on any
        // screen width.
        const float seconds = (rise + 100.0f * fScaleX) / (250.0f * fScaleX);
        // A shared pointer captured in the ball's own action would make the ball hold itself. The
        // raw one stays valid because the callback runs before RemoveSelf in the sequence.
        engine::Node* flying = ball.get();
        ball->runAction(engine::Sequence::create(
            engine::BezierBy::create(seconds, {{0.0f, rise}, {side, 100.0f * fScaleX}, {side, 0.0f}}),
            engine::CallFunc::create([this, flying] {
                addEndPoints(flying->position());
                if (--bonusFlying_ == 0) {
                    AdsManager::showFullAddMob();
                    showSuccessDialog();
                }
            }),
            engine::RemoveSelf::create()));
    }
    // Without bonus balls there is no landing to open the dialog, so it is opened directly.
    if (bonusCount_ == 0) showSuccessDialog();
}

void GameChallengeScene::showSuccessDialog()
{
    showScore();
    // The best was saved when the run was won; the clearing run and the bonus balls add
    // to the score shown, not to the best.
    unschedule("endStep");
    slideDialogIn(*this, GameSuccessScene::create());
}

// ---- state dump ---------------------------------------------------------------------------

void GameChallengeScene::writeState(nlohmann::json& out) const
{
    GameScene::writeState(out);
    // The base call has to come first because it fills in the dialog entry; while a dialog is
    // open, the scene name it wrote is kept.
    if (out["dialog"].is_null()) out["scene"] = "GameChallengeScene";
    out["play_scene"] = "GameChallengeScene";
    out["challenge"] = true;
    out["descent_timer"] = feed_->descentTimer();
    out["refilling"] = feed_->refilling();
    out["turn_finished"] = turnFinished();
    out["refills"] = refills_;
    out["pull_downs"] = pullDowns_;
    out["dead_line_y"] = board_.geometry().deadLineY;
    out["warning"] = deadLine_->isVisible();
    out["best"] = highScore_;
    // This is read back from the store, so it can be compared with the cached best above; without
    // a store the entry is left out.
    if (engine::SettingsStore* store = gameContext().settings)
        out["best_saved"] = GameSettings(*store).challengeHighscore();
}

} // namespace game
