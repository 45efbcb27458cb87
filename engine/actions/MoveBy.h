// Moves a node by an offset over a duration. Moves stack: when something else also
// moves the node meanwhile (another MoveBy, a drag), both displacements add up.
// Alone it ends exactly at start + offset.
#pragma once

#include "engine/actions/RelativeMove.h"

namespace engine {

class MoveBy : public RelativeMove {
public:
    MoveBy(float duration, Vec2 offset)
        : RelativeMove(duration)
        , delta_(offset)
    {}
    static std::shared_ptr<MoveBy> create(float duration, Vec2 offset)
    {
        return std::make_shared<MoveBy>(duration, offset);
    }
    std::shared_ptr<Action> clone() const override { return create(duration(), delta_); }
    std::shared_ptr<MoveBy> reverse() const { return create(duration(), -delta_); }

protected:
    Vec2 offsetAt(float t) const override { return t == 1.0f ? delta_ : delta_ * t; }

private:
    Vec2 delta_;
};

} // namespace engine
