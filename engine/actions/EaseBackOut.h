// Overshoots the end a little and settles back (pop-in effects).
#pragma once

#include "engine/actions/ActionEase.h"

namespace engine {

class EaseBackOut : public ActionEase {
public:
    explicit EaseBackOut(ActionIntervalPtr inner)
        : ActionEase(std::move(inner))
    {}
    static std::shared_ptr<EaseBackOut> create(ActionIntervalPtr inner)
    {
        return std::make_shared<EaseBackOut>(std::move(inner));
    }
    float ease(float t) const override;
    std::shared_ptr<Action> clone() const override { return create(clonedInner()); }
};

} // namespace engine
