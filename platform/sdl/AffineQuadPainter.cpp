#include "platform/sdl/AffineQuadPainter.h"

#include "platform/sdl/BlendRows.h"

#include <algorithm>
#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define FIZZ_AFFINE_AVX2 1
#endif

#include "engine/base/SaturatingInt.h"

namespace platform {

namespace {

constexpr std::uint32_t kRB = 0x00FF00FFu;

// x / 255 for x up to 255 * 255 * 2, in both 16-bit lanes of a packed pair at once.
inline std::uint32_t div255Pair(std::uint32_t x)
{
    x += 0x00800080u;
    return ((x + ((x >> 8) & kRB)) >> 8) & kRB;
}

inline std::uint32_t modulate(std::uint32_t c, std::uint32_t m)
{
    const std::uint32_t rb =
        div255Pair((c & 0xFFu) * (m & 0xFFu) | (((c >> 16) & 0xFFu) * ((m >> 16) & 0xFFu)) << 16);
    const std::uint32_t ag =
        div255Pair(((c >> 8) & 0xFFu) * ((m >> 8) & 0xFFu) | ((c >> 24) * (m >> 24)) << 16);
    return rb | (ag << 8);
}

using Blend = AffineQuadPainter::Blend;

template <Blend B> inline void blendOne(std::uint32_t& d, std::uint32_t s)
{
    const std::uint32_t a = s >> 24;
    if constexpr (B == Blend::Opaque) {
        d = s;
    } else if constexpr (B == Blend::Normal) {
        if (a == 0) return;
        if (a == 255) {
            d = s;
            return;
        }
        const std::uint32_t na = 255 - a;
        const std::uint32_t rb = div255Pair((s & kRB) * a + (d & kRB) * na);
        const std::uint32_t g = div255Pair(((s >> 8) & 0xFFu) * a + ((d >> 8) & 0xFFu) * na);
        const std::uint32_t da = a + div255Pair((d >> 24) * na);
        d = rb | (g << 8) | (da << 24);
    } else if constexpr (B == Blend::Add) {
        if (a == 0) return;
        const std::uint32_t add = div255Pair((s & kRB) * a) | (div255Pair(((s >> 8) & 0xFFu) * a) << 8);
        std::uint32_t out = d & 0xFF000000u;
        for (int shift = 0; shift < 24; shift += 8) {
            const std::uint32_t c = ((d >> shift) & 0xFFu) + ((add >> shift) & 0xFFu);
            out |= std::min(c, 255u) << shift;
        }
        d = out;
    } else {
        const std::uint32_t rb =
            div255Pair((s & 0xFFu) * (d & 0xFFu) | (((s >> 16) & 0xFFu) * ((d >> 16) & 0xFFu)) << 16);
        const std::uint32_t g = div255Pair(((s >> 8) & 0xFFu) * ((d >> 8) & 0xFFu));
        d = (d & 0xFF000000u) | rb | (g << 8);
    }
}

// blendOne<Normal> over a row of texels, four pixels at a time where SSE2 is there.
void blendNormalRow(std::uint32_t* out, const std::uint32_t* in, int n)
{
    int x = 0;
#if defined(__SSE2__)
    const __m128i ff = _mm_set1_epi16(255), half = _mm_set1_epi16(128);
    const __m128i colourLanes = _mm_set_epi16(0, -1, -1, -1, 0, -1, -1, -1);
    const __m128i alphaLane = _mm_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0);
    x = blendRowsOfFour(out, in, n, [&](__m128i s16, __m128i d16) {
        const __m128i a = alphaInEveryLane(s16);
        // Colour: (s * a + d * (255 - a)) / 255 rounded; alpha: a + d * (255 - a) / 255.
        __m128i t = _mm_add_epi16(_mm_mullo_epi16(s16, _mm_and_si128(a, colourLanes)),
                                  _mm_mullo_epi16(d16, _mm_sub_epi16(ff, a)));
        t = _mm_add_epi16(t, half);
        t = _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
        return _mm_add_epi16(t, _mm_and_si128(a, alphaLane));
    });
#endif
    for (; x < n; ++x) blendOne<Blend::Normal>(out[x], in[x]);
}

// Asks for the texel `at` words on from `texels`: a hint, which may point outside them.
inline void prefetch(const std::uint32_t* texels, std::ptrdiff_t at)
{
#if defined(__SSE2__)
    const std::uintptr_t p = reinterpret_cast<std::uintptr_t>(texels) + std::uintptr_t(at) * 4u;
    _mm_prefetch(reinterpret_cast<const char*>(p), _MM_HINT_T0);
#else
    (void)texels;
    (void)at;
#endif
}

#if defined(FIZZ_AFFINE_AVX2)
bool gWide = cpuHasAvx2();

// blendNormalRow's blend of two pixels in 16-bit lanes, on four pixels.
__attribute__((target("avx2"))) inline __m256i blendNormalPairsAvx2(__m256i s16, __m256i d16)
{
    const __m256i ff = _mm256_set1_epi16(255), half = _mm256_set1_epi16(128);
    const __m256i colourLanes = _mm256_set1_epi64x(0x0000FFFFFFFFFFFFll);
    const __m256i alphaLane = _mm256_set1_epi64x(std::int64_t(0xFFFF000000000000ull));
    __m256i a = _mm256_shufflelo_epi16(s16, _MM_SHUFFLE(3, 3, 3, 3));
    a = _mm256_shufflehi_epi16(a, _MM_SHUFFLE(3, 3, 3, 3));
    __m256i t = _mm256_add_epi16(_mm256_mullo_epi16(s16, _mm256_and_si256(a, colourLanes)),
                                 _mm256_mullo_epi16(d16, _mm256_sub_epi16(ff, a)));
    t = _mm256_add_epi16(t, half);
    t = _mm256_srli_epi16(_mm256_add_epi16(t, _mm256_srli_epi16(t, 8)), 8);
    return _mm256_add_epi16(t, _mm256_and_si256(a, alphaLane));
}

// blendNormalRow eight pixels at a time, in the same arithmetic (and the same skips of
// all-clear and all-opaque groups); the rest of the row goes to blendNormalRow.
__attribute__((target("avx2"))) void blendNormalRowAvx2(std::uint32_t* out, const std::uint32_t* in, int n)
{
    const __m256i zero = _mm256_setzero_si256();
    const __m256i alphaMask = _mm256_set1_epi32(int(0xFF000000u));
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
        // (unpack and pack work within each 128-bit half, so the pixels stay in order)
        const __m256i lo = blendNormalPairsAvx2(_mm256_unpacklo_epi8(s, zero), _mm256_unpacklo_epi8(d, zero));
        const __m256i hi = blendNormalPairsAvx2(_mm256_unpackhi_epi8(s, zero), _mm256_unpackhi_epi8(d, zero));
        __m256i blended = _mm256_packus_epi16(lo, hi);
        blended = _mm256_blendv_epi8(blended, s, whole);
        blended = _mm256_blendv_epi8(blended, d, none);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + x), blended);
    }
    if (x < n) blendNormalRow(out + x, in + x, n - x);
}

