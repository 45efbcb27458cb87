// The flight's hooks: what the flying ball meets (special balls, the boss) and what runs
// with every frame of motion (descent, boss wake-up, challenge sinking).
#pragma once

#include "engine/base/Vec2.h"
#include "game/play/rules/PlayExtension.h"

namespace game {

class Flight;

// What the collision scan does with a touched ball after an extension has seen it.
enum class TouchResult {
    Ordinary, // treat it as a plain ball: hit list, then snap next to it (water balls after recolouring)
    EndCheck, // the collision check ends here (coin touch, bomb, bomb item ball)
    ScanOn,   // skip this ball and go on scanning (piercing ball)
};

class FlightExtension : public virtual PlayExtension {
public:
    FlightExtension* asFlightExtension() final { return this; }
    // Every frame, after the flying ball has moved and before the collision check.
    virtual void afterFlightStep(Flight&) {}
    // Collision check, after the ceiling and before the ball scan (boss hit test).
    // Return true when it took the flying ball and the check ends.
    virtual bool onCollisionBeforeScan(Flight&, engine::Vec2 /*ballPoint*/) { return false; }
    // A ball of the scan is touched by the flying ball (coin, bomb, water, clear water,
    // bomb item ball, piercing ball). Flight::flying() tells whether a ball still flies.
    virtual TouchResult onBallTouched(Flight&, int /*cell*/, engine::Vec2 /*ballPoint*/)
    {
        return TouchResult::Ordinary;
    }
    // The ball-settled step, 0.2 s or 0.3 s after a snap (dead-line refresh and push-back).
    virtual void onBallSettledStep(Flight&, int /*cell*/) {}
};

} // namespace game
