/*
 * Builds raw picture files in memory, runs DecodeRAW on them and compares the outcome with pixels
 * or refusal texts prepared by the tests. Distinct supplies the picture, Raw lays it out as a
 * file, and Cut and Changed damage a copy of that file. The files hold the bottom row first but
 * the expected pixels start with the top row, so a decoder that did not flip the rows would fail.
 */
#include "DecoderTestSupport.h"

#include "internal/RAWDecoder.h"

#include <gtest/gtest.h>

using namespace Orna;
using namespace Orna::Tests;

namespace {

// Rows of 19 pixels, more than a step of sixteen, in which no two pixels and no two channels of a pixel are alike.
TPicture Distinct()
{
    TPicture picture;
    picture.Width = 19;
    picture.Height = 2;
    for (std::uint32_t i = 0; i < 38; ++i)
    {
        // For i from 0 to 37 each channel stays inside its byte: alpha falls from 240 to 129, red
        // ends at 130, green at 145 and blue at 174. A much longer picture would carry one channel
        // into the next.
        picture.Palette.push_back((0xF0 - 3 * i) << 24 | (0x13 + 3 * i) << 16 | (0x47 + 2 * i) << 8 | (0x89 + i));
        picture.Indices.push_back(static_cast<int>(i));
    }
    return picture;
}

TBytes Cut(TBytes file, std::size_t size)
{
    file.resize(size);
    return file;
}

TBytes Changed(TBytes file, std::size_t at, unsigned char value)
{
    file[at] = value;
    return file;
}

// A raw file of the picture: the header, then its rows bottom row first, each pixel as the first `pixelBytes`
// bytes of grey (green), alpha or of blue, green, red, alpha.
TBytes Raw(const TPicture& picture, int pixelBytes, std::uint32_t depth = 1)
{
    // The header takes 14 bytes. `depth` changes only the header: one slice is written whatever it
    // says, so a test of a volume appends the other slices itself.
    TBytes file;
    for (std::uint32_t value :
         {static_cast<std::uint32_t>(picture.Width), static_cast<std::uint32_t>(picture.Height), depth})
        AppendLE(file, value, 4);
    file.push_back(static_cast<unsigned char>(pixelBytes));
    file.push_back(1);
    for (int y = picture.Height - 1; y >= 0; --y)
        for (int x = 0; x < picture.Width; ++x)
        {
            // For the colour 0xF0134789 the grey branch builds 0xF047, stored as 47 or 47 F0;
            // three bytes a pixel store 89 47 13.
            const std::uint32_t colour = picture.Colour(x, y);
            if (pixelBytes <= 2)
                AppendLE(file, (colour >> 8 & 0xFF) | (colour >> 16 & 0xFF00), pixelBytes);
            else
                AppendLE(file, colour, pixelBytes);
        }
    return file;
}

} // namespace

TEST(RAWDecoder, EveryLayoutDecodesToThePicturesPixelsTopRowFirst)
{
    const TPicture picture = Distinct();
    const TBytes bgr = Raw(picture, 3);
    TBytes cutPixels = Opaque(picture.Bgra());
    // The top row is the last in the file, so losing 3 * 15 bytes loses its pixels 4 to 18. Their
    // colours are expected as zeros, but the alpha byte i + 3 is left as Opaque made it.
    for (std::size_t i = 4 * 4; i < 4 * 19; i += 4)
        cutPixels[i] = cutPixels[i + 1] = cutPixels[i + 2] = 0;
    TBytes volume = Raw(picture, 4, 2);
    volume.resize(volume.size() + 4 * 38, 0x5A);
    const struct
    {
        const char* Name;
        TBytes File;
        TBytes Expected;
    } cases[] = {
        {"grey", Raw(picture, 1), Grey(picture.Bgra(), false)},
        {"grey and alpha", Raw(picture, 2), Grey(picture.Bgra(), true)},
        {"blue, green, red", Raw(picture, 3), Opaque(picture.Bgra())},
        {"blue, green, red, alpha", Raw(picture, 4), picture.Bgra()},
        {"blue, green, red, the top row cut after 4 pixels: black", Cut(bgr, bgr.size() - 3 * 15), cutPixels},
        {"a volume of two slices: the first", volume, picture.Bgra()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Describe(c.Expected), Decoded(DecodeRAW, c.File)) << c.Name;
}

TEST(RAWDecoder, BadHeadersAreRefusedWithTheirReason)
{
    const TPicture picture = Distinct();
    const TBytes bgra = Raw(picture, 4);
    // The width 19 fits in byte 0 of the header, so clearing that one byte is enough to make the
    // width 0.
    const struct
    {
        TBytes File;
        std::string Reason;
    } cases[] = {
        {Cut(bgra, 13), "RAW: the file ends inside the header (1 bytes at byte 13 of 13)"},
        {Raw(picture, 4, 0), "RAW: the depth (byte 8) is 0"},
        {Changed(bgra, 12, 0), "RAW: 0 bytes a pixel (byte 12) of 1 bytes a channel (byte 13) is not supported"},
        {Changed(bgra, 12, 5), "RAW: 5 bytes a pixel (byte 12) of 1 bytes a channel (byte 13) is not supported"},
        {Changed(bgra, 13, 2), "RAW: 4 bytes a pixel (byte 12) of 2 bytes a channel (byte 13) is not supported"},
        {Changed(bgra, 0, 0), "RAW: the picture of 0 x 2 pixels has no pixels"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.Reason, Refusal(DecodeRAW, c.File));
}
