// The flying ball: the launch velocity, the motion of each frame with its wall bounces,
// the ceiling, the collision check (from cell 1499 down), the choice of the free cell it
// snaps into, the elastic bump of the balls it hits, and the ball-settled step. A snapped
// ball goes on to the matcher.
#pragma once

#include "engine/base/Vec2.h"
#include "game/play/rules/FlightExtension.h"
#include "game/play/rules/PlayEvent.h"

#include <vector>

namespace game {

class PlayRules;

class Flight {
public:
    explicit Flight(PlayRules& rules);
    // A copy of `other`'s state that works for `rules` (see PlayRules' probe copy).
    Flight(const Flight& other, PlayRules& rules);
    Flight& operator=(const Flight&) = delete;

    PlayRules& rules() { return *rules_; }
    const PlayRules& rules() const { return *rules_; }
    void addExtension(FlightExtension& extension) { extensions_.push_back(&extension); }

    // ---- launching -------------------------------------------------------------------
    // Sets the launch velocity towards t (30 * fScaleN per frame, always upwards) and
    // returns the launcher's angle from the vertical (the scene's getMovingValue).
    float aimVelocityAt(engine::Vec2 t);
    // Puts the ball of flyingCode() in flight at the shooter (generateShootBall).
    void start();
    // Puts a ball of `code` in flight at `from` with `velocity` per frame, as if just
    // fired, without touching the shooter (a replay of a mid-flight state, benchmarks).
    void launch(engine::Vec2 from, engine::Vec2 velocity, int code);

    // ---- each frame ------------------------------------------------------------------
    // Moves the ball one frame: wall bounces, and a ball that leaves the window is spent.
    void move();
    // The collision check of the frame (checkCollisionTimer): the ceiling, the
    // extensions, then the scan of the board; snaps the ball and bumps what it hit.
    void checkCollision();
    void runAfterFlightStep();

    // ---- snapping and bumping --------------------------------------------------------
    // The free neighbour of `cell` (no node) closest in angle to the ball at p as seen
    // from q; the lower direction wins a tie; -1 when none is free (getNearestValue).
    int freeNeighbourToward(int cell, engine::Vec2 q, engine::Vec2 p) const;
    // The elastic bump of the node of `cell`, spreading to its neighbours up to `depth`
    // balls away (moveTopNextBall).
    void bump(int cell, engine::Vec2 from, float strength, float direction, int depth);
    // The ball-settled step of `cell` (onBallElasticEffectEnd): the flying node goes.
    void finishSettle(int cell);
    // Removes the flying ball and its node (a bomb, the boss, the bomb item ball).
    void removeFlyingBall();

    // ---- state -----------------------------------------------------------------------
    bool flying() const { return flying_; }
    // The flying node (tag 2000) exists: it blocks the next shot until the settled step.
    bool nodePresent() const { return node_; }
    engine::Vec2 position() const { return position_; }
    engine::Vec2 velocity() const { return velocity_; }
    int flyingCode() const { return code_; }
    void setFlyingCode(int code) { code_ = code; }
    // The cell the last collision check chose (-1: none).
    int snappingCell() const { return snappingCell_; }

private:
    Flight(const Flight&) = default; // only through the copy that names its rules
    void settle(int cell, engine::Vec2 from, SnapKind kind);
    bool snapToCeiling(engine::Vec2 p);

    PlayRules* rules_;
    std::vector<FlightExtension*> extensions_;

    bool flying_ = false; // the ball moves and is tested
    bool node_ = false;   // its node (tag 2000) exists: blocks the next shot
    engine::Vec2 position_{};
    engine::Vec2 velocity_{};
    int code_ = 1;
    int snappingCell_ = -1;
};

} // namespace game
