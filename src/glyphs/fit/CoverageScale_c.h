// Coverage 0..4095 scaled to a writer's 0..max eight pixels at a time, for the bitmap writer and the coverage sweep.
#pragma once

#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>

namespace garnet::fit {

// (v × max + 2047) / 4095 for the eight 16-bit values v (0 to 4095), as bytes
// in the low eight lanes. For max 255 that is ((v + 8) × 4081) >> 16 for
// every v (found and checked by exhaustive search), one multiply for eight;
// other maxima divide as (q + (q >> 12) + 1) >> 12, exact up to
// 4095 × 255 + 2047.
inline __m128i scaleCoverageEight(__m128i v, std::int32_t max)
{
    const __m128i zero = _mm_setzero_si128();
    if (max == 255)
        return _mm_packus_epi16(_mm_mulhi_epu16(_mm_add_epi16(v, _mm_set1_epi16(8)), _mm_set1_epi16(4081)), zero);
    const __m128i one = _mm_set1_epi16(1);
    const __m128i factors = _mm_set1_epi32(std::int32_t(std::uint32_t(2047) << 16 | std::uint32_t(max)));
    const auto divide = [](__m128i q) {
        return _mm_srli_epi32(_mm_add_epi32(_mm_add_epi32(q, _mm_srli_epi32(q, 12)), _mm_set1_epi32(1)), 12);
    };
    const __m128i low = divide(_mm_madd_epi16(_mm_unpacklo_epi16(v, one), factors));
    const __m128i high = divide(_mm_madd_epi16(_mm_unpackhi_epi16(v, one), factors));
    return _mm_packus_epi16(_mm_packs_epi32(low, high), zero);
}

} // namespace garnet::fit
#endif
