// Slow at both ends along half a cosine wave.
#pragma once

#include "engine/actions/ActionEase.h"

namespace engine {

class EaseSineInOut : public ActionEase {
public:
    explicit EaseSineInOut(ActionIntervalPtr inner)
        : ActionEase(std::move(inner))
    {}
    static std::shared_ptr<EaseSineInOut> create(ActionIntervalPtr inner)
    {
        return std::make_shared<EaseSineInOut>(std::move(inner));
    }
    float ease(float t) const override;
    std::shared_ptr<Action> clone() const override { return create(clonedInner()); }
};

} // namespace engine
