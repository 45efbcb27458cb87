// The software screen's own copies and fills give the bytes SDL's blitters give, in
// every blend, with and without a tint, on a screen with alpha and on one without; the
// CPU targets' straight copies and mask cuts give the bytes of their formulas.
#include <gtest/gtest.h>

#include <SDL.h>

#include <vector>

#include "platform/sdl/ScreenBlitter.h"

using platform::ScreenBlitter;
using Blend = ScreenBlitter::Blend;

namespace {

struct Formats {
    Uint32 screen, texture;
    const char* name;
};
// A window under X (XRGB, ARGB textures) and the headless screen (ABGR, ABGR textures).
const Formats kFormats[] = {{SDL_PIXELFORMAT_RGB888, SDL_PIXELFORMAT_ARGB8888, "xrgb"},
                            {SDL_PIXELFORMAT_ABGR8888, SDL_PIXELFORMAT_ABGR8888, "abgr"}};

SDL_BlendMode sdlMode(Blend b)
{
    switch (b) {
    case Blend::Opaque: return SDL_BLENDMODE_NONE;
    case Blend::Normal: return SDL_BLENDMODE_BLEND;
    case Blend::Add: return SDL_BLENDMODE_ADD;
    case Blend::Multiply: return SDL_BLENDMODE_MOD;
    case Blend::Premultiplied: break; // (no SDL blend of its own)
    }
    return SDL_BLENDMODE_NONE;
}

std::uint32_t next(std::uint32_t& seed)
{
    seed = seed * 1664525u + 1013904223u;
    return seed;
}

// A screen of varied pixels (and varied alpha where it has alpha).
SDL_Surface* screen(Uint32 format, int w, int h, std::uint32_t seed)
{
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, format);
    auto* px = static_cast<std::uint32_t*>(s->pixels);
    for (int i = 0; i < w * h; ++i) px[i] = next(seed);
    return s;
}

// Compares what the screen shows: all four bytes where it has alpha, else the colour.
int differences(const SDL_Surface* a, const std::vector<std::uint32_t>& b, std::uint32_t& firstA,
                std::uint32_t& firstB)
{
    const std::uint32_t mask = a->format->Amask ? 0xFFFFFFFFu : 0x00FFFFFFu;
    const auto* px = static_cast<const std::uint32_t*>(a->pixels);
    int n = 0;
    for (std::size_t i = 0; i < b.size(); ++i)
        if ((px[i] & mask) != (b[i] & mask)) {
            if (n++ == 0) {
                firstA = px[i];
                firstB = b[i];
            }
        }
    return n;
}

} // namespace

