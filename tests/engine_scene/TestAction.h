// A test-only action: runs for `duration` seconds, counts its steps and stops, and can
// run a call-back on each step (to remove nodes or stop actions from inside a step).
#pragma once

#include <functional>
#include <memory>

#include "engine/scene/Action.h"
#include "engine/scene/Node.h"

namespace fizztest {

class TestAction : public engine::Action {
public:
    using StepFn = std::function<void(TestAction&, engine::Node&)>;

    explicit TestAction(float duration, StepFn onStep = {})
        : duration_(duration)
        , onStep_(std::move(onStep))
    {}

    void start(engine::Node& target) override
    {
        Action::start(target);
        elapsed_ = 0;
        ++starts;
    }
    float step(float dt) override
    {
        ++steps;
        elapsed_ += dt;
        if (onStep_) onStep_(*this, *target_);
        float over = elapsed_ - duration_;
        return over > 0 ? over : 0;
    }
    bool isDone() const override { return elapsed_ + 1e-6f >= duration_; }
    void stop() override
    {
        ++stops;
        Action::stop();
    }
    std::shared_ptr<engine::Action> clone() const override
    {
        return std::make_shared<TestAction>(duration_, onStep_);
    }

    float elapsed() const { return elapsed_; }

    int starts = 0;
    int steps = 0;
    int stops = 0;

private:
    float duration_;
    float elapsed_ = 0;
    StepFn onStep_;
};

} // namespace fizztest
