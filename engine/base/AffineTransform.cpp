/*
 * Implements the transform operations that need trigonometry, bounds or a division: building a
 * rotation, bounding a transformed rectangle and inverting.
 */
#include "engine/base/AffineTransform.h"

#include <algorithm>
#include <cmath>

namespace engine {

AffineTransform AffineTransform::rotation(float degreesClockwise)
{
    // Clockwise positive: a y-up rotation by the negated angle.
    double r = -static_cast<double>(degreesClockwise) * M_PI / 180.0;
    float c = static_cast<float>(std::cos(r));
    float s = static_cast<float>(std::sin(r));
    // For 90 degrees c is about 0 and s is -1, so the point (1, 0) goes to (0, -1), clockwise with
    // y up.
    return {c, s, -s, c, 0, 0};
}

Rect AffineTransform::apply(const Rect& r) const
{
    // All four corners are needed, since after a rotation or a negative scale any of them can be
    // the extreme one.
    Vec2 p0 = apply(Vec2{r.minX(), r.minY()});
    Vec2 p1 = apply(Vec2{r.maxX(), r.minY()});
    Vec2 p2 = apply(Vec2{r.minX(), r.maxY()});
    Vec2 p3 = apply(Vec2{r.maxX(), r.maxY()});
    float x0 = std::min({p0.x, p1.x, p2.x, p3.x});
    float x1 = std::max({p0.x, p1.x, p2.x, p3.x});
    float y0 = std::min({p0.y, p1.y, p2.y, p3.y});
    float y1 = std::max({p0.y, p1.y, p2.y, p3.y});
    return {x0, y0, x1 - x0, y1 - y0};
}

AffineTransform AffineTransform::invert() const
{
    float det = a * d - b * c;
    if (det == 0.0f) return identity();
    float inv = 1.0f / det;
    // The translation is undone through the inverse matrix: scale 2 with tx 6 inverts to scale 0.5
    // with tx -3.
    return {d * inv, -b * inv, -c * inv, a * inv, (c * ty - d * tx) * inv, (b * tx - a * ty) * inv};
}

} // namespace engine
