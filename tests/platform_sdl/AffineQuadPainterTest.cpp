// The software screen's painter of turned quads: the right texels land on the right
// pixels, a clipped paint is the same pixels as a whole one, and the blends do what the
// copy path's do.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/sdl/AffineQuadPainter.h"

using platform::AffineQuadPainter;

namespace {

struct Canvas {
    int w, h;
    std::vector<std::uint32_t> px;
    Canvas(int width, int height, std::uint32_t fill)
        : w(width)
        , h(height)
        , px(std::size_t(width) * std::size_t(height), fill)
    {}
    AffineQuadPainter::Pixels view() { return {px.data(), w, w, h}; }
    std::uint32_t at(int x, int y) const { return px[std::size_t(y) * std::size_t(w) + std::size_t(x)]; }
};

// A 4 x 4 texture whose texel (x, y) is 0xFF00yyxx, in a 6 x 6 atlas with a red border
// that must never show.
std::vector<std::uint32_t> atlas()
{
    std::vector<std::uint32_t> t(36, 0xFFFF0000u);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            t[std::size_t((y + 1) * 6 + x + 1)] = 0xFF000000u | std::uint32_t(y << 8 | x);
    return t;
}

// The frame (1,1)-(5,5) of the atlas scaled to `size` pixels, turned by `degrees` about (cx, cy).
void corners(AffineQuadPainter::Corner c[4], float cx, float cy, float size, float degrees)
{
    const float a = degrees * 3.14159265f / 180.0f, cs = std::cos(a), sn = std::sin(a), h = size / 2;
    const float xs[4] = {-h, h, h, -h}, ys[4] = {h, h, -h, -h}; // bottom-left first, y down
    const float us[4] = {1, 5, 5, 1}, vs[4] = {5, 5, 1, 1};
    for (int i = 0; i < 4; ++i)
        c[i] = {cx + xs[i] * cs - ys[i] * sn, cy + xs[i] * sn + ys[i] * cs, us[i], vs[i]};
}

// The corners of a tw x th frame scaled and turned by `degrees` about (cx, cy).
void turnedCorners(int tw, int th, float scale, float degrees, float cx, float cy,
                   AffineQuadPainter::Corner c[4])
{
    const float a = degrees * 3.14159265f / 180.0f, cs = std::cos(a), sn = std::sin(a);
    const float hw = tw * scale / 2, hh = th * scale / 2;
    const float xs[4] = {-hw, hw, hw, -hw}, ys[4] = {hh, hh, -hh, -hh};
    const float us[4] = {0, float(tw), float(tw), 0}, vs[4] = {float(th), float(th), 0, 0};
    for (int i = 0; i < 4; ++i)
        c[i] = {cx + xs[i] * cs - ys[i] * sn, cy + xs[i] * sn + ys[i] * cs, us[i], vs[i]};
}

} // namespace

TEST(AffineQuadPainter, QuarterTurnPutsEachTexelWhereTheTurnTakesIt)
{
    const auto tex = atlas();
    const AffineQuadPainter::Texels src{tex.data(), 6, 6, 6};
    Canvas canvas(16, 16, 0xFF000000u);
    AffineQuadPainter::Corner c[4];
    corners(c, 8, 8, 8, 0);
    ASSERT_TRUE(AffineQuadPainter::paint(canvas.view(), {0, 0, 16, 16}, src, c, 0xFFFFFFFFu,
                                         AffineQuadPainter::Blend::Normal));
    // Unturned: 2 x 2 pixels per texel, texel row 0 at the top.
    EXPECT_EQ(canvas.at(4, 4), 0xFF000000u);
    EXPECT_EQ(canvas.at(11, 4), 0xFF000003u);
    EXPECT_EQ(canvas.at(4, 11), 0xFF000300u);
    Canvas turned(16, 16, 0xFF000000u);
    corners(c, 8, 8, 8, 90);
    ASSERT_TRUE(AffineQuadPainter::paint(turned.view(), {0, 0, 16, 16}, src, c, 0xFFFFFFFFu,
                                         AffineQuadPainter::Blend::Normal));
    // A quarter turn (y down): the top-left texel goes to the top right.
    EXPECT_EQ(turned.at(11, 4), 0xFF000000u);
    EXPECT_EQ(turned.at(4, 4), 0xFF000300u);
    for (std::uint32_t p : turned.px) EXPECT_NE(p & 0x00FF0000u, 0x00FF0000u) << "atlas border showed";
    // Nothing outside the quad is touched.
    EXPECT_EQ(turned.at(3, 3), 0xFF000000u);
    EXPECT_EQ(turned.at(12, 12), 0xFF000000u);
}

