// Moves a node along a cubic Bézier curve, given relative to where the node starts.
// Stacks with other moves like MoveBy; alone it ends exactly at start + endPosition.
#pragma once

#include "engine/actions/RelativeMove.h"
#include "engine/base/Vec2.h"

namespace engine {

// The curve's two control points and its end (relative for BezierBy, absolute for BezierTo).
struct BezierConfig {
    Vec2 controlPoint1;
    Vec2 controlPoint2;
    Vec2 endPosition;
};

class BezierBy : public RelativeMove {
public:
    BezierBy(float duration, const BezierConfig& config)
        : RelativeMove(duration)
        , config_(config)
    {}
    static std::shared_ptr<BezierBy> create(float duration, const BezierConfig& config)
    {
        return std::make_shared<BezierBy>(duration, config);
    }
    std::shared_ptr<Action> clone() const override { return create(duration(), config_); }

protected:
    // Point of the relative curve at progress t (exactly the end at t = 1).
    Vec2 offsetAt(float t) const override;

    BezierConfig config_; // relative to start_
};

} // namespace engine
