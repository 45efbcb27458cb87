#pragma once
// Copies and fills on the software screen's 32-bit pixels, done here rather than through
// SDL's renderer: SDL queues every call, sets the clip and blit state on its surfaces
// and picks a blitter per call, which costs more than the few hundred pixels a redrawn
// region's copy touches. The arithmetic is the one SDL's x86-64 blitters use, so a
// picture is the same to the byte whichever draws it (a test compares the two).
//
// Source and target share one 32-bit layout with alpha in the top byte (ARGB8888 or
// ABGR8888, or XRGB/XBGR on a screen without alpha); a tint is packed in that same
// layout, so the colour order never matters.
#include <cstdint>

namespace platform {

class ScreenBlitter {
public:
    struct Pixels {
        std::uint32_t* pixels = nullptr;
        int pitchWords = 0; // 32-bit words per row
        int width = 0, height = 0;
        bool hasAlpha = true; // false: the top byte is unused (XRGB)
    };
    struct Texels {
        const std::uint32_t* pixels = nullptr;
        int pitchWords = 0;
        int width = 0, height = 0;
        bool uniform = false; // every texel is the first (a dim layer): copies read only that one
    };
    struct Rect {
        int x = 0, y = 0, w = 0, h = 0;
    };
    // Premultiplied: the texels are premultiplied (a render target's own pixels); each is
    // made straight as unpremultiplyRow does and blended as Normal, untinted only.
    enum class Blend { Opaque, Normal, Add, Multiply, Premultiplied };

    // Fills `r` (cut to `clip` and the target) with `value`, as it is.
    static void fill(const Pixels& target, Rect r, const Rect& clip, std::uint32_t value);

    // Blends the colour `rgba` (packed like the pixels, alpha on top) over `r` (cut to
    // `clip` and the target), as SDL's blended rectangle fill does.
    static void blendFill(const Pixels& target, Rect r, const Rect& clip, std::uint32_t rgba, Blend blend);

    // Copies the w x h texels at (sx, sy) of `source` 1:1 to (dx, dy) of the target, cut
    // to `clip` and the target, blended by `blend` and modulated by `tint` (0xFFFFFFFF for
    // none). False, drawing nothing, when the source rectangle leaves the texture (the
    // caller draws it another way, as it must a tinted Premultiplied copy).
    static bool copy(const Pixels& target, const Rect& clip, const Texels& source, Rect from, int dx, int dy,
                     std::uint32_t tint, Blend blend);

    // Whether the loops that take eight pixels at a time (AVX2, where the processor has it:
    // the default) are used; the same pixels either way.
    static void setWideLoops(bool on);

    // Makes n premultiplied pixels straight, `in` to `out` (which may be the same row):
    // each colour channel c at alpha a becomes min(255, (c * 255 + a / 2) / a), as
    // engine::unpremultiply does; alpha 0 and 255 are kept as they are.
    static void unpremultiplyRow(std::uint32_t* out, const std::uint32_t* in, int n);

    // Cuts n premultiplied pixels by a mask's coverage, one byte a pixel: every channel c
    // under coverage k becomes (c * (255 - k) + 127) / 255 (0 keeps the pixel, 255 clears it).
    static void eraseRow(std::uint32_t* pixels, const std::uint8_t* coverage, int n);
};

} // namespace platform
