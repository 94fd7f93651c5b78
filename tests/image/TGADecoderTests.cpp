/*
 * Writes TGA files with CTgaFile, decodes them with DecodeTGA and checks the pixels or the start
 * of the refusal text. Tga and Mapped set the writer's fields, and Bytes() then turns it into a
 * file, which some tests cut or patch before decoding. The expected pixels come from the same
 * source picture, so whatever the row order, direction, packing or colour map of the file, the
 * result has to be blue, green, red, alpha from the top left.
 */
#include "DecoderTestSupport.h"

#include "internal/TGADecoder.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace Orna;
using namespace Orna::Tests;

namespace {

// The 15- and 16-bit cases expect these colours back byte for byte, so they must survive being
// stored in 5 bits a channel. With `opaque` false their alpha must survive a single bit too.
TPicture Colours(int width, int height, int count, bool opaque = true)
{
    return PatternPicture(width, height, ExactColours(count, opaque));
}

CTgaFile Tga(const TPicture& picture, int type, int bits, int alphaBits = 0, bool topDown = false,
             bool rightToLeft = false)
{
    // The fields are set on the writer after construction, so a test can still change or read them
    // before it calls Bytes().
    CTgaFile file(picture, type, bits);
    file.AlphaBits = alphaBits;
    file.TopDown = topDown;
    file.RightToLeft = rightToLeft;
    return file;
}

CTgaFile Mapped(const TPicture& picture, int type, int entryBits, int first)
{
    CTgaFile file(picture, type, 8);
    file.MapEntryBits = entryBits;
    file.MapFirst = first;
    // The id sits between the 18-byte header and the colour map. Its 11 characters shift the map
    // and the pixels, so a decoder that did not skip it would read the wrong bytes.
    file.Id = "an image id";
    return file;
}

} // namespace

TEST(TGADecoder, EveryLayoutDecodesToThePicturesPixelsTopRowFirst)
{
    // Runs of equal pixels, across rows too, in the RLE files. DevIL decodes the same files, except that it
    // widens 5-bit channels by a shift (31 becomes 248), ignores the alpha bit of 16-bit pixels, the first entry
    // of a colour map and the alpha of grey pictures, and does not mirror right-to-left rows.
    const TPicture six = Colours(5, 4, 6), translucent = Colours(4, 3, 5, false);
    // Rows of 32-bit pixels are copied 16 bytes at a time, then byte by byte.
    const TPicture wider = Colours(5, 2, 6, false), narrow = Colours(3, 2, 5, false);
    const TPicture runs = PatternPicture(9, 3, {0xFF102030, 0xFF102030, 0xFF102030, 0xFFA0B0C0});
    // The alpha bits given in the header count at 16 bits a pixel: without them the picture is
    // expected opaque. At 32 bits the fourth byte is expected as alpha even when the header gives
    // no alpha bits. The picture `six` has no alpha to lose, so it serves the layouts that store
    // none.
    const struct
    {
        const char* Name;
        CTgaFile File;
        TBytes Expected;
        bool DevILAgrees;
    } cases[] = {
        {"colour-mapped, 24-bit entries", Mapped(six, 1, 24, 0), six.Bgra(), true},
        {"colour-mapped, 32-bit entries from entry 3", Mapped(translucent, 1, 32, 3), translucent.Bgra(), false},
        {"colour-mapped, 16-bit entries", Mapped(six, 1, 16, 0), six.Bgra(), false},
        {"true colour, 15 bits", Tga(six, 2, 15), six.Bgra(), false},
        {"true colour, 16 bits without alpha bit", Tga(translucent, 2, 16), Opaque(translucent.Bgra()), false},
        {"true colour, 16 bits with alpha bit", Tga(translucent, 2, 16, 1), translucent.Bgra(), false},
        {"true colour, 24 bits", Tga(six, 2, 24), six.Bgra(), true},
        {"true colour, 32 bits", Tga(translucent, 2, 32, 8), translucent.Bgra(), true},
        {"true colour, 32 bits, no alpha bits given", Tga(translucent, 2, 32), translucent.Bgra(), true},
        {"true colour, 32 bits, rows of 20 bytes", Tga(wider, 2, 32, 8), wider.Bgra(), true},
        {"true colour, 32 bits, rows of 12 bytes", Tga(narrow, 2, 32, 8), narrow.Bgra(), true},
        {"grey, 8 bits", Tga(six, 3, 8), Grey(six.Bgra(), false), true},
        {"grey and alpha, 16 bits", Tga(translucent, 3, 16, 8), Grey(translucent.Bgra(), true), false},
        {"top-down", Tga(six, 2, 24, 0, true), six.Bgra(), true},
        {"right to left", Tga(six, 2, 24, 0, false, true), six.Bgra(), false},
        {"right to left, top-down", Tga(six, 2, 32, 8, true, true), six.Bgra(), false},
        {"RLE colour-mapped", Mapped(runs, 9, 24, 0), runs.Bgra(), true},
        {"RLE 24 bits", Tga(runs, 10, 24), runs.Bgra(), true},
        {"RLE 32 bits, top-down", Tga(translucent, 10, 32, 8, true), translucent.Bgra(), true},
        {"RLE grey", Tga(runs, 11, 8), Grey(runs.Bgra(), false), true},
    };
    // DevILAgrees is false where the two decoders are known to differ; such a file is still
    // checked against Expected.
    for (const auto& c : cases)
        ExpectDecodedPixels(DecodeTGA, "tga", c.File.Bytes(), c.Expected, c.DevILAgrees, c.Name);
}

