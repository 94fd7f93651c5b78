/*
 * Checks the names and sizes of the pixel formats and the conversion of single pixels between
 * them. Convert runs the engine's ConvertPixel, and CReferencePixel works out the same result by
 * separate arithmetic; the exhaustive test feeds both from SamplePixels and compares their bytes.
 * Worked cases pin values that do not depend on the reference. The remaining tests cover
 * compressed formats, which must raise CUnsupported, the template form of ConvertPixel, and a
 * format value outside the enumeration, which must leave the destination untouched.
 */
#include <Orna/OrnaPixelUtils.h>

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

using namespace Orna;

namespace {

// The bytes of one pixel in memory order, lowest address first: blue, green, red, alpha for
// PXF_A8R8G8B8.
typedef std::vector<unsigned char> TBytes;

const TPixelFormat UNCOMPRESSED[] = {PXF_L8, PXF_A8L8, PXF_A1R5G5B5, PXF_A4R4G4B4, PXF_R8G8B8, PXF_A8R8G8B8};
const TPixelFormat ALL_FORMATS[] = {PXF_L8,       PXF_A8L8,  PXF_A1R5G5B5, PXF_A4R4G4B4, PXF_R8G8B8,
                                    PXF_A8R8G8B8, PXF_DXTC1, PXF_DXTC3,    PXF_DXTC5};
// Matches none of the nine formats above; its name must be "Unknown format" and its size 0.
const TPixelFormat UNKNOWN_FORMAT = static_cast<TPixelFormat>(9);

bool IsCompressed(TPixelFormat format)
{
    return format == PXF_DXTC1 || format == PXF_DXTC3 || format == PXF_DXTC5;
}

TBytes Convert(TPixelFormat from, const TBytes& pixel, TPixelFormat to)
{
    // Four bytes hold the largest pixel. A byte the conversion leaves out keeps the filler 0xCD,
    // which the comparison then shows unless 0xCD happens to be expected there.
    TBytes result(4, 0xCD);
    ConvertPixel(from, pixel.data(), to, result.data());
    result.resize(GetBytesPerPixel(to));
    return result;
}

// Low byte first, as the 16-bit formats lie in memory: 0xE739 becomes 39 E7. Bits above the 16th
// are dropped.
TBytes Word(unsigned int word)
{
    return {static_cast<unsigned char>(word), static_cast<unsigned char>(word >> 8)};
}

// The table of conversions written out channel by channel, independently of the engine's code: every source is
// first read as 8-bit channels (narrower ones shifted up), every destination channel is then that value shifted
// down to its width, and alpha follows the table's own rules for opaque sources and for the single alpha bit.
class CReferencePixel
{
public:
    CReferencePixel(TPixelFormat format, const unsigned char* p)
    {
        // The default case stands for PXF_A8R8G8B8; the tests construct this class from
        // uncompressed formats only.
        switch (format)
        {
        case PXF_L8:
            SetGrey(p[0]);
            break;
        case PXF_A8L8:
            SetGrey(p[0]);
            SetAlpha(p[1], 8);
            break;
        case PXF_A1R5G5B5: {
            const unsigned int word = p[0] + 256u * p[1];
            // Five-bit channels are shifted up without filling the low bits, so the brightest
            // value 31 becomes 248, not 255.
            SetColor(((word >> 10) % 32) * 8, ((word >> 5) % 32) * 8, (word % 32) * 8);
            SetAlpha(word / 32768, 1);
            break;
        }
        case PXF_A4R4G4B4:
            // The second byte holds alpha and red, the first green and blue. Word 0x1234 gives
            // alpha 1, red 0x20, green 0x30 and blue 0x40.
            SetColor((p[1] % 16) * 16, (p[0] / 16) * 16, (p[0] % 16) * 16);
            SetAlpha(p[1] / 16, 4);
            break;
        case PXF_R8G8B8:
            SetColor(p[2], p[1], p[0]);
            break;
        default:
            SetColor(p[2], p[1], p[0]);
            SetAlpha(p[3], 8);
            break;
        }
    }

