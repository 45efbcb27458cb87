// The end of a level in GameScene: the one-shot end, the progress a win saves, the
// clearing run and the bonus balls, the new-cat show, the success and fail dialogs, and
// the save-me offer with its continue, skip and free-coin offer.
#include <algorithm>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "engine/actions/Actions.h"
#include "engine/render/LabelBMFont.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteBatchNode.h"
#include "engine/scene/MenuItem.h"
#include "engine/store/SettingsStore.h"
#include "game/app/AdsManager.h"
#include "game/app/ButtonsOnScreen.h"
#include "game/app/CommonUtiles.h"
#include "game/app/GameContext.h"
#include "game/app/GameSettings.h"
#include "game/app/Globals.h"
#include "game/play/DialogButtons.h"
#include "game/play/FreeCoinOffer.h"
#include "game/play/GameFailScene.h"
#include "game/play/GamePauseScene.h"
#include "game/play/GameScene.h"
#include "game/play/GameSuccessScene.h"
#include "game/play/ItemBuyDialog.h"
#include "game/play/LevelProgress.h"
#include "game/play/PlayExits.h"
#include "game/play/SaveMeDialog.h"

namespace game {

namespace {

// Bonus ball j is added under tag 2500 + j, so the run of up to 20 balls uses 2500 to 2519. The
// flight step finds the balls again by these tags alone and keeps no pointers to them.
constexpr int kBonusTagBase = 2500;
// These three strings are timer keys: the same constant must go to schedule and to unschedule, or
// the timer keeps running. The end step outlives the function that starts it and is stopped by
// whichever way out is taken: the success dialog, the fail dialog or a continue.
constexpr const char* kEndStep = "endStep";
constexpr const char* kClearTick = "onGameSuccessBallEffectTimer";
constexpr const char* kBonusStep = "onGameSuccessBallMoveTimer";

} // namespace

// The result is the number of the cat, not a yes or no. The caller must still check that the level
// is the furthest one completed, since a replay of level 6 also gives 1 here.
int GameScene::newCharacterAfter(int level)
{
    switch (level) {
    case 6: return 1;
    case 15: return 2;
    case 30: return 3;
    case 50: return 4;
    default: return 0;
    }
}

engine::Node* GameScene::saveMeDialog() const { return getChildByTag(SaveMeDialog::kTag); }

// The order of the tests matters. The free-coin offer opens while the save-me dialog is still a
// child of the layer, so both can be present at once and the offer, which is the one in use, has
// to be asked for first.
std::string GameScene::openDialogName() const
{
    if (getChildByTag(FreeCoinOffer::kTag)) return "FreeCoinOffer";
    if (saveMeDialog()) return "SaveMeDialog";
    if (buyDialog()) return "ItemBuyDialog";
    // The play dialogs are all put up at kPlayDialogZ (slideDialogIn): only the children at
    // that depth are asked their type, not every ball and label on the play layer (the
    // player program asks this every frame).
    for (const auto& child : children()) {
        if (child->zOrder() != kPlayDialogZ) continue;
        if (dynamic_cast<const GamePauseScene*>(child.get())) return "GamePauseScene";
        if (dynamic_cast<const GameSuccessScene*>(child.get())) return "GameSuccessScene";
        if (dynamic_cast<const GameFailScene*>(child.get())) return "GameFailScene";
    }
    return "";
}

// Follows the same order as openDialogName, and the first dialog found supplies the whole answer.
// The pause button and the item buttons are listed when no dialog is up.
nlohmann::json GameScene::buttonsOnScreen() const
{
    if (const engine::Node* offer = getChildByTag(FreeCoinOffer::kTag))
        return namedButtonsOnScreen(
            *offer, {{FreeCoinOffer::kCloseTag, "close"}, {FreeCoinOffer::kVideoTag, "video"}});
    if (const engine::Node* saveMe = saveMeDialog())
        return namedButtonsOnScreen(*saveMe, {{SaveMeDialog::kContinueTag, "continue"},
                                              {SaveMeDialog::kSkipTag, "skip"},
                                              {SaveMeDialog::kCloseTag, "close"}});
    if (const engine::Node* shop = buyDialog())
        return namedButtonsOnScreen(*shop, {{ItemBuyDialog::kCloseTag, "close"},
                                            {ItemBuyDialog::kFirstPackageTag, "package1"},
                                            {ItemBuyDialog::kFirstPackageTag + 1, "package2"},
                                            {ItemBuyDialog::kFirstPackageTag + 2, "package3"},
                                            {ItemBuyDialog::kFirstPackageTag + 3, "package4"}});
    for (const auto& child : children()) {
        const engine::Node& d = *child;
        if (d.zOrder() != kPlayDialogZ) continue; // see openDialogName
        if (dynamic_cast<const GamePauseScene*>(&d))
            return namedButtonsOnScreen(d, {{GamePauseScene::kHomeTag, "home"},
                                            {GamePauseScene::kRestartTag, "restart"},
                                            {GamePauseScene::kResumeTag, "resume"},
                                            {GamePauseScene::kMusicTag, "music"},
                                            {GamePauseScene::kSoundTag, "sound"}});
        if (dynamic_cast<const GameSuccessScene*>(&d))
            return namedButtonsOnScreen(d, {{GameSuccessScene::kHomeTag, "home"},
                                            {GameSuccessScene::kRestartTag, "restart"},
                                            {GameSuccessScene::kNextTag, "next"}});
        if (dynamic_cast<const GameFailScene*>(&d))
            return namedButtonsOnScreen(
                d, {{GameFailScene::kHomeTag, "home"}, {GameFailScene::kRetryTag, "retry"}});
    }
    nlohmann::json out = nlohmann::json::object();
    // The pause button is listed when it is visible; an item button must also be enabled, which
    // leaves out the locked ones. Item k appears under the key "itemk", such as "item3".
    if (const engine::Node* pause = hud_->pauseButton(); pause && pause->isVisible())
        out["pause"] = centreOnScreen(*pause);
    // The bottom bar's items: an owned one is taken up, one with none left opens its shop.
    for (int item = 1; item <= 7; ++item) {
        const engine::MenuItem* button = hud_->itemButton(item);
        if (button && button->isVisible() && button->isEnabled())
            out["item" + std::to_string(item)] = centreOnScreen(*button);
    }
    return out;
}

// The layer must already be owned by a shared_ptr, as shared_from_this needs. The callback holds a
// weak pointer because the dialogs that receive it are put on this layer: a strong one could form
// an ownership cycle and keep the layer alive. A press after the layer has gone does nothing.
engine::MenuItem::Callback GameScene::buttonPress()
{
    std::weak_ptr<GameScene> weak = std::static_pointer_cast<GameScene>(shared_from_this());
    return [weak](engine::MenuItem& sender) {
        if (auto scene = weak.lock()) scene->backCallBack(sender);
    };
}

bool GameScene::beginGameOver(bool won)
{
    // This test makes the end one-shot: setPlaying(false) below turns every later call away until
    // a continue sets playing to true again.
    if (!playing()) return false;
    rules_->setPlaying(false);
    gameOver_ = true;
    won_ = won;
    AdsManager::showAddMob();
    // The count is still the one from before this win, because showGameOver saves the progress
    // afterwards. Winning level 4 with 3 levels completed therefore does not pass the test.
    if (completedLevels_ > 3) AdsManager::missionComplete();
    setMenuEnabled(false);
    // The flying ball and the aim are cleared in the rules first; mirrorEvents then shows the
    // result on the screen in the same call.
    rules_->flight().removeFlyingBall();
    rules_->shooter().clearAim();
    mirrorEvents();
    // The rules' own timers (bursts, drops, labels) finish what they started, while no
    // ball flies and no touch aims.
    schedule(
        [this](float) {
            rules_->advanceTimers();
            mirrorEvents();
        },
        kEndStep, 0.0f);
    return true;
}

// A loss waits in the save-me offer for the player's choice. A win saves the progress at once,
// with the score as it stands before the clearing run, and updates completedLevels_, which decides
// later whether a new cat is shown.
void GameScene::showGameOver(bool won)
{
    if (!beginGameOver(won)) return;
    if (!won) {
        cat_->defeatCharacterAction();
        showSaveMe();
        return;
    }
    CommonUtiles::playBtnClkSound(6);
    saveProgressOfWin();
    cat_->winCharacterAction();
    scheduleOnce([this](float) { onGameSuccessBallMoveStart(); }, "onGameSuccessBallMoveStart", 0.5f);
}

void GameScene::onGameOverEnd() { showGameOver(false); }

void GameScene::saveProgressOfWin()
{
    engine::SettingsStore* store = gameContext().settings;
    // Without a store nothing is saved and completedLevels_ keeps its old value, so the new-cat
    // test at the end of the bonus balls works with that old value too.
    if (!store) return;
    GameSettings settings(*store);
    const ScoreKeeper& scores = rules_->scores();
    // The returned values replace the members so that the later steps of the end compare against
    // what is now saved. skipLevel uses this function as well, so a skipped level is recorded just
    // like a won one, with its current score.
    const SavedProgress saved =
        saveWonLevel(settings, {level_, scores.score(), scores.targetScore(), completedLevels_, highScore_});
    completedLevels_ = saved.completedLevels;
    highScore_ = saved.highScore;
}

// ---- the clearing run and the bonus balls -------------------------------------------

void GameScene::onGameSuccessBallMoveStart()
{
    clearList_.clear();
    // Cells are collected from the highest index down because the timer takes them from the back
    // of the list: the run then clears them in rising order of index, and each removal is a cheap
    // pop_back.
    for (int cell = Board::kCells - 1; cell >= 0; --cell)
        if (board_.logical(cell) > 0 && rules_->onScreenBelowTop(cell)) clearList_.push_back(cell);
    // With nothing to clear, the timer is left out and the bonus balls start at once, with the
    // play mode's own count (6 here).
    if (clearList_.empty()) {
        bonusCount_ = quietBonusCount();
        gameSuccessBallMoveBezier();
        return;
    }
    // One tick handles one cell, and one more tick finds the list empty and moves on. At 0.03
    // seconds a tick, 50 balls take 51 ticks, about 1.5 seconds.
    schedule([this](float) { onGameSuccessBallEffectTimer(); }, kClearTick, clearingTickSeconds());
}

// The rules take the label and the points first, then mirrorEvents shows what they reported, and
// the star bar comes last so that it is drawn from the score that already includes these points.
void GameScene::addEndPoints(engine::Vec2 p)
{
    ballEffects_->showBallEffect1(p);
    ballEffects_->showBallEffect2(p);
    rules_->matcher().showScoreLabel(kEndPoints, p);
    rules_->scores().addBallPoints(kEndPoints);
    mirrorEvents();
    setStarValue(rules_->scores().targetScore(), rules_->scores().score());
}

void GameScene::onGameSuccessBallEffectTimer()
{
    if (clearList_.empty()) {
        hud_->shotsLabel()->setVisible(false);
        if (engine::Node* pad = hud_->shotsPad()) pad->setVisible(false);
        // The timer has to stop before the bonus balls start; otherwise the next tick would find
        // the list empty again and launch another set.
        unschedule(kClearTick);
        bonusCount_ = 10 + rng_.nextInt(10);
        gameSuccessBallMoveBezier();
        return;
    }
    const int cell = clearList_.back();
    clearList_.pop_back();
    // A listed cell whose sprite has gone is passed over: it uses up its tick but gives no points
    // and no bursts.
    if (engine::Node* node = boardView_.ball(cell)) {
        // The position is copied before the sprite is removed, as the points are shown there
        // afterwards. The sprite, the rules' node and the cell in both boards go together, so that
        // none of them still reports a ball the others have lost.
        const engine::Vec2 p = node->position();
        boardView_.batch()->removeChild(node);
        rules_->nodes().remove(cell);
        board_.setBoth(cell, 0);
        addEndPoints(p);
    }
}

void GameScene::gameSuccessBallMoveBezier()
{
    // The loaded ball, the next ball and the aiming arrow leave the layer first, since the bonus
    // balls start from the shooter's point.
    for (int tag : {kLoadedTag, kNextTag, ShooterView::kArrowTag})
        if (engine::Node* node = getChildByTag(tag)) node->removeFromParent();
    bonusTime_ = 0.0f;
    const engine::Vec2 from = board_.geometry().shooterPoint;
    // bonusVelocity_ has room for 20 entries and quietBonusCount can be overridden, so the clamp
    // keeps the loop below inside the array.
    bonusCount_ = std::clamp(bonusCount_, 0, kMaxBonusBalls);
    for (int j = 0; j < bonusCount_; ++j) {
        auto ball = BoardView::makeBall(1 + rng_.nextInt(7));
        ball->setPosition(from);
        addChild(ball, 6, kBonusTagBase + j);
        const float vx = static_cast<float>(50 + rng_.nextInt(200)) * fScaleX;
        // Even-numbered balls set off to the right and odd ones to the left, so the set fans out
        // to both sides.
        bonusVelocity_[j] = {j % 2 == 1 ? -vx : vx, static_cast<float>(600 + rng_.nextInt(400)) * fScaleX};
    }
    schedule([this](float dt) { onGameSuccessBallMoveTimer(dt); }, kBonusStep, 0.0f);
}

void GameScene::onGameSuccessBallMoveTimer(float dt)
{
    bonusTime_ += dt;
    const float t = bonusTime_;
    const float y0 = board_.geometry().shooterPoint.y;
    const float left = board_.geometry().leftLimit;
    const float right = winSize.width - left;
    const float g = 1000.0f * fScaleX;
    const float fall = 1200.0f * fScaleX;
    bool any = false;
    for (int j = 0; j < bonusCount_; ++j) {
        engine::Node* ball = getChildByTag(kBonusTagBase + j);
        if (!ball) continue;
        engine::Vec2& v = bonusVelocity_[j];
        const float tp = v.y / g;
        float x = ball->positionX() + dt * v.x;
        // It rises slowing at g and falls from its peak at the stronger pull.
        const float y =
            t <= tp ? y0 + v.y * t - g / 2 * t * t : y0 + v.y * tp / 2 - fall / 2 * (t - tp) * (t - tp);
        ball->setPosition(x, y);
        // On a hit the ball is set back exactly on the limit and its sideways speed is reversed.
        // Without the reset it could still be outside on the next frame and turn round again.
        if (x < left) {
            CommonUtiles::playBtnClkSound(15);
            x = left;
            v.x = -v.x;
            ball->setPositionX(x);
        } else if (x > right) {
            CommonUtiles::playBtnClkSound(15);
            x = right;
            v.x = -v.x;
            ball->setPositionX(x);
        }
        // A ball is done once it drops below its starting height. Its position is copied before it
        // is removed, and it does not set `any`, so the last ball to land ends the run in this
        // same frame. A count of zero ends it on the first step.
        if (y < y0) {
            const engine::Vec2 p = ball->position();
            ball->removeFromParent();
            addEndPoints(p);
            continue;
        }
        any = true;
    }
    if (any) return;
    unschedule(kBonusStep);
    const int n = newCharacterAfter(level_);
    // saveProgressOfWin has already updated completedLevels_, so this holds when the level just
    // won is the furthest one completed. A replay of level 6 with 9 levels completed goes straight
    // to the success dialog.
    if (n > 0 && level_ == completedLevels_) {
        showNewCharacterUnlock(n);
        return;
    }
    AdsManager::showFullAddMob();
    showSuccessDialog();
}

// The light, the picture and the text last 4 seconds and the ring 3, and each removes itself. The
// timer at the end waits the same 4 seconds, so the success dialog arrives as the show clears; a
// change to one length needs the others changed too.
void GameScene::showNewCharacterUnlock(int n)
{
    const float W = winSize.width;
    const float H = winSize.height;
    const engine::Vec2 at{0.5f * W, 0.6f * H};
    auto light = CommonUtiles::newSprite("background/effect_rotate.png", at.x, at.y, this, 6, true, 1.0f);
    light->runAction(
        engine::Sequence::create(engine::RotateBy::create(4.0f, 360.0f), engine::RemoveSelf::create()));
    auto ring = CommonUtiles::newSpriteFrame("effect_2.png", at.x, at.y, this, 6, false, 1.0f);
    ring->runAction(
        engine::Sequence::create(engine::RotateBy::create(3.0f, 360.0f), engine::RemoveSelf::create()));
    char name[40];
    // The pictures are numbered one above the cat number: n = 1 loads help_character2.png and n =
    // 4 loads help_character5.png.
    std::snprintf(name, sizeof name, "help_character%d.png", n + 1);
    auto picture = CommonUtiles::newSpriteFrame(name, at.x, at.y, this, 6, false, 0.1f);
    // ScaleBy multiplies the present scale, so the picture grows from 0.1 to 1.0 in the first
    // second and then stands for 3 seconds.
    picture->runAction(engine::Sequence::create(
        engine::ScaleBy::create(1.0f, 10.0f), engine::DelayTime::create(3.0f), engine::RemoveSelf::create()));
    auto text =
        CommonUtiles::newSpriteFrame("txt_help3.png", at.x, at.y - 160.0f * fScaleN, this, 6, false, 1.0f);
    text->setOpacity(1);
    text->runAction(engine::Sequence::create(engine::FadeIn::create(1.0f), engine::DelayTime::create(3.0f),
                                             engine::RemoveSelf::create()));
    newCharacterShown_ = n;
    scheduleOnce([this](float) { onShowNewCharacterEnd(); }, "onShowNewCharacterEnd", 4.0f);
}

void GameScene::onShowNewCharacterEnd() { showSuccessDialog(); }

void GameScene::showSuccessDialog()
{
    unschedule(kEndStep);
    // The clearing run and the bonus balls have added to the score since the win saved
    // it: the best and the stars kept are those of the score the dialog shows.
    if (engine::SettingsStore* store = gameContext().settings) {
        GameSettings settings(*store);
        const ScoreKeeper& scores = rules_->scores();
        if (saveBestScore(settings,
                          {level_, scores.score(), scores.targetScore(), completedLevels_, highScore_})) {
            highScore_ = scores.score();
            settings.flush();
        }
    }
    slideDialogIn(*this, GameSuccessScene::create());
}

// ---- the save-me offer ----------------------------------------------------------------

void GameScene::showSaveMe()
{
    // The dialog is looked up by its tag, so a second one would leave one of the two out of reach;
    // a repeated call keeps the one that is open.
    if (saveMeDialog()) return;
    SaveMeDialog::open(*this, buttonPress());
}

// Closes the level as lost for good: the save-me dialog, if still up, is taken away and the end
// step stops, so nothing of the rules' timers runs on from it behind the fail dialog.
void GameScene::showFailDialog()
{
    AdsManager::showFullAddMob();
    CommonUtiles::playBtnClkSound(7);
    if (engine::Node* dialog = saveMeDialog()) dialog->removeFromParent();
    unschedule(kEndStep);
    slideDialogIn(*this, GameFailScene::create());
}

bool GameScene::payFromSaveMe(int price)
{
    auto* dialog = dynamic_cast<SaveMeDialog*>(saveMeDialog());
    // The dialog is removed once the price is paid, so a second press finds none and takes no more
    // coins.
    if (!dialog) return false;
    // Coins equal to the price are enough. When they fall short, the dialog stays up with its
    // buttons off beneath the free-coin offer, and closeFreeCoinDlg turns them on again.
    if (coins() < price) {
        dialog->setButtonsEnabled(false);
        showFreeCoinDlg();
        return false;
    }
    setCoinValue(coins() - price);
    dialog->removeFromParent();
    return true;
}

// Only prepares the continue: the cat, the shots and the first balls are renewed here, while play
// stays stopped. One second later onGameOverContinueTimer lifts the board, and
// onGameOverContinueReadyEnd starts play.
void GameScene::continueGame()
{
    if (!payFromSaveMe(SaveMeDialog::kContinuePrice)) return;
    AdsManager::hideAddMob();
    // A fresh cat of the same kind stands on the launcher.
    if (auto old = cat_->node()) old->removeFromParent();
    // The beaten cat's node has to be taken off the layer before this assignment, because
    // afterwards cat_ no longer leads to it and its sprite would stay on the launcher.
    cat_ = makeLauncherCat(catNumber_);
    if (auto node = cat_->node()) {
        node->setPosition(0.5f * winSize.width, 0.14f * winSize.height);
        node->setScale(0.6f * fScaleN);
        addChild(node, 2);
    }
    setBallCountValue(SaveMeDialog::kContinueShots);
    rules_->chooseFirstBalls();
    mirrorEvents();
    ++continues_;
    scheduleOnce([this](float) { onGameOverContinueTimer(); }, "onGameOverContinueTimer", 1.0f);
}

void GameScene::onGameOverContinueTimer()
{
    const BoardGeometry& g = board_.geometry();
    // The rise brings the bottom of the balls up to mid-screen. With 12 rows of 40, a board top of
    // 700 and a screen height of 800, the balls hang 480 down and 300 is free above the middle, so
    // the rise is 180 and the new bottom is 880 - 480 = 400.
    const float rise = static_cast<float>(board_.getAllBallHeight()) * g.rowHeight -
                       (board_.boardTop() - winSize.height / 2.0f);
    // The balls already end at or above the middle, so nothing moves. This also keeps a zero or
    // negative time out of the actions below.
    if (rise <= 0.0f) {
        scheduleOnce([this](float) { onGameOverContinueReadyEnd(); }, "onGameOverContinueReadyEnd", 0.1f);
        return;
    }
    // The speed is fixed and the time follows from it: a rise of 180 at scale 1 takes 0.72
    // seconds.
    const float seconds = rise / (250.0f * fScaleN);
    boardView_.slideUp(*rules_, rise, seconds);
    if (bossView_) bossView_->moveBy(rise, seconds);
    // The board's own top jumps to its final value at once while the sprites take the full time to
    // get there. Play is still stopped in between and resumes when the panel's move ends.
    board_.setBoardTop(board_.boardTop() + rise);
    panel_->runAction(
        engine::Sequence::create(engine::MoveBy::create(seconds, {0.0f, rise}),
                                 engine::CallFunc::create([this] { onGameOverContinueReadyEnd(); })));
}

// Once playing is true again, beginGameOver accepts another end, so a continued level can be won,
// or lost and offered again.
void GameScene::onGameOverContinueReadyEnd()
{
    unschedule(kEndStep);
    setMenuEnabled(true);
    rules_->setPlaying(true);
    CommonUtiles::playBtnClkSound(11);
}

// The level counts as won without the clearing run, the bonus balls, the new-cat show or the
// success dialog. Everything is stored before leavePlayForMap, which comes last.
void GameScene::skipLevel()
{
    if (!payFromSaveMe(SaveMeDialog::kSkipPrice)) return;
    saveProgressOfWin();
    if (engine::SettingsStore* store = gameContext().settings) {
        GameSettings settings(*store);
        // The flag is set up to level 129 and left alone from 130 on; the flush follows in both
        // cases, so the saved progress is written out either way.
        if (level_ <= 129) settings.setLevelWillNext(true);
        settings.flush();
    }
    leavePlayForMap(*this);
}

void GameScene::showFreeCoinDlg()
{
    // One offer at a time, since it too is found by its tag.
    if (getChildByTag(FreeCoinOffer::kTag)) return;
    FreeCoinOffer::open(*this, buttonPress());
}

void GameScene::closeFreeCoinDlg()
{
    FreeCoinOffer::close(*this);
    // Gives back the buttons payFromSaveMe turned off. If no save-me dialog is up, the cast gives
    // null and closing the offer is all that happens.
    if (auto* dialog = dynamic_cast<SaveMeDialog*>(saveMeDialog())) dialog->setButtonsEnabled(true);
}

} // namespace game
