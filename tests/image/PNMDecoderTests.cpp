/*
 * Checks DecodePNM on whole files held in memory: the kinds P1 to P6 that must decode, the scaling
 * of samples to 8 bits, files cut short, and files that must be refused. Each test is a table of
 * files run through one loop. Text turns a file's string into the bytes the decoder takes; the
 * result is then compared with pixels stored as blue, green, red, alpha, or the refusal's message
 * with the reason it must begin with.
 */
#include "DecoderTestSupport.h"

#include "internal/PNMDecoder.h"

#include <gtest/gtest.h>

using namespace Orna;
using namespace Orna::Tests;

namespace {

// Copies by the string's length and not up to the first zero byte, so binary samples of 0 reach
// the decoder.
TBytes Text(const std::string& text)
{
    return TBytes(text.begin(), text.end());
}

// Opaque grey pixels of the given values.
TBytes Greys(std::initializer_list<unsigned> values)
{
    // The factor 0x010101 repeats the value in three channels: 85 (0x55) becomes 0xFF555555,
    // stored as 55 55 55 FF. Values must stay within 0 to 255, or they would run into the next
    // channel.
    TBytes bgra;
    for (unsigned value : values)
        AppendLE(bgra, 0xFF000000u | value * 0x010101u, 4);
    return bgra;
}

} // namespace

TEST(PNMDecoder, EveryKindDecodesToThePicturesPixelsTopRowFirst)
{
    // Channels of 0 and 255 stay exact at any maximum value. DevIL decodes the same files, but inverts
    // bitmaps, loses the bottom half of two-byte grey maps and cannot read ASCII files of two-byte samples.
    const TPicture colour = PatternPicture(5, 3, ExactColours(6));
    const TPicture wide = PatternPicture(11, 2, {0xFF000000, 0xFFFFFFFF, 0xFFFFFFFF});
    // Byte samples of maximum 255 go sixteen pixels a step, then one by one: rows of 19 pixels, no two channels
    // of a pixel alike.
    std::vector<std::uint32_t> distinct;
    // 38 colours, one for each pixel of the 19 x 2 picture. Red runs from 0x13 to 0x82, green from
    // 0x47 to 0x91 and blue from 0x89 to 0xAE, so no channel overflows into its neighbour and a
    // swapped channel or a shifted pixel shows.
    for (std::uint32_t i = 0; i < 38; ++i)
        distinct.push_back(0xFF000000u | (0x13 + 3 * i) << 16 | (0x47 + 2 * i) << 8 | (0x89 + i));
    const TPicture steps = PatternPicture(19, 2, distinct);
    // A P4 row is padded to whole bytes, so 11 pixels take two bytes with five unused bits. The
    // last case is written by hand: samples 10 20 30 are red, green, blue and must come back as 30
    // 20 10 with alpha FF.
    const struct
    {
        const char* Name;
        std::string File;
        TBytes Expected;
        bool DevILAgrees;
    } cases[] = {
        {"P1", PnmFile(wide, 1), wide.Bgra(), false},
        {"P1 without separators", PnmFile(wide, 1, 1, ""), wide.Bgra(), false},
        {"P2", PnmFile(colour, 2), Grey(colour.Bgra(), true), true},
        {"P2 on one line", PnmFile(colour, 2, 255, " "), Grey(colour.Bgra(), true), true},
        {"P2 of maximum 65535", PnmFile(colour, 2, 65535), Grey(colour.Bgra(), true), false},
        {"P3", PnmFile(colour, 3), colour.Bgra(), true},
        {"P3 of maximum 1", PnmFile(colour, 3, 1), colour.Bgra(), false},
        {"P4, rows of 11 bits", PnmFile(wide, 4), wide.Bgra(), false},
        {"P5", PnmFile(colour, 5), Grey(colour.Bgra(), true), true},
        {"P5 of maximum 65535", PnmFile(colour, 5, 65535), Grey(colour.Bgra(), true), false},
        {"P5, rows of 19 pixels", PnmFile(steps, 5), Grey(steps.Bgra(), true), true},
        {"P6", PnmFile(colour, 6), colour.Bgra(), true},
        {"P6 of maximum 1000", PnmFile(colour, 6, 1000), colour.Bgra(), false},
        {"P6, rows of 19 pixels", PnmFile(steps, 6), steps.Bgra(), true},
        {"P6 with comments in the header", "P6 # a comment\n#another\n1 # width\n1\n255\n\x10\x20\x30",
         TBytes{0x30, 0x20, 0x10, 0xFF}, true},
    };
    for (const auto& c : cases)
        ExpectDecodedPixels(DecodePNM, "pnm", Text(c.File), c.Expected, c.DevILAgrees, c.Name);
}