TEST(ScreenBlitter, CopiesMatchSdlsBlitsInEveryBlendAndTint)
{
    // Texel (x, y): alpha x, colour bytes from y, so every alpha meets every colour; every
    // eighth row runs of 16 clear and 16 opaque texels (whole groups the loops skip or copy).
    constexpr int kW = 256, kH = 256;
    struct Tint {
        Uint8 r, g, b, a;
    };
    const Tint tints[] = {
        {255, 255, 255, 255}, {255, 255, 255, 100}, {200, 100, 50, 180}, {90, 255, 255, 255}};
    const Blend blends[] = {Blend::Opaque, Blend::Normal, Blend::Add, Blend::Multiply};
    for (const Formats& f : kFormats) {
        SDL_Surface* tex = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, f.texture);
        auto* tp = static_cast<std::uint32_t*>(tex->pixels);
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
                tp[y * kW + x] = std::uint32_t(y % 8 == 7 ? (x / 16 % 2) * 255 : x) << 24 |
                                 std::uint32_t(y) << 16 | std::uint32_t((y * 7) & 255) << 8 |
                                 std::uint32_t(255 - y);
        // The copy lands at (5, 3), cut by clips that take off a few rows and columns, so
        // its rows are whole groups of four pixels, or one to three more, or fewer than four.
        const SDL_Rect clips[] = {{9, 4, kW - 2, kH - 6}, {8, 4, kW - 5, kH - 6}, {6, 4, 2, kH - 6}};
        // Both with the loops of eight pixels at a time (where the processor has them) and without.
        for (bool wide : {false, true})
            for (Blend blend : blends)
                for (const Tint& tint : tints)
                    for (const SDL_Rect& clip : clips) {
                        ScreenBlitter::setWideLoops(wide);
                        SDL_Surface* want = screen(f.screen, kW + 8, kH + 8, 77);
                        std::vector<std::uint32_t> got(static_cast<const std::uint32_t*>(want->pixels),
                                                       static_cast<const std::uint32_t*>(want->pixels) +
                                                           (kW + 8) * (kH + 8));
                        SDL_SetSurfaceBlendMode(tex, sdlMode(blend));
                        SDL_SetSurfaceColorMod(tex, tint.r, tint.g, tint.b);
                        SDL_SetSurfaceAlphaMod(tex, tint.a);
                        SDL_SetClipRect(want, &clip);
                        SDL_Rect at{5, 3, kW, kH};
                        SDL_BlitSurface(tex, nullptr, want, &at);

                        SDL_PixelFormat* pf = SDL_AllocFormat(f.texture);
                        const std::uint32_t packed = SDL_MapRGBA(pf, tint.r, tint.g, tint.b, tint.a);
                        SDL_FreeFormat(pf);
                        const ScreenBlitter::Pixels target{got.data(), kW + 8, kW + 8, kH + 8,
                                                           f.screen != SDL_PIXELFORMAT_RGB888};
                        ASSERT_TRUE(ScreenBlitter::copy(target, {clip.x, clip.y, clip.w, clip.h},
                                                        {tp, kW, kW, kH}, {0, 0, kW, kH}, 5, 3, packed,
                                                        blend));
                        std::uint32_t a = 0, b = 0;
                        EXPECT_EQ(differences(want, got, a, b), 0)
                            << f.name << (wide ? " wide" : "") << " blend " << int(blend) << " tint "
                            << int(tint.r) << "," << int(tint.g) << "," << int(tint.b) << "," << int(tint.a)
                            << " clip width " << clip.w << std::hex << ": sdl " << a << " ours " << b;
                        SDL_FreeSurface(want);
                    }
        // A source rectangle outside the texture is refused, drawing nothing.
        std::vector<std::uint32_t> px(16, 7u);
        EXPECT_FALSE(ScreenBlitter::copy({px.data(), 4, 4, 4, true}, {0, 0, 4, 4}, {tp, kW, kW, kH},
                                         {kW - 2, 0, 4, 4}, 0, 0, 0xFFFFFFFFu, Blend::Normal));
        EXPECT_EQ(px, std::vector<std::uint32_t>(16, 7u));
        SDL_FreeSurface(tex);
    }
}

// A picture all of one texel (a dim layer) copied as uniform blends that texel as SDL's
// blit of the whole picture does, for every alpha and each layout, cut by clips whose rows
// are whole groups of four pixels and not.
TEST(ScreenBlitter, AUniformPictureCopiesAsItsTexelsWould)
{
    constexpr int kW = 23, kH = 9;
    for (const Formats& f : kFormats)
        for (std::uint32_t alpha = 0; alpha < 256; alpha += 3)
            for (Blend blend : {Blend::Normal, Blend::Opaque})
                for (const SDL_Rect& clip :
                     {SDL_Rect{0, 0, 40, 20}, SDL_Rect{4, 2, 9, 5}, SDL_Rect{3, 1, 2, 30}}) {
                    const std::uint32_t texel = alpha << 24 | ((0x061F9Eu ^ (alpha * 0x010203u)) & 0xFFFFFFu);
                    SDL_Surface* tex = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, f.texture);
                    std::fill_n(static_cast<std::uint32_t*>(tex->pixels), kW * kH, texel);
                    SDL_Surface* want = screen(f.screen, 40, 20, 5 + alpha);
                    std::vector<std::uint32_t> got(static_cast<const std::uint32_t*>(want->pixels),
                                                   static_cast<const std::uint32_t*>(want->pixels) + 40 * 20);
                    SDL_SetSurfaceBlendMode(tex, sdlMode(blend));
                    SDL_SetClipRect(want, &clip);
                    SDL_Rect at{2, 1, kW, kH};
                    SDL_BlitSurface(tex, nullptr, want, &at);
                    ScreenBlitter::Texels uniform{static_cast<const std::uint32_t*>(tex->pixels), kW, kW, kH,
                                                  true};
                    ASSERT_TRUE(ScreenBlitter::copy(
                        {got.data(), 40, 40, 20, f.screen != SDL_PIXELFORMAT_RGB888},
                        {clip.x, clip.y, clip.w, clip.h}, uniform, {0, 0, kW, kH}, 2, 1, 0xFFFFFFFFu, blend));
                    std::uint32_t a = 0, b = 0;
                    EXPECT_EQ(differences(want, got, a, b), 0)
                        << f.name << " alpha " << alpha << " blend " << int(blend) << std::hex << ": sdl "
                        << a << " ours " << b;
                    SDL_FreeSurface(want);
                    SDL_FreeSurface(tex);
                }
}

