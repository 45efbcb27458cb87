#include "platform/sdl/ScreenBlitter.h"

#include "platform/sdl/BlendRows.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define FIZZ_BLIT_AVX2 1
#endif

namespace platform {

namespace {

#if defined(FIZZ_BLIT_AVX2)
bool gWide = cpuHasAvx2();
#endif

using Blend = ScreenBlitter::Blend;
using Rect = ScreenBlitter::Rect;

constexpr std::uint32_t kRB = 0x00FF00FFu;

// x / 255 rounded down, exact for x up to 255 * 255 * 2.
constexpr std::uint32_t div255(std::uint32_t x) { return (x + 1 + (x >> 8)) >> 8; }

// The part of r inside clip and the target; empty (w or h <= 0) when none is.
Rect cut(Rect r, const Rect& clip, int width, int height)
{
    using L = long long; // (a corner far off the screen plus its size may pass the int range)
    const L x0 = std::max({L(r.x), L(clip.x), 0ll}), y0 = std::max({L(r.y), L(clip.y), 0ll});
    const L x1 = std::min({L(r.x) + r.w, L(clip.x) + clip.w, L(width)});
    const L y1 = std::min({L(r.y) + r.h, L(clip.y) + clip.h, L(height)});
    if (x1 <= x0 || y1 <= y0) return {};
    return {int(x0), int(y0), int(x1 - x0), int(y1 - y0)};
}

// A texel over a pixel with the texel's own alpha, unmodulated: SDL's fast path, which
// scales each side by >> 8 (so alpha 255 and 0 are taken whole, the rest a shade darker).
inline std::uint32_t blendPlain(std::uint32_t s, std::uint32_t d)
{
    const std::uint32_t a = s >> 24, na = 255 - a;
    const std::uint32_t rb = ((((s & kRB) * a) >> 8) & kRB) + ((((d & kRB) * na) >> 8) & kRB);
    const std::uint32_t g = ((((s >> 8) & 0xFFu) * a) >> 8) + ((((d >> 8) & 0xFFu) * na) >> 8);
    const std::uint32_t al = ((a * 255) >> 8) + (((d >> 24) * na) >> 8);
    const std::uint32_t out = rb | (g << 8) | (al << 24);
    return a == 0 ? d : (a == 255 ? s : out);
}

#if defined(FIZZ_BLIT_AVX2)
// Eight texels over eight pixels in blendPlain's sums; `none` and `whole` mark the lanes
// whose texel is clear or opaque, which take the pixel or the texel as they are.
__attribute__((target("avx2"))) inline __m256i blendPlainEightAvx2(__m256i s, __m256i d, __m256i none,
                                                                   __m256i whole)
{
    const __m256i zero = _mm256_setzero_si256(), ff = _mm256_set1_epi16(255);
    const __m256i srcAlphaLane = _mm256_set1_epi64x(0x00FF000000000000ll);
    const __m256i keepColour = _mm256_set1_epi64x(0x0000FFFFFFFFFFFFll);
    __m256i half[2];
    for (int h = 0; h < 2; ++h) {
        const __m256i s16 = h ? _mm256_unpackhi_epi8(s, zero) : _mm256_unpacklo_epi8(s, zero);
        const __m256i d16 = h ? _mm256_unpackhi_epi8(d, zero) : _mm256_unpacklo_epi8(d, zero);
        __m256i a16 = _mm256_shufflelo_epi16(s16, _MM_SHUFFLE(3, 3, 3, 3));
        a16 = _mm256_shufflehi_epi16(a16, _MM_SHUFFLE(3, 3, 3, 3));
        const __m256i na16 = _mm256_sub_epi16(ff, a16);
        const __m256i sa16 = _mm256_or_si256(_mm256_and_si256(a16, keepColour), srcAlphaLane);
        const __m256i sp = _mm256_srli_epi16(_mm256_mullo_epi16(s16, sa16), 8);
        const __m256i dp = _mm256_srli_epi16(_mm256_mullo_epi16(d16, na16), 8);
        half[h] = _mm256_add_epi16(sp, dp);
    }
    __m256i blended = _mm256_packus_epi16(half[0], half[1]);
    blended = _mm256_blendv_epi8(blended, s, whole);
    return _mm256_blendv_epi8(blended, d, none);
}

// blendPlainRow eight pixels at a time, in the same sums and with the same skips of groups
// all clear and all opaque; returns how many it did: all n of a row of eight or more (the
// last one to seven in a group of eight ending with the row), else none.
__attribute__((target("avx2"))) int blendPlainRowAvx2(std::uint32_t* out, const std::uint32_t* in, int n)
{
    const __m256i zero = _mm256_setzero_si256();
    const __m256i alphaMask = _mm256_set1_epi32(int(0xFF000000u));
    // A row that does not end on a group of eight ends with the group of its last eight,
    // blended from the pixels as they were before the loop writes any (the source is
    // another picture than the target): the pixels it shares with the loop's last group
    // come out as the loop made them.
    const bool tail = n >= 8 && n % 8 != 0;
    __m256i last = zero;
    if (tail) {
        const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + n - 8));
        const __m256i alpha = _mm256_and_si256(s, alphaMask);
        last = blendPlainEightAvx2(s, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(out + n - 8)),
                                   _mm256_cmpeq_epi32(alpha, zero), _mm256_cmpeq_epi32(alpha, alphaMask));
    }
    int x = 0;
    for (; x + 8 <= n; x += 8) {
        const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + x));
        const __m256i alpha = _mm256_and_si256(s, alphaMask);
        const __m256i none = _mm256_cmpeq_epi32(alpha, zero);
        if (_mm256_movemask_epi8(none) == -1) continue;
        const __m256i whole = _mm256_cmpeq_epi32(alpha, alphaMask);
        if (_mm256_movemask_epi8(whole) == -1) {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + x), s);
            continue;
        }
        const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(out + x));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + x), blendPlainEightAvx2(s, d, none, whole));
    }
    if (tail) {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + n - 8), last);
        x = n;
    }
    return x;
}
#endif

