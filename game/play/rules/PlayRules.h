// The rules of a shot, shared by level play and challenge play: aiming and the shooter,
// the flight with its wall bounces, the collision check and the choice of the cell, the
// elastic bump, the group search and its ball-by-ball burst, the loose-ball check, and
// the score, combo, praise and power gauge. Plain logic over a Board: no nodes, no SDL,
// no clock. Given the same seed and the same calls it produces the same board.
//
// Driving guide (GameScene, GameChallengeScene, tests, replays, bots)
// --------------------------------------------------------------------
// Set-up, once the Board holds the level (Board::loadLevel or loadLayout):
//     PlayRules rules(board, rng, config);   // config: window, scales, mode differences
//     rules.createBoardNodes();              // one node per displayed ball; target += 10 each
//     rules.setShotsLeft(shots);
//     rules.chooseFirstBalls();              // loaded, flying and next codes
//     ... rules.setPlaying(true) at the ready-go step.
// Every 1/60 s frame, while play runs:
//     board.setBoardTop(panelY - d / 2);     // the scene owns the ceiling panel
//     rules.step();                          // flight, extensions, collision check, timers
//     for (const PlayEvent& e : rules.events()) mirror(e);   // sprites, labels, sounds
//     rules.clearEvents();
//     move the flying ball (tag 2000) to rules.flyingBallPosition() while rules.flying();
//     after BallSnapped it is invisible (opacity 1) until FlyingBallRemoved.
// Touches (layer coordinates): rules.touchBegan/touchMoved/touchEnded(p); they aim (the
// dots are rules.hintDots()), swap, and fire. A bot may call fire(p) and swapBalls().
// Events carry everything the scene shows. Apart from the board top, the scene does not
// write the boards or the node model (extensions do, through the same accessors). Its
// sprites follow the events:
//     BallSnapped  remove any node tagged 1000 + cell, create the new one at `point`,
//                  then move it to the cell (0.2 s at the ceiling; bump-in 0.3 s on touch)
//     BallBurst / StaleNodeRemoved / BallDropStarted..BallDropEnded  the board's nodes
//     LoadedBall / NextBall / SwapBalls / ShotsLeft / ShotFired       the shooter
// Timers: step() runs every timer of these rules (burst 0.04 s, dots 0.1 s, the
// settled step 0.2 s / 0.3 s after a snap, the loss check 1.5 s after the last shot).
// With PlayConfig::autoBurstTimer = false the scene calls onOneStepEffectTimer() itself
// every 0.04 s while burstTimerRunning() is true.
// Special balls, items, cats, boss and descent plug in through PlayExtension.
#pragma once

#include "engine/base/Random48.h"
#include "engine/base/Vec2.h"
#include "game/play/Board.h"
#include "game/play/rules/Aiming.h"
#include "game/play/rules/BallNodes.h"
#include "game/play/rules/PlayConfig.h"
#include "game/play/rules/PlayEvent.h"
#include "game/play/rules/PlayExtension.h"
#include "game/play/rules/PlayTimers.h"
#include "game/play/rules/ScoreKeeper.h"

#include <array>
#include <cstdint>
#include <vector>

namespace game {

class PlayRules {
public:
    // Ball codes the rules name.
    static constexpr int kRainbowBall = 35;
    static constexpr int kBombItemBall = 33;
    static constexpr int kPiercingBall = 37;
    static constexpr int kBombBall = 20;
    static constexpr int kCoinBall = 16;
    // Named timers (extensions use ids from 100 on).
    static constexpr int kBurstTimer = 1;
    static constexpr int kHintTimer = 2;

    PlayRules(Board& board, engine::Random48& rng, const PlayConfig& config = {});
    PlayRules(const PlayRules&) = delete;
    PlayRules& operator=(const PlayRules&) = delete;

    // ---- set-up ------------------------------------------------------------------
    // Creates a node for every cell whose display code is not 0 and adds 10 to the
    // target score for each; returns their number. Once, after the board is loaded.
    int createBoardNodes();
    // The first loaded (and flying) code and the next code, then generateNextBall.
    void chooseFirstBalls();
    // setBallCountValue: shots left = max(n, 0); emits ShotsLeft.
    void setShotsLeft(int n);
    void setPlaying(bool playing) { playing_ = playing; }
    void addExtension(PlayExtension& extension) { extensions_.push_back(&extension); }
    // The aiming-guide item switches the dotted line to its bouncing form.
    void setAimingGuide(bool on) { aimingGuide_ = on; }

