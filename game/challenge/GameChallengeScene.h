#pragma once
// GameChallengeScene: the endless challenge run. It is level play (GameScene: the same
// board, flight, matching, special balls, items, views and dialogs) with only what the run
// does differently: a late level's board that keeps sinking and is fed from above
// (ChallengeFeed), 100 shots against a target of 10000, the dead line as the only way to
// lose, a best score of its own, and its pause dialog, whose restart starts a new run.
// There are no cats, no boss, no ceiling, no save-me offer and no item shop.

#include <memory>

#include "game/challenge/ChallengeFeed.h"
#include "game/play/GameScene.h"

namespace game {

class GameChallengeScene : public GameScene {
public:
    static constexpr int kShots = 100;
    static constexpr int kTargetScore = 10000;

    static std::shared_ptr<GameChallengeScene> create();
    static std::shared_ptr<engine::Scene> scene();

    void getValue() override;
    void update(float dt) override;
    void onReadyTimer(float dt) override;
    void backCallBack(engine::MenuItem& sender) override;
    void showGameOver(bool won) override;
    // The last shot is spent: in a challenge that wins the run.
    void onGameOverEnd() override { showGameOver(true); }
    void showSuccessDialog() override;
    // The bonus balls of a won run fly on Bezier arcs from the shooter and burst where
    // they land; the success dialog comes when the last has landed.
    void gameSuccessBallMoveBezier() override;
    void writeState(nlohmann::json& out) const override;

    const ChallengeFeed& feed() const { return *feed_; }
    int refills() const { return refills_; }
    int pullDowns() const { return pullDowns_; }
    // The shot's effects are over: nothing flies, bursts or falls.
    bool turnFinished() const;

protected:
    BoardGeometry boardGeometry(float winWidth, float winHeight) const override;
    void loadBoard() override;
    void configure(PlayConfig& config) override;
    int startingShots() const override { return kShots; }
    void addGoals() override;
    void afterBoardBuilt() override;
    std::shared_ptr<GamePauseScene> makePauseDialog() override;
    void enableItemButtons() override;
    float clearingTickSeconds() const override { return 0.04f; }
    int quietBonusCount() const override { return 3; }

private:
    // Every ball sprite (and the board top) down by `distance`.
    void sinkBy(float distance);
    void showScore();
    void startPullDown(float distance);
    void onPullDownEnd();

    ChallengeFeed* feed_ = nullptr; // owned by the rules
    int refills_ = 0;
    int pullDowns_ = 0;
    int shownScore_ = -1;
    int bonusFlying_ = 0;
};

} // namespace game