TEST(AffineQuadPainter, ClippedPaintsGiveTheSamePixelsAsAWholeOne)
{
    const auto tex = atlas();
    const AffineQuadPainter::Texels src{tex.data(), 6, 6, 6};
    for (float degrees : {13.0f, 45.0f, 101.5f, 200.0f}) {
        AffineQuadPainter::Corner c[4];
        corners(c, 20.3f, 19.7f, 23.0f, degrees);
        Canvas whole(40, 40, 0x80102030u), tiled(40, 40, 0x80102030u);
        AffineQuadPainter::paint(whole.view(), {0, 0, 40, 40}, src, c, 0xC0FFFFFFu,
                                 AffineQuadPainter::Blend::Normal);
        for (int y = 0; y < 40; y += 8)
            for (int x = 0; x < 40; x += 8)
                AffineQuadPainter::paint(tiled.view(), {x, y, x + 8, y + 8}, src, c, 0xC0FFFFFFu,
                                         AffineQuadPainter::Blend::Normal);
        EXPECT_EQ(whole.px, tiled.px) << degrees;
        int painted = 0;
        for (std::uint32_t p : whole.px) painted += p != 0x80102030u;
        EXPECT_NEAR(painted, 23 * 23, 23 * 4) << degrees;
    }
}

TEST(AffineQuadPainter, BlendsAndTintsAPlainQuad)
{
    struct Case {
        AffineQuadPainter::Blend blend;
        std::uint32_t tint, under, want;
    };
    const Case cases[] = {
        {AffineQuadPainter::Blend::Normal, 0x80FF0000u, 0xFF0000FFu, 0xFF80007Fu},
        {AffineQuadPainter::Blend::Add, 0x80FF0000u, 0xFF0000FFu, 0xFF8000FFu},
        {AffineQuadPainter::Blend::Multiply, 0xFF808080u, 0xFF40FF00u, 0xFF208000u},
        {AffineQuadPainter::Blend::Opaque, 0x11223344u, 0xFFFFFFFFu, 0x11223344u},
    };
    for (const Case& k : cases) {
        Canvas canvas(8, 8, k.under);
        AffineQuadPainter::Corner c[4];
        corners(c, 4, 4, 6, 30);
        ASSERT_TRUE(AffineQuadPainter::paint(canvas.view(), {0, 0, 8, 8}, {}, c, k.tint, k.blend));
        EXPECT_EQ(canvas.at(4, 4), k.want) << int(k.blend);
        EXPECT_EQ(canvas.at(0, 0), k.under);
    }
}

TEST(AffineQuadPainter, LeavesAQuadThatIsNoParallelogramToTheCaller)
{
    Canvas canvas(8, 8, 0);
    AffineQuadPainter::Corner c[4] = {{0, 8, 0, 0}, {8, 8, 0, 0}, {6, 0, 0, 0}, {0, 0, 0, 0}};
    EXPECT_FALSE(AffineQuadPainter::paint(canvas.view(), {0, 0, 8, 8}, {}, c, 0xFFFFFFFFu,
                                          AffineQuadPainter::Blend::Opaque));
    for (std::uint32_t p : canvas.px) EXPECT_EQ(p, 0u);
}