    // ---- the frame ---------------------------------------------------------------
    // One 1/60 s frame: stepFlight, the extensions' afterFlightStep, checkCollisionTimer,
    // then the timers.
    void step();
    void stepFlight();
    void checkCollisionTimer();
    void advanceTimers() { timers_.advanceFrame(); }

    // ---- touches and the shooter -------------------------------------------------
    void touchBegan(engine::Vec2 p);
    void touchMoved(engine::Vec2 p);
    void touchEnded(engine::Vec2 p);
    // True when a touch ending at p would fire now (playing, no descent, p above the
    // shooter area, shots left, no flying node).
    bool canFire(engine::Vec2 p) const;
    // Fires towards p if canFire(p); returns whether it fired.
    bool fire(engine::Vec2 p);
    // Puts a ball of `code` in flight at `from` with `velocity` per frame, as if just
    // fired, without touching the shooter (a replay of a mid-flight state, benchmarks).
    void launch(engine::Vec2 from, engine::Vec2 velocity, int code);
    // Exchanges the loaded and the next ball (the tap on the next ball).
    void swapBalls();
    bool inShooterArea(engine::Vec2 p) const { return p.y <= shooterAreaTop_; }
    bool nearNextBall(engine::Vec2 p) const;

    void drawHintLine(engine::Vec2 p);
    void drawHintLineByItem(engine::Vec2 p);
    void clearHintLine();
    void onHintMoveTimer();
    void onHintMoveTimerByItem();
    const std::vector<HintDot>& hintDots() const { return hintDots_; }
    // The dots are drawn with "hint%d.png" of this code (item balls use 1).
    int hintDotCode() const { return loaded_ >= 1 && loaded_ <= 7 ? loaded_ : 1; }

    static float getDegreeTwoPoints(engine::Vec2 p, engine::Vec2 q)
    {
        return Aiming::getDegreeTwoPoints(p, q);
    }
    void getBallTypes();
    void generateShootBall();
    void generateNextBall();

    // ---- flight and snapping -----------------------------------------------------
    // Sets the launch velocity towards t (30 * fScaleN per frame); returns the launcher
    // angle from the vertical.
    float getMovingValue(engine::Vec2 t);
    // The free neighbour of `cell` (no node) closest in angle to the ball at p as seen
    // from q; the lower direction wins a tie; -1 when none is free.
    int getNearestValue(int cell, engine::Vec2 q, engine::Vec2 p) const;
    // The elastic bump of the node of `cell`, spreading to its neighbours.
    void moveTopNextBall(int cell, engine::Vec2 from, float strength, float direction, int depth);
    void onBallElasticEffectEnd(int cell);

    // ---- matching, dropping, scoring ---------------------------------------------
    void removeSameColorBalls(int cell);
    int getAllSameColorBalls(int cell);
    void onOneStepEffectTimer();
    void removeAllSeperateBalls();
    void setHittedBallCount();
    void showGetScoreLabelTTF(int points, engine::Vec2 p);
    void showGoodMessage(int tier, engine::Vec2 p);
    void showComboMessage(engine::Vec2 p, int value);

    // ---- services for extensions (specials, items, cats, boss, descent) ----------
    void emit(const PlayEvent& e) { events_.push_back(e); }
    void playSound(int n) { emit({PlayEventKind::Sound, -1, 0, n, {}, {}}); }
    // A per-ball score: the capped addition, its floating label at p, the star bar, and
    // one charge of the power gauge.
    void addBallScore(int points, engine::Vec2 p);
    // The praise for a list of n removed balls at the praise position, then the combo.
    void showPraiseAndCombo(int n);
    // Releases whatever the ball of `cell` carried (extensions' onBallReleased).
    void releaseBall(int cell, engine::Vec2 point);
    // Removes the flying ball and its node (a bomb, the boss, the bomb item ball).
    void removeFlyingBall();
    // Removes the nodes of on-screen cells whose logical code is 0 (stale sprites).
    void sweepStaleNodes();
    // Out of shots: OutOfShots after the configured delay.
    void scheduleOutOfShots();
    void setTurnFinished(bool finished) { turnFinished_ = finished; }
    // Cell centre with the current board top, and the node's position.
    engine::Vec2 cellCentre(int cell) const;
    engine::Vec2 nodePosition(int cell) const { return cellCentre(cell) + nodes_.offset(cell); }
    bool onScreenBelowTop(int cell) const; // centre y < window height
    void setLoadedCode(int code);

