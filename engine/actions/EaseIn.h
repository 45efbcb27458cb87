// Starts slowly: progress t^rate.
#pragma once

#include "engine/actions/ActionEase.h"

namespace engine {

class EaseIn : public ActionEase {
public:
    EaseIn(ActionIntervalPtr inner, float rate)
        : ActionEase(std::move(inner))
        , rate_(rate)
    {}
    static std::shared_ptr<EaseIn> create(ActionIntervalPtr inner, float rate)
    {
        return std::make_shared<EaseIn>(std::move(inner), rate);
    }
    float ease(float t) const override;
    std::shared_ptr<Action> clone() const override { return create(clonedInner(), rate_); }
    float rate() const { return rate_; }

private:
    float rate_;
};

} // namespace engine
