// Calls a function with the node the action runs on, once, in the step it is reached.
// The node is kept alive during the call, so the call-back may remove it.
#pragma once

#include <functional>

#include "engine/actions/ActionInstant.h"

namespace engine {

class CallFuncN : public ActionInstant {
public:
    explicit CallFuncN(std::function<void(Node*)> fn)
        : fn_(std::move(fn))
    {}
    static std::shared_ptr<CallFuncN> create(std::function<void(Node*)> fn)
    {
        return std::make_shared<CallFuncN>(std::move(fn));
    }
    std::shared_ptr<Action> clone() const override { return create(fn_); }

protected:
    void execute() override;

private:
    std::function<void(Node*)> fn_;
};

} // namespace engine
