/*
 * Runs level play by joining a rules object, which decides what happens, to the views that show
 * it. Touches and frames go into the rules, the rules queue events, and mirrorEvents takes the
 * queue and offers each event to the views in a fixed order before the scene handles the rest.
 * Set-up order matters: board, rules, screen, goals, then sprites, since each step reads what the
 * earlier ones made. Play starts after a ready timer and, for a tall board, a slide up; pausing
 * stops both the frame updates and the running actions.
 */
#include "game/play/GameScene.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/actions/Actions.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/render/ParticleRain.h"
#include "engine/render/Resources.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteBatchNode.h"
#include "engine/scene/Director.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Touch.h"
#include "engine/store/NotificationCenter.h"
#include "engine/store/SettingsStore.h"
#include "game/app/AdsManager.h"
#include "game/app/CommonUtiles.h"
#include "game/app/GameContext.h"
#include "game/app/GameSettings.h"
#include "game/app/Globals.h"
#include "game/app/SceneSeed.h"
#include "game/app/SceneSwitch.h"
#include "game/app/SettingsRules.h"
#include "game/app/StateSource.h"
#include "game/characters/CharacterProgress.h"
#include "game/data/LevelRules.h"
#include "game/data/LevelTables.h"
#include "game/play/DialogButtons.h"
#include "game/play/FreeCoinOffer.h"
#include "game/play/GamePauseScene.h"
#include "game/play/ItemBuyDialog.h"
#include "game/play/SaveMeDialog.h"