void blendPlainRow(std::uint32_t* out, const std::uint32_t* in, int n)
{
    int x = 0;
#if defined(FIZZ_BLIT_AVX2)
    if (gWide && n >= 8) {
        x = blendPlainRowAvx2(out, in, n);
        out += x;
        in += x;
        n -= x;
        x = 0;
    }
#endif
#if defined(__SSE2__)
    // The same sums as blendPlain in 16-bit lanes.
    const __m128i ff = _mm_set1_epi16(255);
    // Per pixel (a, a, a, 255) for the source's factors: its alpha lane takes 255.
    const __m128i srcAlphaLane = _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0);
    const __m128i keepColour = _mm_set_epi16(0, -1, -1, -1, 0, -1, -1, -1);
    x = blendRowsOfFour(out, in, n, [&](__m128i s16, __m128i d16) {
        const __m128i a16 = alphaInEveryLane(s16);
        const __m128i na16 = _mm_sub_epi16(ff, a16);
        const __m128i sa16 = _mm_or_si128(_mm_and_si128(a16, keepColour), srcAlphaLane);
        const __m128i sp = _mm_srli_epi16(_mm_mullo_epi16(s16, sa16), 8);
        const __m128i dp = _mm_srli_epi16(_mm_mullo_epi16(d16, na16), 8);
        return _mm_add_epi16(sp, dp);
    });
#endif
    for (; x < n; ++x) out[x] = blendPlain(in[x], out[x]);
}

// blendPlainRow of a texel that every pixel of the row takes (a uniform dim layer): the
// same sums without reading a row of texels.
void blendPlainUniformRow(std::uint32_t* out, std::uint32_t s, int n)
{
    const std::uint32_t a = s >> 24;
    if (a == 0) return;
    if (a == 255) {
        std::fill_n(out, n, s);
        return;
    }
    int x = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i s16 = _mm_unpacklo_epi8(_mm_set1_epi32(int(s)), zero);
    const __m128i a16 = alphaInEveryLane(s16);
    const __m128i na16 = _mm_sub_epi16(_mm_set1_epi16(255), a16);
    const __m128i sa16 = _mm_or_si128(_mm_and_si128(a16, _mm_set_epi16(0, -1, -1, -1, 0, -1, -1, -1)),
                                      _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0));
    const __m128i sp = _mm_srli_epi16(_mm_mullo_epi16(s16, sa16), 8);
    for (; x + 4 <= n; x += 4) {
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out + x));
        const __m128i lo =
            _mm_add_epi16(sp, _mm_srli_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), na16), 8));
        const __m128i hi =
            _mm_add_epi16(sp, _mm_srli_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), na16), 8));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), _mm_packus_epi16(lo, hi));
    }
