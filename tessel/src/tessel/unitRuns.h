#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tessel::unitRuns {

// How many bytes from the start are ASCII, at most `n`.
inline size_t asciiRun(const uint8_t* bytes, size_t n) {
    size_t i = 0;
#if defined(__SSE2__)
    for (; i + 16 <= n; i += 16) {
        const int mask = _mm_movemask_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i)));
        if (mask != 0)
            return i + size_t(__builtin_ctz(unsigned(mask)));
    }
#endif
    while (i < n && bytes[i] < 0x80)
        ++i;
    return i;
}

// How many UTF-16 units (native order, any alignment) from the start are no surrogate, at
// most `n`.
inline size_t plainUTF16Run(const uint8_t* units, size_t n) {
    size_t i = 0;
#if defined(__SSE2__)
    const __m128i high = _mm_set1_epi16(short(0xF800));
    const __m128i surrogate = _mm_set1_epi16(short(0xD800));
    for (; i + 8 <= n; i += 8) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(units + 2 * i));
        const int mask = _mm_movemask_epi8(_mm_cmpeq_epi16(_mm_and_si128(v, high), surrogate));
        if (mask != 0)
            return i + size_t(__builtin_ctz(unsigned(mask))) / 2;
    }
#endif
    for (; i < n; ++i) {
        char16_t unit;
        std::memcpy(&unit, units + 2 * i, 2);
        if ((unit & 0xF800) == 0xD800)
            break;
    }
    return i;
}

// ASCII bytes widened to UTF-16 units (native order, any alignment).
inline void widenASCII(const uint8_t* bytes, size_t n, uint8_t* units) {
    size_t i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    for (; i + 16 <= n; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(units + 2 * i), _mm_unpacklo_epi8(v, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(units + 2 * i + 16), _mm_unpackhi_epi8(v, zero));
    }
#endif
    for (; i < n; ++i) {
        const char16_t unit = bytes[i];
        std::memcpy(units + 2 * i, &unit, 2);
    }
}

} // namespace tessel::unitRuns