TEST(TGADecoder, CutFilesKeepWhatTheyHold)
{
    // Uncompressed: the missing bytes are zeros; run-length encoded: the pixels no packet reaches are transparent.
    const TPicture picture = PatternPicture(2, 2, {0xFF112233, 0xFF445566, 0xFF778899});
    TBytes plain = Tga(picture, 2, 24, 0, true).Bytes();
    // The pixels are the last thing in the file, three bytes each, so four bytes off the end reach
    // into the pixel before the last.
    plain.resize(plain.size() - 4); // the last pixel and a byte of the one before it
    TBytes expected = picture.Bgra();
    // Byte 10 is the red of pixel 2, which is stored last of its three bytes. Bytes 12 to 14 are
    // the colour of pixel 3; its alpha, byte 15, stays 255 because a 24-bit file holds no alpha
    // that could be missing.
    expected[10] = 0;
    expected[12] = expected[13] = expected[14] = 0;
    EXPECT_EQ(Describe(expected), Decoded(DecodeTGA, plain));

    TBytes rle = Tga(picture, 10, 32, 8, true).Bytes();
    rle.resize(rle.size() - 5); // the last pixel of the one packet and the alpha byte of the one before
    expected = picture.Bgra();
    // Here alpha is stored, so it is lost with the rest: byte 11 belongs to pixel 2 and bytes 12
    // to 15 are the whole of pixel 3.
    for (int i = 11; i < 16; ++i)
        expected[i] = 0;
    EXPECT_EQ(Describe(expected), Decoded(DecodeTGA, rle));

    // A file that ends between packets: one run a row, the second row's cut off whole.
    TPicture rows = PatternPicture(3, 2, {0x80102030, 0xFF405060});
    // Each row becomes one packet, a count byte and a pixel of four bytes. Taking 5 bytes off
    // therefore removes the second packet exactly, and the expected pixels are clear from byte 12,
    // where the second row starts.
    rows.Indices = {0, 0, 0, 1, 1, 1};
    TBytes firstRow = Tga(rows, 10, 32, 8, true).Bytes();
    firstRow.resize(firstRow.size() - 5);
    expected = rows.Bgra();
    std::fill(expected.begin() + 12, expected.end(), 0);
    EXPECT_EQ(Describe(expected), Decoded(DecodeTGA, firstRow));
}

