// Jumps a node to a position in `jumps` hops of a given height; it ends exactly there.
#pragma once

#include "engine/actions/JumpBy.h"

namespace engine {

class JumpTo : public JumpBy {
public:
    JumpTo(float duration, Vec2 position, float height, int jumps)
        : JumpBy(duration, Vec2{}, height, jumps)
        , end_(position)
    {}
    static std::shared_ptr<JumpTo> create(float duration, Vec2 position, float height, int jumps)
    {
        return std::make_shared<JumpTo>(duration, position, height, jumps);
    }
    void start(Node& target) override;
    void update(float t) override;
    std::shared_ptr<Action> clone() const override { return create(duration(), end_, height_, jumps_); }

private:
    Vec2 end_;
};

} // namespace engine
