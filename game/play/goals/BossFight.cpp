/*
 * Runs the boss as a set of hooks on the shot cycle. Waking starts the shot count, each counted
 * shot clears armed_, and the next loose-ball check sets it again and may throw a spread. Thrown
 * balls occupy their cells at once, while timers mark their arrival. The hit test takes the cover
 * first and the boss after it.
 */
#include "game/play/goals/BossFight.h"

#include "game/data/LevelRules.h"
#include "game/play/rules/PlayRules.h"

#include <algorithm>

namespace game {

BossStrength BossStrength::forLevel(int level)
{
    BossStrength s;
    s.lives = bossLives(level);
    s.shotInterval = bossShotInterval(level);
    s.ballsPerSpread = bossBallsPerSpread(level);
    // Four balls a spread give 1 colour, eight give 3.
    s.colours = s.ballsPerSpread / 2 - 1;
    return s;
}

BossFight::BossFight(const BossStrength& strength)
    : strength_(strength)
    , lives_(strength.lives)
{
    // The limits protect later steps: spreadCells_ has room for kMaxSpread entries, the interval
    // is a divisor, and the random colour needs at least one choice.
    strength_.ballsPerSpread = std::clamp(strength_.ballsPerSpread, 0, kMaxSpread);
    strength_.shotInterval = std::max(strength_.shotInterval, 1);
    strength_.colours = std::clamp(strength_.colours, 1, 7);
    clearSpreadCells();
}

engine::Vec2 BossFight::position(const PlayRules& rules) { return rules.cellCentre(Board::kBossAnchorCell); }

void BossFight::afterFlightStep(Flight& flight)
{
    PlayRules& rules = flight.rules();
    // alarmShown_ lets this happen once; nothing in the class puts the boss back to sleep.
    if (alarmShown_ || rules.board().boardTop() >= rules.config().winHeight) return;
    awake_ = true;
    alarmShown_ = true;
    rules.emit(PlayEvent::bossAwake());
}

void BossFight::countShot()
{
    if (!awake_) return;
    ++shotsSinceWaking_;
    armed_ = false;
}

void BossFight::onLooseBallCheck(Matcher& matcher)
{
    if (armed_) return;
    // Set before the spread so that further checks during the same shot don't throw again; the
    // count would still be a multiple of the interval.
    armed_ = true;
    spread(matcher.rules());
}

bool BossFight::keepsNode(const Matcher&, int cell) const
{
    // Unused entries hold -1, so they match no board cell.
    return std::find(spreadCells_.begin(), spreadCells_.end(), cell) != spreadCells_.end();
}

void BossFight::spread(PlayRules& rules)
{
    if (!present_ || !awake_ || shotsSinceWaking_ % strength_.shotInterval != 0) return;
    Board& board = rules.board();
    BallNodes& nodes = rules.nodes();
    // The lowest ball of the middle columns (2-7) that has a node.
    int from = Board::kNoCell;
    // The scan runs from the last cell backwards, so the first match is in the lowest row that
    // qualifies.
    for (int cell = Board::kCells - 1; cell >= 0; --cell) {
        const int column = Board::columnOf(cell);
        if (board.logical(cell) > 0 && column >= 2 && column <= 7 && nodes.has(cell)) {
            from = cell;
            break;
        }
    }
    rules.playSound(19);
    if (from == Board::kNoCell) return; // nothing to throw at: the boss is not left spreading

    const engine::Vec2 boss = position(rules);
    rules.emit(PlayEvent::bossSpread(boss));
    clearSpreadCells();
    const int k = strength_.ballsPerSpread;
    const int row = Board::rowOf(from);
    const int targetRow = row + 1;
    // Centres the spread under the ball found, one column further right on odd rows. For column 5
    // and four balls, row 4 gives columns 3-6 and row 5 gives 4-7.
    const int firstColumn = Board::columnOf(from) - k / 2 + (row % 2 == 1 ? 1 : 0);
    int placed = 0;
    for (int j = 0; j < k; ++j) {
        const int cell = Board::cellAt(targetRow, firstColumn + j);
        // Skipped cells are not replaced, so fewer than k balls may be thrown.
        if (cell == Board::kNoCell || nodes.has(cell)) continue;
        spreadCells_[placed++] = cell;
        const int colour = 1 + rules.random().nextInt(strength_.colours);
        nodes.create(cell);
        nodes.setBusyUntil(cell, rules.now() + PlayTimers::ticks(kSpreadSeconds));
        rules.emit(PlayEvent::bossSpreadBall(cell, colour, boss, rules.cellCentre(cell)));
        // The board holds the ball from now on, although it is still seen flying for half a
        // second.
        board.setBoth(cell, colour);
        // The callback finds the fight through the rules it is given instead of capturing this
        // one, because extensions can be cloned along with their state.
        rules.timers().startOnce(PlayTimers::ticks(kSpreadSeconds), [](PlayRules& r) {
            if (auto* fight = r.extension<BossFight>()) fight->spreadBallArrived(r);
        });
    }
    // Only a spread with balls in flight ends at their arrival; one that placed none would
    // otherwise hold the board's descent back for good.
    spreading_ = placed > 0;
}

void BossFight::spreadBallArrived(PlayRules& rules)
{
    // The timers of one spread fall due together, and the first arrival ends it. The cells are
    // cleared before the drop, because keepsNode would otherwise still shield their nodes.
    spreading_ = false;
    clearSpreadCells();
    // A thrown ball that touches nothing held from row 0 falls.
    rules.matcher().dropLooseBalls();
}

// Returns true when the shot has been used up on the boss or its cover. A touch means the centres
// are less than one ball diameter apart.
bool BossFight::onCollisionBeforeScan(Flight& flight, engine::Vec2 ball)
{
    if (!present_) return false;
    PlayRules& rules = flight.rules();
    const engine::Vec2 boss = position(rules);
    if (boss.distance(ball) >= rules.board().geometry().ballDiameter) return false;
    Shooter& shooter = rules.shooter();

    if (covered_) {
        rules.playSound(18);
        lives_ = std::max(lives_ - 1, 0);
        // The cover takes every life but the boss's own; with three the first hit only
        // marks a heart.
        const bool coverGone = lives_ != 2;
        if (coverGone) covered_ = false;
        rules.emit(PlayEvent::bossCoverHit(lives_, coverGone, boss));
        // Reads the flying ball's code and velocity, so it comes before the ball is removed.
        stickShotBall(flight, ball);
        flight.removeFlyingBall();
        // The shot has played out: no matching follows for it.
        shooter.setTurnFinished(true);
        if (shooter.shotsLeft() <= 0) shooter.scheduleOutOfShots();
        return true;
    }

    rules.playSound(21);
    lives_ = 0;
    // From here on the hit test and the spread both return at once.
    present_ = false;
    flight.removeFlyingBall();
    rules.emit(PlayEvent::bossDefeated(boss));
    return true;
}

void BossFight::stickShotBall(Flight& flight, engine::Vec2 ball)
{
    int code = flight.flyingCode();
    if (code == BallCode::kPiercing) return; // used up by the cover
    if (code == BallCode::kBombItem) code = BallCode::kBomb;
    PlayRules& rules = flight.rules();
    const int cell = flight.freeNeighbourToward(Board::kBossAnchorCell, position(rules), ball);
    // With no free cell beside the boss the ball is simply lost; the caller removes the flying one
    // either way.
    if (cell == Board::kNoCell) return;
    rules.board().setBoth(cell, code);
    rules.nodes().create(cell);
    rules.nodes().setBusyUntil(cell, rules.now() + PlayTimers::ticks(0.3));
    rules.emit(PlayEvent::bossBallStuck(cell, code, ball, flight.velocity()));
}

} // namespace game
