// What the play rules tell the scene: one typed record per thing that happened in a call
// (a frame step, a timer tick, a touch). The scene mirrors them into sprites, labels and
// sounds; tests and replays read them. Nothing here refers to nodes.
//
// Events are made with the named constructor of their kind (PlayEvent::ballSnapped(...)),
// so a call site reads as what happened. The record keeps a few general fields; what each
// one holds for a kind is written beside the kind and its constructor, and the readers
// below name the fields whose meaning is a kind of its own.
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
    // Cats, the boss and the board's motion (game/play/goals)
    CatReleased,    // cell; code: cat slot; point: the ball's position; vec: see catFlightSeconds, catFallY
    CatArrived,     // value: cats rescued; code: cat slot; point: the counter it reached
    CatsRescued,    // the last cat reached the counter on a level without a boss: the level is won
    BossAwake,      // row 0 came onto the screen: the alarm
    BossSpread,     // point: the boss, where the spread starts
    BossSpreadBall, // cell, code: its colour; point: from (the boss); vec: to (the cell's centre)
    BossCoverHit,   // value: lives left; code: 1 when the cover went; point: the boss
    BossBallStuck, // cell, code: the ball that hit the cover sticks there; point: where it was; vec: velocity
    BossDefeated,  // point: the boss; the level is won
    BoardMoved,    // value: BoardMove; vec.y: the distance (down negative); point.x: seconds
    // Special balls
    BallRecoloured, // cell, code: the new code; point: centre (new frame, the ball animation effect)
    BallGrown,      // cell, code; point: centre: a new node of the code (a broken ball's fill)
    BallRemoved,    // cell; point: centre: its node goes at once, without an effect
    LightningLine,  // value: row; point: the line's centre (the lightning animation)
    BombBlast,      // point: where a bomb explodes (the blast animation and sound 3)
    ColourBeam,     // point: from; vec: to (the colour-removal beam animation)
    // Items (k = 1-7 in code)
    ItemCount,       // code: k; value: the new count (label and settings store)
    ItemBuyOffer,    // code: k: the buy dialog for item k opens
    ItemSelected,    // code: k: a board tool is selected (its button disabled, its icon enlarged)
    ItemReset,       // code: k: the button's state and icon back to normal
    ItemSpread,      // code: k: the spread ring at item k's button
    ItemUsed,        // code: k: an item was used (the daily mission of items)
    PowerGlowHidden, // the cat item was taken up: the glow goes and the gauge fills again
    AimingGuideOn,   // the aiming guide is on: the guide mark shows
    ToolCursor,      // code: k; value: ToolCursorAction; point: the cursor's position
    ToolHighlights,  // the highlighted cells changed: read Items::highlights()
    ToolUsed,        // code: k; point: the cursor: the mask, the spread ring and the tool's swing
    BrushStrokes,    // point: the painted cell's centre (the two strokes across the row)
    HammerStrike,    // point: the struck ball's centre (the hammer's own burst)
};

// What the cursor of a board tool does (ToolCursor).
enum class ToolCursorAction : int {
    Created = 0, // created at the point (the touch began above the line)
    Moved = 1,   // shown and moved to the point
    Hidden = 2,  // hidden (the touch is below the line)
    FlyBack = 3, // flies back to its button and goes (nothing is spent)
    Removed = 4, // goes at once
};

// The board's two motions: the descent as balls are cleared, the push-back near the dead line.
enum class BoardMove : int { Down = 0, Up = 1 };

enum class CatActionKind : int { Stop = 0, Ready = 1, Shoot = 2, Resume = 3 };

// How a loaded or next ball sprite changes (generateNextBall and the colour refresh).
enum class BallShowKind : int {
    Created = 0,  // created in place
    SlideIn = 1,  // existing sprite re-used: slides in from the side (0.15 s + 0.1 s)
    Replaced = 2, // new frame in place, no motion (colour refresh)
    Removed = 3,  // the sprite goes away
    ItemBall = 4, // an item ball replaces the loaded ball: new frame, growing in, the ball animation
};

enum class SnapKind : int { Ceiling = 0, Touch = 1 };

struct PlayEvent {
    PlayEventKind kind = PlayEventKind::Sound;
    int cell = -1;
    int code = 0;
    int value = 0;
    engine::Vec2 point{};
    engine::Vec2 vec{};

