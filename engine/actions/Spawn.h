// Runs finite actions at the same time; it lasts as long as the longest. Each one ends
// exactly at its own end, in the step its own duration is reached.
#pragma once

#include <vector>

#include "engine/actions/ActionComposite.h"

namespace engine {

class Spawn : public ActionComposite {
public:
    explicit Spawn(std::vector<ActionIntervalPtr> actions);
    static std::shared_ptr<Spawn> create(std::vector<ActionIntervalPtr> actions)
    {
        return std::make_shared<Spawn>(std::move(actions));
    }
    template <class... A>
    requires IntervalActionList<A...>
    static std::shared_ptr<Spawn> create(A&&... actions)
    {
        return create(listOf(std::forward<A>(actions)...));
    }

    void start(Node& target) override;
    void stop() override;
    void advanceTo(double time) override;
    std::shared_ptr<Action> clone() const override;

private:
    std::vector<char> finished_;
};

} // namespace engine
