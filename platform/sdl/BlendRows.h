#pragma once

// The four-pixel loop shared by the screen's straight copies and the turned-quad painter:
// groups of texels that are all clear are skipped, all opaque are stored as they are, and
// the rest go through the caller's blend of two pixels in 16-bit lanes. The two callers
// differ only in that blend (SDL's copy arithmetic against its triangle arithmetic).

#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace platform {

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
// The build targets plain x86-64: the AVX2 loops are picked once at run time, by this.
inline bool cpuHasAvx2()
{
    __builtin_cpu_init(); // (callers run it among the static constructors)
    return __builtin_cpu_supports("avx2");
}
#endif

#if defined(__SSE2__)
// Blends `in` over `out` four pixels at a time and returns how many pixels it did (a
// multiple of four); the caller blends the rest one by one. `blendPair(s16, d16)` gets two
// source and two target pixels widened to 16-bit lanes and returns their blend the same way.
template <class BlendPair>
inline int blendRowsOfFour(std::uint32_t* out, const std::uint32_t* in, int n, BlendPair blendPair)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i alphaMask = _mm_set1_epi32(int(0xFF000000u));
    int x = 0;
    for (; x + 4 <= n; x += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + x));
        const __m128i alpha = _mm_and_si128(s, alphaMask);
        const __m128i none = _mm_cmpeq_epi32(alpha, zero);
        if (_mm_movemask_epi8(none) == 0xFFFF) continue;
        const __m128i whole = _mm_cmpeq_epi32(alpha, alphaMask);
        if (_mm_movemask_epi8(whole) == 0xFFFF) { // four opaque texels: a plain copy
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), s);
            continue;
        }
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out + x));
        const __m128i lo = blendPair(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero));
        const __m128i hi = blendPair(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero));
        __m128i blended = _mm_packus_epi16(lo, hi);
        blended = _mm_or_si128(_mm_and_si128(whole, s), _mm_andnot_si128(whole, blended));
        blended = _mm_or_si128(_mm_and_si128(none, d), _mm_andnot_si128(none, blended));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), blended);
    }
    return x;
}

// Each pixel's alpha in all four of its 16-bit lanes.
inline __m128i alphaInEveryLane(__m128i px16)
{
    const __m128i a = _mm_shufflelo_epi16(px16, _MM_SHUFFLE(3, 3, 3, 3));
    return _mm_shufflehi_epi16(a, _MM_SHUFFLE(3, 3, 3, 3));
}
#endif

} // namespace platform