    // ---- one constructor per kind --------------------------------------------------
    static PlayEvent sound(int n) { return make(PlayEventKind::Sound, -1, 0, n); }
    static PlayEvent catAction(CatActionKind action, float aimAngle = 0.0f)
    {
        return make(PlayEventKind::CatAction, -1, 0, static_cast<int>(action), {aimAngle, 0.0f});
    }
    static PlayEvent hintDotsChanged(int dots) { return make(PlayEventKind::HintDotsChanged, -1, 0, dots); }
    static PlayEvent hintDotsMoved(int dots) { return make(PlayEventKind::HintDotsMoved, -1, 0, dots); }
    static PlayEvent swapBalls(int loaded, int next)
    {
        return make(PlayEventKind::SwapBalls, -1, loaded, next);
    }
    static PlayEvent loadedBall(int code, BallShowKind how)
    {
        return make(PlayEventKind::LoadedBall, -1, code, static_cast<int>(how));
    }
    static PlayEvent nextBall(int code, BallShowKind how)
    {
        return make(PlayEventKind::NextBall, -1, code, static_cast<int>(how));
    }
    static PlayEvent shotsLeft(int shots) { return make(PlayEventKind::ShotsLeft, -1, 0, shots); }
    static PlayEvent shotFired(int code, int launcherAngle, engine::Vec2 from, engine::Vec2 velocity)
    {
        return make(PlayEventKind::ShotFired, -1, code, launcherAngle, from, velocity);
    }
    static PlayEvent wallBounce(int code, engine::Vec2 at, engine::Vec2 velocity)
    {
        return make(PlayEventKind::WallBounce, -1, code, 0, at, velocity);
    }
    static PlayEvent flyingBallRemoved(int code, engine::Vec2 at)
    {
        return make(PlayEventKind::FlyingBallRemoved, -1, code, 0, at);
    }
    static PlayEvent ballLeftWindow(int code, engine::Vec2 at)
    {
        return make(PlayEventKind::BallLeftWindow, -1, code, 0, at);
    }
    static PlayEvent ballSnapped(int cell, int code, SnapKind how, engine::Vec2 from, engine::Vec2 velocity)
    {
        return make(PlayEventKind::BallSnapped, cell, code, static_cast<int>(how), from, velocity);
    }
    static PlayEvent ballBumped(int cell, int code, engine::Vec2 at, engine::Vec2 push)
    {
        return make(PlayEventKind::BallBumped, cell, code, 0, at, push);
    }
    static PlayEvent ballSettledStep(int cell, int code)
    {
        return make(PlayEventKind::BallSettledStep, cell, code, 0);
    }
    static PlayEvent staleNodeRemoved(int cell, engine::Vec2 centre)
    {
        return make(PlayEventKind::StaleNodeRemoved, cell, 0, 0, centre);
    }
    static PlayEvent ballBurst(int cell, int code, engine::Vec2 centre, bool nodeGoes)
    {
        return make(PlayEventKind::BallBurst, cell, code, nodeGoes ? 1 : 0, centre);
    }
    static PlayEvent ballDropStarted(int cell, engine::Vec2 at)
    {
        return make(PlayEventKind::BallDropStarted, cell, 0, 0, at);
    }
    static PlayEvent ballDropEnded(int cell, engine::Vec2 at)
    {
        return make(PlayEventKind::BallDropEnded, cell, 0, 0, at);
    }
    static PlayEvent coinFlight(int cell, int code, int z, engine::Vec2 from)
    {
        return make(PlayEventKind::CoinFlight, cell, code, z, from);
    }
    static PlayEvent scoreLabel(int slot, int points, engine::Vec2 at)
    {
        return make(PlayEventKind::ScoreLabel, slot, 0, points, at);
    }
    static PlayEvent scoreChanged(int target, int score)
    {
        return make(PlayEventKind::ScoreChanged, -1, target, score);
    }
    static PlayEvent praise(int tier, engine::Vec2 at)
    {
        return make(PlayEventKind::Praise, -1, 0, tier, at);
    }
    static PlayEvent combo(int shown, engine::Vec2 at)
    {
        return make(PlayEventKind::Combo, -1, 0, shown, at);
    }
    static PlayEvent powerRing(int percent) { return make(PlayEventKind::PowerRing, -1, 0, percent); }
    static PlayEvent powerFull() { return make(PlayEventKind::PowerFull, -1, 0, 0); }
    static PlayEvent outOfShots() { return make(PlayEventKind::OutOfShots, -1, 0, 0); }
    static PlayEvent boardCleared() { return make(PlayEventKind::BoardCleared, -1, 0, 0); }
    static PlayEvent catReleased(int slot, int cell, engine::Vec2 at, float flightSeconds, float fallY)
    {
        return make(PlayEventKind::CatReleased, cell, slot, 0, at, {flightSeconds, fallY});
    }
    static PlayEvent catArrived(int slot, int rescued, engine::Vec2 counter)
    {
        return make(PlayEventKind::CatArrived, -1, slot, rescued, counter);
    }
    static PlayEvent catsRescued() { return make(PlayEventKind::CatsRescued, -1, 0, 0); }
    static PlayEvent bossAwake() { return make(PlayEventKind::BossAwake, -1, 0, 0); }
    static PlayEvent bossSpread(engine::Vec2 boss) { return make(PlayEventKind::BossSpread, -1, 0, 0, boss); }
    static PlayEvent bossSpreadBall(int cell, int colour, engine::Vec2 from, engine::Vec2 to)
    {
        return make(PlayEventKind::BossSpreadBall, cell, colour, 0, from, to);
    }
    static PlayEvent bossCoverHit(int livesLeft, bool coverGone, engine::Vec2 boss)
    {
        return make(PlayEventKind::BossCoverHit, -1, coverGone ? 1 : 0, livesLeft, boss);
    }
    static PlayEvent bossBallStuck(int cell, int code, engine::Vec2 from, engine::Vec2 velocity)
    {
        return make(PlayEventKind::BossBallStuck, cell, code, 0, from, velocity);
    }
    static PlayEvent bossDefeated(engine::Vec2 boss)
    {
        return make(PlayEventKind::BossDefeated, -1, 0, 0, boss);
    }
    static PlayEvent boardMoved(BoardMove how, float distance, float seconds)
    {
        return make(PlayEventKind::BoardMoved, -1, 0, static_cast<int>(how), {seconds, 0.0f},
                    {0.0f, distance});
    }
    static PlayEvent ballRecoloured(int cell, int code, engine::Vec2 centre)
    {
        return make(PlayEventKind::BallRecoloured, cell, code, 0, centre);
    }
    static PlayEvent ballGrown(int cell, int code, engine::Vec2 centre)
    {
        return make(PlayEventKind::BallGrown, cell, code, 0, centre);
    }
    static PlayEvent ballRemoved(int cell, engine::Vec2 centre)
    {
        return make(PlayEventKind::BallRemoved, cell, 0, 0, centre);
    }
    static PlayEvent lightningLine(int row, engine::Vec2 centre)
    {
        return make(PlayEventKind::LightningLine, -1, 0, row, centre);
    }
    static PlayEvent bombBlast(int cell, engine::Vec2 at)
    {
        return make(PlayEventKind::BombBlast, cell, 0, 0, at);
    }
    static PlayEvent colourBeam(int toCell, engine::Vec2 from, engine::Vec2 to)
    {
        return make(PlayEventKind::ColourBeam, toCell, 0, 0, from, to);
    }
    static PlayEvent itemCount(int item, int count)
    {
        return make(PlayEventKind::ItemCount, -1, item, count);
    }
    static PlayEvent itemBuyOffer(int item) { return make(PlayEventKind::ItemBuyOffer, -1, item, 0); }
    static PlayEvent itemSelected(int item) { return make(PlayEventKind::ItemSelected, -1, item, 0); }
    static PlayEvent itemReset(int item) { return make(PlayEventKind::ItemReset, -1, item, 0); }
    static PlayEvent itemSpread(int item) { return make(PlayEventKind::ItemSpread, -1, item, 0); }
    static PlayEvent itemUsed(int item) { return make(PlayEventKind::ItemUsed, -1, item, 0); }
    static PlayEvent powerGlowHidden() { return make(PlayEventKind::PowerGlowHidden, -1, 0, 0); }
    static PlayEvent aimingGuideOn() { return make(PlayEventKind::AimingGuideOn, -1, 0, 0); }
    static PlayEvent toolCursor(int item, ToolCursorAction action, engine::Vec2 at)
    {
        return make(PlayEventKind::ToolCursor, -1, item, static_cast<int>(action), at);
    }
    static PlayEvent toolHighlights(int count) { return make(PlayEventKind::ToolHighlights, -1, 0, count); }
    static PlayEvent toolUsed(int item, int cell, engine::Vec2 cursor)
    {
        return make(PlayEventKind::ToolUsed, cell, item, 0, cursor);
    }
    static PlayEvent brushStrokes(int cell, engine::Vec2 centre)
    {
        return make(PlayEventKind::BrushStrokes, cell, 0, 0, centre);
    }
    static PlayEvent hammerStrike(int cell, engine::Vec2 centre)
    {
        return make(PlayEventKind::HammerStrike, cell, 0, 0, centre);
    }