TEST(ScreenBlitter, FillsMatchSdlsRendererInEveryBlend)
{
    struct Colour {
        Uint8 r, g, b, a;
    };
    const Colour colours[] = {{0, 0, 0, 128}, {255, 200, 10, 77}, {30, 60, 90, 255}, {250, 250, 250, 1}};
    const Blend blends[] = {Blend::Opaque, Blend::Normal, Blend::Add, Blend::Multiply};
    for (const Formats& f : kFormats)
        for (Blend blend : blends)
            for (const Colour& c : colours) {
                SDL_Surface* want = screen(f.screen, 64, 48, 5);
                std::vector<std::uint32_t> got(static_cast<const std::uint32_t*>(want->pixels),
                                               static_cast<const std::uint32_t*>(want->pixels) + 64 * 48);
                SDL_Renderer* r = SDL_CreateSoftwareRenderer(want);
                ASSERT_NE(r, nullptr);
                const SDL_Rect clip{2, 3, 50, 40};
                SDL_RenderSetClipRect(r, &clip);
                SDL_SetRenderDrawBlendMode(r, sdlMode(blend));
                SDL_SetRenderDrawColor(r, c.r, c.g, c.b, c.a);
                const SDL_Rect area{-4, 6, 40, 60};
                SDL_RenderFillRect(r, &area);
                SDL_RenderFlush(r);
                SDL_DestroyRenderer(r);

                const std::uint32_t packed = SDL_MapRGBA(want->format, c.r, c.g, c.b, c.a) |
                                             (want->format->Amask ? 0u : std::uint32_t(c.a) << 24);
                const ScreenBlitter::Pixels target{got.data(), 64, 64, 48, want->format->Amask != 0};
                if (blend == Blend::Opaque)
                    ScreenBlitter::fill(target, {-4, 6, 40, 60}, {2, 3, 50, 40},
                                        SDL_MapRGBA(want->format, c.r, c.g, c.b, c.a));
                else ScreenBlitter::blendFill(target, {-4, 6, 40, 60}, {2, 3, 50, 40}, packed, blend);
                std::uint32_t a = 0, b = 0;
                EXPECT_EQ(differences(want, got, a, b), 0)
                    << f.name << " blend " << int(blend) << " colour " << int(c.r) << "," << int(c.g) << ","
                    << int(c.b) << "," << int(c.a) << std::hex << ": sdl " << a << " ours " << b;
                SDL_FreeSurface(want);
            }
}

TEST(ScreenBlitter, UnpremultipliesEveryAlphaAndChannelAsTheImageDoes)
{
    // Every (alpha, channel) pair, the channels of a pixel differing (a channel above its
    // alpha too, which saturates), in rows whose lengths leave one to three pixels after
    // the groups of four; engine::unpremultiply's own formula is the reference.
    std::vector<std::uint32_t> in;
    for (std::uint32_t a = 0; a < 256; ++a)
        for (std::uint32_t c = 0; c < 256; ++c)
            in.push_back(a << 24 | c << 16 | ((c * 7 + 3) & 0xFFu) << 8 | (255 - c));
    auto expected = [](std::uint32_t p) {
        const std::uint32_t a = p >> 24;
        if (a == 0 || a == 255) return p;
        std::uint32_t out = p & 0xFF000000u;
        for (int shift = 0; shift < 24; shift += 8) {
            const std::uint32_t v = (((p >> shift) & 0xFFu) * 255u + a / 2) / a;
            out |= (v > 255 ? 255 : v) << shift;
        }
        return out;
    };
    for (int n : {int(in.size()) - 1, 7, 2}) { // read from the second pixel on
        SCOPED_TRACE(n);
        std::vector<std::uint32_t> out(std::size_t(n), 0x12345678u);
        ScreenBlitter::unpremultiplyRow(out.data(), in.data() + 1, n);
        int wrong = 0;
        for (int i = 0; i < n; ++i)
            if (out[std::size_t(i)] != expected(in[std::size_t(i) + 1]) && wrong++ == 0)
                ADD_FAILURE() << std::hex << in[std::size_t(i) + 1] << " -> " << out[std::size_t(i)];
        EXPECT_EQ(wrong, 0);
    }
}

