// Whole-image conversions (CImage::CopyImage between formats) against the per-pixel rule, ConvertPixel: at every
// run length around the runs' steps of pixels, and for the luminance formats at every colour.
#include "OrnaTestImages.h"

#include <Orna/OrnaImage.h>
#include <Orna/OrnaPixelUtils.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <sstream>
#include <vector>

using namespace Orna;
using Tests::ImageBytes;
using Tests::PatternImage;

namespace {

const TPixelFormat UNCOMPRESSED[] = {PXF_L8, PXF_A8L8, PXF_A1R5G5B5, PXF_A4R4G4B4, PXF_R8G8B8, PXF_A8R8G8B8};

// Each byte of the converted image against ConvertPixel of the source pixel; names the first pixel that differs
// and counts them.
testing::AssertionResult ConvertsAsEachPixel(const CImage& source, const CImage& converted)
{
    const TPixelFormat from = source.GetFormat(), to = converted.GetFormat();
    const std::vector<unsigned char> sourceBytes = ImageBytes(source), convertedBytes = ImageBytes(converted);
    const std::size_t pixels = sourceBytes.size() / GetBytesPerPixel(from);
    std::size_t differing = 0;
    std::ostringstream first;
    unsigned char expected[4];
    for (std::size_t i = 0; i < pixels; ++i)
    {
        const unsigned char* pixel = sourceBytes.data() + i * GetBytesPerPixel(from);
        ConvertPixel(from, pixel, to, expected);
        if (std::memcmp(expected, convertedBytes.data() + i * GetBytesPerPixel(to), GetBytesPerPixel(to)) == 0)
            continue;
        if (differing++ == 0)
        {
            first << "pixel " << i << " (source bytes";
            for (std::size_t b = 0; b < GetBytesPerPixel(from); ++b)
                first << " " << static_cast<int>(pixel[b]);
            first << ")";
        }
    }
    if (differing == 0)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << FormatToString(from) << " -> " << FormatToString(to) << ": " << differing
                                       << " of " << pixels << " pixels differ, the first " << first.str();
}

// Every colour once, as 4096 x 4096 pixels, each the little-endian word 0xAARRGGBB (its first three bytes for
// R8G8B8) with an alpha that varies too. The luminance runs take the integer quotient of 30 R + 59 G + 11 B by 100
// for eight pixels none of whose sums 100 divides, and evaluate the rule itself otherwise: the colours whose sum it
// does not divide come first, so that each way of the runs meets every colour it can be given.
CImage EveryColour(TPixelFormat format)
{
    std::vector<std::uint32_t> colours;
    colours.reserve(std::size_t(1) << 24);
    for (bool divides : {false, true})
        for (std::uint32_t colour = 0; colour < 1u << 24; ++colour)
        {
            const std::uint32_t sum = 30 * (colour >> 16) + 59 * (colour >> 8 & 0xFF) + 11 * (colour & 0xFF);
            if ((sum % 100 == 0) == divides)
                colours.push_back(colour | (colour * 7 >> 3 & 0xFF) << 24);
        }
    const std::size_t pixelBytes = GetBytesPerPixel(format);
    std::vector<unsigned char> bytes(colours.size() * pixelBytes);
    for (std::size_t i = 0; i < colours.size(); ++i)
        std::memcpy(bytes.data() + i * pixelBytes, &colours[i], pixelBytes);
    return CImage(CVector2<int>(4096, 4096), format, bytes.data());
}

// Every 16-bit word once: 256 x 256 pixels.
CImage EveryWord(TPixelFormat format)
{
    std::vector<unsigned char> bytes;
    for (unsigned int word = 0; word < 1u << 16; ++word)
        bytes.insert(bytes.end(), {static_cast<unsigned char>(word), static_cast<unsigned char>(word >> 8)});
    return CImage(CVector2<int>(256, 256), format, bytes.data());
}

CImage Converted(const CImage& source, TPixelFormat to)
{
    CImage converted(source.GetSize(), to);
    converted.CopyImage(source);
    return converted;
}

} // namespace

TEST(PixelRuns, EveryPairConvertsRunsOfEveryLengthAsEachPixel)
{
    // The runs convert blocks of 8 or 16 pixels and the rest one by one: these lengths cover every rest after
    // zero, one and two blocks.
    for (TPixelFormat from : UNCOMPRESSED)
        for (TPixelFormat to : UNCOMPRESSED)
            for (int length = 1; length <= 48; ++length)
            {
                const CImage source = PatternImage(CVector2<int>(length, 1), from, length);
                ASSERT_TRUE(ConvertsAsEachPixel(source, Converted(source, to))) << "run of " << length;
            }
}

TEST(PixelRuns, LuminanceOfEveryColourIsTheRulesLuminance)
{
    for (TPixelFormat from : {PXF_A8R8G8B8, PXF_R8G8B8})
    {
        const CImage source = EveryColour(from);
        for (TPixelFormat to : {PXF_L8, PXF_A8L8})
            EXPECT_TRUE(ConvertsAsEachPixel(source, Converted(source, to)));
    }
    for (TPixelFormat from : {PXF_A1R5G5B5, PXF_A4R4G4B4})
    {
        const CImage source = EveryWord(from);
        for (TPixelFormat to : {PXF_L8, PXF_A8L8})
            EXPECT_TRUE(ConvertsAsEachPixel(source, Converted(source, to)));
    }
}