// The unclamped middle of a span, eight texels at a time: run[i..] for as many whole
// groups of eight as fit before b; returns the new i. The index arithmetic is the SSE2
// loop's (row and column in 16-bit lanes times (pitch, 1)). Eight plain loads from the
// indices: on this AMD machine they cost less in play than vpgatherdd.
__attribute__((target("avx2"))) int gatherAvx2(std::uint32_t* run, int i, int b, std::int32_t u32,
                                               std::int32_t v32, std::int32_t du32, std::int32_t dv32,
                                               const std::uint32_t* texels, std::size_t pitch,
                                               std::ptrdiff_t ahead)
{
    const __m256i step = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    const __m256i du8 = _mm256_set1_epi32(8 * du32), dv8 = _mm256_set1_epi32(8 * dv32);
    const __m256i rowMask = _mm256_set1_epi32(int(0xFFFF0000u));
    const __m256i weights = _mm256_set1_epi32(int((std::uint32_t(pitch) << 16) | 1u));
    __m256i uu = _mm256_add_epi32(_mm256_set1_epi32(u32), _mm256_mullo_epi32(step, _mm256_set1_epi32(du32)));
    __m256i vv = _mm256_add_epi32(_mm256_set1_epi32(v32), _mm256_mullo_epi32(step, _mm256_set1_epi32(dv32)));
    const int* base = reinterpret_cast<const int*>(texels);
    for (; i + 8 <= b; i += 8) {
        const __m256i rowCol = _mm256_or_si256(_mm256_and_si256(vv, rowMask), _mm256_srli_epi32(uu, 16));
        const __m256i at = _mm256_madd_epi16(rowCol, weights);
        alignas(32) std::int32_t ix[8];
        _mm256_store_si256(reinterpret_cast<__m256i*>(ix), at);
        for (int k = 0; k < 8; ++k) run[i + k] = std::uint32_t(base[ix[k]]);
        for (int k = 0; k < 8; ++k) prefetch(texels, ix[k] + ahead);
        uu = _mm256_add_epi32(uu, du8);
        vv = _mm256_add_epi32(vv, dv8);
    }
    return i;
}
#endif

