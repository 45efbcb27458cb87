// Scales a node to a factor (one for both axes, or one per axis) over a duration.
#pragma once

#include "engine/actions/ActionInterval.h"

namespace engine {

class ScaleTo : public ActionInterval {
public:
    ScaleTo(float duration, float sx, float sy)
        : ActionInterval(duration)
        , endX_(sx)
        , endY_(sy)
    {}
    static std::shared_ptr<ScaleTo> create(float duration, float s) { return create(duration, s, s); }
    static std::shared_ptr<ScaleTo> create(float duration, float sx, float sy)
    {
        return std::make_shared<ScaleTo>(duration, sx, sy);
    }
    void start(Node& target) override;
    void update(float t) override;
    std::shared_ptr<Action> clone() const override { return create(duration(), endX_, endY_); }

private:
    float startX_ = 1, startY_ = 1;
    float endX_, endY_;
};

} // namespace engine
