// Ends slowly: progress t^(1/rate) (the map's fling glide uses rate 1.2).
#pragma once

#include "engine/actions/ActionEase.h"

namespace engine {

class EaseOut : public ActionEase {
public:
    EaseOut(ActionIntervalPtr inner, float rate)
        : ActionEase(std::move(inner))
        , rate_(rate)
    {}
    static std::shared_ptr<EaseOut> create(ActionIntervalPtr inner, float rate)
    {
        return std::make_shared<EaseOut>(std::move(inner), rate);
    }
    float ease(float t) const override;
    std::shared_ptr<Action> clone() const override { return create(clonedInner(), rate_); }
    float rate() const { return rate_; }

private:
    float rate_;
};

} // namespace engine
