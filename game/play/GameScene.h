#pragma once
// GameScene: the layer on which one level is played. It reads the level's values from
// the settings store, builds the screen (HUD, board, shooter, cat), and from then on
// forwards touches and frames to the shared play rules and shows what they report.
// The rules themselves live in game/play/rules; the sprites in BoardView, ShooterView,
// ScoreEffects and PlayHud, which challenge play reuses.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/base/Random48.h"
#include "engine/scene/Layer.h"
#include "engine/scene/MenuItem.h"
#include "game/app/MenuButtons.h"
#include "game/app/SceneFactory.h"
#include "game/play/BallEffects.h"
#include "game/play/Board.h"
#include "game/play/BoardView.h"
#include "game/play/BossView.h"
#include "game/play/CatFlights.h"
#include "game/play/CoinCounter.h"
#include "game/play/ItemToolView.h"
#include "game/play/LauncherCat.h"
#include "game/play/PlayHud.h"
#include "game/play/ScoreEffects.h"
#include "game/play/ShooterView.h"
#include "game/play/goals/BoardDescent.h"
#include "game/play/goals/BossFight.h"
#include "game/play/goals/CatRescue.h"
#include "game/play/rules/Items.h"
#include "game/play/rules/PlayRules.h"
#include "game/play/rules/SpecialBalls.h"

namespace engine {
class MenuItem;
class Scene;
class Sprite;
class SpriteBatchNode;
} // namespace engine

namespace game {

class GamePauseScene;

class GameScene : public engine::Layer, public SceneFactory<GameScene>, public MenuButtons<GameScene> {
public:
    using SceneFactory<GameScene>::create;
    using SceneFactory<GameScene>::scene;

    // Tags on the layer and in the ball batch.
    static constexpr int kPauseTag = PlayHud::kPauseTag;
    static constexpr int kFlyingTag = ShooterView::kFlyingTag;
    static constexpr int kLoadedTag = ShooterView::kLoadedTag;
    static constexpr int kNextTag = ShooterView::kNextTag;
    static constexpr int kBallTagBase = BoardView::kBallTagBase;
    static constexpr int kDotTagBase = ShooterView::kDotTagBase;
    static constexpr int kDialogZ = 15;
    // Item k (1-7) is unlocked once "complete_level" reaches its unlock level - 1.
    static constexpr std::array<int, 7> kItemUnlockLevel = {1, 3, 6, 10, 15, 21, 28};

    GameScene();
    ~GameScene() override;
    GameScene(const GameScene&) = delete;
    GameScene& operator=(const GameScene&) = delete;

    bool init() override;

    // ---- set-up and HUD -------------------------------------------------------------
    virtual void getValue();
    void setMenuEnabled(bool on);
    // The pause dialog has gone: play, its sprites and its timers run on from where they
    // stopped, together.
    void resumeFromPause();
    void setBallCountValue(int n);
    void setStarValue(int target, int score);
    void setCurrentCatCount(int n);
    // Coins: clamped to 0..999999, saved and shown (CoinCounter).
    void setCoinValue(int n);
    void onCoinEffectMoveEnd(engine::Node* node);
    void addCoinsToLabel();
    void keyBackClicked() override;
    virtual void backCallBack(engine::MenuItem& sender);
    static bool itemUnlocked(int item, int completedLevels);
    // The item a full power gauge grants, by cat number 1-5 (the cats' own rules).
    static int catItemOf(int catNumber);

    // ---- items (GameSceneItems.cpp) ---------------------------------------------------
    // An item button (1-7) was pressed.
    void pressItem(int item);
    // Count n (at most 9999) into item k's label and the settings store.
    void setBottomItemCount(int item, int n);
    // Item k's icon back to its size, its button enabled or locked by the unlock rule.
    void setBottomItemState(int item);
    // The item shop for item k (menus disabled while it is open).
    void showBottomBuyItemDlg(int item);
    void closeBottomBuyItemDlg();
    // Package 0-3 of the open item shop: bought when the coins cover its price.
    void buyItemPackage(int package);
    engine::Node* buyDialog() const;

