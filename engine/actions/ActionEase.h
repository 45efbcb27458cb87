// The base of the eases: wraps a finite action and reshapes its progress curve with
// ease(t). Every ease maps 0 to 0 and 1 to 1 exactly, so the wrapped action still ends
// at its end value; back eases overshoot in between.
#pragma once

#include "engine/actions/ActionInterval.h"

namespace engine {

class ActionEase : public ActionInterval {
public:
    void start(Node& target) override;
    void stop() override;
    void detachTarget() override;
    void update(float t) override;
    virtual float ease(float t) const = 0;

    const ActionIntervalPtr& inner() const { return inner_; }

protected:
    explicit ActionEase(ActionIntervalPtr inner);
    ActionIntervalPtr clonedInner() const;

    ActionIntervalPtr inner_;
};

// The eases shaped by one rate (t^rate and its mirrors): the rate, the factory and the
// clone, written once for each such curve `Self`.
template <class Self> class RatedEase : public ActionEase {
public:
    RatedEase(ActionIntervalPtr inner, float rate)
        : ActionEase(std::move(inner))
        , rate_(rate)
    {}
    static std::shared_ptr<Self> create(ActionIntervalPtr inner, float rate)
    {
        return std::make_shared<Self>(std::move(inner), rate);
    }
    std::shared_ptr<Action> clone() const override { return create(clonedInner(), rate_); }
    float rate() const { return rate_; }

private:
    float rate_;
};

} // namespace engine
