// Starts slowly: progress t^rate.
#pragma once

#include "engine/actions/ActionEase.h"

namespace engine {

class EaseIn : public RatedEase<EaseIn> {
public:
    using RatedEase::RatedEase;
    float ease(float t) const override;
};

} // namespace engine