    // ---- start of play --------------------------------------------------------------
    virtual void onReadyTimer(float dt);
    void onGameReadyEnd();
    // ---- the end of the level (GameSceneEnd.cpp) -------------------------------------
    // Starts the end once (while playing): a loss opens the save-me offer, a win saves the
    // progress and runs the clearing run, the bonus balls and the success dialog.
    virtual void showGameOver(bool won);
    virtual void onGameOverEnd();
    void onGameSuccessBallMoveStart();
    void onGameSuccessBallEffectTimer();
    virtual void gameSuccessBallMoveBezier();
    void onGameSuccessBallMoveTimer(float dt);
    void showNewCharacterUnlock(int n);
    void onShowNewCharacterEnd();
    virtual void showSuccessDialog();
    void showSaveMe();
    void showFailDialog();
    void continueGame();
    void skipLevel();
    void showFreeCoinDlg();
    void closeFreeCoinDlg();
    void onGameOverContinueTimer();
    void onGameOverContinueReadyEnd();
    // The level number whose win shows a new cat (6, 15, 30, 50 -> 1..4), else 0.
    static int newCharacterAfter(int level);
    // The cat the new-cat show announced at this level's end (1-4), or 0.
    int newCharacterShown() const { return newCharacterShown_; }
    // The open dialog's class name, or "" when none is up.
    std::string openDialogName() const;
    // The buttons a script can press now, by name: the open dialog's, else the pause button.
    nlohmann::json buttonsOnScreen() const;

    // ---- touches and frames ---------------------------------------------------------
    bool touchBegan(engine::Touch& touch) override;
    void touchMoved(engine::Touch& touch) override;
    void touchEnded(engine::Touch& touch) override;
    // The per-frame step, then the collision check, of the same frame.
    void update(float dt) override;
    // The dead line shows while the lowest row hangs below the warning line.
    void refreshDeadLine();
    // The board's descent and push-back as the rules report them: the ceiling panel, the
    // balls, the boss and its cover move together; onBallsFastMoveDownEnd and
    // onBallsMoveUpEnd end them.
    void moveBoard(BoardMove how, float distance, float seconds);
    void onBallsFastMoveDownEnd();
    void onBallsMoveUpEnd();

    // ---- state --------------------------------------------------------------------
    PlayRules& rules() { return *rules_; }
    const PlayRules& rules() const { return *rules_; }
    const Board& board() const { return board_; }
    PlayHud& hud() { return *hud_; }
    BoardView& boardView() { return boardView_; }
    ShooterView& shooterView() { return *shooter_; }
    ScoreEffects& effects() { return *effects_; }
    BallEffects& ballEffects() { return *ballEffects_; }
    int level() const { return level_; }
    int completedLevels() const { return completedLevels_; }
    int highScore() const { return highScore_; }
    int coins() const { return coinCounter_ ? coinCounter_->coins() : coins_; }
    CoinCounter& coinCounter() { return *coinCounter_; }
    int itemCount(int item) const { return item >= 1 && item <= 7 ? itemCounts_[item - 1] : 0; }
    Items& items() { return *items_; }
    const Items& items() const { return *items_; }
    ItemToolView& itemTools() { return *tools_; }
    int catNumber() const { return catNumber_; }
    bool bossLevel() const { return boss_; }
    // Play runs (from the ready-go to the end): the rules' own flag.
    bool playing() const { return rules_ && rules_->playing(); }
    bool gameOver() const { return gameOver_; }
    bool won() const { return won_; }
    int catsRescued() const { return cats_ ? cats_->rescued() : 0; }
    int catTotal() const { return board_.catTotal(); }
    // The goals and the board's motion (owned by the rules); the boss is null on a level
    // without one.
    const CatRescue& catRescue() const { return *cats_; }
    // The loss came while the last cats flew to the counter and waits for their win.
    bool lossWaitsForCats() const { return lossWaitsForCats_; }
    const BoardDescent& descent() const { return *descent_; }
    const BossFight* bossFight() const { return bossFight_; }
    BossView* bossView() const { return bossView_.get(); }
    CatFlights& catFlights() { return *catFlights_; }
    long seed() const { return seed_; }
    engine::Sprite* ceilingPanel() const { return panel_.get(); }
    engine::SpriteBatchNode* topBatch() const { return topBatch_.get(); }
    engine::SpriteBatchNode* effectsBatch() const { return effectsBatch_.get(); }
    engine::Sprite* deadLine() const { return deadLine_.get(); }
    engine::Node* pauseDialog() const { return pauseDialog_.get(); }
    engine::Node* saveMeDialog() const;
    // Tools and tests: edit the board at rest (both boards, cats) and rebuild its nodes
    // and sprites from the display board; the target score is left as built.
    void rebuildBoard(const std::function<void(Board&)>& edit);
    // Tools and tests: the loaded ball becomes `code`, sprite included.
    void setLoadedBall(int code);
    // Everything a script needs to check a game: see writeState.
    virtual void writeState(nlohmann::json& out) const;