// Blends a span's gathered texels: the normal blend a run at a time, the others each.
template <Blend B> inline void blendRun(std::uint32_t* out, const std::uint32_t* in, int n)
{
    if constexpr (B == Blend::Normal) {
#if defined(FIZZ_AFFINE_AVX2)
        if (gWide) {
            blendNormalRowAvx2(out, in, n);
            return;
        }
#endif
        blendNormalRow(out, in, n);
    } else
        for (int i = 0; i < n; ++i) blendOne<B>(out[i], in[i]);
}

// One span of a row: texel (u, v) in 16.16 steps by (du, dv) per pixel, clamped to the frame.
struct Span {
    std::uint32_t* row;
    std::int64_t x0, x1; // inclusive
    std::int64_t u, v, du, dv;
    std::int64_t umin, umax, vmin, vmax;
    // Words from a texel to the one the same pixel takes a few rows down, asked for while
    // this row is painted: a picture's texels are cold after a frame's wait (other programs
    // run on the core), and the rows after find them in the cache.
    std::ptrdiff_t ahead;
};

// std::llround without the call into the maths library (four a row): below 2^52 a value
// less its integer part is exact, so halves go away from zero as there.
inline std::int64_t roundToInt64(double x)
{
    if (!(std::fabs(x) < 4503599627370496.0)) return std::llround(x);
    std::int64_t r = static_cast<std::int64_t>(x);
    const double rest = x - double(r);
    if (rest >= 0.5) ++r;
    else if (rest <= -0.5) --r;
    return r;
}

inline std::int64_t clampTo(std::int64_t x, std::int64_t lo, std::int64_t hi)
{
    return x < lo ? lo : (x > hi ? hi : x);
}

