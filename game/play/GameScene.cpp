#include "game/play/GameScene.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/actions/Actions.h"
#include "engine/base/Clock.h"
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
#include "game/characters/CharacterProgress.h"
#include "game/data/LevelRules.h"
#include "game/data/LevelTables.h"

namespace game {

namespace {

constexpr const char* kCoinsNotification = "NOTIFIACTION_OBSERVE_COINS";

GameScene::SceneMaker& levelMapMaker()
{
    static GameScene::SceneMaker maker;
    return maker;
}

GameScene::DialogMaker& pauseDialogMaker()
{
    static GameScene::DialogMaker maker;
    return maker;
}

engine::Resources& resources() { return *gameContext().resources; }

// Until the pause dialog exists: a see-through cover that takes every touch and gives
// play back on the first tap, as the dialog's resume button will.
class PauseStandIn : public engine::Layer {
public:
    explicit PauseStandIn(GameScene& scene)
        : scene_(&scene)
    {}
    bool init() override
    {
        setTouchPriority(engine::Menu::kHandlerPriority - 1);
        setSwallowsTouches(true);
        setTouchEnabled(true);
        return true;
    }
    bool touchBegan(engine::Touch&) override { return true; }
    void touchEnded(engine::Touch&) override
    {
        GameScene* scene = scene_;
        scene->setMenuEnabled(true);
        removeFromParent();
    }

private:
    GameScene* scene_;
};

} // namespace

void GameScene::setLevelMapMaker(SceneMaker maker) { levelMapMaker() = std::move(maker); }
void GameScene::setPauseDialogMaker(DialogMaker maker) { pauseDialogMaker() = std::move(maker); }

GameScene::GameScene() = default;

GameScene::~GameScene()
{
    if (auto* centre = gameContext().notifications) centre->removeAllObservers(this);
}

bool GameScene::itemUnlocked(int item, int completedLevels)
{
    if (item < 1 || item > 7) return false;
    return completedLevels >= kItemUnlockLevel[item - 1] - 1;
}

int GameScene::catItemOf(int catNumber) { return characterItem(catNumber); }

int GameScene::powerNeededFor(int catLevel) { return characterPowerNeeded(catLevel); }

// ---- set-up -----------------------------------------------------------------------

void GameScene::getValue()
{
    engine::SettingsStore* store = gameContext().settings;
    if (!store) return; // no store: the defaults stand
    GameSettings settings(*store);
    level_ = settings.currentLevelForPlay();
    highScore_ = settings.highscore(level_);
    completedLevels_ = settings.completeLevelCapped();
    coins_ = settings.coinShown();
    for (int k = 1; k <= 7; ++k) itemCounts_[k - 1] = settings.itemCount(k);
    boss_ = isBossLevel(level_);
}

bool GameScene::init()
{
    setKeypadEnabled(true);
    setTouchEnabled(false);
    setTouchPriority(0);
    setSwallowsTouches(false);

    GameContext& context = gameContext();
    seed_ = context.clock ? sceneSeed(*context.clock) : 0;
    rng_.seed(seed_);
    AdsManager::hideAddMob();

    getValue();
    boss_ = isBossLevel(level_);
    int catLevel = 0;
    if (context.settings) {
        GameSettings settings(*context.settings);
        settings.setMapCenterLevel(level_);
        catNumber_ = settings.characterId() + 1;
        catNumber_ = std::clamp(catNumber_, 1, 5);
        catLevel = settings.characterLevel(catNumber_);
    }

    const float W = winSize.width;
    const float H = winSize.height;
    board_ = Board(BoardGeometry::forLevelPlay(W, H, fScaleX, fScaleN));
    board_.setBoardTop(H);
    board_.loadLevel(level_);

    PlayConfig config;
    config.winWidth = W;
    config.winHeight = H;
    config.fScaleX = fScaleX;
    config.fScaleN = fScaleN;
    config.powerNeeded = powerNeededFor(catLevel);
    rules_ = std::make_unique<PlayRules>(board_, rng_, config);
    rules_->setShotsLeft(gLevelMaxBallCount[level_ - 1]);
    rules_->clearEvents();

    buildScreen();

    // The layout's balls, the cats on them, and the target score they make.
    rules_->createBoardNodes();
    boardView_.createBallSprites(*rules_);
    if (boss_) {
        // The inert anchor under the boss: raised above the top edge, all but invisible.
        if (engine::Node* anchor = boardView_.ball(Board::kBossAnchorCell)) {
            const engine::Vec2 centre = rules_->cellCentre(Board::kBossAnchorCell);
            anchor->setPositionY(board_.boardTop() + 50.0f * fScaleX);
            anchor->setOpacity(1);
            rules_->nodes().setOffset(Board::kBossAnchorCell, anchor->position() - centre);
        }
    }
    catTotal_ = board_.catTotal();
    hud_->setCatTotal(catTotal_);
    if (context.settings) {
        saveKeyValue(*context.settings, "int", keys::targetScore.name, rules_->scores().targetScore(), false,
                     0.0);
    }

    // The first loaded and next balls.
    rules_->chooseFirstBalls();
    mirrorEvents();

    scheduleOnce([this](float dt) { onReadyTimer(dt); }, "onReadyTimer", 1.0f);

    if (context.notifications) {
        context.notifications->addObserver(this, kCoinsNotification, [this](void*) { addCoinsToLabel(); });
    }
    return true;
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

    CommonUtiles::newBgSprite("background/bg_game.png", 0.5f * W, 0.5f * H, this, 0);
    auto snow = engine::ParticleRain::create();
    snow->setPosition(0.5f * W, H);
    snow->life = 4.0f;
    snow->setTexture(res.textures().addImage("background/snow.png"));
    snow->startSize = 6.0f;
    snow->startSizeVar = 6.0f;
    snow->endSize = 15.0f;
    snow->endSizeVar = 15.0f;
    const engine::Color4F white{255.0f, 255.0f, 255.0f, 1.0f};
    snow->startColor = snow->startColorVar = snow->endColor = snow->endColorVar = white;
    snow->seed(seed_);
    addChild(snow, 0);

    auto makeButton = [this](const std::string& normal, const std::string& selected,
                             const std::string& disabled, float x, float y, float scale,
                             int tag) { return newMenuSprite(normal, selected, disabled, x, y, scale, tag); };
    hud_ = std::make_unique<PlayHud>(*this, *topBatch_, res);
    hud_->buildTop(coins_, rules_->shotsLeft(), g.nextBallPoint, makeButton);

    ballEffects_ = std::make_unique<BallEffects>(*this, *effectsBatch_, res);
    effects_ = std::make_unique<ScoreEffects>(*this, *topBatch_);
    effects_->createLabelPool(res);

    std::array<PlayHud::ItemState, 7> items{};
    for (int k = 1; k <= 7; ++k) items[k - 1] = {itemCounts_[k - 1], itemUnlocked(k, completedLevels_)};
    hud_->buildBottom(items, catItemOf(catNumber_), makeButton);

    const float d = g.ballDiameter;
    panel_ = CommonUtiles::newSpriteFrame(boss_ ? "top_ball_pad1.png" : "top_ball_pad.png", 0.5f * W,
                                          board_.boardTop() + d / 2.0f, this, 1, true, 1.0f);
    panel_->setAnchorPoint({0.5f, 0.0f});

    deadLine_ = CommonUtiles::newSpriteFrame("dead_line.png", 0.5f * W, g.deadLineY, this, 0, true, 1.0f);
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
    for (int k = 1; k <= 7; ++k)
        hud_->setItemEnabled(k, itemUnlocked(k, completedLevels_) || itemCounts_[k - 1] != 0);
}

void GameScene::setMenuEnabled(bool on)
{
    if (on) {
        setTouchEnabled(true);
        hud_->setPauseEnabled(true);
        enableItemButtons();
        scheduleUpdate();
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
    rules_->setShotsLeft(n);
    mirrorEvents();
}

void GameScene::setStarValue(int target, int score)
{
    if (const int star = hud_->setStarValue(target, score)) {
        engine::Node* shown = hud_->star(star);
        ballEffects_->showSpreadEffect2(shown->position(), 0.5f, 0.6f);
    }
    if (engine::SettingsStore* store = gameContext().settings)
        saveKeyValue(*store, "int", keys::levelScore.name, score, false, 0.0);
}

void GameScene::setCurrentCatCount(int n)
{
    catsRescued_ = std::max(n, 0);
    hud_->setCatsRescued(catsRescued_);
}

void GameScene::addCoinsToLabel()
{
    if (engine::SettingsStore* store = gameContext().settings) coins_ = GameSettings(*store).coinShown();
    hud_->setCoins(coins_);
}

void GameScene::openPauseDialog()
{
    AdsManager::showAddMob();
    setMenuEnabled(false);
    std::shared_ptr<engine::Node> dialog =
        pauseDialogMaker() ? pauseDialogMaker()(*this)
                           : std::shared_ptr<engine::Node>(engine::Node::create<PauseStandIn>(*this));
    if (!dialog) return;
    pauseDialog_ = dialog;
    dialog->setPosition(0.0f, winSize.height);
    addChild(dialog, kDialogZ);
    dialog->runAction(engine::EaseBackInOut::create(engine::MoveTo::create(0.5f, {0.0f, 0.0f})));
}

void GameScene::keyBackClicked()
{
    if (playing_) {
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
    switch (sender.tag()) {
    case kPauseTag:
        CommonUtiles::playBtnClkSound(5);
        openPauseDialog();
        break;
    default:
        // The item buttons (1-7) and the dialogs' buttons come with their own rules.
        break;
    }
}

// ---- start of play ----------------------------------------------------------------

void GameScene::onReadyTimer(float)
{
    const BoardGeometry& g = board_.geometry();
    const float rise =
        static_cast<float>(board_.getAllBallHeight()) * g.rowHeight - (winSize.height - g.halfHeight);
    if (rise <= 0.0f) {
        scheduleOnce([this](float) { onGameReadyEnd(); }, "onGameReadyEnd", 0.1f);
        return;
    }
    const float seconds = rise / (250.0f * fScaleN);
    boardView_.slideUp(*rules_, rise, seconds);
    board_.setBoardTop(board_.boardTop() + rise);
    panel_->runAction(engine::Sequence::create(engine::MoveBy::create(seconds, {0.0f, rise}),
                                               engine::CallFunc::create([this] { onGameReadyEnd(); })));
}

void GameScene::onGameReadyEnd()
{
    hud_->setPauseEnabled(true);
    setTouchEnabled(true);
    scheduleUpdate();
    playing_ = true;
    rules_->setPlaying(true);
    CommonUtiles::playBtnClkSound(11);
    effects_->showReadyGo({0.5f * winSize.width, 0.5f * winSize.height});
}

void GameScene::showGameOver(bool won)
{
    if (!playing_) return;
    playing_ = false;
    gameOver_ = true;
    won_ = won;
    rules_->setPlaying(false);
    AdsManager::showAddMob();
    if (completedLevels_ > 3) AdsManager::missionComplete();
}

void GameScene::onGameOverEnd() { showGameOver(false); }

// ---- touches and frames -----------------------------------------------------------

bool GameScene::touchBegan(engine::Touch& touch)
{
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
    rules_->step();
    mirrorEvents();
    shooter_->followFlight(*rules_);
    refreshDeadLine();
}

void GameScene::refreshDeadLine()
{
    const int height = board_.getAllBallHeight();
    const bool near = height > 0 && board_.getBallPosition(height - 1, 0).y < board_.geometry().warningY;
    deadLine_->setVisible(near);
}

void GameScene::mirrorEvents()
{
    // A mirrored event may lead to more rules calls; take the list as it stands.
    std::vector<PlayEvent> events = rules_->events();
    rules_->clearEvents();
    for (const PlayEvent& e : events) mirror(e);
}

void GameScene::mirror(const PlayEvent& e)
{
    using K = PlayEventKind;
    if (e.kind == K::BallBurst) ballEffects_->showBallEffect2(e.point);
    if (shooter_->mirror(e, *rules_)) return;
    if (boardView_.mirror(e, *rules_)) return;
    if (effects_->mirror(e, resources())) return;
    switch (e.kind) {
    case K::Sound: CommonUtiles::playBtnClkSound(e.value); break;
    case K::CatAction:
        switch (static_cast<CatActionKind>(e.value)) {
        case CatActionKind::Stop: cat_->stopCharacterAction(); break;
        case CatActionKind::Ready: cat_->readyAction(e.point.x); break;
        case CatActionKind::Shoot: cat_->shootCharacterAction(); break;
        case CatActionKind::Resume: cat_->resumeCharacterAction(); break;
        }
        break;
    case K::ShotsLeft: hud_->setShots(e.value); break;
    case K::ScoreChanged: setStarValue(e.code, e.value); break;
    case K::PowerRing: hud_->setPowerPercent(static_cast<float>(e.value)); break;
    case K::PowerFull: {
        hud_->showPowerGlow(true);
        const int item = catItemOf(catNumber_);
        // The label and the store follow at the item's next change; counts saturate.
        itemCounts_[item - 1] = std::min(itemCounts_[item - 1] + 1, keys::kMaxItemCount);
        if (engine::Node* button = hud_->itemButton(item))
            ballEffects_->showBallAnimationEffect(button->position());
        break;
    }
    case K::BallSettledStep: refreshDeadLine(); break;
    case K::OutOfShots: onGameOverEnd(); break;
    case K::BoardCleared: showGameOver(true); break;
    default: break;
    }
}

// ---- tools ------------------------------------------------------------------------

void GameScene::rebuildBoard(const std::function<void(Board&)>& edit)
{
    for (int cell = 0; cell < Board::kCells; ++cell)
        if (engine::Node* node = boardView_.ball(cell)) boardView_.batch()->removeChild(node);
    rules_->nodes().clear();
    edit(board_);
    for (int cell = 0; cell < Board::kCells; ++cell)
        if (board_.display(cell) != 0) rules_->nodes().create(cell);
    boardView_.createBallSprites(*rules_);
    catTotal_ = board_.catTotal();
    hud_->setCatTotal(catTotal_);
    rules_->getBallTypes();
}

void GameScene::setLoadedBall(int code)
{
    rules_->setLoadedCode(code);
    rules_->emit({PlayEventKind::LoadedBall, -1, code, static_cast<int>(BallShowKind::Replaced), {}, {}});
    mirrorEvents();
}

// ---- state dump -------------------------------------------------------------------

void GameScene::writeState(nlohmann::json& out) const
{
    const ScoreKeeper& scores = rules_->scores();
    out["scene"] = "GameScene";
    out["level"] = level_;
    out["score"] = scores.score();
    out["target_score"] = scores.targetScore();
    out["shots_left"] = rules_->shotsLeft();
    out["coins"] = coins_;
    out["cats_rescued"] = catsRescued_;
    out["cat_total"] = catTotal_;
    out["playing"] = playing_;
    out["game_over"] = gameOver_;
    out["won"] = won_;
    out["loaded_code"] = rules_->loadedCode();
    out["next_code"] = rules_->nextCode();
    out["flying"] = rules_->flyingNodePresent();
    out["combo_count"] = scores.comboCount();
    out["power_count"] = scores.powerCount();
    out["power_needed"] = scores.powerNeeded();
    out["cat_number"] = catNumber_;
    out["boss_level"] = boss_;
    out["board_top"] = board_.boardTop();
    out["seed"] = seed_;
    out["state_hash"] = std::to_string(rules_->stateHash());
    nlohmann::json logical = nlohmann::json::array();
    nlohmann::json display = nlohmann::json::array();
    int sprites = 0;
    for (int cell = 0; cell < Board::kCells; ++cell) {
        logical.push_back(board_.logical(cell));
        display.push_back(board_.display(cell));
        sprites += boardView_.ball(cell) ? 1 : 0;
    }
    out["board"] = std::move(logical);
    out["display"] = std::move(display);
    out["ball_sprites"] = sprites;
    if (engine::Director* d = director()) out["frame"] = d->frameCount();
}

} // namespace game
