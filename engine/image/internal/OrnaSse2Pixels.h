// SSE2 helpers of the whole-image runs: unaligned 16-byte loads and stores, and the moves between pixels of
// three bytes (R8G8B8) and pixels of four (A8R8G8B8) that SSE2, which cannot shuffle bytes, does with shifts and
// masks. Only for machines with SSE2 (every x86-64); the runs have word loops for the others.
#pragma once

#if defined(__SSE2__)

#include <emmintrin.h>

namespace Orna::PixelRuns::Sse2 {

inline __m128i Load128(const unsigned char* Src)
{
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(Src));
}

inline void Store128(__m128i Value, unsigned char* Dest)
{
    _mm_storeu_si128(reinterpret_cast<__m128i*>(Dest), Value);
}

// Four pixels 0x00RRGGBB in 32-bit lanes from the twelve colour bytes at the start of the register (the last four
// bytes are ignored): the second six bytes move to the upper 64-bit lane, then each lane's two pixels open up.
inline __m128i SpreadColours(__m128i Colours)
{
    const __m128i lanes =
        _mm_or_si128(_mm_and_si128(Colours, _mm_set_epi64x(0, 0x0000FFFFFFFFFFFF)),
                     _mm_and_si128(_mm_slli_si128(Colours, 2), _mm_set_epi64x(0x0000FFFFFFFFFFFF, 0)));
    return _mm_or_si128(_mm_and_si128(lanes, _mm_set1_epi64x(0x0000000000FFFFFF)),
                        _mm_and_si128(_mm_slli_epi64(lanes, 8), _mm_set1_epi64x(0x00FFFFFF00000000)));
}

// The inverse: the twelve colour bytes of four pixels at the start of the register, the last four bytes zero.
inline __m128i CloseColours(__m128i Pixels)
{
    const __m128i lanes = _mm_or_si128(_mm_and_si128(Pixels, _mm_set1_epi64x(0x0000000000FFFFFF)),
                                       _mm_and_si128(_mm_srli_epi64(Pixels, 8), _mm_set1_epi64x(0x0000FFFFFF000000)));
    const __m128i lower = _mm_and_si128(lanes, _mm_set_epi64x(0, 0x0000FFFFFFFFFFFF));
    const __m128i upper =
        _mm_and_si128(_mm_srli_si128(lanes, 2), _mm_set_epi64x(0x00000000FFFFFFFF, ~0x0000FFFFFFFFFFFF));
    return _mm_or_si128(lower, upper);
}

// Sixteen R8G8B8 pixels (48 bytes at Src) as four registers of four 0xFFRRGGBB pixels.
inline void LoadColours(const unsigned char* Src, __m128i (&Pixels)[4])
{
    const __m128i b0 = Load128(Src), b1 = Load128(Src + 16), b2 = Load128(Src + 32);
    const __m128i alpha = _mm_set1_epi32(static_cast<int>(0xFF000000));
    Pixels[0] = _mm_or_si128(SpreadColours(b0), alpha);
    Pixels[1] = _mm_or_si128(SpreadColours(_mm_or_si128(_mm_srli_si128(b0, 12), _mm_slli_si128(b1, 4))), alpha);
    Pixels[2] = _mm_or_si128(SpreadColours(_mm_or_si128(_mm_srli_si128(b1, 8), _mm_slli_si128(b2, 8))), alpha);
    Pixels[3] = _mm_or_si128(SpreadColours(_mm_srli_si128(b2, 4)), alpha);
}

// Sixteen A8R8G8B8 pixels (64 bytes at Src) as four registers of four.
inline void LoadPixels(const unsigned char* Src, __m128i (&Pixels)[4])
{
    for (int i = 0; i < 4; ++i)
        Pixels[i] = Load128(Src + 16 * i);
}

} // namespace Orna::PixelRuns::Sse2

#endif
