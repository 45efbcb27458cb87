#pragma once
// Blend factors named as the game states them (source, destination). Colours reaching
// the graphics device are straight (not premultiplied); render targets hold
// premultiplied colour and the device composites them accordingly, so a sprite of a
// render texture with the normal blend looks the same as any other sprite.
#include <cstdint>

namespace engine {

enum class BlendFactor : std::uint8_t {
    Zero,
    One,
    SrcAlpha,
    OneMinusSrcAlpha,
    DstAlpha,
    OneMinusDstAlpha,
    SrcColor,
    OneMinusSrcColor,
    DstColor,
    OneMinusDstColor,
};

struct BlendFunc {
    BlendFactor src = BlendFactor::SrcAlpha;
    BlendFactor dst = BlendFactor::OneMinusSrcAlpha;

    static constexpr BlendFunc normal() { return {BlendFactor::SrcAlpha, BlendFactor::OneMinusSrcAlpha}; }
    static constexpr BlendFunc premultiplied() { return {BlendFactor::One, BlendFactor::OneMinusSrcAlpha}; }
    static constexpr BlendFunc additive() { return {BlendFactor::SrcAlpha, BlendFactor::One}; }
    static constexpr BlendFunc opaque() { return {BlendFactor::One, BlendFactor::Zero}; }
    // Multiplies what is already drawn by (1 - source alpha): the mask "cut".
    static constexpr BlendFunc erase() { return {BlendFactor::Zero, BlendFactor::OneMinusSrcAlpha}; }

    friend constexpr bool operator==(BlendFunc a, BlendFunc b) { return a.src == b.src && a.dst == b.dst; }
};

} // namespace engine
