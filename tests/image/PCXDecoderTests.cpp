#include "DecoderTestSupport.h"

#include "internal/PCXDecoder.h"

#include <gtest/gtest.h>

using namespace Orna;
using namespace Orna::Tests;

namespace {

CPcxFile Pcx(const TPicture& picture, int bits, int planes, bool rle = true, int extraLineBytes = 0)
{
    CPcxFile file(picture, bits, planes);
    file.Rle = rle;
    file.ExtraLineBytes = extraLineBytes;
    return file;
}

} // namespace

TEST(PCXDecoder, EveryLayoutDecodesToThePicturesPixelsTopRowFirst)
{
    // Wide enough for runs of more than one byte; DevIL reads the same files, but takes a black-and-white
    // picture's colours from the header's palette, which writers leave empty (black on black), and refuses
    // 4-bit pictures, uncompressed files and lines padded beyond an even length.
    const TPicture mono = PatternPicture(19, 3, {0xFF000000, 0xFFFFFFFF});
    const TPicture sixteen = PatternPicture(11, 4, ExactColours(16));
    const TPicture many = PatternPicture(13, 3, {0xFF102030, 0xFF405060, 0xFF708090, 0xFFA0B0C0, 0xFFD0E0F0});
    const TPicture runs = PatternPicture(70, 2, {0xFFC1C2C3, 0xFFC1C2C3, 0xFFC1C2C3, 0xFF010203});
    const TPicture translucent = PatternPicture(5, 2, ExactColours(5, false));
    const struct
    {
        const char* Name;
        CPcxFile File;
        TBytes Expected;
        bool DevILAgrees;
    } cases[] = {
        {"1 bit, 1 plane", Pcx(mono, 1, 1), mono.Bgra(), false},
        {"1 bit, 4 planes", Pcx(sixteen, 1, 4), sixteen.Bgra(), true},
        {"4 bits, 1 plane", Pcx(sixteen, 4, 1), sixteen.Bgra(), false},
        {"8 bits with the 256-colour palette", Pcx(many, 8, 1), many.Bgra(), true},
        {"24 bits in 3 planes", Pcx(many, 8, 3), many.Bgra(), true},
        {"24 bits in 3 planes, long runs of bytes of the top bits set", Pcx(runs, 8, 3), runs.Bgra(), true},
        {"32 bits in 4 planes", Pcx(translucent, 8, 4), translucent.Bgra(), true},
        {"uncompressed 24 bits", Pcx(many, 8, 3, false), many.Bgra(), false},
        {"padded lines", Pcx(many, 8, 3, true, 6), many.Bgra(), false},
    };
    for (const auto& c : cases)
        ExpectDecodedPixels(DecodePCX, "pcx", c.File.Bytes(), c.Expected, c.DevILAgrees, c.Name);
}

TEST(PCXDecoder, EightBitPicturesWithoutTheirPaletteAreGreyLevels)
{
    // Indices 0, 0x40, 0x80, 0xC8 (the last in a run of one, as bytes of the top two bits set must be).
    TBytes file = Pcx(PatternPicture(4, 1, {0xFF000000}), 8, 1).Bytes();
    file.resize(128);
    file.insert(file.end(), {0x00, 0x40, 0x80, 0xC1, 0xC8});
    TBytes expected;
    for (std::uint32_t grey : {0x00u, 0x40u, 0x80u, 0xC8u})
        AppendLE(expected, grey * 0x010101u | 0xFF000000u, 4);
    EXPECT_EQ(Describe(expected), Decoded(DecodePCX, file));
}

TEST(PCXDecoder, RunsGoOnAcrossPlanesAndLinesAndACutFileEndsInZeros)
{
    // 2 x 3 pixels of 3 planes, 2 bytes a plane line: one run of 15 bytes of 0x50 covers the first two lines and
    // half the third, whose other bytes the cut file does not hold.
    TBytes file = Pcx(PatternPicture(2, 3, {0xFF000000}), 8, 3).Bytes();
    file.resize(128);
    file.insert(file.end(), {0xC0 | 15, 0x50});
    TBytes expected;
    for (std::uint32_t colour : {0xFF505050u, 0xFF505050u, 0xFF505050u, 0xFF505050u, 0xFF500000u, 0xFF500000u})
        AppendLE(expected, colour, 4);
    // Line 3 holds red 50 50, green 50 00 and blue 00 00, as the run ends after the first green byte.
    expected[4 * 4 + 1] = 0x50;
    EXPECT_EQ(Describe(expected), Decoded(DecodePCX, file));
}

TEST(PCXDecoder, BadHeadersAreRefusedWithTheirReason)
{
    const TPicture many = PatternPicture(13, 3, {0xFF102030, 0xFF405060});
    const auto patched = [](TBytes bytes, std::size_t at, std::uint32_t value, int size) {
        PutLE(bytes, at, value, size);
        return bytes;
    };
    const TBytes planes = Pcx(many, 8, 3).Bytes();
    const struct
    {
        const char* Name;
        TBytes File;
        const char* Reason;
    } cases[] = {
        {"cut inside the header", TBytes(planes.begin(), planes.begin() + 100), "PCX: the file ends inside the header"},
        {"not a PCX file", patched(planes, 0, 0x0B, 1), "PCX: the file does not start with the byte 0x0A"},
        {"encoding", patched(planes, 2, 2, 1), "PCX: the encoding 2 (byte 2) is not supported"},
        {"2 bits in 1 plane", patched(patched(planes, 3, 2, 1), 65, 1, 1),
         "PCX: 1 planes (byte 65) of 2 bits (byte 3)"},
        {"8 bits in 2 planes", patched(planes, 65, 2, 1), "PCX: 2 planes (byte 65) of 8 bits (byte 3)"},
        {"41 planes of no bits", patched(patched(planes, 3, 0, 1), 65, 41, 1), "PCX: 41 planes (byte 65) of 0 bits"},
        {"right edge before the left", patched(planes, 4, 20, 2), "PCX: the picture of -7 x 3 pixels has no pixels"},
        {"lines too short", patched(planes, 66, 12, 2),
         "PCX: the 12 bytes a plane line (byte 66) cannot hold 13 pixels"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(0u, Refusal(DecodePCX, c.File).find(c.Reason)) << c.Name << ": " << Refusal(DecodePCX, c.File);
}
