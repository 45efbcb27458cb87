// The flying ball: launch velocity, the per-frame motion with wall bounces, the
// collision check (ceiling, extensions, the scan from cell 1499 down), the choice of the
// cell, the elastic bump and the ball-settled step.
#include "game/play/rules/PlayRules.h"

#include <algorithm>
#include <cmath>

namespace game {
namespace {

// A touch check bumps at most this many balls.
constexpr int kHitListSize = 5;

// Turns a board point into the engine's vector type, so that the flight arithmetic can use it.
engine::Vec2 toVec(BoardPoint p) { return {p.x, p.y}; }

float atanOf(float ratio) { return static_cast<float>(std::atan(static_cast<double>(ratio))); }

} // namespace

// Aims velocity_ from the shooter at t with a length of 30 * fScaleN, and returns the launcher's
// tilt from upright, positive to the right. The y speed loses its sign, so a target below the
// shooter is mirrored upwards. A target equally far right and up gives 90 - 45 = 45; its mirror
// image on the left gives 45 - 90 = -45.
float PlayRules::getMovingValue(engine::Vec2 t)
{
    const engine::Vec2 s = toVec(board_.geometry().shooterPoint);
    const float dx = t.x - s.x;
    const float dy = t.y - s.y;
    float dist = s.distance(t);
    // A target exactly on the shooter would divide 0 by 0. With 1 the velocity becomes zero, and
    // stepFlight() then supplies the smallest rise.
    if (dist == 0.0f) dist = 1.0f;
    velocity_.x = dx * 30.0f * config_.fScaleN / dist;
    velocity_.y = std::fabs(dy * 30.0f * config_.fScaleN / dist);
    // Straight up needs no tilt, and the ratio below would divide by zero.
    if (velocity_.x == 0.0f) return 0.0f;
    const float degrees = Board::getDegree(atanOf(velocity_.y / velocity_.x));
    return velocity_.x > 0.0f ? 90.0f - degrees : std::fabs(degrees) - 90.0f;
}

void PlayRules::stepFlight()
{
    const float minRise = 0.1f * config_.fScaleX;
    if (velocity_.y < minRise) velocity_.y = minRise; // the ball always rises
    if (!flying_) return;

    const BoardGeometry& g = board_.geometry();
    flyPos_ += velocity_;
    // The piercing ball ignores the side walls, so it can leave the window sideways.
    if (flyingCode_ != kPiercingBall) {
        const float left = g.leftLimit;
        const float right = config_.winWidth - g.leftLimit;
        if (flyPos_.x < left || flyPos_.x > right) {
            playSound(15);
            // Putting the ball back on the limit before turning it makes the next step start
            // inside; left beyond it, the ball could turn again and stick to the wall.
            flyPos_.x = flyPos_.x < left ? left : right;
            velocity_.x = -velocity_.x;
            emit({PlayEventKind::WallBounce, -1, flyingCode_, 0, flyPos_, velocity_});
        }
    }

    const float r = g.ballDiameter / 2.0f;
    // Lost only once the whole ball is outside: each edge is tested with the radius r.
    const bool gone = flyPos_.x - r > config_.winWidth || flyPos_.x + r < 0.0f ||
                      flyPos_.y - r > config_.winHeight || flyPos_.y + r < 0.0f;
    if (!gone) return;
    removeFlyingBall();
    turnFinished_ = true;
    emit({PlayEventKind::BallLeftWindow, -1, flyingCode_, 0, flyPos_, {}});
    if (shotsLeft_ <= 0) scheduleOutOfShots();
}

void PlayRules::checkCollisionTimer()
{
    if (!flying_) return;
    const BoardGeometry& g = board_.geometry();
    // One position serves the whole check, whatever settling or a hook does to the flight state.
    const engine::Vec2 p = flyPos_;
    const float d = g.ballDiameter;
    snappingCell_ = -1;

    // Past the ceiling: the ball sticks in row 0, in the column nearest to its x.
    if (config_.ceilingSnaps && p.y > g.boardTop && flyingCode_ != kPiercingBall) {
        // Rounds to the nearest column. With d = 40 and fromLeft = 70 the division gives 1, the
        // rest of 30 is at least 20, so the column is 2. The clamp holds a ball near a wall inside
        // the row.
        const float fromLeft = p.x - g.leftLimit;
        int column = static_cast<int>(fromLeft / d);
        if (fromLeft - static_cast<float>(column) * d >= d / 2.0f) ++column;
        column = std::clamp(column, 0, Board::kColumns - 1);
        int cell = column;
        if (nodes_.has(cell)) cell = getNearestValue(cell, cellCentre(cell), p);
        snappingCell_ = cell;
        if (cell != Board::kNoCell) {
            // Must come before settle(), which writes flyingCode_ to the board and starts the
            // match from it.
            if (flyingCode_ == kBombItemBall) flyingCode_ = kBombBall; // it stays as a bomb ball
            settle(cell, p, SnapKind::Ceiling);
            return;
        }
        // No free cell there: the ball flies on like after a touch with no free neighbour.
    }

    // A hook that returns true ends this check: nothing is scanned, settled or bumped.
    for (PlayExtension* e : extensions_)
        if (e->onCollisionBeforeScan(*this, p)) return;

    int hits[kHitListSize];
    int hitCount = 0;
    const float shooterY = g.shooterPoint.y;
    const auto& logical = board_.logicalBoard();
    for (int cell = Board::kCells - 1; cell >= 0; --cell) {
        // Needs both a code and a node, since a node can outlast its logical code.
        if (logical[cell] <= 0 || !nodes_.has(cell)) continue;
        const engine::Vec2 centre = cellCentre(cell);
        if (centre.y < shooterY || centre.y > config_.winHeight) continue;
        // A touch is measured to where the ball is shown, including its offset, while the range
        // test above uses the cell's resting centre.
        const engine::Vec2 nodePos = centre + nodes_.offset(cell);
        if (nodePos.distance(p) >= d) continue;

        TouchResult result = TouchResult::Ordinary;
        for (PlayExtension* e : extensions_) {
            result = e->onBallTouched(*this, cell, p);
            if (result != TouchResult::Ordinary) break;
        }
        // EndCheck also skips the bumps collected so far; ScanOn passes over this ball alone, with
        // neither a settle nor a bump.
        if (result == TouchResult::EndCheck) return;
        if (result == TouchResult::ScanOn) continue;

        // From the sixth touch on, the last slot is overwritten, so the list keeps the first four
        // balls and the latest one.
        if (hitCount < kHitListSize) hits[hitCount++] = cell;
        else hits[kHitListSize - 1] = cell;
        if (!flying_) continue; // already settled next to a higher cell: only bumped
        // When every neighbour is taken the ball keeps flying, and the next touched ball in the
        // scan may offer a cell.
        const int s = getNearestValue(cell, nodePosition(cell), p);
        snappingCell_ = s;
        if (s != Board::kNoCell) settle(s, p, SnapKind::Touch);
    }

    const float strength = velocity_.length();
    for (int i = 0; i < hitCount; ++i) {
        // The match started by settle() may already have removed this node.
        if (!nodes_.has(hits[i])) continue;
        // The direction runs from the flying ball to the touched one, so the first ball takes the
        // full strength. Depth 3 reaches it, its neighbours and theirs.
        moveTopNextBall(hits[i], p, strength, getDegreeTwoPoints(p, nodePosition(hits[i])), 3);
    }
}

// Turns the flying ball into a board ball and starts its match. The cell must be free;
// checkCollisionTimer() picks only cells without a node.
void PlayRules::settle(int cell, engine::Vec2 from, SnapKind kind)
{
    const bool ceiling = kind == SnapKind::Ceiling;
    nodes_.create(cell);
    // The new node moves into its cell (0.2 s) or bumps in (3 x 0.1 s): it is busy meanwhile.
    const int settleTicks = PlayTimers::ticks(ceiling ? 0.2 : 0.3);
    nodes_.setBusyUntil(cell, now() + settleTicks);
    emit({PlayEventKind::BallSnapped, cell, flyingCode_, static_cast<int>(kind), from, velocity_});
    timers_.startOnce(settleTicks, [this, cell] { onBallElasticEffectEnd(cell); });
    // The flying ball is forgotten; its (now invisible) node stays until the settled step.
    flying_ = false;
    // The code must be on the board before the group search starts from this cell.
    board_.setBoth(cell, flyingCode_);
    removeSameColorBalls(cell);
}

// Finds the free neighbour of `cell` that lies closest to the direction from q to p, or kNoCell if
// none is free. For p 10 right of and 30 below q, b is 360 - 71 = 289, so direction 5 (300) wins
// by 11 degrees if it is free.
int PlayRules::getNearestValue(int cell, engine::Vec2 q, engine::Vec2 p) const
{
    const float dx = p.x - q.x;
    const float dy = p.y - q.y;
    int b;
    // The arctangent of a ratio covers only half a circle, so the signs of dx and dy choose the
    // quadrant and bring b into 0-360.
    if (dy >= 0.0f) {
        if (dx > 0.0f) b = static_cast<int>(Board::getDegree(atanOf(dy / dx)));
        else if (dx < 0.0f) b = 180 - static_cast<int>(Board::getDegree(-atanOf(dy / dx)));
        else b = 90;
    } else {
        if (dx > 0.0f) b = 360 - static_cast<int>(Board::getDegree(-atanOf(dy / dx)));
        else if (dx < 0.0f) b = 180 + static_cast<int>(Board::getDegree(atanOf(dy / dx)));
        else b = 270;
    }

    int best = Board::kNoCell;
    int bestDiff = 1000;
    for (int dir = 0; dir < 6; ++dir) {
        const int n = Board::getNextBallWithDirection(cell, dir);
        if (n == Board::kNoCell || nodes_.has(n)) continue;
        int diff = std::abs(60 * dir - b);
        // Takes the shorter way round: for b = 350, direction 0 is 10 degrees off, not 350.
        if (diff > 180) diff = 360 - diff;
        if (diff < bestDiff) { // strictly smaller: the lower direction wins a tie
            bestDiff = diff;
            best = n;
        }
    }
    return best;
}

// Passes a push from ball to ball, one `depth` less each time, and ends at a missing node, a busy
// ball or depth 0. A ball that has just settled is busy, so it is not bumped even if the scan
// listed it.
void PlayRules::moveTopNextBall(int cell, engine::Vec2 from, float strength, float direction, int depth)
{
    if (!nodes_.has(cell) || depth <= 0 || nodes_.busy(cell, now())) return;
    const engine::Vec2 pos = nodePosition(cell);
    const float g = getDegreeTwoPoints(from, pos);
    if (std::fabs(direction - g) >= 90.0f) return; // the push only goes forwards
    // The push weakens with the cosine of the turn, so balls off to the side move less than those
    // straight ahead.
    const float push = scaledCos(strength, direction - g);
    const engine::Vec2 move{scaledCos(push, g), scaledSin(push, g)};
    // Marked busy before the recursion, so that neighbours cannot push this ball again while it
    // moves out and back.
    nodes_.setBusyUntil(cell, now() + PlayTimers::ticks(0.2));
    emit({PlayEventKind::BallBumped, cell, board_.display(cell), 0, pos, move});
    for (int dir = 0; dir < 6; ++dir) {
        const int n = Board::getNextBallWithDirection(cell, dir);
        if (nodes_.has(n)) moveTopNextBall(n, pos, push, g, depth - 1);
    }
}

// Runs from the timer that settle() started, when the new node has finished its motion.
void PlayRules::onBallElasticEffectEnd(int cell)
{
    // If another shot is already in flight the node belongs to it and must stay.
    if (flyingNode_ && !flying_) {
        flyingNode_ = false;
        emit({PlayEventKind::FlyingBallRemoved, -1, flyingCode_, 0, flyPos_, {}});
    }
    // The code is read now, not at settling, because the match may have changed the cell in the
    // meantime.
    emit({PlayEventKind::BallSettledStep, cell, board_.logical(cell), 0, {}, {}});
    for (PlayExtension* e : extensions_) e->onBallSettledStep(*this, cell);
}

} // namespace game
