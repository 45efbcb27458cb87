// Removes the node from its parent (by default with clean-up of its actions and
// timers, which also ends the sequence this runs in).
#pragma once

#include "engine/actions/ActionInstant.h"

namespace engine {

class RemoveSelf : public ActionInstant {
public:
    explicit RemoveSelf(bool cleanup = true)
        : cleanup_(cleanup)
    {}
    static std::shared_ptr<RemoveSelf> create(bool cleanup = true)
    {
        return std::make_shared<RemoveSelf>(cleanup);
    }
    std::shared_ptr<Action> clone() const override { return create(cleanup_); }

protected:
    void execute() override;

private:
    bool cleanup_;
};

} // namespace engine