inline std::int64_t floorDiv(std::int64_t a, std::int64_t b)
{
    std::int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

// Narrows [lo, hi] to the steps n where lo <= x + dx * n <= hi holds for [min, max].
inline void within(std::int64_t x, std::int64_t dx, std::int64_t min, std::int64_t max, std::int64_t& lo,
                   std::int64_t& hi)
{
    if (dx == 0) {
        if (x < min || x > max) hi = lo - 1;
        return;
    }
    const std::int64_t a = dx > 0 ? min - x : max - x, b = dx > 0 ? max - x : min - x;
    lo = std::max(lo, -floorDiv(-a, dx)); // ceil(a / dx)
    hi = std::min(hi, floorDiv(b, dx));
}

template <Blend B, bool Tinted>
void paintSpan(const Span& sp, const AffineQuadPainter::Texels& src, std::uint32_t tint)
{
    const std::int64_t u = sp.u, v = sp.v;
    const std::int64_t du = sp.du, dv = sp.dv, umin = sp.umin, umax = sp.umax, vmin = sp.vmin, vmax = sp.vmax;
    const std::uint32_t* texels = src.pixels;
    const std::size_t pitch = std::size_t(src.pitchWords);
    std::uint32_t* out = sp.row + sp.x0;
    const std::int64_t count = sp.x1 - sp.x0 + 1;
    // The steps whose texel lies inside the frame (u and v are linear along the span)
    // need no clamping, and fit 32 bits; the few at the ends are clamped.
    std::int64_t lo = 0, hi = count - 1;
    within(u, du, umin, umax, lo, hi);
    within(v, dv, vmin, vmax, lo, hi);
    if (hi < lo) lo = hi = count; // none inside
    else ++hi;                    // [lo, hi)
    auto clamped = [&](std::int64_t k) {
        return texels[std::size_t(clampTo(v + dv * k, vmin, vmax) >> 16) * pitch +
                      std::size_t(clampTo(u + du * k, umin, umax) >> 16)];
    };
    // The texels are gathered a run at a time and then blended together.
    constexpr int kRun = 64;
    std::uint32_t run[kRun];
    for (std::int64_t k0 = 0; k0 < count; k0 += kRun) {
        const int n = int(std::min<std::int64_t>(count - k0, kRun));
        const int a = int(std::clamp<std::int64_t>(lo - k0, 0, n)),
                  b = int(std::clamp<std::int64_t>(hi - k0, a, n));
        for (int i = 0; i < a; ++i) run[i] = clamped(k0 + i);
        std::int32_t u32 = std::int32_t(u + du * (k0 + a)), v32 = std::int32_t(v + dv * (k0 + a));
        const std::int32_t du32 = std::int32_t(du), dv32 = std::int32_t(dv);
        int i = a;
#if defined(FIZZ_AFFINE_AVX2)
        if (gWide && pitch < 32768 && b - a >= 8) {
            i = gatherAvx2(run, i, b, u32, v32, du32, dv32, texels, pitch, sp.ahead);
            u32 += (i - a) * du32;
            v32 += (i - a) * dv32;
        }
#endif
#if defined(__SSE2__)
        if (pitch < 32768 && b - i >= 4) {
            // Four texel indices at once: each texel's row and column (below 32768 inside the
            // frame) side by side in 16-bit lanes, times (pitch, 1) summed pairwise.
            const __m128i du4 = _mm_set1_epi32(4 * du32), dv4 = _mm_set1_epi32(4 * dv32);
            const __m128i rowMask = _mm_set1_epi32(int(0xFFFF0000u));
            const __m128i weights = _mm_set1_epi32(int((std::uint32_t(pitch) << 16) | 1u));
            __m128i uu = _mm_setr_epi32(u32, u32 + du32, u32 + 2 * du32, u32 + 3 * du32);
            __m128i vv = _mm_setr_epi32(v32, v32 + dv32, v32 + 2 * dv32, v32 + 3 * dv32);
            alignas(16) std::int32_t at[4];
            const int i0 = i;
            for (; i + 4 <= b; i += 4) {
                const __m128i rowCol = _mm_or_si128(_mm_and_si128(vv, rowMask), _mm_srli_epi32(uu, 16));
                _mm_store_si128(reinterpret_cast<__m128i*>(at), _mm_madd_epi16(rowCol, weights));
                run[i] = texels[at[0]];
                run[i + 1] = texels[at[1]];
                run[i + 2] = texels[at[2]];
                run[i + 3] = texels[at[3]];
                for (int k = 0; k < 4; ++k) prefetch(texels, at[k] + sp.ahead);
                uu = _mm_add_epi32(uu, du4);
                vv = _mm_add_epi32(vv, dv4);
            }
            u32 += (i - i0) * du32;
            v32 += (i - i0) * dv32;
        }
#endif
        for (; i < b; ++i, u32 += du32, v32 += dv32)
            run[i] = texels[std::size_t(v32 >> 16) * pitch + std::size_t(u32 >> 16)];
        for (int i = b; i < n; ++i) run[i] = clamped(k0 + i);
        if constexpr (Tinted)
            for (int i = 0; i < n; ++i) run[i] = modulate(run[i], tint);
        blendRun<B>(out + k0, run, n);
    }
}

// Narrows a span to the steps whose texel may not be clear: the texel rows it samples
// (clamped to the frame, as paintSpan samples) are a run between those of its ends, and a
// step whose column lies left of every first or right of every last column of that run
// samples a clear texel. False when every step does. (The frame's columns are tx0 to tx1.)
bool trimClearEnds(Span& sp, const AffineQuadPainter::Texels& src, int tx0, int tx1)
{
    constexpr std::int64_t kMaxRows = 16; // (a steep span crosses many rows: left as it is)
    const std::int64_t steps = sp.x1 - sp.x0;
    const std::int64_t va = clampTo(sp.v, sp.vmin, sp.vmax) >> 16;
    const std::int64_t vb = clampTo(sp.v + sp.dv * steps, sp.vmin, sp.vmax) >> 16;
    const std::int64_t r0 = std::min(va, vb), r1 = std::max(va, vb);
    if (r1 - r0 >= kMaxRows) return true;
    std::int64_t first = tx1 + 1, last = tx0 - 1;
    for (std::int64_t r = r0; r <= r1; ++r) {
        first = std::min<std::int64_t>(first, src.rowFirst[r]);
        last = std::max<std::int64_t>(last, src.rowLast[r]);
    }
    if (first > last) return false;
    // A step beyond the frame samples its edge column: no bound on a side whose edge
    // column is not clear.
    constexpr std::int64_t kFar = std::int64_t(1) << 60;
    const std::int64_t umin = first > tx0 ? first << 16 : -kFar;
    const std::int64_t umax = last < tx1 ? (last << 16) | 0xFFFF : kFar;
    std::int64_t lo = 0, hi = steps;
    within(sp.u, sp.du, umin, umax, lo, hi);
    if (hi < lo) return false;
    sp.u += sp.du * lo;
    sp.v += sp.dv * lo;
    sp.x1 = sp.x0 + hi;
    sp.x0 += lo;
    return true;
}

template <Blend B> void paintSolid(std::uint32_t* row, std::int64_t x0, std::int64_t x1, std::uint32_t colour)
{
    for (std::int64_t x = x0; x <= x1; ++x) blendOne<B>(row[x], colour);
}

template <Blend B> void paintSpanAny(const Span& sp, const AffineQuadPainter::Texels& src, std::uint32_t tint)
{
    if (!src.pixels) paintSolid<B>(sp.row, sp.x0, sp.x1, tint);
    else if (tint == 0xFFFFFFFFu) paintSpan<B, false>(sp, src, tint);
    else paintSpan<B, true>(sp, src, tint);
}

} // namespace