    // The arguments of Alpha give the result for a source with no alpha, 1, 4 or 8 bits of it. A
    // set single bit becomes 255 in PXF_A8L8 but 128 in PXF_A8R8G8B8, so the two cases cannot
    // share one rule. Narrowing keeps the top bits: alpha 0x7F becomes 0 in one bit, 0x80 becomes
    // 1.
    TBytes In(TPixelFormat format) const
    {
        switch (format)
        {
        case PXF_L8:
            return {Byte(m_L)};
        case PXF_A8L8:
            return {Byte(m_L), Byte(Alpha(255, 255, m_Alpha * 16, m_Alpha))};
        case PXF_A1R5G5B5:
            return Word(Alpha(1, 1, m_Alpha / 8, m_Alpha / 128) * 32768 + (m_R / 8) * 1024 + (m_G / 8) * 32 + m_B / 8);
        case PXF_A4R4G4B4:
            return Word(Alpha(15, 15, m_Alpha, m_Alpha / 16) * 4096 + (m_R / 16) * 256 + (m_G / 16) * 16 + m_B / 16);
        case PXF_R8G8B8:
            return {Byte(m_B), Byte(m_G), Byte(m_R)};
        default:
            return {Byte(m_B), Byte(m_G), Byte(m_R), Byte(Alpha(255, 128, m_Alpha * 16, m_Alpha))};
        }
    }

private:
    static unsigned char Byte(unsigned int value) { return static_cast<unsigned char>(value); }

    // Sets the luminance directly, because the weighted sum would not return every grey unchanged:
    // it makes 247 of 248.
    void SetGrey(unsigned int l) { m_L = m_R = m_G = m_B = l; }

    void SetColor(unsigned int r, unsigned int g, unsigned int b)
    {
        m_R = r;
        m_G = g;
        m_B = b;
        // The sum is cut, not rounded: red 200, green 100, blue 50 give 124.5 and so 124. The
        // weights have no exact binary form, so a sum that is whole on paper can fall just below
        // it, as 248 in all channels, which gives 247. Rounding or reordering here could break the
        // agreement with ConvertPixel.
        m_L = static_cast<unsigned int>(0.30 * r + 0.59 * g + 0.11 * b);
    }

    void SetAlpha(unsigned int alpha, int bits)
    {
        // Alpha stays at its source width, 0 to 15 for four bits, unlike the colours, which are
        // widened at once; In does the scaling.
        m_Alpha = alpha;
        m_AlphaBits = bits;
    }

    // The destination alpha for a source without alpha, with a 1-bit, a 4-bit or an 8-bit one.
    unsigned int Alpha(unsigned int opaque, unsigned int oneBitSet, unsigned int fromFour, unsigned int fromEight) const
    {
        // Callers compute all four candidates beforehand. Those for other widths may be out of
        // range, such as an 8-bit alpha times 16, and are discarded here.
        switch (m_AlphaBits)
        {
        case 0:
            return opaque;
        case 1:
            return m_Alpha ? oneBitSet : 0;
        case 4:
            return fromFour;
        default:
            return fromEight;
        }
    }

    unsigned int m_L = 0, m_R = 0, m_G = 0, m_B = 0, m_Alpha = 0;
    // Stays 0 when the constructor never calls SetAlpha, which marks the source as opaque.
    int m_AlphaBits = 0;
};

// Every value of the 1- and 2-byte formats; the extremes and many random values of the others.
std::vector<TBytes> SamplePixels(TPixelFormat format)
{
    const unsigned int size = GetBytesPerPixel(format);
    std::vector<TBytes> pixels;
    if (size <= 2)
    {
        // 256 values for one byte, 65536 for two. Word yields two bytes, and for a one-byte format
        // the resize drops the upper one, which is 0.
        for (unsigned int value = 0; value < (1u << (8 * size)); ++value)
        {
            TBytes pixel = Word(value);
            pixel.resize(size);
            pixels.push_back(pixel);
        }
        return pixels;
    }
    pixels.push_back(TBytes(size, 0x00));
    pixels.push_back(TBytes(size, 0xFF));
    // The fixed seed gives the same pixels on each run, so a failure can be repeated.
    std::mt19937 random(12345);
    for (int i = 0; i < 100000; ++i)
    {
        TBytes pixel(size);
        for (unsigned char& byte : pixel)
            byte = static_cast<unsigned char>(random());
        pixels.push_back(pixel);
    }
    return pixels;
}

// Writes a space after each byte, the last included, so messages add "-> " directly. Comparing
// these texts instead of the bytes makes a failed check print readable values.
std::string Hex(const TBytes& bytes)
{
    std::string text;
    for (unsigned char byte : bytes)
        text += "0123456789ABCDEF"[byte >> 4], text += "0123456789ABCDEF"[byte & 15], text += ' ';
    return text;
}

} // namespace

