#pragma once
// Float to int where the float may be anything a scene can hold (a sprite scaled to 1e30,
// a quad far off the screen): the result is clamped to +-2^30, so a caller may still add or
// subtract a screen's width, and a NaN gives 0. A plain cast of such a value is undefined.
#include <algorithm>
#include <cmath>

namespace engine {

inline int saturatingInt(double v)
{
    constexpr double kLimit = 1 << 30;
    return std::isnan(v) ? 0 : int(std::clamp(v, -kLimit, kLimit));
}

inline int saturatingFloor(double v) { return saturatingInt(std::floor(v)); }
inline int saturatingCeil(double v) { return saturatingInt(std::ceil(v)); }
// Halves away from zero, as std::round, without a call into the maths library (it shows in
// the profile of a frame's quads): below 2^52 a value less its integer part is exact.
inline int saturatingRound(double v)
{
    if (!(std::fabs(v) < 4503599627370496.0)) return saturatingInt(v); // whole already, or NaN
    double r = double(static_cast<long long>(v));
    const double rest = v - r;
    if (rest >= 0.5) r += 1;
    else if (rest <= -0.5) r -= 1;
    return saturatingInt(r);
}

} // namespace engine