void AffineQuadPainter::setWideLoops(bool on)
{
#if defined(FIZZ_AFFINE_AVX2)
    gWide = on && cpuHasAvx2();
#else
    (void)on;
#endif
}

bool AffineQuadPainter::paint(const Pixels& target, const Clip& clip, const Texels& source, const Corner c[4],
                              std::uint32_t tint, Blend blend)
{
    const float ex = c[1].x - c[0].x, ey = c[1].y - c[0].y; // along s
    const float fx = c[3].x - c[0].x, fy = c[3].y - c[0].y; // along t
    const float tol = 0.01f * (std::fabs(ex) + std::fabs(ey) + std::fabs(fx) + std::fabs(fy) + 1.0f);
    if (std::fabs(c[0].x + c[2].x - c[1].x - c[3].x) > tol ||
        std::fabs(c[0].y + c[2].y - c[1].y - c[3].y) > tol)
        return false;
    const float det = ex * fy - ey * fx;
    if (std::fabs(det) < 1e-6f) return true; // no area: nothing to draw
    if (source.pixels && (source.width <= 0 || source.height <= 0)) return true;

    // s and t per pixel centre, and the texel the centre maps to, are linear in x and y.
    const float dsx = fy / det, dsy = -fx / det;
    const float dtx = -ey / det, dty = ex / det;
    const float du_s = c[1].u - c[0].u, du_t = c[3].u - c[0].u;
    const float dv_s = c[1].v - c[0].v, dv_t = c[3].v - c[0].v;

    // The frame's own texels: samples are clamped inside them.
    float umin = c[0].u, umax = c[0].u, vmin = c[0].v, vmax = c[0].v;
    float xmin = c[0].x, xmax = c[0].x, ymin = c[0].y, ymax = c[0].y;
    for (int i = 1; i < 4; ++i) {
        umin = std::min(umin, c[i].u);
        umax = std::max(umax, c[i].u);
        vmin = std::min(vmin, c[i].v);
        vmax = std::max(vmax, c[i].v);
        xmin = std::min(xmin, c[i].x);
        xmax = std::max(xmax, c[i].x);
        ymin = std::min(ymin, c[i].y);
        ymax = std::max(ymax, c[i].y);
    }
    int tx0 = 0, ty0 = 0, tx1 = 0, ty1 = 0;
    if (source.pixels) {
        tx0 = std::clamp(engine::saturatingRound(umin), 0, source.width - 1);
        ty0 = std::clamp(engine::saturatingRound(vmin), 0, source.height - 1);
        tx1 = std::clamp(engine::saturatingRound(umax) - 1, tx0, source.width - 1);
        ty1 = std::clamp(engine::saturatingRound(vmax) - 1, ty0, source.height - 1);
    }

    const int cx0 = std::max({clip.x0, 0, engine::saturatingFloor(xmin)});
    const int cx1 = std::min({clip.x1, target.width, engine::saturatingCeil(xmax) + 1});
    const int cy0 = std::max({clip.y0, 0, engine::saturatingFloor(ymin)});
    const int cy1 = std::min({clip.y1, target.height, engine::saturatingCeil(ymax) + 1});
    if (cx0 >= cx1 || cy0 >= cy1) return true;

    // Fixed point, so that a pixel's values are exact integers of its x and y: stepping
    // along a span gives the same numbers wherever the clip makes the span start.
    constexpr double kOne = 4294967296.0; // s and t: 32 fraction bits
    constexpr double kTexel = 65536.0;    // u and v: 16 fraction bits
    const std::int64_t DS = std::llround(double(dsx) * kOne), DT = std::llround(double(dtx) * kOne);
    const double dux = double(dsx) * du_s + double(dtx) * du_t, dvx = double(dsx) * dv_s + double(dtx) * dv_t;
    const std::int64_t DU = std::llround(dux * kTexel), DV = std::llround(dvx * kTexel);
    const std::int64_t umin16 = std::int64_t(tx0) << 16, umax16 = std::int64_t(tx1) << 16;
    const std::int64_t vmin16 = std::int64_t(ty0) << 16, vmax16 = std::int64_t(ty1) << 16;
    const std::int64_t one = std::int64_t(1) << 32;
    // Two rows ahead: enough to hide a miss to memory, and near enough that the lines
    // stay in the cache until the row takes them.
    constexpr double kAheadRows = 2;
    const double duy = double(dsy) * du_s + double(dty) * du_t, dvy = double(dsy) * dv_s + double(dty) * dv_t;
    const std::ptrdiff_t ahead = std::ptrdiff_t(std::llround(kAheadRows * dvy)) * source.pitchWords +
                                 std::ptrdiff_t(std::llround(kAheadRows * duy));
    // The x range where 0 <= v0 + k * x < one.
    auto span = [one](std::int64_t v0, std::int64_t k, std::int64_t& lo, std::int64_t& hi) {
        auto floorDiv = [](std::int64_t a, std::int64_t b) {
            std::int64_t q = a / b;
            if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
            return q;
        };
        if (k == 0) {
            if (v0 < 0 || v0 >= one) hi = lo - 1;
            return;
        }
        std::int64_t a, b; // inclusive
        if (k > 0) {
            a = -floorDiv(v0, k); // ceil(-v0 / k)
            b = floorDiv(one - 1 - v0, k);
        } else {
            a = -floorDiv(v0 - (one - 1), k); // ceil((one - 1 - v0) / k)
            b = floorDiv(-v0, k);
        }
        lo = std::max(lo, a);
        hi = std::min(hi, b);
    };
    auto paintRow = [&](const Span& sp) {
        switch (blend) {
        case Blend::Normal: paintSpanAny<Blend::Normal>(sp, source, tint); break;
        case Blend::Add: paintSpanAny<Blend::Add>(sp, source, tint); break;
        case Blend::Multiply: paintSpanAny<Blend::Multiply>(sp, source, tint); break;
        case Blend::Opaque: paintSpanAny<Blend::Opaque>(sp, source, tint); break;
        }
    };
    // (A clear texel changes nothing in these blends, in any tint.)
    const bool trimClear =
        source.pixels && source.rowFirst && source.rowLast && (blend == Blend::Normal || blend == Blend::Add);
    for (int y = cy0; y < cy1; ++y) {
        const double dy = double(y) + 0.5 - double(c[0].y);
        const double dx0 = 0.5 - double(c[0].x);
        const double s0 = dx0 * dsx + dy * dsy, t0 = dx0 * dtx + dy * dty;
        const std::int64_t S0 = roundToInt64(s0 * kOne), T0 = roundToInt64(t0 * kOne);
        std::int64_t lo = cx0, hi = cx1 - 1;
        span(S0, DS, lo, hi);
        span(T0, DT, lo, hi);
        if (hi < lo) continue;
        // The texel under the pixel centre (nearest, as SDL's software renderer samples).
        const double u0 = double(c[0].u) + s0 * du_s + t0 * du_t;
        const double v0 = double(c[0].v) + s0 * dv_s + t0 * dv_t;
        Span sp{target.pixels + std::size_t(y) * std::size_t(target.pitchWords),
                lo,
                hi,
                roundToInt64(u0 * kTexel) + DU * lo,
                roundToInt64(v0 * kTexel) + DV * lo,
                DU,
                DV,
                umin16,
                umax16,
                vmin16,
                vmax16,
                ahead};
        if (trimClear && !trimClearEnds(sp, source, tx0, tx1)) continue;
        paintRow(sp);
    }
    return true;
}

} // namespace platform
