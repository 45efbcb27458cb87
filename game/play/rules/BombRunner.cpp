/*
 * Removes an explosion's balls one by one from a prepared list. One of the two list methods must
 * fill list_ before start, which empties those cells on the logical board and sets the timer
 * going. Each tick then handles the cell at step_, and the tick after the last cell stops the
 * timer, shows the praise and ends the turn.
 */
#include "game/play/rules/BombRunner.h"

#include "game/play/rules/PlayRules.h"
#include "game/play/rules/SpecialBalls.h"

namespace game {

void BombRunner::listBomb(const PlayRules& rules, int cell)
{
    list_.clear();
    // tick compares bomb balls with this cell, so the bomb that started the list does not set
    // itself off again.
    exploding_ = cell;
    if (!Board::isCell(cell)) return;
    list_.push(cell);
    for (int dir = 0; dir < 6; ++dir) {
        const int n = Board::getNextBallWithDirection(cell, dir);
        if (n != Board::kNoCell && rules.nodes().has(n)) list_.push(n);
    }
}

void BombRunner::take(const PlayRules& rules, int row, int column)
{
    // Positions off the board and cells without a ball are dropped here, so the callers can pass
    // any row and column.
    const int cell = Board::cellAt(row, column);
    if (cell != Board::kNoCell && rules.board().logical(cell) > 0) list_.push(cell);
}

void BombRunner::listBombItem(const PlayRules& rules, int cell)
{
    list_.clear();
    exploding_ = Board::kNoCell;
    if (!Board::isCell(cell)) return;
    const int r = Board::rowOf(cell);
    const int c = Board::columnOf(cell);
    list_.push(cell);
    for (int dc : {-2, -1, 1, 2}) take(rules, r, c + dc);
    // Odd rows sit half a ball to the right: the four nearest neighbours of the rows
    // beside lean right from an odd row and left from an even one.
    const int first = (r % 2 == 1) ? c - 1 : c - 2;
    // From row 3, column 5 this takes columns 4 to 7; from row 4, column 5 it takes columns 3 to
    // 6.
    for (int dr : {-1, 1})
        for (int j = first; j < first + 4; ++j) take(rules, r + dr, j);
    for (int dr : {-2, 2})
        for (int j = c - 1; j <= c + 1; ++j) take(rules, r + dr, j);
}

void BombRunner::start(PlayRules& rules)
{
    // The whole list leaves the logical board at once, while nodes and display codes stay until
    // each cell's tick.
    for (int cell : list_) rules.board().setLogical(cell, 0);
    step_ = 0;
    running_ = true;
    // The callback captures only the timer id and finds the runner through the rules it is handed,
    // so it holds no pointer to this object.
    rules.timers().startRepeating(timerId_, PlayTimers::ticks(0.04), [id = timerId_](PlayRules& r) {
        if (auto* specials = r.extension<SpecialBalls>()) specials->tickRunner(r, id);
    });
}

void BombRunner::stop(PlayRules& rules)
{
    running_ = false;
    rules.timers().stop(timerId_);
}

void BombRunner::tick(PlayRules& rules, SpecialBalls& specials)
{
    if (!running_) return;
    Matcher& matcher = rules.matcher();
    // Seven cells take eight ticks: seven for the cells and one for the ending.
    if (step_ >= list_.count) {
        stop(rules);
        matcher.setPraisePosition(praisePos_);
        matcher.showPraiseAndCombo(list_.count);
        rules.shooter().setTurnFinished(true);
        return;
    }
    Board& board = rules.board();
    BallNodes& nodes = rules.nodes();
    const int c = list_.cells[step_];
    const engine::Vec2 centre = rules.cellCentre(c);
    if (step_ == 0) praisePos_ = centre;
    // A cell whose node has gone meanwhile scores nothing but still uses up its tick.
    if (nodes.has(c)) {
        rules.playSound(14);
        matcher.releaseBall(c, centre);
        specials.hexConvert(rules, c);
        matcher.addBallScore(10, centre);
        // start has already zeroed the logical code, so only the display board can still tell what
        // the ball was.
        const int code = board.display(c);
        if (matcher.keepsNode(c)) {
            rules.emit(PlayEvent::ballBurst(c, code, centre, false));
            ++step_;
            return;
        }
        if (code == BallCode::kCoin) rules.emit(PlayEvent::coinFlight(c, code, 2, centre));
        if (code == SpecialBalls::kLightning) specials.startLightning(rules, Board::rowOf(c), true);
        // A chained bomb takes this runner over with its own list; the step below then
        // counts on in the new list, whose first cell is this one.
        if (code == BallCode::kBomb && c != exploding_) specials.explodeBomb(rules, c);
        // The event has to go out before the removal, because it reports whether the node is still
        // there.
        rules.emit(PlayEvent::ballBurst(c, code, centre, nodes.has(c)));
        nodes.remove(c);
        board.setDisplay(c, 0);
    }
    ++step_;
}

} // namespace game
