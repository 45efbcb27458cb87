// A point or a vector in 2D, in points. Plain value type.
#pragma once

#include <cmath>

namespace engine {

// Float pair with component-wise arithmetic; the operators check nothing, so overflow and division
// by zero follow the usual float rules.
struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vec2() = default;
    constexpr Vec2(float px, float py)
        : x(px)
        , y(py)
    {}

    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vec2& operator+=(Vec2 o)
    {
        x += o.x;
        y += o.y;
        return *this;
    }
    constexpr Vec2& operator-=(Vec2 o)
    {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    constexpr Vec2& operator*=(float s)
    {
        x *= s;
        y *= s;
        return *this;
    }
    // Exact comparison; for computed positions a test on distance is more forgiving.
    constexpr bool operator==(const Vec2&) const = default;

    constexpr float dot(Vec2 o) const { return x * o.x + y * o.y; }
    // The z part of the 3D cross product: positive when o lies counter-clockwise from this vector,
    // as (1,0) with (0,1) gives 1, and zero when the two are parallel.
    constexpr float cross(Vec2 o) const { return x * o.y - y * o.x; }
    // Avoids the square root; compare it with a squared radius.
    constexpr float lengthSquared() const { return x * x + y * y; }
    float length() const { return std::sqrt(lengthSquared()); }
    float distance(Vec2 o) const { return (*this - o).length(); }
    // Zero stays zero.
    Vec2 normalized() const
    {
        // (3,4) has length 5 and gives (0.6,0.8). A NaN length fails the test below and also gives
        // the zero vector.
        float l = length();
        return l > 0.0f ? Vec2{x / l, y / l} : Vec2{};
    }
    // Angle of the vector in radians, counter-clockwise from +x.
    float angle() const { return std::atan2(y, x); }
};

constexpr Vec2 operator*(float s, Vec2 v) { return v * s; }

} // namespace engine
