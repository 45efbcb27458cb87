/*
 * Runs the effects of the special balls from three hooks: a flying ball touching a cell, a ball
 * settling, and a ball bursting. Coins and hex balls act at once, while water, broken balls,
 * lightning and bombs store their progress in a member and let a repeating timer carry it on. The
 * call-backs look this extension up in the rules they are given, so a cloned game advances its own
 * state. Starting an effect again replaces its stored progress, as each has a single slot.
 */
#include "game/play/rules/SpecialBalls.h"

#include "game/play/rules/PlayRules.h"

namespace game {
namespace {

bool isWater(int code) { return code >= SpecialBalls::kFirstWater && code <= SpecialBalls::kLastWater; }

// The bomb item ball and the piercing ball have touch rules of their own (the items).
bool itemFlight(int code) { return code == BallCode::kBombItem || code == BallCode::kPiercing; }

} // namespace

// ---- touches ---------------------------------------------------------------------

TouchResult SpecialBalls::onBallTouched(Flight& flight, int cell, engine::Vec2)
{
    PlayRules& rules = flight.rules();
    const int flying = flight.flyingCode();
    if (itemFlight(flying)) return TouchResult::Ordinary;
    const int code = rules.board().logical(cell);

    if (isWater(code)) {
        // Water codes 8 to 14 stand for colours 1 to 7, so code 10 recolours the row with colour
        // 3.
        startWater(rules, cell, code - 7);
        rules.playSound(16);
        return TouchResult::Ordinary; // the ball settles next to it, already recoloured
    }
    if (code == kClearWater) {
        // Clear water takes the colour of the flying ball; a flying ball without a colour leaves
        // it as it is.
        if (BallCode::isColour(flying)) startWater(rules, cell, flying);
        return TouchResult::Ordinary;
    }
    if (code == BallCode::kCoin) {
        // The coin goes to the counter and the ball flies on; the check resumes next frame.
        const engine::Vec2 centre = rules.cellCentre(cell);
        rules.emit(PlayEvent::coinFlight(cell, code, 1, centre));
        rules.emit(PlayEvent::ballRemoved(cell, centre));
        rules.nodes().remove(cell);
        // Both boards are emptied before the loose-ball check, so that the check already sees the
        // gap.
        rules.board().setBoth(cell, 0);
        rules.matcher().releaseBall(cell, centre);
        rules.matcher().dropLooseBalls();
        return TouchResult::EndCheck;
    }
    if (code == BallCode::kBomb) {
        // The flying ball goes first, and EndCheck keeps the touch check from going on with a ball
        // that is no longer there.
        flight.removeFlyingBall(); // the shot is used up
        explodeBomb(rules, cell);
        return TouchResult::EndCheck;
    }
    return TouchResult::Ordinary;
}

void SpecialBalls::onBallBursting(Matcher& matcher, int cell) { hexConvert(matcher.rules(), cell); }

// ---- recolouring -----------------------------------------------------------------

void SpecialBalls::recolour(PlayRules& rules, int cell, int code)
{
    rules.board().setBoth(cell, code);
    rules.emit(PlayEvent::ballRecoloured(cell, code, rules.cellCentre(cell)));
}

void SpecialBalls::hexConvert(PlayRules& rules, int cell)
{
    // The colour comes from the display board because the logical cell may already be 0, as in a
    // row struck by lightning. The neighbours are tested on the logical board, so a hex ball
    // already cleared there is not converted.
    const int colour = rules.board().display(cell);
    if (!BallCode::isColour(colour)) return;
    for (int dir = 0; dir < 6; ++dir) {
        const int n = Board::getNextBallWithDirection(cell, dir);
        if (n != Board::kNoCell && rules.board().logical(n) == kHex && rules.nodes().has(n))
            recolour(rules, n, colour);
    }
}

void SpecialBalls::startWater(PlayRules& rules, int cell, int colour)
{
    // Both cursors start on the touched column and tickWater moves them before use, so from column
    // 4 the first ticks reach columns 3 and 5.
    water_ = {Board::rowOf(cell), Board::columnOf(cell), Board::columnOf(cell), Board::columnOf(cell),
              colour};
    recolour(rules, cell, colour);
    // Restarting a running timer replaces its state: a second touch takes the row over.
    PlayTimers& timers = rules.timers();
    // An interval of 0.06 s is 36 ticks against 10 per frame; as the remainder is kept, the ticks
    // fall on frames 4, 8, 11, 15 and 18 after the start.
    timers.startRepeating(kWaterLeftTimer, PlayTimers::ticks(0.06), [](PlayRules& r) {
        if (auto* s = r.extension<SpecialBalls>()) s->tickWater(r, -1);
    });
    timers.startRepeating(kWaterRightTimer, PlayTimers::ticks(0.06), [](PlayRules& r) {
        if (auto* s = r.extension<SpecialBalls>()) s->tickWater(r, +1);
    });
}

void SpecialBalls::tickWater(PlayRules& rules, int direction)
{
    int& cursor = direction < 0 ? water_.left : water_.right;
    cursor += direction;
    const bool valid = water_.row >= 0 && water_.row < Board::kRows && water_.startColumn >= 0 &&
                       water_.startColumn < Board::kColumns && BallCode::isColour(water_.colour);
    // Each direction stops only its own timer, since from an off-centre column one side reaches
    // its edge earlier.
    if (cursor < 0 || cursor >= Board::kColumns || !valid) {
        rules.timers().stop(direction < 0 ? kWaterLeftTimer : kWaterRightTimer);
        return;
    }
    const int cell = Board::cellAt(water_.row, cursor);
    const int code = rules.board().logical(cell);
    // Any ball takes the colour, special ones included. Empty cells, balls that already have it
    // and cells whose node is gone are passed over, so no needless event is sent.
    if (code >= 1 && code != water_.colour && rules.nodes().has(cell)) recolour(rules, cell, water_.colour);
}

// ---- after a ball settles: lightning, then broken balls --------------------------

void SpecialBalls::beforeGroupSearch(Matcher& matcher, int cell)
{
    PlayRules& rules = matcher.rules();
    if (lightningNextTo(rules, cell)) return;
    brokenNextTo(rules, cell);
}

// Only the first lightning ball in direction order strikes, even if several touch the settled
// ball.
bool SpecialBalls::lightningNextTo(PlayRules& rules, int cell)
{
    for (int dir = 0; dir < 6; ++dir) {
        const int n = Board::getNextBallWithDirection(cell, dir);
        if (n == Board::kNoCell || rules.board().display(n) != kLightning || !rules.nodes().has(n)) continue;
        startLightning(rules, Board::rowOf(n), false);
        return true;
    }
    return false;
}

// Only the first broken neighbour reacts, and only to a ball with a plain colour. It is recoloured
// at once, before the group search, while its ring is filled later by the timer.
void SpecialBalls::brokenNextTo(PlayRules& rules, int cell)
{
    const int colour = rules.board().logical(cell);
    int b = Board::kNoCell;
    for (int dir = 0; dir < 6 && b == Board::kNoCell; ++dir) {
        const int n = Board::getNextBallWithDirection(cell, dir);
        if (n != Board::kNoCell && rules.board().display(n) == kBroken && rules.nodes().has(n)) b = n;
    }
    if (b == Board::kNoCell || !BallCode::isColour(colour)) return;
    broken_ = {b, colour, 0};
    recolour(rules, b, colour);
    rules.timers().startRepeating(kBrokenTimer, PlayTimers::ticks(0.04), [](PlayRules& r) {
        if (auto* s = r.extension<SpecialBalls>()) s->tickBroken(r);
    });
}

void SpecialBalls::tickBroken(PlayRules& rules)
{
    if (!Board::isCell(broken_.cell) || !BallCode::isColour(broken_.colour)) {
        rules.timers().stop(kBrokenTimer);
        return;
    }
    // Each tick handles one of the six directions, and an occupied or missing cell uses up its
    // tick too. The sixth tick fills its cell and also ends the effect, 15 frames after the start
    // at 24 ticks each.
    if (broken_.step < 6) {
        const int n = Board::getNextBallWithDirection(broken_.cell, broken_.step);
        if (n != Board::kNoCell && !rules.nodes().has(n)) {
            rules.nodes().create(n);
            rules.board().setBoth(n, broken_.colour);
            rules.emit(PlayEvent::ballGrown(n, broken_.colour, rules.cellCentre(n)));
        }
        ++broken_.step;
    }
    if (broken_.step >= 6) {
        rules.timers().stop(kBrokenTimer);
        broken_.cell = Board::kNoCell;
        // The check waits until the ring is complete, so it runs once over the finished shape.
        rules.matcher().dropLooseBalls();
    }
}

// ---- lightning -------------------------------------------------------------------

void SpecialBalls::startLightning(PlayRules& rules, int row, bool sweep)
{
    if (sweep) rules.matcher().sweepStaleNodes();
    rules.timers().stop(kLightningTimer);
    rules.playSound(10);
    // The cursor starts at -1 because tickLightning advances it before reading a cell.
    lightning_ = {row, -1, true};
    // The logical row is emptied in one go, while the nodes and display codes stay for the ticks
    // to remove column by column. The loose-ball check below therefore already sees the row as
    // gone.
    for (int column = 0; column < Board::kColumns; ++column)
        rules.board().setLogical(Board::cellAt(row, column), 0);
    rules.timers().startRepeating(kLightningTimer, PlayTimers::ticks(0.04), [](PlayRules& r) {
        if (auto* s = r.extension<SpecialBalls>()) s->tickLightning(r);
    });
    const BoardPoint y = rules.board().getBallPosition(row, 0);
    rules.emit(PlayEvent::lightningLine(row, {rules.config().winWidth / 2.0f, y.y}));
    rules.matcher().dropLooseBalls();
}

void SpecialBalls::tickLightning(PlayRules& rules)
{
    ++lightning_.cursor;
    // The finish comes one tick after the last column: a second loose-ball check runs, and only
    // then does the turn count as finished.
    if (lightning_.cursor >= Board::kColumns) {
        rules.timers().stop(kLightningTimer);
        lightning_.running = false;
        rules.matcher().dropLooseBalls();
        rules.shooter().setTurnFinished(true);
        return;
    }
    if (lightning_.row < 0 || lightning_.row >= Board::kRows) {
        rules.timers().stop(kLightningTimer);
        lightning_.running = false;
        return;
    }
    const int cell = Board::cellAt(lightning_.row, lightning_.cursor);
    // Another effect may have removed the node since the row was struck; such a cell scores
    // nothing.
    if (!rules.nodes().has(cell)) return;
    Matcher& matcher = rules.matcher();
    const engine::Vec2 centre = rules.cellCentre(cell);
    // Read from the display board, since startLightning has already set the logical cell to 0.
    const int code = rules.board().display(cell);
    matcher.releaseBall(cell, centre);
    matcher.addBallScore(20, centre);
    if (code == BallCode::kCoin) rules.emit(PlayEvent::coinFlight(cell, code, 2, centre));
    // A kept ball is still released, scored and reported as burst, but its node and display code
    // stay in place.
    const bool keep = matcher.keepsNode(cell);
    rules.emit(PlayEvent::ballBurst(cell, code, centre, !keep));
    if (keep) return;
    rules.nodes().remove(cell);
    rules.board().setDisplay(cell, 0);
}

// ---- bombs -----------------------------------------------------------------------

void SpecialBalls::explodeBomb(PlayRules& rules, int cell)
{
    bomb_.stop(rules);
    rules.matcher().sweepStaleNodes();
    rules.emit(PlayEvent::bombBlast(cell, rules.nodePosition(cell)));
    bomb_.listBomb(rules, cell);
    bomb_.start(rules);
    rules.matcher().dropLooseBalls();
    ScoreKeeper& scores = rules.matcher().scores();
    scores.setComboCount(scores.comboCount() + 1);
}

// Uses a runner and timer id of its own, so a bomb ball and the bomb item can burst at the same
// time without replacing each other's list.
void SpecialBalls::explodeBombItem(PlayRules& rules, int cell)
{
    bombItem_.stop(rules);
    rules.matcher().sweepStaleNodes();
    rules.emit(PlayEvent::bombBlast(cell, rules.nodePosition(cell)));
    bombItem_.listBombItem(rules, cell);
    bombItem_.start(rules);
    rules.matcher().dropLooseBalls();
}

void SpecialBalls::tickRunner(PlayRules& rules, int timerId)
{
    (timerId == kBombTimer ? bomb_ : bombItem_).tick(rules, *this);
}

// Asks the timers, not the stored progress, which can keep old values after an effect ends. A new
// effect with a timer must add its id to this list, or a shot would seem played out too early.
bool SpecialBalls::busy(PlayRules& rules) const
{
    const PlayTimers& t = rules.timers();
    for (int id :
         {kWaterLeftTimer, kWaterRightTimer, kBrokenTimer, kLightningTimer, kBombTimer, kBombItemTimer})
        if (t.running(id)) return true;
    return false;
}

} // namespace game
