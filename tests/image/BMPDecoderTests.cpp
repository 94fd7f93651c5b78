/*
 * Checks DecodeBMP against bitmap files that are built in memory. The helpers set fields of a
 * CBmpFile and hand on the copy, whose Bytes() gives the file. A test then either compares the
 * decoded pixels with those of the source picture, or first cuts, overwrites or extends the bytes
 * and checks the result or the reason for the refusal. Expected pixels have four bytes each, blue,
 * green, red and alpha, with the top row first, although most of the files store the bottom row
 * first.
 */
#include "DecoderTestSupport.h"

#include "internal/BMPDecoder.h"

#include <gtest/gtest.h>

using namespace Orna;
using namespace Orna::Tests;

namespace {

// With opaque false the colours have alpha values of their own. A layout that drops alpha must
// then be compared with Opaque(), as the plain 32-bit case does.
TPicture Colours(int width, int height, int count, bool opaque = true)
{
    return PatternPicture(width, height, ExactColours(count, opaque));
}

// The header size selects the variant: 12 and 64 are the OS/2 headers, 40 the usual Windows one,
// 108 and 124 are V4 and V5. Compression 0 stores plain pixels, 1 is RLE8, 2 is RLE4 and 3 takes
// the channels from the masks.
CBmpFile Bmp(const TPicture& picture, int bits, std::uint32_t headerSize = 40, std::uint32_t compression = 0)
{
    CBmpFile file(picture, bits);
    file.HeaderSize = headerSize;
    file.Compression = compression;
    return file;
}

// An alpha mask of 0 means that the file has no alpha, and the pixels are expected to be opaque.
CBmpFile WithMasks(CBmpFile file, std::uint32_t red, std::uint32_t green, std::uint32_t blue, std::uint32_t alpha)
{
    file.Masks[0] = red, file.Masks[1] = green, file.Masks[2] = blue, file.Masks[3] = alpha;
    return file;
}

// Changes only the order of the stored rows, so the expected pixels are the same as for the
// bottom-up file.
CBmpFile TopDown(CBmpFile file)
{
    file.TopDown = true;
    return file;
}

} // namespace

TEST(BMPDecoder, EveryLayoutDecodesToThePicturesPixelsTopRowFirst)
{
    // Odd widths, so rows need padding; 16-bit layouts keep 0 and 255 exactly. DevIL decodes the file too where it
    // can: it widens 5-bit channels by a shift (31 becomes 248, not 255), refuses 4-bit palettes of fewer than 16
    // colours, V4 headers and OS/2 palettes, and shifts the padded rows of OS/2 24-bit files.
    const TPicture two = Colours(7, 3, 2), six = Colours(5, 4, 6), translucent = Colours(3, 3, 5, false);
    // A row of 5 pixels shows the padding: 15 bytes at 24 bits grow to 16, and 3 bytes at 4 bits
    // grow to 4. The V5 case puts alpha in the lowest byte and blue in the highest, an order that
    // a decoder gets right only by reading the masks.
    const struct
    {
        const char* Name;
        CBmpFile File;
        TBytes Expected;
        bool DevILAgrees;
    } cases[] = {
        {"1 bit", Bmp(two, 1), two.Bgra(), true},
        {"4 bits", Bmp(six, 4), six.Bgra(), false},
        {"8 bits", Bmp(six, 8), six.Bgra(), true},
        {"16 bits, 5-5-5", Bmp(six, 16), six.Bgra(), false},
        {"24 bits", Bmp(six, 24), six.Bgra(), true},
        {"32 bits, the fourth byte unused", Bmp(translucent, 32), Opaque(translucent.Bgra()), true},
        {"16 bits, 5-6-5 bit fields", WithMasks(Bmp(six, 16, 40, 3), 0xF800, 0x07E0, 0x001F, 0), six.Bgra(), false},
        {"32 bits, bit fields with alpha (V5 header)",
         WithMasks(Bmp(translucent, 32, 124, 3), 0x0000FF00, 0x00FF0000, 0xFF000000, 0x000000FF), translucent.Bgra(),
         false},
        {"32 bits, bit fields of a V4 header",
         WithMasks(Bmp(translucent, 32, 108, 3), 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000), translucent.Bgra(),
         false},
        {"OS/2 1.x, 8 bits", Bmp(six, 8, 12), six.Bgra(), false},
        {"OS/2 1.x, 24 bits", Bmp(six, 24, 12), six.Bgra(), false},
        {"OS/2 2.x, 4 bits", Bmp(six, 4, 64), six.Bgra(), false},
        {"top-down, 24 bits", TopDown(Bmp(six, 24)), six.Bgra(), true},
        {"top-down, 8 bits", TopDown(Bmp(six, 8)), six.Bgra(), true},
        {"RLE8", Bmp(Colours(9, 4, 3), 8, 40, 1), Colours(9, 4, 3).Bgra(), true},
        {"RLE4", Bmp(Colours(9, 4, 3), 4, 40, 2), Colours(9, 4, 3).Bgra(), true},
    };
    for (const auto& c : cases)
        ExpectDecodedPixels(DecodeBMP, "bmp", c.File.Bytes(), c.Expected, c.DevILAgrees, c.Name);
}

