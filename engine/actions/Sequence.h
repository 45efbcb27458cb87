// Runs finite actions one after the other. Each starts when the one before it ends, in
// the same step, with the time that step had left, so a chain ends on the same frame
// and at the same values at any step size. Instants in the chain run in the step they
// are reached. A call-back in the chain may remove the node or stop its actions; the
// sequence then ends at once.
#pragma once

#include <vector>

#include "engine/actions/ActionComposite.h"

namespace engine {

class Sequence : public ActionComposite {
public:
    explicit Sequence(std::vector<ActionIntervalPtr> actions);
    static std::shared_ptr<Sequence> create(std::vector<ActionIntervalPtr> actions)
    {
        return std::make_shared<Sequence>(std::move(actions));
    }
    // Sequence::create(a, b, c); null entries are skipped.
    template <class... A>
    requires IntervalActionList<A...>
    static std::shared_ptr<Sequence> create(A&&... actions)
    {
        return create(listOf(std::forward<A>(actions)...));
    }

    void start(Node& target) override;
    void stop() override;
    void advanceTo(double time) override;
    std::shared_ptr<Action> clone() const override;

private:
    std::vector<double> starts_; // start time of each action within the sequence
    size_t current_ = 0;         // the first action not yet finished
    bool currentStarted_ = false;
};

} // namespace engine
