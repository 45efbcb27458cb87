// Does nothing for a duration (the wait between the steps of a sequence).
#pragma once

#include "engine/actions/ActionInterval.h"

namespace engine {

class DelayTime : public ActionInterval {
public:
    explicit DelayTime(float duration)
        : ActionInterval(duration)
    {}
    static std::shared_ptr<DelayTime> create(float duration) { return std::make_shared<DelayTime>(duration); }
    void update(float) override {}
    std::shared_ptr<Action> clone() const override { return create(duration()); }
};

} // namespace engine
