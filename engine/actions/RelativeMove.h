// The base of the moves given relative to where the node starts (MoveBy, JumpBy,
// BezierBy): the node goes to start + offsetAt(t). Such moves stack: whatever else moves
// the node meanwhile (another relative move, a drag) shifts the path along with it, so
// both displacements add up. Alone the move ends exactly at start + offsetAt(1).
#pragma once

#include "engine/actions/ActionInterval.h"
#include "engine/base/Vec2.h"

namespace engine {

class RelativeMove : public ActionInterval {
public:
    void start(Node& target) override;
    void update(float t) override;

protected:
    explicit RelativeMove(float duration)
        : ActionInterval(duration)
    {}
    // Offset from the start at progress t: zero at 0, the whole offset exactly at 1.
    virtual Vec2 offsetAt(float t) const = 0;

    Vec2 start_;    // where the path begins, shifted by the node's other moves
    Vec2 previous_; // where this move last put the node
};

} // namespace engine
