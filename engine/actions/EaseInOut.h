// Slow at both ends: each half is a t^rate curve (rate 1.5 and 0.6 for the cat's bounce).
#pragma once

#include "engine/actions/ActionEase.h"

namespace engine {

class EaseInOut : public ActionEase {
public:
    EaseInOut(ActionIntervalPtr inner, float rate)
        : ActionEase(std::move(inner))
        , rate_(rate)
    {}
    static std::shared_ptr<EaseInOut> create(ActionIntervalPtr inner, float rate)
    {
        return std::make_shared<EaseInOut>(std::move(inner), rate);
    }
    float ease(float t) const override;
    std::shared_ptr<Action> clone() const override { return create(clonedInner(), rate_); }
    float rate() const { return rate_; }

private:
    float rate_;
};

} // namespace engine
