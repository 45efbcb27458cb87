// Fades a node out from opaque to transparent (255 to 0, whatever its opacity was), so a
// reused label always makes the whole fade.
#pragma once

#include "engine/actions/FadeTo.h"

namespace engine {

class FadeOut : public FadeTo {
public:
    explicit FadeOut(float duration)
        : FadeTo(duration, 255, 0)
    {}
    static std::shared_ptr<FadeOut> create(float duration) { return std::make_shared<FadeOut>(duration); }
    std::shared_ptr<Action> clone() const override { return create(duration()); }
};

} // namespace engine
