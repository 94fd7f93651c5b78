// Whole runs between A8R8G8B8 and the formats that pack, drop or share its channels: from A8R8G8B8 to A1R5G5B5,
// A4R4G4B4 and R8G8B8, and from R8G8B8 and L8 to A8R8G8B8.
//
// Each run converts blocks of pixels with SSE2, then the pixels left over one word at a time; without SSE2 the
// word loop does the whole run. Both give the bytes of ConvertPixel.
#include "OrnaPixelRuns.h"
#include "OrnaSse2Pixels.h"

#include <cstdint>
#include <cstring>

namespace Orna::PixelRuns {

// The shifts below take blue as the lowest byte of a word and alpha as the highest, which holds
// for pixels stored blue first only in this byte order.
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the runs read and write pixels as little-endian words");

namespace {

// Through memcpy, because a pixel may start at any address, and three-byte pixels often start at
// an odd one.
std::uint32_t Load32(const unsigned char* Src)
{
    std::uint32_t word;
    std::memcpy(&word, Src, 4);
    return word;
}

void Store32(std::uint32_t Word, unsigned char* Dest)
{
    std::memcpy(Dest, &Word, 4);
}

// Only the low 16 bits of Word are written.
void Store16(std::uint32_t Word, unsigned char* Dest)
{
    const std::uint16_t half = static_cast<std::uint16_t>(Word);
    std::memcpy(Dest, &half, 2);
}

// 0xAARRGGBB to the 16-bit word of each format.
std::uint32_t ToA1R5G5B5(std::uint32_t Pixel)
{
    // Each channel keeps its top five bits, cut and not rounded, and alpha becomes 1 from 128 up.
    // 0xFF804020 gives 0x8000 | 0x4000 | 0x0100 | 0x0004 = 0xC104.
    return (Pixel >> 16 & 0x8000) | (Pixel >> 9 & 0x7C00) | (Pixel >> 6 & 0x03E0) | (Pixel >> 3 & 0x001F);
}

std::uint32_t ToA4R4G4B4(std::uint32_t Pixel)
{
    // The top four bits of each channel: 0xFF804020 gives 0xF842.
    return (Pixel >> 16 & 0xF000) | (Pixel >> 12 & 0x0F00) | (Pixel >> 8 & 0x00F0) | (Pixel >> 4 & 0x000F);
}

template <std::uint32_t (*Pack)(std::uint32_t)>
void PackWords(const unsigned char* Src, unsigned char* Dest, std::size_t Count)
{
    for (std::size_t i = 0; i < Count; ++i)
        Store16(Pack(Load32(Src + 4 * i)), Dest + 2 * i);
}

void DropAlphaWords(const unsigned char* Src, unsigned char* Dest, std::size_t Count)
{
    // Four pixels shrink to twelve bytes, written as one word of eight bytes and one of four, so
    // nothing is written past the last pixel.
    for (; Count >= 4; Count -= 4, Src += 16, Dest += 12)
    {
        const std::uint64_t p0 = Load32(Src) & 0xFFFFFF, p1 = Load32(Src + 4) & 0xFFFFFF;
        const std::uint64_t p2 = Load32(Src + 8) & 0xFFFFFF, p3 = Load32(Src + 12) & 0xFFFFFF;
        // The third pixel straddles the two words: its blue and green end this one, while its red
        // is shifted out at the top and comes back below as p2 >> 16.
        const std::uint64_t low = p0 | p1 << 24 | p2 << 48;
        std::memcpy(Dest, &low, 8);
        Store32(static_cast<std::uint32_t>(p2 >> 16 | p3 << 8), Dest + 8);
    }
    for (std::size_t i = 0; i < Count; ++i)
        std::memcpy(Dest + 3 * i, Src + 4 * i, 3);
}

void AddAlphaWords(const unsigned char* Src, unsigned char* Dest, std::size_t Count)
{
    for (; Count >= 4; Count -= 4, Src += 12, Dest += 16)
    {
        // Twelve bytes hold four pixels: w0 is B0 G0 R0 B1, w1 is G1 R1 B2 G2 and w2 is R2 B3 G3
        // R3. Each output word gathers its three colour bytes at the bottom; whatever part of the
        // next pixel lands in the top byte is covered by the opaque alpha.
        const std::uint32_t w0 = Load32(Src), w1 = Load32(Src + 4), w2 = Load32(Src + 8);
        Store32(w0 | 0xFF000000, Dest);
        Store32(w0 >> 24 | w1 << 8 | 0xFF000000, Dest + 4);
        Store32(w1 >> 16 | w2 << 16 | 0xFF000000, Dest + 8);
        Store32(w2 >> 8 | 0xFF000000, Dest + 12);
    }
    // The last pixels are copied by three bytes, since a four-byte load would read past the end of
    // the source.
    for (std::size_t i = 0; i < Count; ++i)
    {
        std::memcpy(Dest + 4 * i, Src + 3 * i, 3);
        Dest[4 * i + 3] = 0xFF;
    }
}

void SpreadGreyWords(const unsigned char* Src, unsigned char* Dest, std::size_t Count)
{
    // The multiplication repeats the grey in blue, green and red: 0x80 becomes 0x808080, and with
    // the alpha 0xFF808080.
    for (std::size_t i = 0; i < Count; ++i)
        Store32(Src[i] * 0x010101u | 0xFF000000, Dest + 4 * i);
}

#if defined(__SSE2__)

using namespace Sse2;

// Four pixels' words in the low halves of 32-bit lanes, as signed 16-bit values so that packing keeps them.
__m128i PackA1R5G5B5(__m128i Pixels)
{
    const __m128i blue = _mm_and_si128(_mm_srli_epi32(Pixels, 3), _mm_set1_epi32(0x001F));
    const __m128i green = _mm_and_si128(_mm_srli_epi32(Pixels, 6), _mm_set1_epi32(0x03E0));
    const __m128i red = _mm_and_si128(_mm_srli_epi32(Pixels, 9), _mm_set1_epi32(0x7C00));
    const __m128i alpha = _mm_and_si128(_mm_srli_epi32(Pixels, 16), _mm_set1_epi32(0x8000));
    const __m128i word = _mm_or_si128(_mm_or_si128(blue, green), _mm_or_si128(red, alpha));
    // The pack in PackRun saturates to signed 16 bits, so a word of 0x8000 taken as 32768 would
    // come out as 0x7FFF. Moved up and back with its sign it is -32768, which packs to the bits
    // 0x8000.
    return _mm_srai_epi32(_mm_slli_epi32(word, 16), 16);
}

__m128i PackA4R4G4B4(__m128i Pixels)
{
    const __m128i blue = _mm_and_si128(_mm_srli_epi32(Pixels, 4), _mm_set1_epi32(0x000F));
    const __m128i green = _mm_and_si128(_mm_srli_epi32(Pixels, 8), _mm_set1_epi32(0x00F0));
    const __m128i red = _mm_and_si128(_mm_srli_epi32(Pixels, 12), _mm_set1_epi32(0x0F00));
    const __m128i alpha = _mm_and_si128(_mm_srli_epi32(Pixels, 16), _mm_set1_epi32(0xF000));
    const __m128i word = _mm_or_si128(_mm_or_si128(blue, green), _mm_or_si128(red, alpha));
    // Needed here for every pixel whose alpha is 128 or more, as its word has the top bit set.
    return _mm_srai_epi32(_mm_slli_epi32(word, 16), 16);
}

// Eight pixels a step.
template <__m128i (*Pack)(__m128i), std::uint32_t (*PackWord)(std::uint32_t)>
void PackRun(const unsigned char* Src, unsigned char* Dest, std::size_t Count)
{
    // Pack and PackWord must belong to the same format: the first converts the blocks, the second
    // the last seven pixels or fewer.
    for (; Count >= 8; Count -= 8, Src += 32, Dest += 16)
        Store128(_mm_packs_epi32(Pack(Load128(Src)), Pack(Load128(Src + 16))), Dest);
    PackWords<PackWord>(Src, Dest, Count);
}

// Sixteen pixels a step: 64 bytes in, 48 out.
void DropAlphaRun(const unsigned char* Src, unsigned char* Dest, std::size_t Count)
{
    for (; Count >= 16; Count -= 16, Src += 64, Dest += 48)
    {
        // Each register now has its twelve colour bytes first and four zero bytes after them, so
        // shifted neighbours can be joined with a plain OR.
        const __m128i c0 = CloseColours(Load128(Src)), c1 = CloseColours(Load128(Src + 16));
        const __m128i c2 = CloseColours(Load128(Src + 32)), c3 = CloseColours(Load128(Src + 48));
        // The 48 bytes are cut into three stores: c0 with the first 4 bytes of c1, then the other
        // 8 of c1 with the first 8 of c2, then the last 4 of c2 with all of c3.
        Store128(_mm_or_si128(c0, _mm_slli_si128(c1, 12)), Dest);
        Store128(_mm_or_si128(_mm_srli_si128(c1, 4), _mm_slli_si128(c2, 8)), Dest + 16);
        Store128(_mm_or_si128(_mm_srli_si128(c2, 8), _mm_slli_si128(c3, 4)), Dest + 32);
    }
    // At most 15 pixels are left; the word loop takes them by fours and then singly.
    DropAlphaWords(Src, Dest, Count);
}

// Sixteen pixels a step: 48 bytes in, 64 out.
void AddAlphaRun(const unsigned char* Src, unsigned char* Dest, std::size_t Count)
{
    for (; Count >= 16; Count -= 16, Src += 48, Dest += 64)
    {
        __m128i pixels[4];
        // LoadColours reads exactly the 48 bytes of this step and has already set the alphas to
        // 0xFF.
        LoadColours(Src, pixels);
        for (int i = 0; i < 4; ++i)
            Store128(pixels[i], Dest + 16 * i);
    }
    AddAlphaWords(Src, Dest, Count);
}

// Sixteen pixels a step: each grey byte doubles to a word, and pairs with the word of grey and opaque alpha.
void SpreadGreyRun(const unsigned char* Src, unsigned char* Dest, std::size_t Count)
{
    const __m128i opaque = _mm_set1_epi8(static_cast<char>(0xFF));
    for (; Count >= 16; Count -= 16, Src += 16, Dest += 64)
    {
        const __m128i grey = Load128(Src);
        // For a grey g these hold the pairs g g and g FF; interleaving them by 16 bits gives g g g
        // FF, one opaque pixel. Index 0 covers the first eight pixels and index 1 the last eight,
        // hence the 32 bytes between the halves at Dest.
        const __m128i blueGreen[2] = {_mm_unpacklo_epi8(grey, grey), _mm_unpackhi_epi8(grey, grey)};
        const __m128i redAlpha[2] = {_mm_unpacklo_epi8(grey, opaque), _mm_unpackhi_epi8(grey, opaque)};
        for (int half = 0; half < 2; ++half)
        {
            Store128(_mm_unpacklo_epi16(blueGreen[half], redAlpha[half]), Dest + 32 * half);
            Store128(_mm_unpackhi_epi16(blueGreen[half], redAlpha[half]), Dest + 32 * half + 16);
        }
    }
    SpreadGreyWords(Src, Dest, Count);
}

#endif

} // namespace

// This specialisation and those below are declared in OrnaPixelRuns.h, which lets the table of
// FindRuns refer to them and not to the general template. A new one needs its declaration there
// too.
template <>
void ConvertRun<PXF_A8R8G8B8, PXF_A1R5G5B5>(const unsigned char* Src, unsigned char* Dest, std::size_t Count)
{
#if defined(__SSE2__)
    PackRun<PackA1R5G5B5, ToA1R5G5B5>(Src, Dest, Count);
#else
    PackWords<ToA1R5G5B5>(Src, Dest, Count);
#endif
}

template <>
void ConvertRun<PXF_A8R8G8B8, PXF_A4R4G4B4>(const unsigned char* Src, unsigned char* Dest, std::size_t Count)
{
#if defined(__SSE2__)
    PackRun<PackA4R4G4B4, ToA4R4G4B4>(Src, Dest, Count);
#else
    PackWords<ToA4R4G4B4>(Src, Dest, Count);
#endif
}

template <>
void ConvertRun<PXF_A8R8G8B8, PXF_R8G8B8>(const unsigned char* Src, unsigned char* Dest, std::size_t Count)
{
#if defined(__SSE2__)
    DropAlphaRun(Src, Dest, Count);
#else
    DropAlphaWords(Src, Dest, Count);
#endif
}

template <>
void ConvertRun<PXF_R8G8B8, PXF_A8R8G8B8>(const unsigned char* Src, unsigned char* Dest, std::size_t Count)
{
#if defined(__SSE2__)
    AddAlphaRun(Src, Dest, Count);
#else
    AddAlphaWords(Src, Dest, Count);
#endif
}

template <>
void ConvertRun<PXF_L8, PXF_A8R8G8B8>(const unsigned char* Src, unsigned char* Dest, std::size_t Count)
{
#if defined(__SSE2__)
    SpreadGreyRun(Src, Dest, Count);
#else
    SpreadGreyWords(Src, Dest, Count);
#endif
}

} // namespace Orna::PixelRuns
