// One finger (or the mouse): locations in window points, origin bottom-left.
#pragma once

#include "engine/base/Vec2.h"

namespace engine {

// Keeps where a touch began, where it was and where it is now; all three start equal, so delta()
// is zero until the first moveTo().
class Touch {
public:
    Touch() = default;
    Touch(int id, Vec2 location)
        : id_(id)
        , location_(location)
        , previous_(location)
        , start_(location)
    {}

    int id() const { return id_; }
    Vec2 location() const { return location_; }
    Vec2 previousLocation() const { return previous_; }
    Vec2 startLocation() const { return start_; }
    Vec2 delta() const { return location_ - previous_; }

    // Two moves in a row leave delta() covering just the second one.
    void moveTo(Vec2 p)
    {
        previous_ = location_;
        location_ = p;
    }

private:
    int id_ = 0;
    Vec2 location_;
    Vec2 previous_;
    Vec2 start_;
};

} // namespace engine
