// What the play rules tell the scene: one typed record per thing that happened in a call
// (a frame step, a timer tick, a touch). The scene mirrors them into sprites, labels and
// sounds; tests and replays read them. Nothing here refers to nodes.
#pragma once

#include "engine/base/Vec2.h"

#include <cstdint>

namespace game {

enum class PlayEventKind : uint8_t {
    Sound,     // value: sound number to play
    CatAction, // value: CatActionKind; point.x: the aim angle for Ready
    // Shooter
    HintDotsChanged, // the dots were rebuilt (or removed): read PlayRules::hintDots()
    HintDotsMoved,   // a dot-timer tick moved the dots: read PlayRules::hintDots()
    SwapBalls,       // loaded <-> next; code: new loaded, value: new next
    LoadedBall,      // code: loaded code; value: BallShowKind
    NextBall,        // code: next code; value: BallShowKind
    ShotsLeft,       // value: shots left (setBallCountValue)
    ShotFired,       // code: flying code; point: start; vec: velocity per frame; value: launcher angle
    // Flight
    WallBounce,        // point: where the ball turned (sound 15 follows as a Sound event)
    FlyingBallRemoved, // the flying node (tag 2000) goes
    BallLeftWindow,    // the shot is spent without settling
    BallSnapped,       // cell, code; point: where the ball was; vec: velocity; value: SnapKind
    BallBumped,        // cell; vec: push out over 0.1 s, then back over 0.1 s
    BallSettledStep,   // cell: the ball-settled step (after 0.2 s or 0.3 s)
    // Matching and dropping
    StaleNodeRemoved, // cell: its node goes at once, no effect (clean-up of stale sprites)
    BallBurst,        // cell, code: display code; point: centre; value: 1 when the node goes
    BallDropStarted,  // cell, code; point: centre; the node fades out over 0.3 s
    BallDropEnded,    // cell: the faded node is removed now
    CoinFlight,       // point: start of a coin flight to the counter (3 coins at its end); value: z-order
    ScoreLabel,       // value: points; point: where; cell: pool slot 0-29
    ScoreChanged,     // value: score; code: target score (setStarValue)
    Praise,           // value: tier 1-4; point: message position
    Combo,            // value: the number shown ("x %d"); point: message position
    PowerRing,        // value: percent of the power ring
    PowerFull,        // the gauge filled: mission 4, glow shown, cat item + 1
    OutOfShots,       // the shots are spent and the turn's ball is gone (onGameOverEnd / challenge win)
    BoardCleared,     // row 0 became empty: every ball dropped, the level (run) is won
};

enum class CatActionKind : int { Stop = 0, Ready = 1, Shoot = 2, Resume = 3 };

// How a loaded or next ball sprite changes (generateNextBall and the colour refresh).
enum class BallShowKind : int {
    Created = 0,  // created in place
    SlideIn = 1,  // existing sprite re-used: slides in from the side (0.15 s + 0.1 s)
    Replaced = 2, // new frame in place, no motion (colour refresh)
    Removed = 3,  // the sprite goes away
};

enum class SnapKind : int { Ceiling = 0, Touch = 1 };

struct PlayEvent {
    PlayEventKind kind = PlayEventKind::Sound;
    int cell = -1;
    int code = 0;
    int value = 0;
    engine::Vec2 point{};
    engine::Vec2 vec{};
};

} // namespace game