#endif
    for (; x < n; ++x) out[x] = blendPlain(s, out[x]);
}

// The general path (a tint, or add and multiply), SDL's per-channel arithmetic: the
// texel modulated by the tint, colour premultiplied by alpha for blend and add.
template <Blend B>
inline std::uint32_t blendTinted(std::uint32_t s, std::uint32_t d, std::uint32_t tint, bool hasAlpha)
{
    std::uint32_t sa = div255((s >> 24) * (tint >> 24));
    std::uint32_t out = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        std::uint32_t sc = div255(((s >> shift) & 0xFFu) * ((tint >> shift) & 0xFFu));
        const std::uint32_t dc = (d >> shift) & 0xFFu;
        std::uint32_t c;
        if constexpr (B == Blend::Opaque) {
            c = sc;
        } else if constexpr (B == Blend::Multiply) {
            c = div255(sc * dc);
        } else {
            if (sa < 255) sc = div255(sc * sa);
            c = B == Blend::Add ? std::min(sc + dc, 255u) : sc + div255((255 - sa) * dc);
        }
        out |= c << shift;
    }
    if (hasAlpha) {
        const std::uint32_t da = d >> 24;
        const std::uint32_t a =
            B == Blend::Opaque ? sa : (B == Blend::Normal ? sa + div255((255 - sa) * da) : da);
        out |= a << 24;
    }
    return out;
}

#if defined(__SSE2__)
// The first m (1 to 3) pixels at p in the low lanes, the rest zero.
inline __m128i loadFirst(const std::uint32_t* p, int m)
{
    if (m == 1) return _mm_cvtsi32_si128(int(p[0]));
    const __m128i two = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p));
    if (m == 2) return two;
    return _mm_unpacklo_epi64(two, _mm_cvtsi32_si128(int(p[2])));
}

// Stores the low m (1 to 3) lanes of v at p.
inline void storeFirst(std::uint32_t* p, int m, __m128i v)
{
    if (m == 1) {
        p[0] = std::uint32_t(_mm_cvtsi128_si32(v));
        return;
    }
    _mm_storel_epi64(reinterpret_cast<__m128i*>(p), v);
    if (m == 3) p[2] = std::uint32_t(_mm_cvtsi128_si32(_mm_srli_si128(v, 8)));
}
#endif

#if defined(FIZZ_BLIT_AVX2)
__attribute__((target("avx2"))) inline __m256i div255Avx2(__m256i v) // exact x / 255 for x up to 255 * 255
{
    const __m256i one = _mm256_set1_epi16(1);
    return _mm256_srli_epi16(_mm256_add_epi16(_mm256_add_epi16(v, one), _mm256_srli_epi16(v, 8)), 8);
}

// blendTintedRow's sums on two pixels in each 128-bit half, widened to 16-bit lanes.
__attribute__((target("avx2"))) inline __m256i blendTintedPairsAvx2(__m256i s16, __m256i d16, __m256i tint16)
{
    const __m256i ff = _mm256_set1_epi16(255);
    const __m256i colourLanes = _mm256_set1_epi64x(0x0000FFFFFFFFFFFFll);
    const __m256i alphaLane = _mm256_set1_epi64x(0x00FF000000000000ll);
    const __m256i m = div255Avx2(_mm256_mullo_epi16(s16, tint16));
    __m256i a = _mm256_shufflelo_epi16(m, _MM_SHUFFLE(3, 3, 3, 3));
    a = _mm256_shufflehi_epi16(a, _MM_SHUFFLE(3, 3, 3, 3));
    const __m256i factor = _mm256_or_si256(_mm256_and_si256(a, colourLanes), alphaLane);
    const __m256i src = div255Avx2(_mm256_mullo_epi16(m, factor));
    const __m256i dst = div255Avx2(_mm256_mullo_epi16(d16, _mm256_sub_epi16(ff, a)));
    return _mm256_add_epi16(src, dst);
}

