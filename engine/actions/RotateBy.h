// Turns a node by an angle in degrees (clockwise positive) over a duration.
#pragma once

#include "engine/actions/ActionInterval.h"

namespace engine {

class RotateBy : public ActionInterval {
public:
    RotateBy(float duration, float degrees)
        : ActionInterval(duration)
        , delta_(degrees)
    {}
    static std::shared_ptr<RotateBy> create(float duration, float degrees)
    {
        return std::make_shared<RotateBy>(duration, degrees);
    }
    void start(Node& target) override;
    void update(float t) override;
    std::shared_ptr<Action> clone() const override { return create(duration(), delta_); }
    std::shared_ptr<RotateBy> reverse() const { return create(duration(), -delta_); }

private:
    float delta_;
    float start_ = 0;
};

} // namespace engine
