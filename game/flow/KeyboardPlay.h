#pragma once
// Level play from the keyboard: the arrow keys turn the aim (the aiming guide shows it as
// a finger would), Space fires, Tab swaps the loaded and the next ball. With a board tool
// in hand (hammer, brush, colour removal) the arrows move its cursor over the first ball
// the aim meets and Space puts it down there. The keys become
// the touches a finger would make, in window points (origin bottom left), so the game,
// a recording and its replay see nothing but touches. Outside level play the keys do
// nothing here (Escape is the back key everywhere, handled by the runner).
#include <vector>

#include "engine/base/Vec2.h"

namespace engine {
class Director;
}

namespace game {

class KeyboardPlay {
public:
    enum class Key { Left, Right, Up, Down, Fire, Swap };
    struct Touch {
        enum class Phase { Down, Move, Up } phase;
        engine::Vec2 point;
    };

    // Degrees per step while Left or Right is held, and per press of Up or Down.
    static constexpr float kTurnPerStep = 1.2f;
    static constexpr float kFineStep = 0.25f;
    // The aim stays this far from the horizon.
    static constexpr float kMinAngle = 10.0f, kMaxAngle = 170.0f;
    // Points between the probes that look for a tool's ball along the aim.
    static constexpr float kToolProbeStep = 4.0f;

    // A key went down (held keys repeat nothing: the steps turn) or up.
    std::vector<Touch> key(engine::Director& director, Key key, bool down);
    // Once before each step: held arrows turn the aim.
    std::vector<Touch> step(engine::Director& director);
    // The keys go elsewhere (a dialog opened): a shot being aimed ends without firing,
    // the finger leaving over the shooter; held arrows are forgotten.
    std::vector<Touch> letGo(engine::Director& director);

    // A finger is down aiming, or an arrow is held.
    bool busy() const { return aiming_ || left_ || right_; }

    // The aim in degrees, 90 straight up.
    float angle() const { return angle_; }

private:
    // Where the shooter and the next ball are in the window, if level play is running.
    bool locate(engine::Director& director);
    // Where the finger aims: far out along the aim, or with a board tool in hand on the
    // ball the aim meets.
    engine::Vec2 aimPoint(engine::Director& director) const;
    void turn(engine::Director& director, float degrees, std::vector<Touch>& out);

    float angle_ = 90.0f;
    bool left_ = false, right_ = false;
    bool aiming_ = false; // a finger is down on the board
    engine::Vec2 shooter_{}, next_{};
    float reach_ = 300.0f;
};

} // namespace game