    // ---- readers of the fields whose meaning is the kind's own --------------------
    CatActionKind catActionKind() const { return static_cast<CatActionKind>(value); } // CatAction
    float aimAngle() const { return point.x; }                                        // CatAction Ready
    BallShowKind showKind() const { return static_cast<BallShowKind>(value); }        // LoadedBall, NextBall
    SnapKind snapKind() const { return static_cast<SnapKind>(value); }                // BallSnapped
    bool nodeGoes() const { return value != 0; }                                      // BallBurst
    int score() const { return value; }                                               // ScoreChanged
    int targetScore() const { return code; }                                          // ScoreChanged
    int catSlot() const { return code; }                                  // CatReleased, CatArrived
    float catFlightSeconds() const { return vec.x; }                      // CatReleased
    float catFallY() const { return vec.y; }                              // CatReleased
    int catsRescuedCount() const { return value; }                        // CatArrived
    bool coverGone() const { return code != 0; }                          // BossCoverHit
    int livesLeft() const { return value; }                               // BossCoverHit
    BoardMove boardMove() const { return static_cast<BoardMove>(value); } // BoardMoved
    float moveDistance() const { return vec.y; }                          // BoardMoved
    float moveSeconds() const { return point.x; }                         // BoardMoved
    int item() const { return code; }                                     // Item*, Tool*
    ToolCursorAction cursorAction() const { return static_cast<ToolCursorAction>(value); } // ToolCursor

private:
    static PlayEvent make(PlayEventKind kind, int cell, int code, int value, engine::Vec2 point = {},
                          engine::Vec2 vec = {})
    {
        return PlayEvent{kind, cell, code, value, point, vec};
    }
};

} // namespace game
