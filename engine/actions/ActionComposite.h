// The base of the finite actions made of other finite actions (Sequence, Spawn, Repeat).
// It owns the parts and works in seconds: update(t) brings the composite to t × its
// duration through advanceTo(), which each composite defines.
//
// After every call into a part, a composite checks that it still has its node: a
// call-back in the part may have stopped the node's actions or removed the node, and
// then the composite has already been stopped (stopping its running parts) and must
// not touch anything else.
#pragma once

#include <concepts>
#include <vector>

#include "engine/actions/ActionInterval.h"

namespace engine {

// What the variadic create(a, b, c) of a composite accepts: one or more finite actions.
template <class... A>
concept IntervalActionList = sizeof...(A) > 0 && (std::convertible_to<A, ActionIntervalPtr> && ...);

class ActionComposite : public ActionInterval {
public:
    void update(float t) override { advanceTo(t * static_cast<double>(duration())); }
    void detachTarget() override;

    const std::vector<ActionIntervalPtr>& actions() const { return parts_; }

protected:
    // Null entries are dropped; an action that appears twice is cloned (each place in
    // the list needs its own progress). The duration is the derived class's to set.
    explicit ActionComposite(std::vector<ActionIntervalPtr> parts);

    template <class... A> static std::vector<ActionIntervalPtr> listOf(A&&... actions)
    {
        return {ActionIntervalPtr(std::forward<A>(actions))...};
    }
    std::vector<ActionIntervalPtr> clonedParts() const;

    // Brings a started part that began `begin` seconds into the composite to the
    // composite's time `time`. Returns true when the part reached its end there (it is
    // then finished exactly at its end value and stopped); false while it runs on, or
    // when its call-backs took the node away (target_ is then null).
    bool advancePart(ActionInterval& part, double begin, double time);

    std::vector<ActionIntervalPtr> parts_;
};

} // namespace engine