TEST(BMPDecoder, RleEscapesMoveAndEndEarlyLeavingTheSkippedPixelsTransparentBlack)
{
    // 4 x 3, two colours; stored from the bottom row up.
    CBmpFile file(PatternPicture(4, 3, {0xFF0000FF, 0xFF00FF00}), 8);
    file.Compression = 1;
    TBytes bytes = file.Bytes();
    // Cuts off the generated stream, which is 32 bytes long: for each of the 3 rows four runs of
    // one pixel at 2 bytes and a row end of 2 bytes, then 2 bytes for the end of the picture. The
    // sum holds only while no two neighbours in a row have the same colour, since those would
    // share a run.
    const std::size_t pixels = bytes.size() - (4 * 2 + 2) * 3 - 2;
    bytes.resize(pixels);
    const TBytes stream = {0, 3, 1, 0,
                           1, 0,       // bottom row: an absolute run of three pixels (1, 0, 1), padded to a whole word
                           0, 2, 1, 1, // a move one right and one up: to column 4 of row 1, the row's end
                           0, 0,       // the end of row 1, with nothing in it
                           2, 1,       // top row: two pixels of colour 1
                           0, 1};      // the end of the picture
    bytes.insert(bytes.end(), stream.begin(), stream.end());
    // Palette entries 0 and 1 as words with alpha in the top byte; written low byte first they
    // become blue, green, red, alpha.
    const std::uint32_t blue = 0xFF0000FF, green = 0xFF00FF00;
    TBytes expected;
    // Top row first: two green pixels and two skipped, the middle row skipped as a whole, then
    // green, blue, green and one skipped. A skipped pixel is 0 in all four bytes, which differs
    // from palette colour 0, here an opaque blue.
    for (std::uint32_t colour : {green, green, 0u, 0u, 0u, 0u, 0u, 0u, green, blue, green, 0u})
        AppendLE(expected, colour, 4);
    EXPECT_EQ(Describe(expected), Decoded(DecodeBMP, bytes));
}

TEST(BMPDecoder, CutRowsReadAsZeroBytes)
{
    const TPicture picture = Colours(2, 2, 4);
    TBytes bytes = Bmp(picture, 24).Bytes();
    // Two pixels of 3 bytes are 6 bytes, padded to 8, and the top row is stored last.
    bytes.resize(bytes.size() - 8); // the whole top row
    TBytes expected = picture.Bgra();
    // The same 8 in the result are two pixels of 4 bytes. Bytes 3 and 7 are alpha and stay 255,
    // because a 24-bit file has no alpha that could be cut.
    for (int i = 0; i < 8; ++i)
        expected[i] = i % 4 == 3 ? 255 : 0;
    EXPECT_EQ(Describe(expected), Decoded(DecodeBMP, bytes));
}

