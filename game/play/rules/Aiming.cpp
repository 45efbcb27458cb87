/*
 * Turns a target point into a whole-degree angle, lays aiming dots along it and later moves them.
 * buildLine steps from the shooter and ends early at a ball, the board's top or, without the
 * guide, a side wall. moveDots crawls the same dots and needs the aimAngle buildLine gave. The
 * dots live in the caller's vector, so no state is kept here.
 */
#include "game/play/rules/Aiming.h"

#include <algorithm>
#include <cmath>

namespace game {
namespace {

constexpr double kDegPerRad = 57.29579162597656; // the float value of 180 / pi, widened

engine::Vec2 toVec(BoardPoint p) { return {p.x, p.y}; }

// The walls the dots bounce off (the guide line) or stop at (the plain line).
void bounce(float& x, float& angle, float& dx, float leftLimit, float rightLimit)
{
    // The overshoot is folded back inside: with a limit of 300, x 310 becomes 290 and an angle of
    // 30 becomes 150. Both angles have the same sine, so the climb is unchanged.
    if (x > rightLimit) {
        x = 2.0f * rightLimit - x;
        angle = 180.0f - angle;
        dx = -dx;
    }
    if (x < leftLimit) {
        x = 2.0f * leftLimit - x;
        angle = 180.0f - angle;
        dx = -dx;
    }
}

} // namespace

float scaledCos(float length, float degrees)
{
    return static_cast<float>(length * std::cos(static_cast<double>(Board::getRadian(degrees))));
}

float scaledSin(float length, float degrees)
{
    return static_cast<float>(length * std::sin(static_cast<double>(Board::getRadian(degrees))));
}

float Aiming::getDegreeTwoPoints(engine::Vec2 p, engine::Vec2 q)
{
    const int dx = static_cast<int>(q.x - p.x);
    const int dy = static_cast<int>(q.y - p.y);
    // Also keeps zero out of the division below. Points less than one unit apart in x count as
    // vertical, and equal points give 90.
    if (dx == 0) return dy >= 0 ? 90.0f : 270.0f;
    const float t =
        static_cast<float>(std::atan(static_cast<double>(static_cast<float>(dy) / static_cast<float>(dx))));
    int degrees;
    // atan covers only -90 to 90 degrees, so half a turn is added when q is to the left and a full
    // turn when it is below right. The cast drops the fraction: dx -10, dy 10 lands just under 135
    // and gives 134.
    if (dy >= 0) {
        degrees = dx > 0 ? static_cast<int>(t * 57.2958f)
                         : static_cast<int>((3.141592 + static_cast<double>(t)) * kDegPerRad);
    } else {
        degrees = dx > 0 ? static_cast<int>((6.283184 + static_cast<double>(t)) * kDegPerRad)
                         : static_cast<int>((static_cast<double>(t) + 3.141592) * kDegPerRad);
    }
    return static_cast<float>(degrees);
}

bool Aiming::nearBall(const Board& board, engine::Vec2 p)
{
    const BoardGeometry& g = board.geometry();
    const float limit = 0.6f * g.ballDiameter;
    if (g.rowHeight <= 0.0f) return false;
    // Only the rows whose centres lie within `limit` vertically can be that close; one
    // more row on each side keeps rounding at the edges harmless.
    const float fromTop = g.boardTop - p.y;
    // Rows count downwards from boardTop. For a point far off the board the clamping leaves r0
    // above r1, and nothing is scanned.
    const int r0 = std::max(0, static_cast<int>(std::floor((fromTop - limit) / g.rowHeight)) - 1);
    const int r1 =
        std::min(Board::kRows - 1, static_cast<int>(std::ceil((fromTop + limit) / g.rowHeight)) + 1);
    for (int r = r0; r <= r1; ++r) {
        for (int c = 0; c < Board::kColumns; ++c) {
            const int cell = r * Board::kColumns + c;
            if (board.logical(cell) <= 0) continue;
            if (toVec(board.getBallPosition(r, c)).distance(p) < limit) return true;
        }
    }
    return false;
}

bool Aiming::buildLine(const Board& board, const PlayConfig& config, engine::Vec2 target, bool guide,
                       std::vector<HintDot>& dots, float& aimAngle)
{
    dots.clear();
    const BoardGeometry& g = board.geometry();
    const engine::Vec2 shooter = toVec(g.shooterPoint);
    float angle = getDegreeTwoPoints(shooter, target);
    // On refusal the dots are already cleared, but aimAngle keeps the caller's value.
    if (angle < kMinLineAngle || angle > kMaxLineAngle) return false;
    aimAngle = angle;

    const float step = 30.0f * config.fScaleX;
    float dx = scaledCos(step, angle);
    const float dy = scaledSin(step, angle);
    const float leftLimit = g.leftLimit;
    const float rightLimit = config.winWidth - g.leftLimit;
    const int maxDots = guide ? kGuideDots : kPlainDots;

    float x = shooter.x;
    for (int i = 0; i < maxDots; ++i) {
        // A bounce leaves dy alone, so the height follows from i; only x and angle carry over to
        // the next dot.
        HintDot dot{{x, shooter.y + static_cast<float>(i) * dy}, angle};
        dots.push_back(dot);
        x += dx;
        if (guide) {
            bounce(x, angle, dx, leftLimit, rightLimit);
        } else if (x > rightLimit || x < leftLimit) {
            break; // the dot that reached the wall stays
        }
        // Even the first dot, at the shooter, can be taken out here, which leaves no dots but
        // still returns true.
        if (nearBall(board, dot.position) || dot.position.y > g.boardTop) {
            dots.pop_back();
            break;
        }
    }
    return true;
}

void Aiming::moveDots(const Board& board, const PlayConfig& config, bool guide, float aimAngle,
                      std::vector<HintDot>& dots)
{
    const BoardGeometry& g = board.geometry();
    const float crawl = 2.0f * config.fScaleX;
    const float leftLimit = g.leftLimit;
    const float rightLimit = config.winWidth - g.leftLimit;
    for (HintDot& dot : dots) {
        float x = dot.position.x + scaledCos(crawl, dot.angle);
        const float y = dot.position.y + scaledSin(crawl, dot.angle);
        float angle = dot.angle;
        if (guide) {
            // The step is worked out anew from the dot's angle on each tick, so the flipped dx is
            // not needed.
            float unusedDx = 0.0f;
            bounce(x, angle, unusedDx, leftLimit, rightLimit);
        }
        dot.position = {x, y};
        dot.angle = angle;
        if (nearBall(board, dot.position)) {
            dot.position = toVec(g.shooterPoint);
            dot.angle = aimAngle;
        }
    }
}

} // namespace game
