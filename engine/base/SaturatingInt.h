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
inline int saturatingRound(double v) { return saturatingInt(std::round(v)); }

} // namespace engine
