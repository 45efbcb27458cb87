// Runs a finite action again and again until it is stopped; the time left at the end of
// one run goes into the next. An action of zero length runs once per step.
#pragma once

#include "engine/actions/ActionInterval.h"

namespace engine {

class RepeatForever : public Action {
public:
    explicit RepeatForever(ActionIntervalPtr action)
        : inner_(std::move(action))
    {}
    static std::shared_ptr<RepeatForever> create(ActionIntervalPtr action)
    {
        return std::make_shared<RepeatForever>(std::move(action));
    }

    void start(Node& target) override;
    float step(float dt) override;
    bool isDone() const override { return false; }
    void stop() override;
    void detachTarget() override;
    std::shared_ptr<Action> clone() const override;

    const ActionIntervalPtr& inner() const { return inner_; }

private:
    ActionIntervalPtr inner_;
};

} // namespace engine
