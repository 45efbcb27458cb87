// An axis-aligned rectangle: origin is the bottom-left corner.
#pragma once

#include <algorithm>

#include "engine/base/Size.h"
#include "engine/base/Vec2.h"

namespace engine {

// Stores one corner and a size, and computes the other edges and the centre on each call. The
// tests expect a width and height that are not negative: with a negative width maxX() falls left
// of minX() and containsPoint fails.
struct Rect {
    Vec2 origin;
    Size size;

    constexpr Rect() = default;
    constexpr Rect(Vec2 o, Size s)
        : origin(o)
        , size(s)
    {}
    constexpr Rect(float x, float y, float w, float h)
        : origin(x, y)
        , size(w, h)
    {}

    constexpr float minX() const { return origin.x; }
    constexpr float maxX() const { return origin.x + size.width; }
    constexpr float midX() const { return origin.x + size.width * 0.5f; }
    constexpr float minY() const { return origin.y; }
    constexpr float maxY() const { return origin.y + size.height; }
    constexpr float midY() const { return origin.y + size.height * 0.5f; }
    constexpr Vec2 center() const { return {midX(), midY()}; }

    // Edges included, so a touch exactly on a button's border still hits it.
    constexpr bool containsPoint(Vec2 p) const
    {
        return p.x >= minX() && p.x <= maxX() && p.y >= minY() && p.y <= maxY();
    }
    // Touching edges count as intersecting.
    constexpr bool intersects(const Rect& o) const
    {
        return !(maxX() < o.minX() || o.maxX() < minX() || maxY() < o.minY() || o.maxY() < minY());
    }
    // The smallest rectangle covering both, with any gap between them: (0,0,2,2) and (5,1,1,4)
    // give (0,0,6,5). An empty rectangle still counts as a point, so starting from Rect{} pulls
    // (0,0) into the result.
    Rect unionWith(const Rect& o) const
    {
        float x0 = std::min(minX(), o.minX()), y0 = std::min(minY(), o.minY());
        float x1 = std::max(maxX(), o.maxX()), y1 = std::max(maxY(), o.maxY());
        return {x0, y0, x1 - x0, y1 - y0};
    }
    constexpr bool operator==(const Rect&) const = default;
};

} // namespace engine
