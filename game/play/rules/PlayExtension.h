// The places where the rules of special balls, items, cats, the boss and the board's
// descent plug into the shared play rules. An extension overrides only what it needs;
// every default leaves the plain rules untouched. Extensions are called in the order they
// were added; where a hook can end a step, the first one that does so wins.
#pragma once

#include "engine/base/Vec2.h"

namespace game {

class PlayRules;

// What the collision scan does with a touched ball after an extension has seen it.
enum class TouchResult {
    Ordinary, // treat it as a plain ball: hit list, then snap next to it (water balls after recolouring)
    EndCheck, // the collision check ends here (coin touch, bomb, bomb item ball)
    ScanOn,   // skip this ball and go on scanning (piercing ball)
};

enum class TouchPhase { Began, Moved, Ended };

class PlayExtension {
public:
    virtual ~PlayExtension() = default;

    // Collision check, after the ceiling and before the ball scan (boss hit test).
    // Return true when it took the flying ball and the check ends.
    virtual bool onCollisionBeforeScan(PlayRules&, engine::Vec2 /*ballPoint*/) { return false; }
    // A ball of the scan is touched by the flying ball (coin, bomb, water, clear water,
    // bomb item ball, piercing ball). PlayRules::flying() tells whether a ball still flies.
    virtual TouchResult onBallTouched(PlayRules&, int /*cell*/, engine::Vec2 /*ballPoint*/)
    {
        return TouchResult::Ordinary;
    }
    // A ball has settled in `cell`, before its group search (lightning and broken tests).
    virtual void beforeGroupSearch(PlayRules&, int /*cell*/) {}
    // A ball leaves the board, by any rule (cat release).
    virtual void onBallReleased(PlayRules&, int /*cell*/, engine::Vec2 /*point*/) {}
    // A group ball bursts, before its display code is cleared (hex conversion).
    virtual void onBallBursting(PlayRules&, int /*cell*/) {}
    // The loose-ball check found row 0 holding a ball (the boss spread, once per shot).
    virtual void onLooseBallCheck(PlayRules&) {}
    // True when a removal must leave the cell's node alone (boss spread in flight).
    virtual bool keepsNode(const PlayRules&, int /*cell*/) const { return false; }
    // The ball-settled step (dead-line refresh and push-back).
    virtual void onBallSettledStep(PlayRules&, int /*cell*/) {}
    // Every frame, after the flying ball has moved and before the collision check
    // (descent, boss wake-up, challenge sinking).
    virtual void afterFlightStep(PlayRules&) {}
    // A shot was fired (boss shot counting).
    virtual void onShotFired(PlayRules&) {}
    // False blocks firing (a descent in progress).
    virtual bool allowsFiring(const PlayRules&) const { return true; }
    // True while a board tool is selected: the touches above the shooter area go to
    // onTouch instead of aiming.
    virtual bool ownsTouches(const PlayRules&) const { return false; }
    virtual void onTouch(PlayRules&, TouchPhase, engine::Vec2 /*point*/) {}
};

} // namespace game