TEST(PNMDecoder, SamplesAreScaledByTheMaximumValueAndAboveItAre255)
{
    // Scaling rounds to the nearest value: 5 of 15 gives 85, while 32768 of 65535 (127.502) and 50
    // of 100 (127.5) both give 128. The samples 16 of 15 and 200 of 100 exceed their maximum and
    // give 255. Binary files pass their length explicitly, because a string built from the bare
    // literal would end at its first zero byte.
    const struct
    {
        std::string File;
        TBytes Expected;
    } cases[] = {
        {"P2 4 1 15 0 5 15 16", Greys({0, 85, 255, 255})},
        {"P2 3 1 65535 0 32768 65535", Greys({0, 128, 255})},
        {std::string("P5 3 1 65535\n\x00\x00\x80\x00\xff\xff", 19), Greys({0, 128, 255})},
        {std::string("P5 3 1 100\n\x00\x32\xc8", 14), Greys({0, 128, 255})},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Describe(c.Expected), Decoded(DecodePNM, Text(c.File))) << c.File;
}

TEST(PNMDecoder, CutFilesReadAsZeroSamples)
{
    // Including headers cut inside their comment, which once made a decoder wait for the comment's end for ever.
    const struct
    {
        // The last file stops right after its maximum value. That is accepted although no white
        // space follows, whereas another character in that place is refused, as the case "255x" of
        // the next test shows.
        std::string File;
        TBytes Expected;
    } cases[] = {
        {"P2 3 1 255 10 20", Greys({10, 20, 0})},
        {"P5 3 1 255\n\x0a", Greys({10, 0, 0})},
        {"P5 2 2 255", Greys({0, 0, 0, 0})},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Describe(c.Expected), Decoded(DecodePNM, Text(c.File))) << c.File;
}

TEST(PNMDecoder, BadHeadersAndSamplesAreRefusedWithTheirReason)
{
    // Byte positions count from 0, and a number that is missing because the file ends is reported
    // at the file's length: "P6 1" is 4 bytes long, so its height is missed at byte 4. In "10 2x0"
    // the reported byte 15 is the x, not the start of its sample.
    const struct
    {
        std::string File;
        const char* Reason;
    } cases[] = {
        {"", "PNM: the file does not start with P1 to P6"},
        {"P8 1 1 255", "PNM: the file does not start with P1 to P6"},
        {"Q6 1 1 255", "PNM: the file does not start with P1 to P6"},
        {"P7\nWIDTH 1\n", "PNM: PAM files (P7) are not supported"},
        {"P6\n#", "PNM: the width at byte 4 is not a number"},
        {"P6\n# a comment cut", "PNM: the width at byte 18 is not a number"},
        {"P6 x 1 255", "PNM: the width at byte 3 is not a number"},
        {"P6 1", "PNM: the height at byte 4 is not a number"},
        {"P6 1 1", "PNM: the maximum value at byte 6 is not a number"},
        {"P6 1 1 0 ", "PNM: the maximum value is 0"},
        {"P6 1 1 65536 ", "PNM: the maximum value at byte 7 is larger than 65535"},
        {"P6 99999999999 1 255 ", "PNM: the width at byte 3 is larger than 2147483647"},
        {"P6 0 1 255 ", "PNM: the picture of 0 x 1 pixels has no pixels"},
        {"P6 40000 1 255 ", "PNM: the picture of 40000 x 1 pixels is larger than the limit"},
        {"P6 1 1 255x", "PNM: the header ends at byte 10 without white space"},
        {"P2 2 1 255 10 2x0", "PNM: the byte 15 in the ASCII samples is not a digit"},
    };
    // Position 0 means that the message begins with the reason; text after it is not checked.
    for (const auto& c : cases)
        EXPECT_EQ(0u, Refusal(DecodePNM, Text(c.File)).find(c.Reason))
            << c.File << ": " << Refusal(DecodePNM, Text(c.File));
}
