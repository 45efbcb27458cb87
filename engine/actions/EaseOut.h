// Ends slowly: progress t^(1/rate) (the map's fling glide uses rate 1.2).
#pragma once

#include "engine/actions/ActionEase.h"

namespace engine {

class EaseOut : public RatedEase<EaseOut> {
public:
    using RatedEase::RatedEase;
    float ease(float t) const override;
};

} // namespace engine