namespace game {

namespace {

constexpr const char* kCoinsNotification = "NOTIFIACTION_OBSERVE_COINS";

// A static inside the function is built at first use, so the maker can be set at any point of
// start-up. Until then it is empty, which keyBackClicked tests before calling it.
GameScene::SceneMaker& levelMapMaker()
{
    static GameScene::SceneMaker maker;
    return maker;
}

engine::Resources& resources() { return *gameContext().resources; }

} // namespace

void GameScene::setLevelMapMaker(SceneMaker maker) { levelMapMaker() = std::move(maker); }

GameScene::GameScene() = default;

GameScene::~GameScene()
{
    // The observer added in init captures `this`, so it has to go before the scene does, or the
    // next coin notification would call into a destroyed object.
    if (auto* centre = gameContext().notifications) centre->removeAllObservers(this);
}

bool GameScene::itemUnlocked(int item, int completedLevels)
{
    if (item < 1 || item > 7) return false;
    // Finishing the level before the unlock level is enough: for a table entry of 10, the item
    // opens at 9 completed levels.
    return completedLevels >= kItemUnlockLevel[item - 1] - 1;
}

int GameScene::catItemOf(int catNumber) { return characterItem(catNumber); }

// ---- set-up -----------------------------------------------------------------------

void GameScene::getValue()
{
    engine::SettingsStore* store = gameContext().settings;
    if (!store) return; // no store: the defaults stand
    GameSettings settings(*store);
    level_ = settings.currentLevelForPlay();
    // The high score belongs to a level, so `level_` has to be read first.
    highScore_ = settings.highscore(level_);
    completedLevels_ = settings.completeLevelCapped();
    coins_ = settings.coinShown();
    for (int k = 1; k <= 7; ++k) itemCounts_[k - 1] = settings.itemCount(k);
    boss_ = isBossLevel(level_);
}

bool GameScene::init()
{
    setKeypadEnabled(true);
    // Touches stay off until onGameReadyEnd, so no shot can be aimed while the board is still
    // sliding into place.
    setTouchEnabled(false);
    setTouchPriority(0);
    setSwallowsTouches(false);

    GameContext& context = gameContext();
    // One seed feeds both the rules' random numbers and the snowfall, and the state dump reports
    // it. Without a clock it is 0, which makes runs repeat.
    seed_ = context.clock ? sceneSeed(*context.clock) : 0;
    rng_.seed(seed_);
    AdsManager::hideAddMob();

    getValue();
    // getValue returns early when there is no store, so the boss flag is worked out again here to
    // match the default level too.
    boss_ = isBossLevel(level_);
    int powerNeeded = CharacterProgress::load(nullptr, catNumber_).powerNeeded();
    if (context.settings) {
        GameSettings settings(*context.settings);
        if (level_ >= 1) settings.setMapCenterLevel(level_); // a challenge run has no level
        // The stored id counts from 0 and cat numbers from 1. The clamp brings a stray id into
        // range: 9 becomes 10 and then 5, and -1 becomes 0 and then 1.
        catNumber_ = settings.characterId() + 1;
        catNumber_ = std::clamp(catNumber_, 1, 5);
        // The cat's own rules decide its level (cat 1 is always at its top level).
        powerNeeded = CharacterProgress::load(&settings, catNumber_).powerNeeded();
    }

    const float W = winSize.width;
    const float H = winSize.height;
    board_ = Board(boardGeometry(W, H));
    board_.setBoardTop(H);
    loadBoard();

    PlayConfig config;
    config.winWidth = W;
    config.winHeight = H;
    config.fScaleX = fScaleX;
    config.fScaleN = fScaleN;
    config.powerNeeded = powerNeeded;
    configure(config);
    rules_ = std::make_unique<PlayRules>(board_, rng_, config);
    rules_->addExtension(std::make_unique<SpecialBalls>());
    // The rules own the extension and `items_` just points into them, so it is valid as long as
    // `rules_` is not replaced.
    items_ =
        &rules_->addExtension(std::make_unique<Items>(itemCounts_, completedLevels_, catItemOf(catNumber_)));
    rules_->setShotsLeft(startingShots());
    // No view exists yet to receive what the set-up queued. The shot count isn't lost with it,
    // because buildScreen reads it straight from the rules.
    rules_->clearEvents();

    // The screen comes before the goals, because the cat goal needs the position of the HUD's cat
    // icon.
    buildScreen();
    addGoals();

    // The layout's balls, the cats on them, and the target score they make.
    rules_->createBoardNodes();
    boardView_.createBallSprites(*rules_);
    if (boss_) {
        // The inert anchor under the boss: raised above the top edge, all but invisible.
        if (engine::Node* anchor = boardView_.ball(Board::kBossAnchorCell)) {
            // The rules are told how far the anchor was moved from its cell. With a cell centre at
            // y 780, a board top at 800 and a scale of 1, the anchor goes to 850 and the offset is
            // 70 upwards.
            const engine::Vec2 centre = rules_->cellCentre(Board::kBossAnchorCell);
            anchor->setPositionY(board_.boardTop() + 50.0f * fScaleX);
            anchor->setOpacity(1);
            rules_->nodes().setOffset(Board::kBossAnchorCell, anchor->position() - centre);
        }
        // The references passed here come from buildScreen, so the boss view can't be made any
        // earlier.
        bossView_ =
            std::make_unique<BossView>(*this, *boardView_.batch(), *effectsBatch_, *panel_, *ballEffects_);
        bossView_->create(BossFight::position(*rules_), bossFight_->lives());
    }
    hud_->setCatTotal(board_.catTotal());
    afterBoardBuilt();
    if (context.settings) {
        saveKeyValue(*context.settings, "int", keys::targetScore.name, rules_->scores().targetScore(), false,
                     0.0);
    }

    // The first loaded and next balls.
    rules_->chooseFirstBalls();
    // Everything queued since the earlier clear, the first two balls included, reaches the views
    // here, before the first frame of play.
    mirrorEvents();

    scheduleOnce([this](float dt) { onReadyTimer(dt); }, "onReadyTimer", 1.0f);

    // Coins can arrive from outside the scene at any time, so the label follows a notification and
    // not a return value.
    if (context.notifications) {
        context.notifications->addObserver(this, kCoinsNotification, [this](void*) { addCoinsToLabel(); });
    }
    return true;
}

BoardGeometry GameScene::boardGeometry(float winWidth, float winHeight) const
{
    return BoardGeometry::forLevelPlay(winWidth, winHeight, fScaleX, fScaleN);
}

void GameScene::loadBoard() { board_.loadLevel(level_); }

// The table counts from 0, so level 1 reads entry 0. The level must be at least 1 here.
int GameScene::startingShots() const { return gLevelMaxBallCount[level_ - 1]; }

void GameScene::addGoals()
{
    // The descent is added before the boss, whose wake-up follows the descent test in the
    // same frame.
    descent_ = &rules_->addExtension(std::make_unique<BoardDescent>(boss_));
    if (boss_)
        bossFight_ = &rules_->addExtension(std::make_unique<BossFight>(BossStrength::forLevel(level_)));
    cats_ = &rules_->addExtension(
        std::make_unique<CatRescue>(boss_, hud_->catIcon()->position(), board_.geometry().shooterPoint.y));
}

void GameScene::buildScreen()
{
    engine::Resources& res = resources();
    const float W = winSize.width;
    const float H = winSize.height;
    const BoardGeometry& g = board_.geometry();

    boardView_.createBatch(res, *this);
    topBatch_ = engine::SpriteBatchNode::create(res, "common/top.pvr.ccz", 10);
    addChild(topBatch_, 6);
    effectsBatch_ = engine::SpriteBatchNode::create(res, "common/common1.pvr.ccz", 50);
    addChild(effectsBatch_, 6);

    // The background goes in before the snow at the same z-order, so the flakes are drawn over it.
    CommonUtiles::newBgSprite("background/bg_game.png", 0.5f * W, 0.5f * H, this, 0);
    auto snow = engine::ParticleRain::create();
    snow->setPosition(0.5f * W, H);
    snow->life = 4.0f;
    snow->setTexture(res.textures().addImage("background/snow.png"));
    // The snowfall is laid out for the 480 x 800 design; on a larger window the flakes grow
    // and fall faster by the window's scale, so every size shows the same snow: as many
    // flakes, as large beside the board, as far down the screen in their 4 s. (The line
    // they start from is already half the window wide.)
    const float fall = fScaleY, size = fScaleN;
    snow->startSize = 6.0f * size;
    snow->startSizeVar = 6.0f * size;
    snow->endSize = 15.0f * size;
    snow->endSizeVar = 15.0f * size;
    // Speed and gravity are multiplied, not set, so the values from create() remain the base.
    snow->speed *= fall;
    snow->speedVar *= fall;
    snow->gravity = snow->gravity * fall;
    const engine::Color4F white{255.0f, 255.0f, 255.0f, 1.0f};
    snow->startColor = snow->startColorVar = snow->endColor = snow->endColorVar = white;
    snow->seed(seed_);
    addChild(snow, 0);

    auto makeButton = [this](const std::string& normal, const std::string& selected,
                             const std::string& disabled, float x, float y, float scale,
                             int tag) { return newMenuSprite(normal, selected, disabled, x, y, scale, tag); };
    // The HUD is made first because the coin counter takes a reference to it. In the same way the
    // ball effects must exist before the item tools below.
    hud_ = std::make_unique<PlayHud>(*this, *topBatch_, res);
    hud_->buildTop(coins_, rules_->shotsLeft(), g.nextBallPoint, makeButton);
    coinCounter_ = std::make_unique<CoinCounter>(*this, *topBatch_, *effectsBatch_, *hud_, res, coins_);

    ballEffects_ = std::make_unique<BallEffects>(*this, *effectsBatch_, res);
    catFlights_ = std::make_unique<CatFlights>(*this, *effectsBatch_);
    effects_ = std::make_unique<ScoreEffects>(*this, *topBatch_);
    effects_->createLabelPool(res);

    std::array<PlayHud::ItemState, 7> items{};
    for (int k = 1; k <= 7; ++k) items[k - 1] = {itemCounts_[k - 1], itemUnlocked(k, completedLevels_)};
    hud_->buildBottom(items, catItemOf(catNumber_), makeButton);
    tools_ = std::make_unique<ItemToolView>(*this, *effectsBatch_, *ballEffects_, *hud_);

    const float d = g.ballDiameter;
    // The panel's lower edge hangs half a ball above the board top, and update() turns this round
    // to get the top back. With a top of 800 and a ball of 60 the panel stands at 830, and 830 -
    // 30 gives 800 again.
    panel_ = CommonUtiles::newSpriteFrame(boss_ ? "top_ball_pad1.png" : "top_ball_pad.png", 0.5f * W,
                                          board_.boardTop() + d / 2.0f, this, 1, true, 1.0f);
    panel_->setAnchorPoint({0.5f, 0.0f});

    deadLine_ = CommonUtiles::newSpriteFrame("dead_line.png", 0.5f * W, g.deadLineY, this, 0, true, 1.0f);
    // One blink lasts 0.2 + 0.3 + 0.2 + 0.3 = 1 second. It changes the opacity alone, while
    // refreshDeadLine switches the visibility, so the two don't disturb each other.
    deadLine_->runAction(engine::RepeatForever::create(
        engine::Sequence::create(engine::FadeOut::create(0.2f), engine::DelayTime::create(0.3f),
                                 engine::FadeIn::create(0.2f), engine::DelayTime::create(0.3f))));
    deadLine_->setVisible(false);

    shooter_ = std::make_unique<ShooterView>(*this, *boardView_.batch());
    shooter_->createSwapArrow(*rules_);

    cat_ = makeLauncherCat(catNumber_);
    if (auto node = cat_->node()) {
        node->setPosition(0.5f * W, 0.14f * H);
        node->setScale(0.6f * fScaleN);
        addChild(node, 2);
    }
}

// ---- HUD operations ---------------------------------------------------------------

void GameScene::enableItemButtons()
{
    // The items decide for themselves which buttons may be pressed, so switching the menu back on
    // doesn't enable one that should stay off.
    for (int k = 1; k <= 7; ++k) hud_->setItemEnabled(k, items_->enabled(k));
}

void GameScene::setMenuEnabled(bool on)
{
    if (on) {
        setTouchEnabled(true);
        hud_->setPauseEnabled(true);
        enableItemButtons();
        scheduleUpdate();
        // This lets go of the pause dialog, so the back key can open a new one. The caller may be
        // that very dialog, which therefore holds itself during the call.
        pauseDialog_.reset();
    } else {
        setTouchEnabled(false);
        hud_->setPauseEnabled(false);
        for (int k = 1; k <= 7; ++k) hud_->setItemEnabled(k, false);
        unscheduleUpdate();
    }
}

void GameScene::setBallCountValue(int n)
{
    // The rules keep the count and the HUD learns of it by event, so mirroring at once updates the
    // label without waiting for a frame.
    rules_->setShotsLeft(n);
    mirrorEvents();
}

void GameScene::setStarValue(int target, int score)
{
    engine::SettingsStore* store = gameContext().settings;
    // Zero means there is no star to celebrate. Any other result is the number of the star to
    // burst, and it also decides whether the daily mission moves on.
    if (const int star = hud_->setStarValue(target, score)) {
        engine::Node* shown = hud_->star(star);
        ballEffects_->showSpreadEffect2(shown->position(), 0.5f, 0.6f);
        // The third star of a level (not of a challenge run) is daily mission 5's step.
        if (star == 3 && store && level_ >= 1) {
            GameSettings settings(*store);
            advanceDailyMission(settings, 5);
        }
    }
    if (store) saveKeyValue(*store, "int", keys::levelScore.name, score, false, 0.0);
}

void GameScene::setCurrentCatCount(int n)
{
    cats_->setRescued(n);
    // The label takes the count back from the goal and not from `n`, so it shows what the rules
    // really hold.
    hud_->setCatsRescued(cats_->rescued());
}

void GameScene::setCoinValue(int n) { coinCounter_->setCoinValue(n); }

void GameScene::onCoinEffectMoveEnd(engine::Node* node) { coinCounter_->onCoinEffectMoveEnd(node); }

void GameScene::addCoinsToLabel() { coinCounter_->addCoinsToLabel(); }

std::shared_ptr<GamePauseScene> GameScene::makePauseDialog() { return GamePauseScene::create(); }

void GameScene::openPauseDialog()
{
    AdsManager::showAddMob();
    // Play is stopped before the dialog is built, so no touch or frame gets through in between.
    setMenuEnabled(false);
    auto dialog = makePauseDialog();
    if (!dialog) return;
    dialog->setGameScene(this);
    pauseDialog_ = dialog;
    // The rules only move in update(); everything else on screen (settling, bumping,
    // bursting and falling balls, labels, coins, the cat) stops with them, so the two
    // cannot drift apart. The dialog comes after, and runs.
    pauseSubtree();
    slideDialogIn(*this, dialog);
}

void GameScene::resumeFromPause()
{
    // Actions are woken before updates and touches, the reverse of the order used for opening.
    resumeSubtree();
    setMenuEnabled(true);
}

void GameScene::keyBackClicked()
{
    // During play the back key opens the pause dialog, or does nothing if one is up. Before play
    // has started it leaves for the map, and after the game is over it is ignored.
    if (playing()) {
        if (!pauseDialog_) openPauseDialog();
        return;
    }
    if (!gameOver_) {
        AdsManager::showAddMob();
        engine::Director* director = this->director();
        if (director && levelMapMaker())
            switchScene(*director, SceneSwitch::PlayBackToMap, levelMapMaker()());
    }
}

void GameScene::backCallBack(engine::MenuItem& sender)
{
    const int tag = sender.tag();
    engine::log("GameScene::backCallBack TAG : %d", tag);
    CommonUtiles::playBtnClkSound(5);
    // The layer's own buttons and those of several dialogs end up here and are told apart by tag
    // alone, so a new button needs a tag that no other one uses.
    switch (tag) {
    case kPauseTag: openPauseDialog(); break;
    case SaveMeDialog::kContinueTag: continueGame(); break;
    case SaveMeDialog::kSkipTag: skipLevel(); break;
    case SaveMeDialog::kCloseTag: showFailDialog(); break;
    case FreeCoinOffer::kCloseTag: closeFreeCoinDlg(); break;
    case ItemBuyDialog::kCloseTag: closeBottomBuyItemDlg(); break;
    default:
        // Tags 1 to 7 are the item numbers themselves. Package tags are four in a row, and the
        // handler passes on the distance from the first: first + 2 is package 2.
        if (tag >= 1 && tag <= 7) pressItem(tag);
        else if (tag >= ItemBuyDialog::kFirstPackageTag && tag < ItemBuyDialog::kFirstPackageTag + 4)
            buyItemPackage(tag - ItemBuyDialog::kFirstPackageTag);
        break;
    }
}

// ---- start of play ----------------------------------------------------------------

void GameScene::onReadyTimer(float)
{
    const BoardGeometry& g = board_.geometry();
    // This is how far the stack of rows reaches beyond the space kept for it. 20 rows of 50 make
    // 1000; with a window of 800 and a half height of 300 the space is 500, so the rise is 500.
    const float rise =
        static_cast<float>(board_.getAllBallHeight()) * g.rowHeight - (winSize.height - g.halfHeight);
    // A board that fits needs no slide, and play starts almost at once.
    if (rise <= 0.0f) {
        scheduleOnce([this](float) { onGameReadyEnd(); }, "onGameReadyEnd", 0.1f);
        return;
    }
    // The time follows the distance, so tall and short boards move at one speed: a rise of 500 at
    // scale 1 takes 2 seconds.
    const float seconds = rise / (250.0f * fScaleN);
    boardView_.slideUp(*rules_, rise, seconds);
    if (bossView_) bossView_->moveBy(rise, seconds);
    // The board top jumps to its final value while the sprites are still moving. Frame updates
    // haven't been scheduled yet, so nothing overwrites it, and the panel has caught up by the
    // time they start.
    board_.setBoardTop(board_.boardTop() + rise);
    // The panel's move covers the same distance in the same time as the balls, so its end serves
    // as the signal to start play.
    panel_->runAction(engine::Sequence::create(engine::MoveBy::create(seconds, {0.0f, rise}),
                                               engine::CallFunc::create([this] { onGameReadyEnd(); })));
}

void GameScene::onGameReadyEnd()
{
    hud_->setPauseEnabled(true);
    setTouchEnabled(true);
    // Updates and the playing flag both wait for this point: the rules neither step nor count as
    // playing while the board slides.
    scheduleUpdate();
    rules_->setPlaying(true);
    CommonUtiles::playBtnClkSound(11);
    effects_->showReadyGo({0.5f * winSize.width, 0.5f * winSize.height});
}

// ---- touches and frames -----------------------------------------------------------

bool GameScene::touchBegan(engine::Touch& touch)
{
    // Touch positions are turned into the layer's own space, and the resulting events are shown
    // immediately and not at the next frame.
    rules_->touchBegan(convertTouchToNodeSpace(touch));
    mirrorEvents();
    return true;
}

void GameScene::touchMoved(engine::Touch& touch)
{
    rules_->touchMoved(convertTouchToNodeSpace(touch));
    mirrorEvents();
}

void GameScene::touchEnded(engine::Touch& touch)
{
    rules_->touchEnded(convertTouchToNodeSpace(touch));
    mirrorEvents();
}

void GameScene::update(float)
{
    // The board hangs from the ceiling panel, wherever its actions have moved it.
    board_.setBoardTop(panel_->positionY() - board_.geometry().ballDiameter / 2.0f);
    // The step comes after the new board top, so the rules work with the place where the board is
    // now drawn. The flying ball and the dead line follow it, because both read the result of the
    // step.
    rules_->step();
    mirrorEvents();
    shooter_->followFlight(*rules_);
    refreshDeadLine();
}

void GameScene::refreshDeadLine()
{
    const int height = board_.getAllBallHeight();
    // The last row has index height - 1, so an empty board must be ruled out first or row -1 would
    // be asked for. The line shows once that row is below the warning height.
    const bool near = height > 0 && board_.getBallPosition(height - 1, 0).y < board_.geometry().warningY;
    deadLine_->setVisible(near);
}

void GameScene::moveBoard(BoardMove how, float distance, float seconds)
{
    // `distance` is signed and negative on the way down, while descend() takes a positive amount.
    // A move of -50 passes 50 to the ball view, but -50 to the boss and the panel.
    if (how == BoardMove::Down) boardView_.descend(*rules_, -distance, seconds);
    else boardView_.slideUp(*rules_, distance, seconds);
    if (bossView_) bossView_->moveBy(distance, seconds);
    // The rules wait to hear that a move has ended. The panel's action reports it once for the
    // whole board, whatever number of balls took part.
    auto done = engine::CallFunc::create([this, how] {
        if (how == BoardMove::Down) onBallsFastMoveDownEnd();
        else onBallsMoveUpEnd();
    });
    panel_->runAction(engine::Sequence::create(engine::MoveBy::create(seconds, {0.0f, distance}), done));
}

void GameScene::onBallsFastMoveDownEnd()
{
    // The report lets the descent goal end its moving state. A scene without that goal has nothing
    // to tell.
    if (descent_) descent_->finishMove(BoardMove::Down);
}

void GameScene::onBallsMoveUpEnd()
{
    if (descent_) descent_->finishMove(BoardMove::Up);
}

void GameScene::mirrorEvents()
{
    // A mirrored event may lead to more rules calls; take the list as it stands.
    std::vector<PlayEvent> events = rules_->events();
    // The queue is emptied before the loop, so a nested call sees just the new events. Clearing it
    // afterwards would show the old ones twice and wipe out the new ones.
    rules_->clearEvents();
    for (const PlayEvent& e : events) mirror(e);
}

void GameScene::mirror(const PlayEvent& e)
{
    using K = PlayEventKind;
    // These two effects come before the chain because a view that claims the event ends it, and
    // the effect would then be skipped.
    if (e.kind == K::BallBurst) ballEffects_->showBallEffect2(e.point);
    if (e.kind == K::LoadedBall && e.showKind() == BallShowKind::ItemBall)
        ballEffects_->showBallAnimationEffect(board_.geometry().shooterPoint);
    // The first view to return true takes the event and the rest don't see it, so this order is
    // part of the behaviour. The switch below gets what nobody claimed.
    if (shooter_->mirror(e, *rules_)) return;
    if (boardView_.mirror(e, *rules_)) return;
    if (tools_->mirror(e, *rules_)) return;
    if (mirrorItemEvent(e)) return;
    if (effects_->mirror(e, resources())) return;
    switch (e.kind) {
    case K::Sound: CommonUtiles::playBtnClkSound(e.value); break;
    case K::CatAction:
        switch (e.catActionKind()) {
        case CatActionKind::Stop: cat_->stopCharacterAction(); break;
        case CatActionKind::Ready: cat_->readyAction(e.aimAngle()); break;
        case CatActionKind::Shoot: cat_->shootCharacterAction(); break;
        case CatActionKind::Resume: cat_->resumeCharacterAction(); break;
        }
        break;
    case K::ShotsLeft: hud_->setShots(e.value); break;
    case K::CoinFlight: coinCounter_->startCoinFlight(e.point, e.value); break;
    // The score event carries the target too, so stars, the daily mission and the saved level
    // score are all brought up to date from this one call.
    case K::ScoreChanged: setStarValue(e.targetScore(), e.score()); break;
    case K::PowerRing: hud_->setPowerPercent(static_cast<float>(e.value)); break;
    case K::PowerFull: {
        hud_->showPowerGlow(true);
        // A filled gauge is daily mission 4's step.
        if (engine::SettingsStore* store = gameContext().settings) {
            GameSettings settings(*store);
            advanceDailyMission(settings, 4);
            settings.flush();
        }
        const int item = catItemOf(catNumber_);
        // The label and the store follow at the item's next change; counts saturate.
        items_->grantCatItem();
        // The scene's own copy is refreshed from the items after the grant, with item numbers from
        // 1 stored from index 0.
        itemCounts_[item - 1] = items_->count(item);
        if (engine::Node* button = hud_->itemButton(item))
            ballEffects_->showBallAnimationEffect(button->position());
        break;
    }
    case K::BallSettledStep: refreshDeadLine(); break;
    case K::BallRecoloured:
    case K::BallGrown: ballEffects_->showBallAnimationEffect(e.point); break;
    case K::LightningLine: ballEffects_->showLightningLine(e.point); break;
    case K::BombBlast: ballEffects_->showBombEffect(e.point); break;
    case K::ColourBeam: ballEffects_->showColourBeam(e.point, e.vec); break;
    case K::OutOfShots:
        // The last cats are on their way to the counter: their arrival wins instead.
        if (cats_ && cats_->winPending(*rules_)) {
            // The game isn't ended here. The flag records that a loss is on hold, and the win
            // comes in through the CatsRescued event.
            lossWaitsForCats_ = true;
            break;
        }
        onGameOverEnd();
        break;
    case K::BoardCleared: showGameOver(true); break;
    case K::CatReleased:
        // The flight's start, duration and fall height come from the rules, so the cat on screen
        // lands when the rules count it. The slot number links this flight to its later arrival.
        catFlights_->release(e.catSlot(), e.point, hud_->catIcon()->position(), e.catFlightSeconds(),
                             e.catFallY());
        break;
    case K::CatArrived:
        catFlights_->arrive(e.catSlot());
        setCurrentCatCount(e.catsRescuedCount());
        break;
    case K::CatsRescued: showGameOver(true); break;
    case K::BossAwake:
        // The boss view exists on boss levels alone, so the boss events that use it test for it
        // first.
        if (bossView_) bossView_->showAlarm();
        break;
    case K::BossSpread:
        if (bossView_) bossView_->showSpread(e.point);
        break;
    case K::BossSpreadBall: boardView_.throwBall(e.cell, e.code, e.point, e.vec); break;
    case K::BossCoverHit:
        if (bossView_) bossView_->coverHit(e.livesLeft(), e.coverGone(), e.point);
        break;
    case K::BossBallStuck:
        boardView_.stickBall(e.cell, e.code, e.point, e.vec, rules_->cellCentre(e.cell));
        break;
    case K::BossDefeated:
        // The boss's end is started before the game-over step, while the view is still in its
        // playing state.
        if (bossView_) bossView_->defeated(e.point);
        showGameOver(true);
        break;
    case K::BoardMoved: moveBoard(e.boardMove(), e.moveDistance(), e.moveSeconds()); break;
    default: break;
    }
}

// ---- tools ------------------------------------------------------------------------

void GameScene::rebuildBoard(const std::function<void(Board&)>& edit)
{
    // Old sprites go first, while the view can still find them by cell. Then the rules' nodes are
    // cleared, the board is edited, and nodes and sprites are made again from the result. Sprites
    // are built from the nodes, so those two steps can't be swapped.
    for (int cell = 0; cell < Board::kCells; ++cell)
        if (engine::Node* node = boardView_.ball(cell)) boardView_.batch()->removeChild(node);
    rules_->nodes().clear();
    edit(board_);
    // A display code of 0 is an empty cell and gets no node.
    for (int cell = 0; cell < Board::kCells; ++cell)
        if (board_.display(cell) != 0) rules_->nodes().create(cell);
    boardView_.createBallSprites(*rules_);
    hud_->setCatTotal(board_.catTotal());
    // The edit may have added or removed a colour, so the rules gather the colours again.
    rules_->collectColours();
}

void GameScene::setLoadedBall(int code)
{
    rules_->setLoadedCode(code);
    // Setting the code changes the rules alone. The event is added by hand so that the ball on
    // screen changes as well.
    rules_->emit(PlayEvent::loadedBall(code, BallShowKind::Replaced));
    mirrorEvents();
}

// ---- state dump -------------------------------------------------------------------

void GameScene::writeState(nlohmann::json& out) const
{
    const ScoreKeeper& scores = rules_->scores();
    // With a dialog up, "scene" names the dialog; "play_scene" always names the play layer.
    const std::string dialog = openDialogName();
    out["scene"] = dialog.empty() ? "GameScene" : dialog;
    out["play_scene"] = "GameScene";
    // No dialog is written as null and not as an empty string, so a reader can test for it
    // directly. The selected and loaded items below follow the same rule.
    out["dialog"] = dialog.empty() ? nlohmann::json() : nlohmann::json(dialog);
    out["buttons"] = buttonsOnScreen();
    out["level"] = level_;
    out["score"] = scores.score();
    out["target_score"] = scores.targetScore();
    out["shots_left"] = rules_->shotsLeft();
    out["coins"] = coins();
    out["cats_rescued"] = catsRescued();
    out["cat_total"] = catTotal();
    out["cats_flying"] = cats_ ? cats_->inFlight() : 0;
    out["loss_waits_for_cats"] = lossWaitsForCats_;
    out["playing"] = playing();
    out["game_over"] = gameOver_;
    out["won"] = won_;
    out["loaded_code"] = rules_->loadedCode();
    out["next_code"] = rules_->nextCode();
    out["flying"] = rules_->flyingNodePresent();
    out["combo_count"] = scores.comboCount();
    out["power_count"] = scores.powerCount();
    out["power_needed"] = scores.powerNeeded();
    out["cat_number"] = catNumber_;
    // The counts come from the items object and not from the scene's array, which is refreshed
    // just at certain moments.
    nlohmann::json counts = nlohmann::json::array();
    for (int k = 1; k <= 7; ++k) counts.push_back(items_->count(k));
    out["item_counts"] = std::move(counts);
    out["selected_item"] =
        items_->selectedTool() == Items::kNone ? nlohmann::json() : nlohmann::json(items_->selectedTool());
    const int loadedItem = rules_->shooter().itemIndexOfLoaded();
    out["loaded_item"] = loadedItem == Items::kNone ? nlohmann::json() : nlohmann::json(loadedItem);
    out["aiming_guide"] = items_->aimingGuide();
    out["item_cursor"] = items_->cursorShown();
    out["highlights"] = items_->highlights().size();
    out["music"] = music;
    out["sound_effect"] = sound_effect;
    out["boss_level"] = boss_;
    if (bossFight_) {
        nlohmann::json boss;
        boss["lives"] = bossFight_->lives();
        boss["lives_at_start"] = bossFight_->strength().lives;
        boss["present"] = bossFight_->present();
        boss["covered"] = bossFight_->covered();
        boss["awake"] = bossFight_->awake();
        boss["spreading"] = bossFight_->spreading();
        boss["shots_since_waking"] = bossFight_->shotsSinceWaking();
        boss["shot_interval"] = bossFight_->strength().shotInterval;
        boss["balls_per_spread"] = bossFight_->strength().ballsPerSpread;
        out["boss"] = std::move(boss);
    } else {
        out["boss"] = nullptr;
    }
    // The descent goal may be absent, and then both directions read false.
    const bool down = descent_ && descent_->movingDown(), up = descent_ && descent_->movingUp();
    out["moving_down"] = down;
    out["moving_up"] = up;
    out["board_moving"] = down || up;
    out["board_height"] = board_.getAllBallHeight();
    out["lowest_row_y"] = board_.lowestRowY();
    out["board_top"] = board_.boardTop();
    out["seed"] = seed_;
    out["completed_levels"] = completedLevels_;
    out["high_score"] = highScore_;
    // These values come fresh from the store, so they can be compared with the score and high
    // score held in memory. Without a store the two keys are left out.
    if (engine::SettingsStore* store = gameContext().settings) {
        GameSettings settings(*store);
        out["stars_saved"] = settings.levelStar(level_);
        out["best_saved"] = settings.highscore(level_);
    }
    // A child that can describe itself adds its own state. There is one key for it, so with
    // several such children the last one in the list is kept.
    for (const auto& child : children()) {
        if (const auto* source = dynamic_cast<const StateSource*>(child.get())) {
            nlohmann::json inner = nlohmann::json::object();
            source->writeState(inner);
            out["dialog_state"] = std::move(inner);
        }
    }
    // The hash is written as text, because a JSON reader that keeps numbers as doubles would round
    // a large one.
    out["state_hash"] = std::to_string(rules_->stateHash());
    nlohmann::json logical = nlohmann::json::array();
    nlohmann::json display = nlohmann::json::array();
    int sprites = 0;
    for (int cell = 0; cell < Board::kCells; ++cell) {
        logical.push_back(board_.logical(cell));
        display.push_back(board_.display(cell));
        // Counting the sprites separately from the display codes lets a reader notice when the
        // view and the board disagree.
        sprites += boardView_.ball(cell) ? 1 : 0;
    }
    out["board"] = std::move(logical);
    out["display"] = std::move(display);
    out["ball_sprites"] = sprites;
    // The frame number exists just while the scene is attached to a director.
    if (engine::Director* d = director()) out["frame"] = d->frameCount();
}

} // namespace game