// blendTintedRow's sums on eight pixels at a time (unpack and pack work within each 128-bit
// half, so the pixels stay in order); returns how many it did, a multiple of eight.
__attribute__((target("avx2"))) int blendTintedRowAvx2(std::uint32_t* out, const std::uint32_t* in, int n,
                                                       std::uint32_t tint, bool hasAlpha)
{
    const __m256i zero = _mm256_setzero_si256();
    const __m256i tint16 = _mm256_unpacklo_epi8(_mm256_set1_epi32(int(tint)), zero);
    const __m256i keep = hasAlpha ? _mm256_set1_epi32(-1) : _mm256_set1_epi32(0x00FFFFFF);
    int x = 0;
    for (; x + 8 <= n; x += 8) {
        const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + x));
        const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(out + x));
        const __m256i lo =
            blendTintedPairsAvx2(_mm256_unpacklo_epi8(s, zero), _mm256_unpacklo_epi8(d, zero), tint16);
        const __m256i hi =
            blendTintedPairsAvx2(_mm256_unpackhi_epi8(s, zero), _mm256_unpackhi_epi8(d, zero), tint16);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + x),
                            _mm256_and_si256(_mm256_packus_epi16(lo, hi), keep));
    }
    return x;
}
#endif

// A tinted texel over a pixel with SDL's per-channel sums, four pixels at a time (the
// last one to three too, in a group's low lanes): the same numbers as blendTinted<Normal>.
void blendTintedRow(std::uint32_t* out, const std::uint32_t* in, int n, std::uint32_t tint, bool hasAlpha)
{
    int x = 0;
#if defined(FIZZ_BLIT_AVX2)
    if (gWide && n >= 8) x = blendTintedRowAvx2(out, in, n, tint, hasAlpha);
#endif
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128(), one = _mm_set1_epi16(1), ff = _mm_set1_epi16(255);
    const __m128i tint16 = _mm_unpacklo_epi8(_mm_set1_epi32(int(tint)), zero);
    // Colour lanes are premultiplied by the texel's alpha; its alpha lane stays (times 255).
    const __m128i colourLanes = _mm_set_epi16(0, -1, -1, -1, 0, -1, -1, -1);
    const __m128i alphaLane = _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0);
    const __m128i keep = hasAlpha ? _mm_set1_epi32(-1) : _mm_set1_epi32(0x00FFFFFF);
    auto div255 = [&](__m128i v) { // exact x / 255 for x up to 255 * 255
        return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(v, one), _mm_srli_epi16(v, 8)), 8);
    };
    auto four = [&](__m128i s, __m128i d) {
        __m128i res[2];
        for (int half = 0; half < 2; ++half) {
            const __m128i s16 = half ? _mm_unpackhi_epi8(s, zero) : _mm_unpacklo_epi8(s, zero);
            const __m128i d16 = half ? _mm_unpackhi_epi8(d, zero) : _mm_unpacklo_epi8(d, zero);
            const __m128i m = div255(_mm_mullo_epi16(s16, tint16));
            __m128i a = _mm_shufflelo_epi16(m, _MM_SHUFFLE(3, 3, 3, 3));
            a = _mm_shufflehi_epi16(a, _MM_SHUFFLE(3, 3, 3, 3));
            const __m128i factor = _mm_or_si128(_mm_and_si128(a, colourLanes), alphaLane);
            const __m128i src = div255(_mm_mullo_epi16(m, factor));
            const __m128i dst = div255(_mm_mullo_epi16(d16, _mm_sub_epi16(ff, a)));
            res[half] = _mm_add_epi16(src, dst);
        }
        return _mm_and_si128(_mm_packus_epi16(res[0], res[1]), keep);
    };
    for (; x + 4 <= n; x += 4)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x),
                         four(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in + x)),
                              _mm_loadu_si128(reinterpret_cast<const __m128i*>(out + x))));
    if (x < n) { // the last one to three in the low lanes (each pixel's sums are its own)
        storeFirst(out + x, n - x, four(loadFirst(in + x, n - x), loadFirst(out + x, n - x)));
        x = n;
    }
