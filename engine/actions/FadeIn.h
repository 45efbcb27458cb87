// Fades a node in from transparent to opaque (0 to 255, whatever its opacity was), so a
// reused node always makes the whole fade.
#pragma once

#include "engine/actions/FadeTo.h"

namespace engine {

class FadeIn : public FadeTo {
public:
    explicit FadeIn(float duration)
        : FadeTo(duration, 0, 255)
    {}
    static std::shared_ptr<FadeIn> create(float duration) { return std::make_shared<FadeIn>(duration); }
    std::shared_ptr<Action> clone() const override { return create(duration()); }
};

} // namespace engine