TEST(TGADecoder, BadHeadersIndicesAndRunsAreRefusedWithTheirReason)
{
    const TPicture six = Colours(5, 4, 6);
    // Works on a copy and writes the low byte first, unlike the helper of the same name for SGI
    // files.
    const auto patched = [](TBytes bytes, std::size_t at, std::uint32_t value, int size) {
        PutLE(bytes, at, value, size);
        return bytes;
    };
    const TBytes trueColour = Tga(six, 2, 24).Bytes();
    CTgaFile fewEntries = Mapped(six, 1, 24, 2);
    TBytes outside = fewEntries.Bytes();
    // Header 18, id 11 and six map entries of 3 bytes put the first index at byte 47. The map
    // starts at entry 2, so index 1 is too low, although it would be valid in a map that starts at
    // 0.
    outside[18 + fewEntries.Id.size() + 6 * 3] = 1; // the first pixel's index, below the first entry
    TBytes longRun = Tga(PatternPicture(4, 1, {0xFF000000}), 10, 24).Bytes();
    // The high bit marks a run and the low seven bits hold its length less one, so 9 means 10
    // pixels in a picture of 4.
    longRun[18] = 0x80 | 9;
    const struct
    {
        const char* Name;
        TBytes File;
        const char* Reason;
    } cases[] = {
        {"cut inside the header", TBytes(trueColour.begin(), trueColour.begin() + 10),
         "TGA: the file ends inside the header"},
        {"no image", patched(trueColour, 2, 0, 1), "TGA: the image type 0 (byte 2) is not supported"},
        {"unknown image type", patched(trueColour, 2, 32, 1), "TGA: the image type 32 (byte 2) is not supported"},
        {"true colour of 8 bits", patched(trueColour, 16, 8, 1), "TGA: a true-colour picture cannot have 8 bits"},
        {"grey of 24 bits", patched(Tga(six, 3, 8).Bytes(), 16, 24, 1), "TGA: a grey picture cannot have 24 bits"},
        {"mapped without a map", patched(Mapped(six, 1, 24, 0).Bytes(), 1, 0, 1),
         "TGA: a colour-mapped picture needs a colour map"},
        {"map entries of 8 bits", patched(Mapped(six, 1, 24, 0).Bytes(), 7, 8, 1),
         "TGA: colour map entries of 8 bits (byte 7) are not supported"},
        {"map type 2", patched(trueColour, 1, 2, 1), "TGA: the colour map type 2 (byte 1) is not supported"},
        {"map past the end", patched(Mapped(six, 1, 24, 0).Bytes(), 5, 60000, 2),
         "TGA: the file ends inside the colour map"},
        {"index outside the map", outside,
         "TGA: the colour index 1 at byte 47 lies outside the colour map of entries 2 to 7"},
        {"zero height", patched(trueColour, 14, 0, 2), "TGA: the picture of 5 x 0 pixels has no pixels"},
        {"run past the picture", longRun, "TGA: the packet of 10 pixels at byte 18 goes past the end of the picture"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(0u, Refusal(DecodeTGA, c.File).find(c.Reason)) << c.Name << ": " << Refusal(DecodeTGA, c.File);

    // The two limits are tested apart. 9 x 8 keeps both sides under 16 but has 72 pixels, and 17 x
    // 1 has few pixels but one side too long.
    const TImageLimits small = {16, 64};
    EXPECT_EQ(0u,
              Refusal(DecodeTGA, Tga(Colours(9, 8, 2), 2, 24).Bytes(), small)
                  .find("TGA: the picture of 9 x 8 pixels is larger than the limit of 16 pixels a side and 64 pixels"));
    EXPECT_EQ(0u, Refusal(DecodeTGA, Tga(Colours(17, 1, 2), 2, 24).Bytes(), small).find("TGA: the picture of 17 x 1"));
    // 16 x 4 meets both limits exactly, which is still allowed.
    EXPECT_EQ("decoded", Refusal(DecodeTGA, Tga(Colours(16, 4, 2), 2, 24).Bytes(), small));
}
