#pragma once
// Paints a turned or skewed textured quad (a parallelogram) straight into 32-bit pixels,
// for the software screen: SDL's software triangle filler walks every pixel of the
// triangles' box whatever the clip, and converts each pixel through a generic path. This
// one walks only the rows and spans of the clip that the quad covers, takes the nearest
// texel inside the frame's own rectangle (atlas neighbours never bleed in), and gives
// every pixel a value that depends on the pixel alone, so a clipped redraw matches a full
// one exactly.
//
// Source and target share one 32-bit layout with alpha in the top byte (ARGB8888 or
// ABGR8888); the tint is packed in that same layout, so the colour order never matters.
#include <cstdint>

namespace platform {

class AffineQuadPainter {
public:
    enum class Blend { Normal, Add, Multiply, Opaque };

    struct Pixels {
        std::uint32_t* pixels = nullptr;
        int pitchWords = 0; // 32-bit words per row
        int width = 0, height = 0;
    };
    struct Texels {
        const std::uint32_t* pixels = nullptr; // null: a plain quad in the tint
        int pitchWords = 0;
        int width = 0, height = 0;
        // Optional, a value per row: the first and last column whose texel is not clear
        // (alpha 0), first > last where none is. With them a normal or added paint leaves
        // out the ends of each span whose texels are all clear (which change nothing).
        const std::int32_t* rowFirst = nullptr;
        const std::int32_t* rowLast = nullptr;
    };
    struct Corner {
        float x, y; // target pixels, y down
        float u, v; // texels
    };
    struct Clip {
        int x0, y0, x1, y1; // half-open
    };

    // The corners in order around the quad (c[0] + c[2] == c[1] + c[3]); false, drawing
    // nothing, when they are not a parallelogram (the caller draws it another way).
    static bool paint(const Pixels& target, const Clip& clip, const Texels& source, const Corner c[4],
                      std::uint32_t tint, Blend blend);

    // Whether the inner loops use AVX2 where the CPU has it (the default); off, they run
    // the SSE2 and scalar loops, which give the same pixels (for tests and benchmarks).
    static void setWideLoops(bool on);
};

} // namespace platform
