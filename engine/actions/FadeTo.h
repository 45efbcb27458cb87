// Changes a node's opacity (0-255) to a value over a duration, from the opacity it has
// when the fade starts.
#pragma once

#include <cstdint>
#include <optional>

#include "engine/actions/ActionInterval.h"

namespace engine {

class FadeTo : public ActionInterval {
public:
    FadeTo(float duration, uint8_t opacity)
        : ActionInterval(duration)
        , end_(opacity)
    {}
    static std::shared_ptr<FadeTo> create(float duration, uint8_t opacity)
    {
        return std::make_shared<FadeTo>(duration, opacity);
    }
    void start(Node& target) override;
    void update(float t) override;
    std::shared_ptr<Action> clone() const override { return create(duration(), end_); }

protected:
    // A fade with a fixed first value (FadeIn, FadeOut).
    FadeTo(float duration, uint8_t from, uint8_t to)
        : ActionInterval(duration)
        , end_(to)
        , from_(from)
    {}

private:
    uint8_t end_;
    std::optional<uint8_t> from_;
    uint8_t start_ = 255;
};

} // namespace engine
