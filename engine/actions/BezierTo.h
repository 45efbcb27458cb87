// Moves a node along a cubic Bézier curve given in the parent's coordinates; it ends
// exactly at the curve's end.
#pragma once

#include "engine/actions/BezierBy.h"

namespace engine {

class BezierTo : public BezierBy {
public:
    BezierTo(float duration, const BezierConfig& config)
        : BezierBy(duration, config)
        , absolute_(config)
    {}
    static std::shared_ptr<BezierTo> create(float duration, const BezierConfig& config)
    {
        return std::make_shared<BezierTo>(duration, config);
    }
    void start(Node& target) override;
    void update(float t) override;
    std::shared_ptr<Action> clone() const override { return create(duration(), absolute_); }

private:
    BezierConfig absolute_;
};

} // namespace engine
