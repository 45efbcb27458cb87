#include "game/play/rules/Flight.h"

#include "game/play/rules/PlayRules.h"

#include <algorithm>
#include <cmath>

namespace game {
namespace {

constexpr int kHitListSize = 5;

engine::Vec2 toVec(BoardPoint p) { return {p.x, p.y}; }

float atanOf(float ratio) { return static_cast<float>(std::atan(static_cast<double>(ratio))); }

} // namespace

Flight::Flight(PlayRules& rules)
    : rules_(&rules)
    , velocity_{0.0f, 30.0f * rules.config().fScaleN}
{}

Flight::Flight(const Flight& other, PlayRules& rules)
    : Flight(other)
{
    rules_ = &rules;
    extensions_.clear();
}

// ---- launching -------------------------------------------------------------------

float Flight::aimVelocityAt(engine::Vec2 t)
{
    const float scale = rules_->config().fScaleN;
    const engine::Vec2 s = toVec(rules_->board().geometry().shooterPoint);
    const float dx = t.x - s.x;
    const float dy = t.y - s.y;
    float dist = s.distance(t);
    if (dist == 0.0f) dist = 1.0f;
    velocity_.x = dx * 30.0f * scale / dist;
    velocity_.y = std::fabs(dy * 30.0f * scale / dist);
    if (velocity_.x == 0.0f) return 0.0f;
    const float degrees = Board::getDegree(atanOf(velocity_.y / velocity_.x));
    return velocity_.x > 0.0f ? 90.0f - degrees : std::fabs(degrees) - 90.0f;
}

void Flight::start()
{
    if (code_ < 1 || code_ > BallCode::kHighest) code_ = 1;
    rules_->playSound(13);
    position_ = toVec(rules_->board().geometry().shooterPoint);
    flying_ = true;
    node_ = true;
}

void Flight::launch(engine::Vec2 from, engine::Vec2 velocity, int code)
{
    code_ = code;
    start();
    position_ = from;
    velocity_ = velocity;
}

// ---- each frame ------------------------------------------------------------------

void Flight::move()
{
    const PlayConfig& config = rules_->config();
    const float minRise = 0.1f * config.fScaleX;
    if (velocity_.y < minRise) velocity_.y = minRise; // the ball always rises
    if (!flying_) return;

    const BoardGeometry& g = rules_->board().geometry();
    const float before = position_.y;
    position_ += velocity_;
    if (code_ != BallCode::kPiercing) {
        const float left = g.leftLimit;
        const float right = config.winWidth - g.leftLimit;
        if (position_.x < left || position_.x > right) {
            rules_->playSound(15);
            position_.x = position_.x < left ? left : right;
            velocity_.x = -velocity_.x;
            rules_->emit(PlayEvent::wallBounce(code_, position_, velocity_));
        }
    }

    const float r = g.ballDiameter / 2.0f;
    const bool gone = position_.x - r > config.winWidth || position_.x + r < 0.0f ||
                      position_.y - r > config.winHeight || position_.y + r < 0.0f;
    if (!gone) return;
    // A ball that crossed the ceiling in this step belongs to it, even when the step took
    // it past the window's edge: this frame's collision check snaps it. If the ceiling has
    // no room there, the next step finds it above the ceiling and lets it go.
    const bool crossedCeiling = config.ceilingSnaps && code_ != BallCode::kPiercing && before <= g.boardTop &&
                                position_.y > g.boardTop;
    if (crossedCeiling) return;
    removeFlyingBall();
    Shooter& shooter = rules_->shooter();
    shooter.setTurnFinished(true);
    rules_->emit(PlayEvent::ballLeftWindow(code_, position_));
    if (shooter.shotsLeft() <= 0) shooter.scheduleOutOfShots();
}

void Flight::runAfterFlightStep()
{
    for (FlightExtension* e : extensions_) e->afterFlightStep(*this);
}

// Past the ceiling the ball sticks in row 0, in the column nearest to its x. False when
// that cell and its neighbours are taken: the ball then flies on as after a touch with no
// free neighbour.
bool Flight::snapToCeiling(engine::Vec2 p)
{
    const BoardGeometry& g = rules_->board().geometry();
    const float d = g.ballDiameter;
    const float fromLeft = p.x - g.leftLimit;
    int column = static_cast<int>(fromLeft / d);
    if (fromLeft - static_cast<float>(column) * d >= d / 2.0f) ++column;
    column = std::clamp(column, 0, Board::kColumns - 1);
    int cell = column;
    if (rules_->nodes().has(cell)) cell = freeNeighbourToward(cell, rules_->cellCentre(cell), p);
    snappingCell_ = cell;
    if (cell == Board::kNoCell) return false;
    if (code_ == BallCode::kBombItem) code_ = BallCode::kBomb; // it stays as a bomb ball
    settle(cell, p, SnapKind::Ceiling);
    return true;
}

void Flight::checkCollision()
{
    if (!flying_) return;
    const Board& board = rules_->board();
    const BallNodes& nodes = rules_->nodes();
    const PlayConfig& config = rules_->config();
    const BoardGeometry& g = board.geometry();
    const engine::Vec2 p = position_;
    const float d = g.ballDiameter;
    snappingCell_ = -1;

    if (config.ceilingSnaps && p.y > g.boardTop && code_ != BallCode::kPiercing && snapToCeiling(p)) return;

    for (FlightExtension* e : extensions_)
        if (e->onCollisionBeforeScan(*this, p)) return;

    int hits[kHitListSize];
    int hitCount = 0;
    const float shooterY = g.shooterPoint.y;
    const auto& logical = board.logicalBoard();
    // Only the rows within a ball's reach of the flying ball can touch it: the scan runs over
    // them alone, in the same order as over the whole board (a row's centre is boardTop -
    // row x rowHeight; one row more each side keeps rounding out of it).
    int firstCell = Board::kCells - 1;
    int lastCell = 0;
    if (g.rowHeight > 0.0f && std::isfinite(p.y) && std::fabs(p.y - g.boardTop) < 1.0e6f) {
        const float reach = d + nodes.maxOffset();
        const int low = static_cast<int>(std::floor((g.boardTop - p.y - reach) / g.rowHeight)) - 1;
        const int high = static_cast<int>(std::ceil((g.boardTop - p.y + reach) / g.rowHeight)) + 1;
        if (high < 0 || low >= Board::kRows) firstCell = -1;
        else {
            firstCell = (std::min(high, Board::kRows - 1) + 1) * Board::kColumns - 1;
            lastCell = std::max(low, 0) * Board::kColumns;
        }
    }
    // Nor is there a ball from the used end on (below the board, the scan is empty).
    firstCell = std::min(firstCell, board.usedEnd() - 1);
    for (int cell = firstCell; cell >= lastCell; --cell) {
        if (logical[cell] <= 0 || !nodes.has(cell)) continue;
        const engine::Vec2 centre = rules_->cellCentre(cell);
        if (centre.y < shooterY || centre.y > config.winHeight) continue;
        const engine::Vec2 nodePos = centre + nodes.offset(cell);
        // Two diameters off on either axis is out of reach whatever the rounding: most
        // balls of the rows scanned are passed over without a square root.
        if (std::fabs(nodePos.x - p.x) >= 2.0f * d || std::fabs(nodePos.y - p.y) >= 2.0f * d) continue;
        if (nodePos.distance(p) >= d) continue;

        TouchResult result = TouchResult::Ordinary;
        for (FlightExtension* e : extensions_) {
            result = e->onBallTouched(*this, cell, p);
            if (result != TouchResult::Ordinary) break;
        }
        if (result == TouchResult::EndCheck) return;
        if (result == TouchResult::ScanOn) continue;

        if (hitCount < kHitListSize) hits[hitCount++] = cell;
        else hits[kHitListSize - 1] = cell;
        if (!flying_) continue; // already settled next to a higher cell: only bumped
        const int s = freeNeighbourToward(cell, rules_->nodePosition(cell), p);
        snappingCell_ = s;
        if (s != Board::kNoCell) settle(s, p, SnapKind::Touch);
    }

    const float strength = velocity_.length();
    for (int i = 0; i < hitCount; ++i) {
        if (!nodes.has(hits[i])) continue;
        bump(hits[i], p, strength, Aiming::getDegreeTwoPoints(p, rules_->nodePosition(hits[i])), 3);
    }
}

// ---- snapping and bumping --------------------------------------------------------

void Flight::settle(int cell, engine::Vec2 from, SnapKind kind)
{
    const bool ceiling = kind == SnapKind::Ceiling;
    BallNodes& nodes = rules_->nodes();
    nodes.create(cell);
    // The new node moves into its cell (0.2 s) or bumps in (3 x 0.1 s): it is busy meanwhile.
    const int settleTicks = PlayTimers::ticks(ceiling ? 0.2 : 0.3);
    nodes.setBusyUntil(cell, rules_->now() + settleTicks);
    rules_->emit(PlayEvent::ballSnapped(cell, code_, kind, from, velocity_));
    rules_->timers().startOnce(settleTicks, [cell](PlayRules& r) { r.flight().finishSettle(cell); });
    // The flying ball is forgotten; its (now invisible) node stays until the settled step.
    flying_ = false;
    rules_->board().setBoth(cell, code_);
    rules_->matcher().matchFrom(cell);
}

int Flight::freeNeighbourToward(int cell, engine::Vec2 q, engine::Vec2 p) const
{
    const float dx = p.x - q.x;
    const float dy = p.y - q.y;
    int b;
    if (dy >= 0.0f) {
        if (dx > 0.0f) b = static_cast<int>(Board::getDegree(atanOf(dy / dx)));
        else if (dx < 0.0f) b = 180 - static_cast<int>(Board::getDegree(-atanOf(dy / dx)));
        else b = 90;
    } else {
        if (dx > 0.0f) b = 360 - static_cast<int>(Board::getDegree(-atanOf(dy / dx)));
        else if (dx < 0.0f) b = 180 + static_cast<int>(Board::getDegree(atanOf(dy / dx)));
        else b = 270;
    }

    const BallNodes& nodes = rules_->nodes();
    int best = Board::kNoCell;
    int bestDiff = 1000;
    for (int dir = 0; dir < 6; ++dir) {
        const int n = Board::getNextBallWithDirection(cell, dir);
        if (n == Board::kNoCell || nodes.has(n)) continue;
        int diff = std::abs(60 * dir - b);
        if (diff > 180) diff = 360 - diff;
        if (diff < bestDiff) { // strictly smaller: the lower direction wins a tie
            bestDiff = diff;
            best = n;
        }
    }
    return best;
}

void Flight::bump(int cell, engine::Vec2 from, float strength, float direction, int depth)
{
    BallNodes& nodes = rules_->nodes();
    if (!nodes.has(cell) || depth <= 0 || nodes.busy(cell, rules_->now())) return;
    const engine::Vec2 pos = rules_->nodePosition(cell);
    const float g = Aiming::getDegreeTwoPoints(from, pos);
    if (std::fabs(direction - g) >= 90.0f) return; // the push only goes forwards
    const float push = scaledCos(strength, direction - g);
    const engine::Vec2 move{scaledCos(push, g), scaledSin(push, g)};
    nodes.setBusyUntil(cell, rules_->now() + PlayTimers::ticks(0.2));
    rules_->emit(PlayEvent::ballBumped(cell, rules_->board().display(cell), pos, move));
    for (int dir = 0; dir < 6; ++dir) {
        const int n = Board::getNextBallWithDirection(cell, dir);
        if (nodes.has(n)) bump(n, pos, push, g, depth - 1);
    }
}

void Flight::finishSettle(int cell)
{
    if (node_ && !flying_) {
        node_ = false;
        rules_->emit(PlayEvent::flyingBallRemoved(code_, position_));
    }
    rules_->emit(PlayEvent::ballSettledStep(cell, rules_->board().logical(cell)));
    for (FlightExtension* e : extensions_) e->onBallSettledStep(*this, cell);
}

void Flight::removeFlyingBall()
{
    flying_ = false;
    if (node_) {
        node_ = false;
        rules_->emit(PlayEvent::flyingBallRemoved(code_, position_));
    }
}

} // namespace game
