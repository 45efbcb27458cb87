// An action that happens at once (call-backs, show, hide, remove): a zero-length
// interval whose execute() runs exactly once per start, in the step it is reached.
#pragma once

#include "engine/actions/ActionInterval.h"

namespace engine {

class ActionInstant : public ActionInterval {
public:
    void start(Node& target) override
    {
        ActionInterval::start(target);
        executed_ = false;
    }
    void update(float) override
    {
        if (executed_ || target_ == nullptr) return;
        executed_ = true;
        execute();
    }

protected:
    ActionInstant()
        : ActionInterval(0.0f)
    {}
    virtual void execute() = 0;

private:
    bool executed_ = false;
};

} // namespace engine