    // Where the back key leads before play starts (the level map); set by the program once
    // that screen exists.
    using SceneMaker = std::function<std::shared_ptr<engine::Scene>()>;
    static void setLevelMapMaker(SceneMaker maker);

protected:
    // What a play mode sets up in its own way (challenge play overrides them): the board's
    // lengths, its first balls, the rules' settings, the shots, the goals and the board's
    // motion, and the last touches once the board's sprites stand.
    virtual BoardGeometry boardGeometry(float winWidth, float winHeight) const;
    virtual void loadBoard();
    virtual void configure(PlayConfig&) {}
    virtual int startingShots() const;
    virtual void addGoals();
    virtual void afterBoardBuilt() {}
    void openPauseDialog();
    virtual std::shared_ptr<GamePauseScene> makePauseDialog();
    // The end's first half, shared by every play mode: play stops once (false when it had
    // already stopped), the buttons go off, the flying ball and the aim go, and the rules'
    // own timers finish what they started.
    bool beginGameOver(bool won);
    virtual void enableItemButtons();
    // Seconds between two balls of the clearing run after a win.
    virtual float clearingTickSeconds() const { return 0.03f; }
    // Bonus balls after a win that left nothing on screen to clear.
    virtual int quietBonusCount() const { return kQuietBonusCount; }

    void buildScreen();
    void mirrorEvents();
    void mirror(const PlayEvent& e);
    // The items' events (counts, presses, the shop); false when the event is not theirs.
    bool mirrorItemEvent(const PlayEvent& e);
    void saveProgressOfWin();
    // The save-me price paid (the dialog goes), or the free-coin offer opened instead.
    bool payFromSaveMe(int price);
    // 10 points, two bursts and a label at p, then the star bar (clearing run, bonus balls).
    void addEndPoints(engine::Vec2 p);
    // The dialogs' buttons go to backCallBack.
    engine::MenuItem::Callback buttonPress();

    Board board_;
    engine::Random48 rng_;
    std::unique_ptr<PlayRules> rules_;

    // Level values (getValue)
    int level_ = 1;
    int completedLevels_ = 0;
    int highScore_ = 0;
    int coins_ = 200; // as read at build time; CoinCounter holds them from then on
    std::array<int, 7> itemCounts_{};
    int catNumber_ = 1;
    bool boss_ = false;
    long seed_ = 0;

    bool gameOver_ = false;
    bool won_ = false;
    // A loss that came while the last cats flew to the counter: their arrival wins.
    bool lossWaitsForCats_ = false;
    BoardDescent* descent_ = nullptr;
    BossFight* bossFight_ = nullptr;
    CatRescue* cats_ = nullptr;

    std::shared_ptr<engine::SpriteBatchNode> topBatch_;
    std::shared_ptr<engine::SpriteBatchNode> effectsBatch_;
    std::shared_ptr<engine::Sprite> panel_;
    std::shared_ptr<engine::Sprite> deadLine_;
    BoardView boardView_;
    std::unique_ptr<ShooterView> shooter_;
    std::unique_ptr<ScoreEffects> effects_;
    std::unique_ptr<BallEffects> ballEffects_;
    std::unique_ptr<PlayHud> hud_;
    std::unique_ptr<CoinCounter> coinCounter_;
    std::unique_ptr<ItemToolView> tools_;
    Items* items_ = nullptr; // owned by the rules
    std::unique_ptr<LauncherCat> cat_;
    std::unique_ptr<BossView> bossView_;
    std::unique_ptr<CatFlights> catFlights_;
    std::shared_ptr<engine::Node> pauseDialog_;

    // The end of the level
    static constexpr int kEndPoints = 10;
    static constexpr int kQuietBonusCount = 6; // nothing left on screen to clear
    static constexpr int kMaxBonusBalls = 20;
    std::vector<int> clearList_;
    int bonusCount_ = 0;
    float bonusTime_ = 0.0f;
    std::array<engine::Vec2, kMaxBonusBalls> bonusVelocity_{};
    int newCharacterShown_ = 0;
    int continues_ = 0;
};

} // namespace game
