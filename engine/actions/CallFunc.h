// Calls a function (no argument) once, in the step it is reached. The node is kept
// alive during the call, so the call-back may remove it or stop its actions.
#pragma once

#include <functional>

#include "engine/actions/ActionInstant.h"

namespace engine {

class CallFunc : public ActionInstant {
public:
    explicit CallFunc(std::function<void()> fn)
        : fn_(std::move(fn))
    {}
    static std::shared_ptr<CallFunc> create(std::function<void()> fn)
    {
        return std::make_shared<CallFunc>(std::move(fn));
    }
    std::shared_ptr<Action> clone() const override { return create(fn_); }

protected:
    void execute() override;

private:
    std::function<void()> fn_;
};

} // namespace engine
