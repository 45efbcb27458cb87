// Turns a node to an angle in degrees (clockwise positive) over a duration. The angle is
// taken literally, not reduced to the shortest turn: rotating to 1440 from 0 makes four
// whole turns (the spin machine relies on it).
#pragma once

#include "engine/actions/ActionInterval.h"

namespace engine {

class RotateTo : public ActionInterval {
public:
    RotateTo(float duration, float degrees)
        : ActionInterval(duration)
        , end_(degrees)
    {}
    static std::shared_ptr<RotateTo> create(float duration, float degrees)
    {
        return std::make_shared<RotateTo>(duration, degrees);
    }
    void start(Node& target) override;
    void update(float t) override;
    std::shared_ptr<Action> clone() const override { return create(duration(), end_); }

private:
    float start_ = 0;
    float end_;
};

} // namespace engine
