// Pulls back a little before starting and overshoots before settling (the sliding dialogs).
#pragma once

#include "engine/actions/ActionEase.h"

namespace engine {

class EaseBackInOut : public ActionEase {
public:
    explicit EaseBackInOut(ActionIntervalPtr inner)
        : ActionEase(std::move(inner))
    {}
    static std::shared_ptr<EaseBackInOut> create(ActionIntervalPtr inner)
    {
        return std::make_shared<EaseBackInOut>(std::move(inner));
    }
    float ease(float t) const override;
    std::shared_ptr<Action> clone() const override { return create(clonedInner()); }
};

} // namespace engine
