// The rules of a shot, shared by level play and challenge play. Plain logic over a Board:
// no nodes, no SDL, no clock. Given the same seed and the same calls it produces the same
// board. PlayRules is the front: it owns the three parts that do the work, the node model,
// the timers, the event list and the extensions, runs the frame, and forwards what the
// scenes call.
//
//   Shooter (Shooter.h)  touches, the aiming line, dealing the loaded/next balls, swap, firing
//   Flight  (Flight.h)   the flying ball, walls, ceiling, collision check, snapping, bumping
//   Matcher (Matcher.h)  group search, bursts, loose balls, scores, praise, combo, power gauge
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
// dots are rules.hintDots()), swap, and fire. A bot calls rules.shooter().fire(p) and
// rules.shooter().swapBalls().
// Events carry everything the scene shows. Apart from the board top, the scene does not
// write the boards or the node model (extensions do, through the same accessors). Its
// sprites follow the events:
//     BallSnapped  remove any node tagged 1000 + cell, create the new one at `point`,
//                  then move it to the cell (0.2 s at the ceiling; bump-in 0.3 s on touch)
//     BallBurst / StaleNodeRemoved / BallDropStarted..BallDropEnded  the board's nodes
//     LoadedBall / NextBall / SwapBalls / ShotsLeft / ShotFired       the shooter
// Timers: step() runs every timer of these rules (burst 0.04 s, dots 0.1 s, the
// settled step 0.2 s / 0.3 s after a snap, the loss check 1.5 s after the last shot).
// With PlayConfig::autoBurstTimer = false the scene calls matcher().burstNext() itself
// every 0.04 s while matcher().burstRunning() is true.
//
// Extensions (special balls, items, cats, boss, descent) derive from the hook interface
// of the part they change -- ShooterExtension, FlightExtension, MatcherExtension, one or
// several -- and are added with addExtension(std::make_unique<T>(...)), which owns them
// and hands each to those parts. A hook gets the part it extends; part.rules() reaches
// the board, the nodes, the timers, the events and the other parts. An extension's timer
// call-back takes the PlayRules it runs on and captures values only (see PlayTimers.h);
// it finds its own extension again with rules.extension<T>().
//
// A copy for a probe (a bot trying a shot without touching the game):
//     Board probeBoard = rules.board();              // the board is a value
//     engine::Random48 probeRng = rules.random();    // so is the generator
//     PlayRules probe(rules, probeBoard, probeRng);  // every part, node, timer, event and
//                                                    // extension (cloned) copied over them
//     probe.clearEvents();
//     probe.shooter().fire(target);
//     while (probe.flight().nodePresent() || probe.matcher().burstRunning()) probe.step();
// The probe shares nothing with the original: stepping one never changes the other.
#pragma once

#include "engine/base/Random48.h"
#include "engine/base/Vec2.h"
#include "game/play/Board.h"
#include "game/play/rules/Aiming.h"
#include "game/play/rules/BallCode.h"
#include "game/play/rules/BallNodes.h"
#include "game/play/rules/Flight.h"
#include "game/play/rules/Matcher.h"
#include "game/play/rules/PlayConfig.h"
#include "game/play/rules/PlayEvent.h"
#include "game/play/rules/PlayExtension.h"
#include "game/play/rules/PlayTimers.h"
#include "game/play/rules/ScoreKeeper.h"
#include "game/play/rules/Shooter.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace game {

class PlayRules {
public:
    // Ball codes the rules name (see BallCode.h).
    static constexpr int kRainbowBall = BallCode::kRainbow;
    static constexpr int kBombItemBall = BallCode::kBombItem;
    static constexpr int kPiercingBall = BallCode::kPiercing;
    static constexpr int kBombBall = BallCode::kBomb;
    static constexpr int kCoinBall = BallCode::kCoin;
    // Named timers (extensions use ids from 100 on).
    static constexpr int kBurstTimer = 1;
    static constexpr int kHintTimer = 2;

    PlayRules(Board& board, engine::Random48& rng, const PlayConfig& config = {});
    // The probe copy: `other`'s whole state over `board` and `rng` (copies of other's).
    PlayRules(const PlayRules& other, Board& board, engine::Random48& rng);
    PlayRules(const PlayRules&) = delete;
    PlayRules& operator=(const PlayRules&) = delete;

