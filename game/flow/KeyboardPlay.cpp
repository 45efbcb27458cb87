#include "game/flow/KeyboardPlay.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Director.h"
#include "game/play/GameScene.h"
#include "game/play/PlayStateDump.h"
#include "game/play/rules/Items.h"

namespace game {

namespace {

constexpr float kPi = 3.14159265358979f;

} // namespace

bool KeyboardPlay::locate(engine::Director& director)
{
    GameScene* scene = runningGameScene(director);
    if (!scene) {
        aiming_ = left_ = right_ = false;
        return false;
    }
    const BoardGeometry& g = scene->board().geometry();
    shooter_ = scene->convertToWorldSpace({g.shooterPoint.x, g.shooterPoint.y});
    next_ = scene->convertToWorldSpace({g.nextBallPoint.x, g.nextBallPoint.y});
    // Far enough out that even the lowest aim is above the shooter's area, where a touch
    // fires nothing (the rules take only the direction).
    reach_ = 1.2f * director.winSize().height;
    return true;
}

engine::Vec2 KeyboardPlay::aimPoint(engine::Director& director) const
{
    const float r = angle_ * kPi / 180.0f;
    const engine::Vec2 way{std::cos(r), std::sin(r)};
    // A board tool in hand goes down where the finger would put it: on the first ball the
    // aim's straight line meets (none met: off the board, where it flies back unused).
    const GameScene* scene = runningGameScene(director);
    if (scene && scene->items().selectedTool() != Items::kNone) {
        const Board& board = scene->board();
        for (float d = 0.0f; d < reach_; d += kToolProbeStep) {
            const engine::Vec2 p = scene->convertToNodeSpace(shooter_ + way * d);
            const int cell = board.getCellAtPoint({p.x, p.y});
            if (cell != Board::kNoCell && board.logical(cell) >= 1)
                return scene->convertToWorldSpace(board.getBallPosition(cell));
        }
    }
    return shooter_ + way * reach_;
}

void KeyboardPlay::turn(engine::Director& director, float degrees, std::vector<Touch>& out)
{
    angle_ = std::clamp(angle_ + degrees, kMinAngle, kMaxAngle);
    if (!aiming_) {
        aiming_ = true;
        out.push_back({Touch::Phase::Down, aimPoint(director)});
    }
    out.push_back({Touch::Phase::Move, aimPoint(director)});
}

std::vector<KeyboardPlay::Touch> KeyboardPlay::key(engine::Director& director, Key key, bool down)
{
    std::vector<Touch> out;
    if (key == Key::Left) left_ = down;
    if (key == Key::Right) right_ = down;
    if (!down || !locate(director)) return out;
    switch (key) {
    case Key::Left:
    case Key::Right: turn(director, 0.0f, out); break;
    case Key::Up: turn(director, kFineStep, out); break; // counter-clockwise, as Left
    case Key::Down: turn(director, -kFineStep, out); break;
    case Key::Fire:
        // Lifting the finger where it aims fires.
        if (!aiming_) out.push_back({Touch::Phase::Down, aimPoint(director)});
        out.push_back({Touch::Phase::Up, aimPoint(director)});
        aiming_ = false;
        break;
    case Key::Swap:
        if (aiming_) {
            // The finger leaves the board over the shooter, which fires nothing.
            out.push_back({Touch::Phase::Move, next_});
            out.push_back({Touch::Phase::Up, next_});
            aiming_ = false;
        }
        out.push_back({Touch::Phase::Down, next_});
        out.push_back({Touch::Phase::Up, next_});
        break;
    }
    return out;
}

std::vector<KeyboardPlay::Touch> KeyboardPlay::letGo(engine::Director& director)
{
    std::vector<Touch> out;
    left_ = right_ = false;
    if (!aiming_) return out;
    aiming_ = false;
    if (!locate(director)) return out;
    out.push_back({Touch::Phase::Move, next_});
    out.push_back({Touch::Phase::Up, next_});
    return out;
}

std::vector<KeyboardPlay::Touch> KeyboardPlay::step(engine::Director& director)
{
    std::vector<Touch> out;
    if (left_ == right_ || !locate(director)) return out;
    turn(director, left_ ? kTurnPerStep : -kTurnPerStep, out);
    return out;
}

} // namespace game