#endif
    for (; x < n; ++x) out[x] = blendTinted<Blend::Normal>(in[x], out[x], tint, hasAlpha);
}

template <Blend B>
void blendTintedRows(const ScreenBlitter::Pixels& t, const Rect& r, const ScreenBlitter::Texels& s, int sx,
                     int sy, std::uint32_t tint)
{
    for (int y = 0; y < r.h; ++y) {
        std::uint32_t* out = t.pixels + std::size_t(r.y + y) * std::size_t(t.pitchWords) + std::size_t(r.x);
        const std::uint32_t* in =
            s.pixels + std::size_t(sy + y) * std::size_t(s.pitchWords) + std::size_t(sx);
        if constexpr (B == Blend::Normal) blendTintedRow(out, in, r.w, tint, t.hasAlpha);
        else
            for (int x = 0; x < r.w; ++x) out[x] = blendTinted<B>(in[x], out[x], tint, t.hasAlpha);
    }
}

// A colour over a pixel as SDL's blended fill does: colour premultiplied for blend and add.
template <Blend B>
inline std::uint32_t fillOne(std::uint32_t d, std::uint32_t premul, std::uint32_t colour, bool hasAlpha)
{
    const std::uint32_t a = colour >> 24, na = 255 - a;
    std::uint32_t out = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        const std::uint32_t dc = (d >> shift) & 0xFFu;
        std::uint32_t c;
        if constexpr (B == Blend::Normal) c = div255(na * dc) + ((premul >> shift) & 0xFFu);
        else if constexpr (B == Blend::Add) c = std::min(dc + ((premul >> shift) & 0xFFu), 255u);
        else c = div255(dc * ((colour >> shift) & 0xFFu));
        out |= c << shift;
    }
    if (hasAlpha) out |= (B == Blend::Normal ? div255(na * (d >> 24)) + a : d >> 24) << 24;
    return out;
}

template <Blend B> void fillRows(const ScreenBlitter::Pixels& t, const Rect& r, std::uint32_t colour)
{
    const std::uint32_t a = colour >> 24;
    std::uint32_t premul = 0;
    for (int shift = 0; shift < 24; shift += 8) premul |= div255(((colour >> shift) & 0xFFu) * a) << shift;
    for (int y = 0; y < r.h; ++y) {
        std::uint32_t* out = t.pixels + std::size_t(r.y + y) * std::size_t(t.pitchWords) + std::size_t(r.x);
        for (int x = 0; x < r.w; ++x) out[x] = fillOne<B>(out[x], premul, colour, t.hasAlpha);
    }
}

inline std::uint32_t unpremultiplyOne(std::uint32_t p)
{
    const std::uint32_t a = p >> 24;
    if (a == 0 || a == 255) return p;
    std::uint32_t out = p & 0xFF000000u;
    for (int shift = 0; shift < 24; shift += 8)
        out |= std::min(255u, (((p >> shift) & 0xFFu) * 255u + a / 2) / a) << shift;
    return out;
}

} // namespace