TEST(AffineQuadPainter, LeavingOutClearTexelsAtTheSpansEndsChangesNoPixel)
{
    // A 40 x 30 picture: clear rows at the top, a blob with soft edges and a clear hole,
    // and a left column that is not clear in some rows (where no span may be cut on the
    // left, as steps beyond the frame sample it), painted with and without its rows'
    // first and last columns that are not clear, in every blend and turned every way.
    const int tw = 40, th = 30;
    std::vector<std::uint32_t> tex(std::size_t(tw * th), 0);
    for (int y = 0; y < th; ++y)
        for (int x = 0; x < tw; ++x) {
            const float d = std::hypot((x - 22.0f) / 16.0f, (y - 17.0f) / 11.0f);
            std::uint32_t a = d < 0.8f ? 255u : d < 1.0f ? std::uint32_t((1.0f - d) * 1200.0f) : 0u;
            if (std::hypot(x - 25.0f, y - 15.0f) < 3.0f) a = 0; // the hole
            if (x == 0 && y % 7 == 3) a = 200;
            tex[std::size_t(y * tw + x)] =
                a << 24 | std::uint32_t(x * 5) << 16 | std::uint32_t(y * 7) << 8 | 0x40u;
        }
    std::vector<std::int32_t> first(std::size_t(th), tw), last(std::size_t(th), -1);
    for (int y = 0; y < th; ++y)
        for (int x = 0; x < tw; ++x)
            if (tex[std::size_t(y * tw + x)] >> 24) {
                first[std::size_t(y)] = std::min(first[std::size_t(y)], x);
                last[std::size_t(y)] = x;
            }
    const AffineQuadPainter::Texels plain{tex.data(), tw, tw, th};
    AffineQuadPainter::Texels bounded = plain;
    bounded.rowFirst = first.data();
    bounded.rowLast = last.data();
    using Blend = AffineQuadPainter::Blend;
    for (Blend blend : {Blend::Normal, Blend::Add, Blend::Multiply, Blend::Opaque})
        for (std::uint32_t tint : {0xFFFFFFFFu, 0x80C0FF40u})
            for (float degrees : {0.0f, 7.0f, 30.0f, 45.0f, 89.0f, 90.0f, 135.0f, 181.0f, 270.0f, 333.0f})
                for (float scale : {0.7f, 1.6f, 3.1f}) {
                    SCOPED_TRACE(testing::Message() << int(blend) << " " << std::hex << tint << std::dec
                                                    << " " << degrees << " degrees, x" << scale);
                    AffineQuadPainter::Corner c[4];
                    turnedCorners(tw, th, scale, degrees, 37.3f, 29.6f, c);
                    Canvas want(80, 64, 0x80406080u), got(80, 64, 0x80406080u);
                    ASSERT_TRUE(AffineQuadPainter::paint(want.view(), {0, 0, 80, 64}, plain, c, tint, blend));
                    ASSERT_TRUE(
                        AffineQuadPainter::paint(got.view(), {0, 0, 80, 64}, bounded, c, tint, blend));
                    EXPECT_EQ(got.px, want.px);
                }
}

TEST(AffineQuadPainter, WideLoopsGiveTheSamePixelsAsTheNarrowOnes)
{
    // A 37 x 29 frame in a wider atlas, its alpha a mix of clear, opaque and in between in
    // runs of every length (so groups of four and eight are all clear, all opaque or
    // mixed), painted with the AVX2 loops (where the CPU has them) and without, over a
    // target that is itself partly see-through.
    const int aw = 45, tw = 37, th = 29;
    std::vector<std::uint32_t> tex(std::size_t(aw * th), 0xFFFF0000u);
    std::uint32_t seed = 12345;
    for (int y = 0; y < th; ++y)
        for (int x = 0; x < tw; ++x) {
            seed = seed * 1664525u + 1013904223u;
            const int band = (x / (1 + y % 9) + y) % 4;
            const std::uint32_t a = band == 0 ? 0u : band == 1 ? 255u : seed >> 24;
            tex[std::size_t(y * aw + x)] = a << 24 | (seed & 0x00FFFFFFu);
        }
    const AffineQuadPainter::Texels src{tex.data(), aw, tw, th};
    std::vector<std::uint32_t> under(std::size_t(120 * 100));
    for (std::size_t i = 0; i < under.size(); ++i) under[i] = std::uint32_t(i * 2654435761u) | 0x40000000u;
    using Blend = AffineQuadPainter::Blend;
    for (Blend blend : {Blend::Normal, Blend::Add, Blend::Multiply, Blend::Opaque})
        for (std::uint32_t tint : {0xFFFFFFFFu, 0xB0FF8040u})
            for (float degrees : {0.0f, 2.0f, 17.0f, 45.0f, 90.0f, 163.0f, 271.0f})
                for (float scale : {0.6f, 1.0f, 2.3f, 3.0f}) {
                    SCOPED_TRACE(testing::Message() << int(blend) << " " << std::hex << tint << std::dec
                                                    << " " << degrees << " degrees, x" << scale);
                    AffineQuadPainter::Corner c[4];
                    turnedCorners(tw, th, scale, degrees, 60.4f, 49.7f, c);
                    Canvas narrow(120, 100, 0), wide(120, 100, 0);
                    narrow.px = wide.px = under;
                    AffineQuadPainter::setWideLoops(false);
                    AffineQuadPainter::paint(narrow.view(), {0, 0, 120, 100}, src, c, tint, blend);
                    AffineQuadPainter::setWideLoops(true);
                    AffineQuadPainter::paint(wide.view(), {0, 0, 120, 100}, src, c, tint, blend);
                    EXPECT_EQ(wide.px, narrow.px);
                    EXPECT_NE(wide.px, under);
                }
}
