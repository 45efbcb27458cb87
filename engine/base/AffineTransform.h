// 2D affine transform:  x' = a*x + c*y + tx,  y' = b*x + d*y + ty.
#pragma once

#include "engine/base/Rect.h"
#include "engine/base/Vec2.h"

namespace engine {

struct AffineTransform {
    float a = 1.0f, b = 0.0f, c = 0.0f, d = 1.0f, tx = 0.0f, ty = 0.0f;

    static constexpr AffineTransform identity() { return {}; }
    static constexpr AffineTransform translation(float x, float y) { return {1, 0, 0, 1, x, y}; }
    static constexpr AffineTransform scaling(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }
    // Degrees, clockwise positive (the engine's rotation convention).
    static AffineTransform rotation(float degreesClockwise);

    constexpr Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // The axis-aligned bounds of the transformed rectangle.
    Rect apply(const Rect& r) const;

    // The transform that applies *this first and then `then`.
    constexpr AffineTransform multiply(const AffineTransform& then) const
    {
        const AffineTransform& t = then;
        return {a * t.a + b * t.c, a * t.b + b * t.d,          c * t.a + d * t.c,
                c * t.b + d * t.d, tx * t.a + ty * t.c + t.tx, tx * t.b + ty * t.d + t.ty};
    }
    // Identity when the transform cannot be inverted (a zero scale).
    AffineTransform invert() const;

    constexpr bool operator==(const AffineTransform&) const = default;
};

// concat(first, second): apply `first`, then `second`.
constexpr AffineTransform concat(const AffineTransform& first, const AffineTransform& second)
{
    return first.multiply(second);
}

} // namespace engine