    // ---- the parts ------------------------------------------------------------------
    Shooter& shooter() { return shooter_; }
    const Shooter& shooter() const { return shooter_; }
    Flight& flight() { return flight_; }
    const Flight& flight() const { return flight_; }
    Matcher& matcher() { return matcher_; }
    const Matcher& matcher() const { return matcher_; }

    // ---- set-up ---------------------------------------------------------------------
    // Creates a node for every cell whose display code is not 0 and adds 10 to the
    // target score for each; returns their number. Once, after the board is loaded.
    int createBoardNodes();
    void chooseFirstBalls() { shooter_.dealFirstBalls(); }
    void setShotsLeft(int n) { shooter_.setShotsLeft(n); }
    // The one "playing" flag of level play: touches fire only while it is set.
    void setPlaying(bool playing) { playing_ = playing; }
    bool playing() const { return playing_; }
    // Takes an extension and hands it to each part whose hooks it implements.
    template <class T> T& addExtension(std::unique_ptr<T> extension)
    {
        T& added = *extension;
        adopt(std::move(extension));
        return added;
    }
    // The first extension of type T, or null.
    template <class T> T* extension() const
    {
        for (const auto& e : extensions_)
            if (auto* found = dynamic_cast<T*>(e.get())) return found;
        return nullptr;
    }

    // ---- the frame ------------------------------------------------------------------
    // One 1/60 s frame: the flight moves, the flight extensions' afterFlightStep, the
    // collision check, then the timers.
    void step();
    // The timers alone, for the end of a level: what they started finishes while no ball
    // flies and no touch aims.
    void advanceTimers() { timers_.advanceFrame(*this); }

    // ---- what the scenes call ---------------------------------------------------------
    void touchBegan(engine::Vec2 p) { shooter_.touchBegan(p); }
    void touchMoved(engine::Vec2 p) { shooter_.touchMoved(p); }
    void touchEnded(engine::Vec2 p) { shooter_.touchEnded(p); }
    int shotsLeft() const { return shooter_.shotsLeft(); }
    int loadedCode() const { return shooter_.loadedCode(); }
    int nextCode() const { return shooter_.nextCode(); }
    void setLoadedCode(int code) { shooter_.setLoadedCode(code); }
    // After the board was edited at rest: the colours the shooter deals from.
    void collectColours() { shooter_.collectColours(); }
    const std::vector<HintDot>& hintDots() const { return shooter_.hintDots(); }
    int hintDotCode() const { return shooter_.hintDotCode(); }
    bool flying() const { return flight_.flying(); }
    bool flyingNodePresent() const { return flight_.nodePresent(); }
    engine::Vec2 flyingBallPosition() const { return flight_.position(); }
    ScoreKeeper& scores() { return matcher_.scores(); }
    const ScoreKeeper& scores() const { return matcher_.scores(); }

    // ---- shared by the parts and the extensions -------------------------------------
    Board& board() { return board_; }
    const Board& board() const { return board_; }
    BallNodes& nodes() { return nodes_; }
    const BallNodes& nodes() const { return nodes_; }
    PlayTimers& timers() { return timers_; }
    engine::Random48& random() { return rng_; }
    const engine::Random48& random() const { return rng_; }
    const PlayConfig& config() const { return config_; }
    int64_t now() const { return timers_.now(); }
    // Cell centre with the current board top, and the node's position.
    engine::Vec2 cellCentre(int cell) const
    {
        const BoardPoint p = board_.getBallPosition(cell);
        return {p.x, p.y};
    }
    engine::Vec2 nodePosition(int cell) const { return cellCentre(cell) + nodes_.offset(cell); }
    bool onScreenBelowTop(int cell) const; // centre y < window height

    void emit(const PlayEvent& e) { events_.push_back(e); }
    void playSound(int n) { emit(PlayEvent::sound(n)); }
    const std::vector<PlayEvent>& events() const { return events_; }
    void clearEvents() { events_.clear(); }

    // A hash of everything a replay must reproduce: both boards, the nodes, the shooter,
    // the flying ball, the score.
    uint64_t stateHash() const;

private:
    void adopt(std::unique_ptr<PlayExtension> extension);

    Board& board_;
    engine::Random48& rng_;
    PlayConfig config_;
    BallNodes nodes_;
    PlayTimers timers_;
    std::vector<PlayEvent> events_;
    bool playing_ = false;
    // Declared after what their constructors read (config, board).
    Shooter shooter_;
    Flight flight_;
    Matcher matcher_;
    std::vector<std::unique_ptr<PlayExtension>> extensions_;
};

} // namespace game