// A render target's premultiplied pixels copied as such give what their straight copy
// (unpremultiplyRow) gives copied with the normal blend: every alpha and channel, rows
// longer than the piece made straight at a time, cut by clips at either end, on both
// layouts. A tint is refused.
TEST(ScreenBlitter, APremultipliedCopyBlendsAsItsStraightCopyWould)
{
    constexpr int kW = 600, kH = 120;
    std::vector<std::uint32_t> premultiplied(std::size_t(kW) * kH), straight(premultiplied.size());
    std::uint32_t seed = 5;
    for (std::size_t i = 0; i < premultiplied.size(); ++i) {
        const std::uint32_t a = i % 256 == 0 ? 0 : (i % 7 == 0 ? 255 : next(seed) >> 24);
        std::uint32_t p = a << 24;
        for (int shift = 0; shift < 24; shift += 8) p |= ((next(seed) >> 24) * a / 255) << shift;
        premultiplied[i] = p;
    }
    for (int y = 0; y < kH; ++y)
        ScreenBlitter::unpremultiplyRow(straight.data() + std::size_t(y) * kW,
                                        premultiplied.data() + std::size_t(y) * kW, kW);
    const ScreenBlitter::Rect clips[] = {{0, 0, kW + 8, kH + 8}, {7, 5, kW - 11, kH - 9}, {300, 2, 3, 50}};
    for (bool hasAlpha : {true, false})
        for (const ScreenBlitter::Rect& clip : clips) {
            SDL_Surface* start = screen(SDL_PIXELFORMAT_ABGR8888, kW + 8, kH + 8, 91);
            const auto* px = static_cast<const std::uint32_t*>(start->pixels);
            std::vector<std::uint32_t> want(px, px + (kW + 8) * (kH + 8)), got = want;
            SDL_FreeSurface(start);
            const ScreenBlitter::Pixels onWant{want.data(), kW + 8, kW + 8, kH + 8, hasAlpha};
            const ScreenBlitter::Pixels onGot{got.data(), kW + 8, kW + 8, kH + 8, hasAlpha};
            ASSERT_TRUE(ScreenBlitter::copy(onWant, clip, {straight.data(), kW, kW, kH},
                                            {2, 1, kW - 2, kH - 1}, 4, 3, 0xFFFFFFFFu, Blend::Normal));
            ASSERT_TRUE(ScreenBlitter::copy(onGot, clip, {premultiplied.data(), kW, kW, kH},
                                            {2, 1, kW - 2, kH - 1}, 4, 3, 0xFFFFFFFFu, Blend::Premultiplied));
            EXPECT_EQ(got, want) << "alpha " << hasAlpha << " clip " << clip.x << "," << clip.w;
        }
    std::vector<std::uint32_t> px(16, 7u);
    EXPECT_FALSE(ScreenBlitter::copy({px.data(), 4, 4, 4, true}, {0, 0, 4, 4},
                                     {premultiplied.data(), kW, kW, kH}, {0, 0, 4, 4}, 0, 0, 0x80FFFFFFu,
                                     Blend::Premultiplied));
    EXPECT_EQ(px, std::vector<std::uint32_t>(16, 7u));
}

TEST(ScreenBlitter, ErasesEveryCoverageAndChannelAsTheByteFormulaDoes)
{
    // Every (coverage, channel) pair with the four channels of a pixel differing; the
    // coverage runs alike for 256 pixels (groups of four left whole or cleared whole) and
    // then mixed from pixel to pixel (groups cut unevenly), in rows that leave one to
    // three pixels after the groups of four.
    std::vector<std::uint32_t> in;
    std::vector<std::uint8_t> runs, mixed;
    for (std::uint32_t k = 0; k < 256; ++k)
        for (std::uint32_t c = 0; c < 256; ++c) {
            in.push_back(c << 24 | ((c * 7 + 3) & 0xFFu) << 16 | (255 - c) << 8 | ((c * 13 + 5) & 0xFFu));
            runs.push_back(std::uint8_t(k));
            mixed.push_back(std::uint8_t((k + c * 37) & 0xFFu));
        }
    auto expected = [](std::uint32_t p, std::uint32_t k) {
        std::uint32_t out = 0;
        for (int shift = 0; shift < 32; shift += 8)
            out |= ((((p >> shift) & 0xFFu) * (255 - k) + 127) / 255) << shift;
        return out;
    };
    for (const std::vector<std::uint8_t>* coverage : {&runs, &mixed})
        for (int n : {int(in.size()) - 1, 7, 2}) { // from the second pixel on
            SCOPED_TRACE(n);
            std::vector<std::uint32_t> px(in.begin() + 1, in.begin() + 1 + n);
            ScreenBlitter::eraseRow(px.data(), coverage->data() + 1, n);
            int wrong = 0;
            for (int i = 0; i < n; ++i) {
                const std::uint32_t want = expected(in[std::size_t(i) + 1], (*coverage)[std::size_t(i) + 1]);
                if (px[std::size_t(i)] != want && wrong++ == 0)
                    ADD_FAILURE() << std::hex << in[std::size_t(i) + 1] << " under "
                                  << int((*coverage)[std::size_t(i) + 1]) << " -> " << px[std::size_t(i)];
            }
            EXPECT_EQ(wrong, 0);
        }
}
