// Bit-for-bit comparison of a run of bytes, for the kept values that hot paths check on every
// read (a transform's pose, a collider's settings): a change from 0 to -0 counts, and NaN equals
// itself.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// Nonzero unless the `Bytes` bytes at `a` are those at `b`. Where the processor compares blocks,
// blocks of 16 bytes and the rest as words of 8; elsewhere words of 8, with one branch either way.
template <std::size_t Bytes>
[[gnu::always_inline]] inline std::uint64_t BytesDifference(const void* a, const void* b) {
    static_assert(Bytes % 8 == 0, "compared as whole words");
    const char* const x = static_cast<const char*>(a);
    const char* const y = static_cast<const char*>(b);
    std::uint64_t difference = 0;
    std::size_t offset = 0;
#if defined(__SSE2__)
    if constexpr (Bytes >= 16) {
        __m128i same = _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(x)),
                                      _mm_loadu_si128(reinterpret_cast<const __m128i*>(y)));
        for (offset = 16; offset + 16 <= Bytes; offset += 16) {
            same = _mm_and_si128(
                same,
                _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(x + offset)),
                               _mm_loadu_si128(reinterpret_cast<const __m128i*>(y + offset))));
        }
        difference = static_cast<std::uint64_t>(_mm_movemask_epi8(same) ^ 0xFFFF);
    }
#endif
    for (; offset < Bytes; offset += 8) {
        std::uint64_t wordX = 0;
        std::uint64_t wordY = 0;
        std::memcpy(&wordX, x + offset, 8);
        std::memcpy(&wordY, y + offset, 8);
        difference |= wordX ^ wordY;
    }
    return difference;
}
