// Colours: 8-bit RGB (node tint), 8-bit RGBA and float RGBA.
#pragma once

#include <cstdint>

namespace engine {

// Colour values that widen implicitly: Color3B converts to Color4B or Color4F, and Color4B to
// Color4F. No conversion narrows back. A default-made colour is opaque white.
struct Color3B {
    uint8_t r = 255, g = 255, b = 255;
    constexpr bool operator==(const Color3B&) const = default;
    static constexpr Color3B white() { return {255, 255, 255}; }
    static constexpr Color3B black() { return {0, 0, 0}; }
};

struct Color4B {
    uint8_t r = 255, g = 255, b = 255, a = 255;
    constexpr Color4B() = default;
    constexpr Color4B(uint8_t pr, uint8_t pg, uint8_t pb, uint8_t pa)
        : r(pr)
        , g(pg)
        , b(pb)
        , a(pa)
    {}
    constexpr Color4B(Color3B c, uint8_t pa = 255)
        : r(c.r)
        , g(c.g)
        , b(c.b)
        , a(pa)
    {}
    constexpr bool operator==(const Color4B&) const = default;
};

struct Color4F {
    float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;
    constexpr Color4F() = default;
    constexpr Color4F(float pr, float pg, float pb, float pa)
        : r(pr)
        , g(pg)
        , b(pb)
        , a(pa)
    {}
    // Dividing by 255, not 256, maps a full channel to exactly 1.0; a byte of 51 becomes 0.2.
    constexpr Color4F(Color4B c)
        : r(c.r / 255.0f)
        , g(c.g / 255.0f)
        , b(c.b / 255.0f)
        , a(c.a / 255.0f)
    {}
    // The alpha here is already a float and is stored unscaled, unlike the byte alpha of Color4B.
    constexpr Color4F(Color3B c, float pa = 1.0f)
        : r(c.r / 255.0f)
        , g(c.g / 255.0f)
        , b(c.b / 255.0f)
        , a(pa)
    {}
    // Exact float comparison, so a channel that went through arithmetic may compare unequal to the
    // same shade.
    constexpr bool operator==(const Color4F&) const = default;
};

} // namespace engine
