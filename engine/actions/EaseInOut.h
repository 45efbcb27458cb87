// Slow at both ends: each half is a t^rate curve (rate 1.5 and 0.6 for the cat's bounce).
#pragma once

#include "engine/actions/ActionEase.h"

namespace engine {

class EaseInOut : public RatedEase<EaseInOut> {
public:
    using RatedEase::RatedEase;
    float ease(float t) const override;
};

} // namespace engine
