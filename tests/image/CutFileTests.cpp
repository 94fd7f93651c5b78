// Every cut of a valid file, at every length, is decoded as far as it holds its pixels or refused: never read past
// its end (the sanitizer build checks), and never made into a picture of another size.
#include "DecoderTestSupport.h"

#include "internal/BMPDecoder.h"
#include "internal/DDSDecoder.h"
#include "internal/PCXDecoder.h"
#include "internal/PNMDecoder.h"
#include "internal/RAWDecoder.h"
#include "internal/SGIDecoder.h"
#include "internal/TGADecoder.h"

#include <gtest/gtest.h>

using namespace Orna;
using namespace Orna::Tests;

namespace {

// The colours are not opaque, so formats with an alpha channel have varying alpha to store.
TPicture Colours(int width, int height, int count)
{
    return PatternPicture(width, height, ExactColours(count, false));
}

// Compression 1 needs a picture of 8 bits and 2 one of 4 bits, as the cases below pair them.
CBmpFile Rle(CBmpFile file, std::uint32_t compression)
{
    file.Compression = compression;
    return file;
}

TBytes Text(const std::string& text)
{
    return TBytes(text.begin(), text.end());
}

// The picture of 8 x 4 pixels is two blocks side by side. Each block is 8 bytes of alpha followed
// by 8 bytes of colour, in that order, which gives 32 bytes of pixel data.
TBytes Dxt5()
{
    CDdsFile file(8, 4);
    file.SetFourCC("DXT5");
    for (int block = 0; block < 2; ++block)
    {
        const TBytes alpha = AlphaBlock(200, 10, 0x0123456789ABull), colour = ColourBlock(0xF800, 0x07E0, 0x1B1B1B1B);
        file.Data.insert(file.Data.end(), alpha.begin(), alpha.end());
        file.Data.insert(file.Data.end(), colour.begin(), colour.end());
    }
    return file.Bytes();
}

} // namespace

TEST(CutFiles, EveryCutOfAValidFileIsDecodedToItsSizeOrRefused)
{
    const TPicture picture = Colours(7, 5, 6);
    // The header has 14 bytes: three 32-bit values, beginning with the width 7 and the height 5,
    // and two single bytes. After it come 7 * 5 * 3 = 105 bytes of pixels.
    const TBytes raw = [] {
        TBytes file;
        for (std::uint32_t value : {7u, 5u, 1u})
            AppendLE(file, value, 4);
        file.insert(file.end(), {3, 1});
        file.resize(file.size() + 7 * 5 * 3, 0x42);
        return file;
    }();
    const struct
    {
        const char* Name;
        TDecoder Decoder;
        TBytes File;
    } cases[] = {
        {"BMP 4 bits", DecodeBMP, CBmpFile(picture, 4).Bytes()},
        {"BMP 32 bits", DecodeBMP, CBmpFile(picture, 32).Bytes()},
        {"BMP RLE8", DecodeBMP, Rle(CBmpFile(picture, 8), 1).Bytes()},
        {"BMP RLE4", DecodeBMP, Rle(CBmpFile(picture, 4), 2).Bytes()},
        {"TGA mapped", DecodeTGA, CTgaFile(picture, 1, 8).Bytes()},
        {"TGA RLE 32 bits", DecodeTGA, CTgaFile(picture, 10, 32).Bytes()},
        {"PCX 8 bits", DecodePCX, CPcxFile(picture, 8, 1).Bytes()},
        {"PCX 4 planes", DecodePCX, CPcxFile(picture, 8, 4).Bytes()},
        {"SGI RLE 16 bits", DecodeSGI, CSgiFile(picture, 4, 2, true).Bytes()},
        {"SGI verbatim", DecodeSGI, CSgiFile(picture, 3, 1, false).Bytes()},
        {"PNM P3", DecodePNM, Text(PnmFile(picture, 3))},
        {"PNM P4", DecodePNM, Text(PnmFile(picture, 4))},
        {"PNM P5 16 bits", DecodePNM, Text(PnmFile(picture, 5, 65535))},
        {"DDS DXT5", DecodeDDS, Dxt5()},
        {"RAW", DecodeRAW, raw},
    };
    for (const auto& c : cases)
    {
        // Starts with the empty file and stops one byte short of the whole one.
        for (std::size_t length = 0; length < c.File.size(); ++length)
        {
            // A copy of exactly this length, not a view into the whole file: a read past the cut
            // then leaves the allocation, where the sanitizer can notice it.
            const TBytes cut(c.File.begin(), c.File.begin() + length);
            try
            {
                const TDecodedImage image = c.Decoder(cut, ENGINE_IMAGE_LIMITS);
                // The result has 4 bytes a pixel whatever the file's format. The cast comes first
                // so that the product is computed in std::size_t.
                ASSERT_EQ(static_cast<std::size_t>(image.Width) * image.Height * 4, image.Pixels.size());
                // The DXT5 file is 8 pixels wide because it consists of whole blocks; the other
                // files are 7 wide.
                ASSERT_EQ(c.Decoder == DecodeDDS ? 8 : 7, image.Width) << c.Name << " cut to " << length;
            }
            catch (const CBadImageFile& e)
            {
                // The expected prefix is made from the first three letters of the case's name, so
                // "BMP RLE8" requires "BMP: ". A new case has to begin its name with the format's
                // three letters.
                ASSERT_EQ(0u, std::string(e.what()).find(std::string(c.Name).substr(0, 3) + ": ")) << e.what();
            }
        }
    }
}