    // ---- state -------------------------------------------------------------------
    Board& board() { return board_; }
    const Board& board() const { return board_; }
    BallNodes& nodes() { return nodes_; }
    const BallNodes& nodes() const { return nodes_; }
    PlayTimers& timers() { return timers_; }
    ScoreKeeper& scores() { return scores_; }
    const ScoreKeeper& scores() const { return scores_; }
    engine::Random48& random() { return rng_; }
    const PlayConfig& config() const { return config_; }
    int64_t now() const { return timers_.now(); }

    const std::vector<PlayEvent>& events() const { return events_; }
    void clearEvents() { events_.clear(); }

    bool playing() const { return playing_; }
    int shotsLeft() const { return shotsLeft_; }
    int loadedCode() const { return loaded_; }
    int nextCode() const { return next_; }
    int flyingCode() const { return flyingCode_; }
    void setFlyingCode(int code) { flyingCode_ = code; }
    bool loadedShown() const { return loadedShown_; }
    bool nextShown() const { return nextShown_; }
    int itemIndexOfLoaded() const { return itemIndexOfLoaded_; }
    bool swapRequested() const { return swapRequest_; }
    bool turnFinished() const { return turnFinished_; }
    float aimAngle() const { return aimAngle_; }
    const std::array<int, 7>& colourList() const { return colours_; }
    int colourCount() const { return colourCount_; }

    bool flying() const { return flying_; }
    bool flyingNodePresent() const { return flyingNode_; }
    engine::Vec2 flyingBallPosition() const { return flyPos_; }
    engine::Vec2 velocity() const { return velocity_; }
    int snappingCell() const { return snappingCell_; }

    // The last group search, and the group that is bursting (they differ when a ball
    // that makes no group settles while an earlier group is still bursting).
    const CellList& groupList() const { return group_; }
    int groupCount() const { return groupCount_; }
    const CellList& burstList() const { return burst_; }
    int burstStep() const { return burstStep_; }
    bool burstTimerRunning() const { return burstRunning_; }
    engine::Vec2 praisePosition() const { return praisePos_; }
    void setPraisePosition(engine::Vec2 p) { praisePos_ = p; }

    // A hash of everything a replay must reproduce: both boards, the nodes, the shooter,
    // the flying ball, the score.
    uint64_t stateHash() const;

private:
    void settle(int cell, engine::Vec2 from, SnapKind kind);
    void fireNow(engine::Vec2 p);
    int randomColour();
    void startBurstTimer();
    void stopBurstTimer();
    void refreshLoadedAfterDrop();
    void dropNode(int cell, bool labelAfterFade);
    void groupSearch(int start, int colour, CellList& list) const;
    int itemIndexFor(int code) const;

    Board& board_;
    engine::Random48& rng_;
    PlayConfig config_;
    BallNodes nodes_;
    PlayTimers timers_;
    ScoreKeeper scores_;
    std::vector<PlayExtension*> extensions_;
    std::vector<PlayEvent> events_;

    float shooterAreaTop_ = 0.0f;

    // Shooter
    bool playing_ = false;
    int shotsLeft_ = 0;
    int loaded_ = 1;
    int next_ = 1;
    int flyingCode_ = 1;
    bool loadedShown_ = false;
    bool nextShown_ = false;
    int itemIndexOfLoaded_ = -1;
    bool swapRequest_ = false;
    bool turnFinished_ = false;
    bool aimingGuide_ = false;
    bool hintByItem_ = false;
    float aimAngle_ = 90.0f;
    std::array<int, 7> colours_{};
    int colourCount_ = 0;
    std::vector<HintDot> hintDots_;

    // Flight
    bool flying_ = false;     // the ball moves and is tested
    bool flyingNode_ = false; // its node (tag 2000) exists: blocks the next shot
    engine::Vec2 flyPos_{};
    engine::Vec2 velocity_{};
    int snappingCell_ = -1;

    // Matching
    CellList group_;
    CellList burst_;
    CellList rainbow_;
    int groupCount_ = 0;
    int burstStep_ = 0;
    bool burstRunning_ = false;
    engine::Vec2 praisePos_{};
    std::array<int32_t, Board::kCells> dropMarks_{};
    CellList loose_;
};

} // namespace game