// Unknown values must give a name and the size 0 rather than raise an exception.
TEST(PixelUtils, NamesAndSizesOfTheFormats)
{
    const struct
    {
        TPixelFormat Format;
        const char* Name;
        unsigned int Bytes;
    } cases[] = {
        {PXF_L8, "PXF_L8", 1},
        {PXF_A8L8, "PXF_A8L8", 2},
        {PXF_A1R5G5B5, "PXF_A1R5G5B5", 2},
        {PXF_A4R4G4B4, "PXF_A4R4G4B4", 2},
        {PXF_R8G8B8, "PXF_R8G8B8", 3},
        {PXF_A8R8G8B8, "PXF_A8R8G8B8", 4},
        {PXF_DXTC1, "PXF_DXTC1", 1},
        {PXF_DXTC3, "PXF_DXTC3", 2},
        {PXF_DXTC5, "PXF_DXTC5", 2},
        {UNKNOWN_FORMAT, "Unknown format", 0},
        {static_cast<TPixelFormat>(15), "Unknown format", 0},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(c.Name, FormatToString(c.Format));
        EXPECT_EQ(c.Bytes, GetBytesPerPixel(c.Format)) << c.Name;
    }
}

TEST(PixelUtils, WorkedConversions)
{
    // For example, 200 from PXF_L8 becomes 25 in each five-bit channel, and with the opaque bit
    // that is 0xE739. Word 0x8F0F has alpha 8 and red and blue 15: alpha keeps its top bit, 15
    // widens to 240 and narrows to 30, giving 0xF81E. Word 0x1234 has the luminance 9.6 + 28.32 +
    // 7.04 = 44.96, cut to 0x2C.
    const struct
    {
        TPixelFormat From;
        TBytes Pixel;
        TPixelFormat To;
        TBytes Expected;
    } cases[] = {
        {PXF_L8, {200}, PXF_A1R5G5B5, Word(0xE739)},
        {PXF_A1R5G5B5, Word(0xFFFF), PXF_A8R8G8B8, {0xF8, 0xF8, 0xF8, 0x80}},
        {PXF_A1R5G5B5, Word(0xFFFF), PXF_A4R4G4B4, Word(0xFFFF)},
        {PXF_A1R5G5B5, Word(0xFFFF), PXF_A8L8, {247, 255}},
        {PXF_A4R4G4B4, Word(0x8F0F), PXF_A1R5G5B5, Word(0xF81E)},
        {PXF_A8R8G8B8, {0x00, 0x00, 0xFF, 0x7F}, PXF_A1R5G5B5, Word(0x7C00)},
        {PXF_R8G8B8, {255, 255, 255}, PXF_L8, {255}},
        {PXF_R8G8B8, {0, 0, 0}, PXF_L8, {0}},
        {PXF_R8G8B8, {1, 1, 1}, PXF_L8, {0}},
        {PXF_R8G8B8, {248, 248, 248}, PXF_L8, {247}},
        {PXF_R8G8B8, {50, 100, 200}, PXF_L8, {124}},
        {PXF_A8R8G8B8, {0x11, 0x22, 0x33, 0x44}, PXF_R8G8B8, {0x11, 0x22, 0x33}},
        {PXF_R8G8B8, {0x11, 0x22, 0x33}, PXF_A8R8G8B8, {0x11, 0x22, 0x33, 0xFF}},
        {PXF_L8, {0x9C}, PXF_A4R4G4B4, Word(0xF999)},
        {PXF_A8L8, {0x9C, 0x7F}, PXF_A8R8G8B8, {0x9C, 0x9C, 0x9C, 0x7F}},
        {PXF_A1R5G5B5, Word(0x7FFF), PXF_A8L8, {247, 0}},
        {PXF_A4R4G4B4, Word(0x1234), PXF_A8L8, {0x2C, 0x10}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Hex(c.Expected), Hex(Convert(c.From, c.Pixel, c.To)))
            << FormatToString(c.From) << " " << Hex(c.Pixel) << "-> " << FormatToString(c.To);
}

TEST(PixelUtils, EveryUncompressedPairFollowsTheTable)
{
    for (TPixelFormat from : UNCOMPRESSED)
    {
        const std::vector<TBytes> pixels = SamplePixels(from);
        for (TPixelFormat to : UNCOMPRESSED)
        {
            int failures = 0;
            for (const TBytes& pixel : pixels)
            {
                const TBytes expected = CReferencePixel(from, pixel.data()).In(to);
                const TBytes actual = Convert(from, pixel, to);
                // Reports at most three pixels for each pair of formats, so that a broken
                // conversion does not flood the log with thousands of lines.
                if (expected != actual && ++failures <= 3)
                    ADD_FAILURE() << FormatToString(from) << " " << Hex(pixel) << "-> " << FormatToString(to)
                                  << ": expected " << Hex(expected) << "got " << Hex(actual);
            }
        }
    }
}

TEST(PixelUtils, EveryPairWithACompressedFormatIsRefusedWithoutWriting)
{
    int refused = 0;
    for (TPixelFormat from : ALL_FORMATS)
    {
        for (TPixelFormat to : ALL_FORMATS)
        {
            if (!IsCompressed(from) && !IsCompressed(to))
                continue;
            const std::string feature =
                "Software conversion of pixel format (" + FormatToString(from) + " -> " + FormatToString(to) + ")";
            const TBytes source(4, 0x5A);
            TBytes destination(4, 0xCD);
            try
            {
                ConvertPixel(from, source.data(), to, destination.data());
                ADD_FAILURE() << feature << " did not raise";
            }
            catch (const CUnsupported& e)
            {
                ++refused;
                // The expected text stops before the line number, so moving code within the
                // engine's source does not break the test.
                EXPECT_EQ(0u, std::string(e.what()).find("EXCEPTION CUnsupported in ConvertPixel\nUnsupported "
                                                         "feature : " +
                                                         feature + "\nFile: 'OrnaPixelUtils' Line: "))
                    << e.what();
            }
            EXPECT_EQ(TBytes(4, 0xCD), destination) << feature;
        }
    }
    // Of the 9 x 9 pairs, the 6 x 6 uncompressed ones are skipped: 81 - 36 = 45. The count also
    // proves that the loops ran.
    EXPECT_EQ(45, refused);
}

TEST(PixelUtils, TheCompileTimeFormIsTheSameConversion)
{
    const unsigned char source[2] = {0x0F, 0x8F};
    unsigned char destination[2] = {0, 0};
    ConvertPixel<PXF_A4R4G4B4, PXF_A1R5G5B5>(source, destination);
    EXPECT_EQ(Hex(Word(0xF81E)), Hex(TBytes(destination, destination + 2)));
    // The inner parentheses keep the macro from splitting its argument at the comma between the
    // template parameters. The unsupported pair must still compile and raise only when it runs.
    EXPECT_THROW((ConvertPixel<PXF_L8, PXF_DXTC5>(source, destination)), CUnsupported);
}

TEST(PixelUtils, AFormatOutsideTheEnumerationConvertsToNothing)
{
    // Includes the compressed formats: paired with an unknown one they must not raise CUnsupported
    // either, as an exception here would fail the test.
    for (TPixelFormat known : ALL_FORMATS)
    {
        TBytes destination(4, 0xCD);
        const TBytes source(4, 0x12);
        ConvertPixel(UNKNOWN_FORMAT, source.data(), known, destination.data());
        EXPECT_EQ(TBytes(4, 0xCD), destination) << FormatToString(known);
        ConvertPixel(known, source.data(), UNKNOWN_FORMAT, destination.data());
        EXPECT_EQ(TBytes(4, 0xCD), destination) << FormatToString(known);
    }
}
