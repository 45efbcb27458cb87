// Moves a node to a position over a duration; it ends exactly there.
#pragma once

#include "engine/actions/ActionInterval.h"
#include "engine/base/Vec2.h"

namespace engine {

class MoveTo : public ActionInterval {
public:
    MoveTo(float duration, Vec2 position)
        : ActionInterval(duration)
        , end_(position)
    {}
    static std::shared_ptr<MoveTo> create(float duration, Vec2 position)
    {
        return std::make_shared<MoveTo>(duration, position);
    }
    void start(Node& target) override;
    void update(float t) override;
    std::shared_ptr<Action> clone() const override { return create(duration(), end_); }

private:
    Vec2 start_;
    Vec2 end_;
};

} // namespace engine
