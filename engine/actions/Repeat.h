// Runs a finite action n times in a row, restarting it from the node's state at the
// end of each run (so a MoveBy repeated 3 times moves three times as far). Time left
// at the end of one run goes into the next.
#pragma once

#include "engine/actions/ActionComposite.h"

namespace engine {

class Repeat : public ActionComposite {
public:
    Repeat(ActionIntervalPtr action, unsigned times);
    static std::shared_ptr<Repeat> create(ActionIntervalPtr action, unsigned times)
    {
        return std::make_shared<Repeat>(std::move(action), times);
    }

    void start(Node& target) override;
    void stop() override;
    void advanceTo(double time) override;
    std::shared_ptr<Action> clone() const override;

    unsigned completed() const { return completed_; }

private:
    ActionInterval& inner() const { return *parts_.front(); }

    unsigned times_;
    unsigned completed_ = 0;
    bool innerStarted_ = false;
};

} // namespace engine
