// Whole runs from A8R8G8B8 and R8G8B8 to the luminance formats L8 and A8L8, with exactly the rule's results.
//
// The rule (PixelChannels::Luminance) evaluates 0.30 R + 0.59 G + 0.11 B in double precision and truncates it. Where
// 100 does not divide 30 R + 59 G + 11 B, the doubles lie far closer to the exact value than to the next integer,
// so the rule gives the integer quotient of that sum by 100; where 100 divides it, the doubles may land just below
// the exact quotient and the rule gives one less. So with SSE2, eight pixels at a time take the integer quotient
// when none of their sums is a multiple of 100 (most pixels of most pictures), and otherwise evaluate the rule
// itself in packed doubles: the same operations in the same order. The pixels after the last sixteen, and whole
// runs without SSE2, go through ConvertPixel.
#include "OrnaPixelRuns.h"
#include "OrnaSse2Pixels.h"

namespace Orna::PixelRuns {

namespace {

template <TPixelFormat SrcFmt, TPixelFormat DestFmt>
void ConvertEachPixel(const unsigned char* Src, unsigned char* Dest, std::size_t Count)
{
    for (std::size_t i = 0; i < Count; ++i)
        ConvertPixel<SrcFmt, DestFmt>(Src + i * GetBytesPerPixel(SrcFmt), Dest + i * GetBytesPerPixel(DestFmt));
}

#if defined(__SSE2__)

using namespace Sse2;

// The sum divided by 100, by a multiplication that is exact for every sum up to 43 690: (sum * 5243) >> 19, the
// high half of the 16-bit product shifted by three more.
constexpr short QUOTIENT_FACTOR = 5243;
constexpr int QUOTIENT_SHIFT = 3;

// 30 R + 59 G + 11 B of four 0xAARRGGBB pixels, in 32-bit lanes: blue and red, then green and alpha, form pairs of
// 16-bit lanes that one multiply-add each weighs.
__m128i WeightedSums(__m128i Pixels)
{
    const __m128i blueRed = _mm_and_si128(Pixels, _mm_set1_epi32(0x00FF00FF));
    const __m128i greenAlpha = _mm_and_si128(_mm_srli_epi32(Pixels, 8), _mm_set1_epi32(0x00FF00FF));
    return _mm_add_epi32(_mm_madd_epi16(blueRed, _mm_set1_epi32(30 << 16 | 11)),
                         _mm_madd_epi16(greenAlpha, _mm_set1_epi32(59)));
}

__m128i Channel(__m128i Pixels, int Shift)
{
    return _mm_and_si128(_mm_srli_epi32(Pixels, Shift), _mm_set1_epi32(0xFF));
}

// The rule for the pixels of the two lower 32-bit lanes, into the two lower lanes.
__m128i RuleOfTwo(__m128i R, __m128i G, __m128i B)
{
    const __m128d red = _mm_mul_pd(_mm_set1_pd(0.30), _mm_cvtepi32_pd(R));
    const __m128d green = _mm_mul_pd(_mm_set1_pd(0.59), _mm_cvtepi32_pd(G));
    const __m128d blue = _mm_mul_pd(_mm_set1_pd(0.11), _mm_cvtepi32_pd(B));
    return _mm_cvttpd_epi32(_mm_add_pd(_mm_add_pd(red, green), blue));
}

__m128i RuleOfFour(__m128i Pixels)
{
    const __m128i R = Channel(Pixels, 16), G = Channel(Pixels, 8), B = Channel(Pixels, 0);
    return _mm_unpacklo_epi64(RuleOfTwo(R, G, B),
                              RuleOfTwo(_mm_srli_si128(R, 8), _mm_srli_si128(G, 8), _mm_srli_si128(B, 8)));
}

// The luminances of eight pixels, in 16-bit lanes.
__m128i Luminances(__m128i Pixels0, __m128i Pixels1)
{
    const __m128i sums = _mm_packs_epi32(WeightedSums(Pixels0), WeightedSums(Pixels1));
    const __m128i quotients = _mm_srli_epi16(_mm_mulhi_epu16(sums, _mm_set1_epi16(QUOTIENT_FACTOR)), QUOTIENT_SHIFT);
    const __m128i exact = _mm_cmpeq_epi16(sums, _mm_mullo_epi16(quotients, _mm_set1_epi16(100)));
    if (_mm_movemask_epi8(exact) == 0)
        return quotients;
    return _mm_packs_epi32(RuleOfFour(Pixels0), RuleOfFour(Pixels1));
}

// The alphas of eight pixels, in 16-bit lanes.
__m128i Alphas(__m128i Pixels0, __m128i Pixels1)
{
    return _mm_packs_epi32(_mm_srli_epi32(Pixels0, 24), _mm_srli_epi32(Pixels1, 24));
}

// Sixteen pixels a step.
template <TPixelFormat SrcFmt, TPixelFormat DestFmt>
void LuminanceRun(const unsigned char* Src, unsigned char* Dest, std::size_t Count)
{
    constexpr std::size_t srcBytes = GetBytesPerPixel(SrcFmt), destBytes = GetBytesPerPixel(DestFmt);
    for (; Count >= 16; Count -= 16, Src += 16 * srcBytes, Dest += 16 * destBytes)
    {
        __m128i pixels[4];
        if constexpr (SrcFmt == PXF_A8R8G8B8)
            LoadPixels(Src, pixels);
        else
            LoadColours(Src, pixels);
        const __m128i low = Luminances(pixels[0], pixels[1]), high = Luminances(pixels[2], pixels[3]);
        if constexpr (DestFmt == PXF_L8)
        {
            Store128(_mm_packus_epi16(low, high), Dest);
        }
        else
        {
            Store128(_mm_or_si128(low, _mm_slli_epi16(Alphas(pixels[0], pixels[1]), 8)), Dest);
            Store128(_mm_or_si128(high, _mm_slli_epi16(Alphas(pixels[2], pixels[3]), 8)), Dest + 16);
        }
    }
    ConvertEachPixel<SrcFmt, DestFmt>(Src, Dest, Count);
}

#else

template <TPixelFormat SrcFmt, TPixelFormat DestFmt>
void LuminanceRun(const unsigned char* Src, unsigned char* Dest, std::size_t Count)
{
    ConvertEachPixel<SrcFmt, DestFmt>(Src, Dest, Count);
}

#endif

} // namespace

template <>
void ConvertRun<PXF_A8R8G8B8, PXF_L8>(const unsigned char* Src, unsigned char* Dest, std::size_t Count)
{
    LuminanceRun<PXF_A8R8G8B8, PXF_L8>(Src, Dest, Count);
}

template <>
void ConvertRun<PXF_A8R8G8B8, PXF_A8L8>(const unsigned char* Src, unsigned char* Dest, std::size_t Count)
{
    LuminanceRun<PXF_A8R8G8B8, PXF_A8L8>(Src, Dest, Count);
}

template <>
void ConvertRun<PXF_R8G8B8, PXF_L8>(const unsigned char* Src, unsigned char* Dest, std::size_t Count)
{
    LuminanceRun<PXF_R8G8B8, PXF_L8>(Src, Dest, Count);
}

template <>
void ConvertRun<PXF_R8G8B8, PXF_A8L8>(const unsigned char* Src, unsigned char* Dest, std::size_t Count)
{
    LuminanceRun<PXF_R8G8B8, PXF_A8L8>(Src, Dest, Count);
}

} // namespace Orna::PixelRuns
