// The settings a play mode gives the shared rules: the window and its scale factors,
// and the few points where challenge play differs from level play. Every field starts
// from the level-play value; challenge play overrides what it changes.
#pragma once

#include <optional>

namespace game {

struct PlayConfig {
    // Window size in points and the scale factors set at launch.
    float winWidth = 480.0f;
    float winHeight = 800.0f;
    float fScaleX = 1.0f;
    float fScaleN = 1.0f;

    // A ball that passes the ceiling sticks in row 0 (level play). Challenge play has no
    // ceiling: the ball flies off the top and is lost.
    bool ceilingSnaps = true;
    // Highest y of the shooter area (touches at or below it swap but never aim).
    // Unset: dead-line y - 50 * fScaleN (level play). Challenge play: its dead-line y.
    std::optional<float> shooterAreaTop;
    // The power gauge charges with every removed ball (level play); challenge play has none.
    bool powerGauge = true;
    int powerNeeded = 180;
    // Delay from "no shots left and the turn's ball gone" to the OutOfShots event, in
    // seconds: 1.5 in level play (the loss check), 0 in challenge play (the run is won).
    double outOfShotsDelay = 1.5;
    // The burst timer (0.04 s) runs inside PlayRules::step. Set false when the scene
    // drives PlayRules::onOneStepEffectTimer from its own timer instead.
    bool autoBurstTimer = true;
};

} // namespace game