void ScreenBlitter::unpremultiplyRow(std::uint32_t* out, const std::uint32_t* in, int n)
{
    int x = 0;
#if defined(__SSE2__)
    // Four pixels at a time, a group all clear or all opaque copied as it is. The quotient
    // is taken in floats: the numerator is below 2^16 and a quotient that is not whole
    // lies at least 1/a from the next whole number, far beyond a float's rounding, so
    // truncating the float quotient gives the integer division's result.
    const __m128i alphaMask = _mm_set1_epi32(int(0xFF000000u));
    const __m128i zero = _mm_setzero_si128(), one = _mm_set1_epi32(1);
    const __m128i byte = _mm_set1_epi32(0xFF);
    for (; x + 4 <= n; x += 4) {
        const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + x));
        const __m128i alpha = _mm_and_si128(p, alphaMask);
        const __m128i keep = _mm_or_si128(_mm_cmpeq_epi32(alpha, zero), _mm_cmpeq_epi32(alpha, alphaMask));
        if (_mm_movemask_epi8(keep) == 0xFFFF) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), p);
            continue;
        }
        const __m128i a = _mm_srli_epi32(p, 24);
        // (A clear pixel is kept; it divides by 1 so as not to divide by zero.)
        const __m128 divisor = _mm_cvtepi32_ps(_mm_max_epi16(a, one));
        const __m128i half = _mm_srli_epi32(a, 1);
        __m128i straight = alpha;
        for (int shift = 0; shift < 24; shift += 8) {
            const __m128i c = _mm_and_si128(_mm_srli_epi32(p, shift), byte);
            const __m128i num = _mm_add_epi32(_mm_sub_epi32(_mm_slli_epi32(c, 8), c), half);
            __m128i q = _mm_cvttps_epi32(_mm_div_ps(_mm_cvtepi32_ps(num), divisor));
            const __m128i over = _mm_cmpgt_epi32(q, byte); // (a channel above its alpha)
            q = _mm_or_si128(_mm_and_si128(over, byte), _mm_andnot_si128(over, q));
            straight = _mm_or_si128(straight, _mm_slli_epi32(q, shift));
        }
        straight = _mm_or_si128(_mm_and_si128(keep, p), _mm_andnot_si128(keep, straight));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), straight);
    }
#endif
    for (; x < n; ++x) out[x] = unpremultiplyOne(in[x]);
}

void ScreenBlitter::eraseRow(std::uint32_t* pixels, const std::uint8_t* coverage, int n)
{
    int x = 0;
#if defined(__SSE2__)
    // Four pixels at a time: a group the mask leaves (most of a window) costs one test, one
    // it covers whole is cleared, the rest are scaled in 16-bit lanes, where
    // (v + 1 + (v >> 8)) >> 8 is v / 255 exactly for v = c * keep + 127 (below 2^16).
    const __m128i zero = _mm_setzero_si128(), one = _mm_set1_epi16(1), ff = _mm_set1_epi16(255);
    const __m128i round = _mm_set1_epi16(127);
    auto scale = [&](__m128i p16, __m128i keep16) {
        const __m128i v = _mm_add_epi16(_mm_mullo_epi16(p16, keep16), round);
        return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(v, one), _mm_srli_epi16(v, 8)), 8);
    };
    for (; x + 4 <= n; x += 4) {
        std::uint32_t k4;
        std::memcpy(&k4, coverage + x, 4);
        if (k4 == 0) continue;
        if (k4 == 0xFFFFFFFFu) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(pixels + x), zero);
            continue;
        }
        // Each pixel's keep (255 - k) in all four of its lanes.
        const __m128i k16 = _mm_unpacklo_epi8(_mm_cvtsi32_si128(int(k4)), zero);
        const __m128i keep = _mm_sub_epi16(ff, _mm_unpacklo_epi16(k16, k16)); // k0 k0 k1 k1 ...
        const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels + x));
        const __m128i lo = scale(_mm_unpacklo_epi8(p, zero), _mm_unpacklo_epi32(keep, keep));
        const __m128i hi = scale(_mm_unpackhi_epi8(p, zero), _mm_unpackhi_epi32(keep, keep));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(pixels + x), _mm_packus_epi16(lo, hi));
    }
#endif
    for (; x < n; ++x) {
        const std::uint32_t keep = 255u - coverage[x], p = pixels[x];
        if (keep == 255u || p == 0) continue;
        std::uint32_t out = 0;
        for (int shift = 0; shift < 32; shift += 8)
            out |= ((((p >> shift) & 0xFFu) * keep + 127) / 255) << shift;
        pixels[x] = out;
    }
}

void ScreenBlitter::setWideLoops(bool on)
{
#if defined(FIZZ_BLIT_AVX2)
    gWide = on && cpuHasAvx2();
#else
    (void)on;
#endif
}

