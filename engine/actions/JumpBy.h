// Moves a node by an offset in `jumps` parabolic hops of a given height over a
// duration. Stacks with other moves like MoveBy; alone it ends exactly at start + offset.
#pragma once

#include "engine/actions/RelativeMove.h"

namespace engine {

class JumpBy : public RelativeMove {
public:
    JumpBy(float duration, Vec2 offset, float height, int jumps)
        : RelativeMove(duration)
        , delta_(offset)
        , height_(height)
        , jumps_(jumps > 0 ? jumps : 1)
    {}
    static std::shared_ptr<JumpBy> create(float duration, Vec2 offset, float height, int jumps)
    {
        return std::make_shared<JumpBy>(duration, offset, height, jumps);
    }
    std::shared_ptr<Action> clone() const override { return create(duration(), delta_, height_, jumps_); }
    std::shared_ptr<JumpBy> reverse() const { return create(duration(), -delta_, height_, jumps_); }

protected:
    Vec2 offsetAt(float t) const override;

    Vec2 delta_;
    float height_;
    int jumps_;
};

} // namespace engine
