// Multiplies a node's scale by a factor (one for both axes, or one per axis) over a
// duration; it ends exactly at start scale × factor.
#pragma once

#include "engine/actions/ActionInterval.h"

namespace engine {

class ScaleBy : public ActionInterval {
public:
    ScaleBy(float duration, float fx, float fy)
        : ActionInterval(duration)
        , factorX_(fx)
        , factorY_(fy)
    {}
    static std::shared_ptr<ScaleBy> create(float duration, float f) { return create(duration, f, f); }
    static std::shared_ptr<ScaleBy> create(float duration, float fx, float fy)
    {
        return std::make_shared<ScaleBy>(duration, fx, fy);
    }
    void start(Node& target) override;
    void update(float t) override;
    std::shared_ptr<Action> clone() const override { return create(duration(), factorX_, factorY_); }
    // Divides by the same factors (the way back of a "breathing" pulse).
    std::shared_ptr<ScaleBy> reverse() const { return create(duration(), 1.0f / factorX_, 1.0f / factorY_); }

private:
    float factorX_, factorY_;
    float startX_ = 1, startY_ = 1;
    float endX_ = 1, endY_ = 1;
};

} // namespace engine