TEST(BMPDecoder, BadHeadersPalettesAndRunsAreRefusedWithTheirReason)
{
    const TPicture six = Colours(5, 4, 6);
    // Takes the file by value, so each case damages its own copy and calls can be nested to change
    // two fields.
    const auto patched = [](TBytes bytes, std::size_t at, std::uint32_t value, int size) {
        PutLE(bytes, at, value, size);
        return bytes;
    };
    const TBytes bits8 = Bmp(six, 8).Bytes(), bits24 = Bmp(six, 24).Bytes();
    CBmpFile fewColours = Bmp(Colours(5, 4, 6), 8);
    // The pixels still use six colours. With 14 + 40 bytes of headers and 2 * 4 of palette they
    // begin at byte 62, so byte 64 is the third pixel of the bottom row and the first whose index
    // is too large.
    fewColours.Picture.Palette.resize(2);
    CBmpFile rle = Bmp(Colours(4, 2, 2), 8, 40, 1);
    TBytes overlong = rle.Bytes();
    overlong[overlong.size() - 2 - 4 - 2] = 9; // the top row's first run: 9 pixels in a row of 4
    TBytes moveOut = rle.Bytes();
    moveOut.resize(moveOut.size() - 4); // before the end of the top row
    // An escape that moves 0 pixels across and 5 rows up, starting in the top row of a picture
    // with 2 rows.
    moveOut.insert(moveOut.end(), {0, 2, 0, 5});
    // The huge picture must be refused for its size and not for its missing pixels, so the limit
    // has to be checked before the pixel data. The mask 0xF00F is refused because its bits 0 to 3
    // and 12 to 15 are separate runs.
    const struct
    {
        const char* Name;
        TBytes File;
        const char* Reason;
    } cases[] = {
        {"not a bitmap", {'B', 'X', 0, 0}, "BMP: the file does not start with \"BM\""},
        {"empty", {}, "BMP: the file does not start with \"BM\""},
        {"cut inside the header", TBytes(bits24.begin(), bits24.begin() + 30),
         "BMP: the file ends inside the bitmap header"},
        {"header size", patched(bits24, 14, 99, 4), "BMP: the bitmap header size 99 (byte 14)"},
        {"bits a pixel", patched(bits24, 28, 7, 2), "BMP: 7 bits a pixel (byte 28) is not supported"},
        {"compression", patched(bits24, 30, 5, 4), "BMP: the compression 5 (byte 30) is not supported"},
        {"RLE8 of 24 bits", patched(bits24, 30, 1, 4), "BMP: RLE8 pictures cannot have 24 bits a pixel"},
        {"zero width", patched(bits24, 18, 0, 4), "BMP: the picture of 0 x 4 pixels has no pixels"},
        {"huge, in a small file", patched(patched(bits24, 18, 3000000, 4), 22, 2000000, 4),
         "BMP: the picture of 3000000 x 2000000 pixels is larger than the limit"},
        {"palette larger than the bits allow", patched(bits8, 46, 300, 4),
         "BMP: the palette of 300 colours (byte 46) is larger than 256 colours"},
        {"palette past the end", TBytes(bits8.begin(), bits8.begin() + 60), "BMP: the file ends inside the palette"},
        {"index outside the palette", fewColours.Bytes(),
         "BMP: the palette index 2 at byte 64 lies outside the palette of 2 colours"},
        {"pixels past the end", patched(bits24, 10, 100000, 4),
         "BMP: the pixel data offset 100000 (byte 10) lies past"},
        {"mask of two runs", WithMasks(Bmp(six, 16, 40, 3), 0xF00F, 0x07E0, 0x001F, 0).Bytes(),
         "BMP: the red mask 0x0000F00F is not one run of bits within a 16-bit pixel"},
        {"RLE run longer than its row", overlong, "BMP: the run of 9 pixels at byte"},
        {"RLE move out of the picture", moveOut, "BMP: the move of 0 pixels across and 5 rows at byte"},
        {"OS/2 Huffman compression", patched(Bmp(Colours(8, 1, 2), 1, 64).Bytes(), 30, 3, 4),
         "BMP: the OS/2 compression 3 (byte 30) is not supported"},
    };
    // Position 0 means that the message begins with the reason, so a reason may stop before a part
    // that varies, such as a byte offset.
    for (const auto& c : cases)
        EXPECT_EQ(0u, Refusal(DecodeBMP, c.File).find(c.Reason)) << c.Name << ": " << Refusal(DecodeBMP, c.File);
}