void ScreenBlitter::fill(const Pixels& t, Rect r, const Rect& clip, std::uint32_t value)
{
    r = cut(r, clip, t.width, t.height);
    if (r.w <= 0 || r.h <= 0) return;
    for (int y = 0; y < r.h; ++y)
        std::fill_n(t.pixels + std::size_t(r.y + y) * std::size_t(t.pitchWords) + std::size_t(r.x), r.w,
                    value);
}

void ScreenBlitter::blendFill(const Pixels& t, Rect r, const Rect& clip, std::uint32_t rgba, Blend blend)
{
    r = cut(r, clip, t.width, t.height);
    if (r.w <= 0 || r.h <= 0) return;
    switch (blend) {
    case Blend::Opaque: fill(t, r, r, rgba); break;
    case Blend::Normal: fillRows<Blend::Normal>(t, r, rgba); break;
    case Blend::Add: fillRows<Blend::Add>(t, r, rgba); break;
    case Blend::Multiply: fillRows<Blend::Multiply>(t, r, rgba); break;
    case Blend::Premultiplied: break; // (a copy's only)
    }
}

bool ScreenBlitter::copy(const Pixels& t, const Rect& clip, const Texels& s, Rect from, int dx, int dy,
                         std::uint32_t tint, Blend blend)
{
    if (from.x < 0 || from.y < 0 || from.w < 0 || from.h < 0 || from.x + from.w > s.width ||
        from.y + from.h > s.height)
        return false;
    if (blend == Blend::Premultiplied && tint != 0xFFFFFFFFu) return false;
    const Rect r = cut({dx, dy, from.w, from.h}, clip, t.width, t.height);
    if (r.w <= 0 || r.h <= 0) return true;
    const int sx = from.x + r.x - dx, sy = from.y + r.y - dy;
    if (blend == Blend::Premultiplied) {
        // Straight in a row's piece at a time, which stays in the cache for the blend.
        constexpr int kPiece = 256;
        std::uint32_t straight[kPiece];
        for (int y = 0; y < r.h; ++y) {
            std::uint32_t* out =
                t.pixels + std::size_t(r.y + y) * std::size_t(t.pitchWords) + std::size_t(r.x);
            const std::uint32_t* in =
                s.pixels + std::size_t(sy + y) * std::size_t(s.pitchWords) + std::size_t(sx);
            for (int x = 0; x < r.w; x += kPiece) {
                const int n = std::min(kPiece, r.w - x);
                unpremultiplyRow(straight, in + x, n);
                blendPlainRow(out + x, straight, n);
            }
        }
        return true;
    }
    if (tint == 0xFFFFFFFFu && (blend == Blend::Opaque || blend == Blend::Normal)) {
        for (int y = 0; y < r.h; ++y) {
            std::uint32_t* out =
                t.pixels + std::size_t(r.y + y) * std::size_t(t.pitchWords) + std::size_t(r.x);
            const std::uint32_t* in =
                s.pixels + std::size_t(sy + y) * std::size_t(s.pitchWords) + std::size_t(sx);
            if (s.uniform && blend == Blend::Opaque) std::fill_n(out, r.w, s.pixels[0]);
            else if (s.uniform) blendPlainUniformRow(out, s.pixels[0], r.w);
            else if (blend == Blend::Opaque) std::memcpy(out, in, std::size_t(r.w) * 4);
            else blendPlainRow(out, in, r.w);
        }
        return true;
    }
    switch (blend) {
    case Blend::Opaque: blendTintedRows<Blend::Opaque>(t, r, s, sx, sy, tint); break;
    case Blend::Normal: blendTintedRows<Blend::Normal>(t, r, s, sx, sy, tint); break;
    case Blend::Add: blendTintedRows<Blend::Add>(t, r, s, sx, sy, tint); break;
    case Blend::Multiply: blendTintedRows<Blend::Multiply>(t, r, s, sx, sy, tint); break;
    case Blend::Premultiplied: break; // (above)
    }
    return true;
}

} // namespace platform
