/*
 * Writes SGI files with CSgiFile, decodes them with DecodeSGI and checks the pixels or the start
 * of the refusal text. The layouts under test are one to four channels, one or two bytes a
 * channel, verbatim or RLE. Channels are stored one after another, each with its bottom row first
 * and numbers with the high byte first, so the byte positions used for cutting and patching follow
 * from that order.
 */
#include "DecoderTestSupport.h"

#include "internal/SGIDecoder.h"

#include <gtest/gtest.h>

using namespace Orna;
using namespace Orna::Tests;

TEST(SGIDecoder, EveryLayoutDecodesToThePicturesPixelsTopRowFirst)
{
    // Rows with repeats and literal runs. DevIL decodes the 8-bit files alike; it cannot convert 16-bit ones.
    const TPicture picture =
        PatternPicture(9, 4, {0x80102030, 0xFF405060, 0xFF405060, 0xFF405060, 0x00708090, 0xFFA0B0C0});
    for (int channels = 1; channels <= 4; ++channels)
        for (int bytes = 1; bytes <= 2; ++bytes)
            for (bool rle : {false, true})
            {
                // Neither the sample size nor the compression may change the result, so the
                // expected pixels depend on the channel count alone: grey, grey with alpha, opaque
                // colour, colour with alpha.
                const TBytes expected = channels >= 3 ? (channels == 4 ? picture.Bgra() : Opaque(picture.Bgra()))
                                                      : Grey(picture.Bgra(), channels == 2);
                const TBytes file = CSgiFile(picture, channels, bytes, rle).Bytes();
                const std::string name = std::to_string(channels) + " channels of " + std::to_string(bytes) + " bytes" +
                                         (rle ? ", RLE" : "");
                // The flag asks for the comparison with DevIL. Two-channel files are left out of
                // it as well as the 16-bit ones.
                ExpectDecodedPixels(DecodeSGI, "sgi", file, expected, bytes == 1 && channels != 2, name);
            }
}

TEST(SGIDecoder, SixteenBitChannelsAreRoundedToBytes)
{
    // One grey row of 0, 128, 32767, 32896 (128.5 bytes' worth) and 65535, verbatim.
    CSgiFile writer(PatternPicture(5, 1, {0}), 1, 2, false);
    TBytes file = writer.Bytes();
    // Keeps the 512 header bytes and drops the samples the writer made, so that exact 16-bit
    // values can follow.
    file.resize(512);
    for (std::uint32_t value : {0u, 128u, 32767u, 32896u, 65535u})
        AppendBE(file, value, 2);
    TBytes expected;
    // The full range maps 65535 to 255, a step of 257: 128 / 257 and 32767 / 257 lie just below
    // 0.5 and 127.5, and 32896 / 257 is exactly 128. Adding 128 and shifting by 8 would give 1 for
    // the first of these and 128 for the second.
    for (unsigned grey : {0u, 0u, 127u, 128u, 255u})
        AppendLE(expected, 0xFF000000u | grey * 0x010101u, 4);
    EXPECT_EQ(Describe(expected), Decoded(DecodeSGI, file));
}

TEST(SGIDecoder, CutFilesKeepWhatTheyHold)
{
    // An RLE file whose last rows start past its end, and a verbatim one cut inside its last channel.
    const TPicture picture = PatternPicture(3, 2, {0xFF112233, 0xFF445566, 0xFF778899});
    const TBytes rle = CSgiFile(picture, 3, 1, true).Bytes();
    // The offset table starts at byte 512 with four bytes a row. Three channels of two rows give
    // six entries, and entry 5 is channel 2, row 1, at byte 532.
    const std::size_t lastRow = 512 + 4 * 5; // the start of the blue channel's top row
    const std::size_t lastStart = static_cast<std::size_t>(rle[lastRow]) << 24 | rle[lastRow + 1] << 16 |
                                  rle[lastRow + 2] << 8 | rle[lastRow + 3];
    TBytes expected = picture.Bgra();
    // Byte 0 of each pixel is blue, and the first three pixels are the top row. The other channels
    // were stored earlier and survive the cut.
    for (int x = 0; x < 3; ++x)
        expected[4 * x] = 0;
    EXPECT_EQ(Describe(expected), Decoded(DecodeSGI, TBytes(rle.begin(), rle.begin() + lastStart)));

    // Without compression the same row of blue is simply the last three bytes, so both files must
    // decode to the same pixels.
    const TBytes verbatim = CSgiFile(picture, 3, 1, false).Bytes();
    EXPECT_EQ(Describe(expected), Decoded(DecodeSGI, TBytes(verbatim.begin(), verbatim.end() - 3)));
}

TEST(SGIDecoder, BadHeadersAndRunsAreRefusedWithTheirReason)
{
    const TPicture picture = PatternPicture(4, 2, {0xFF112233, 0xFF445566});
    // Takes the bytes by value, so each case damages a copy of its own. The high byte goes first:
    // 475 in two bytes becomes 01 DB.
    const auto patched = [](TBytes bytes, std::size_t at, std::uint32_t value, int size) {
        for (int i = 0; i < size; ++i)
            bytes[at + i] = static_cast<unsigned char>(value >> (8 * (size - 1 - i)));
        return bytes;
    };
    const TBytes plain = CSgiFile(picture, 3, 1, false).Bytes(), rle = CSgiFile(picture, 3, 1, true).Bytes();
    TBytes longRun = rle;
    // Six rows have an offset and a length of four bytes each, 48 bytes of tables, so the first
    // row's data starts at byte 560. The cuts at 530 and 550 below fall inside the first table
    // (512 to 535) and the second (536 to 559).
    longRun[512 + 6 * 8] = 0x80 | 5; // the first row's literal run: 5 samples in a row of 4
    const struct
    {
        const char* Name;
        TBytes File;
        const char* Reason;
    } cases[] = {
        {"not an SGI file", patched(plain, 0, 475, 2), "SGI: the file does not start with the magic number 474"},
        {"cut inside the header", TBytes(plain.begin(), plain.begin() + 300), "SGI: the file ends inside the header"},
        {"storage", patched(plain, 2, 2, 1), "SGI: the storage 2 (byte 2) is neither verbatim nor RLE"},
        {"bytes a channel", patched(plain, 3, 4, 1), "SGI: 4 bytes a channel (byte 3) is not supported"},
        {"dimension", patched(plain, 4, 4, 2), "SGI: the dimension 4 (byte 4) is not 1, 2 or 3"},
        {"channels", patched(plain, 10, 5, 2), "SGI: 5 channels (byte 10) are not supported"},
        {"no channels", patched(plain, 10, 0, 2), "SGI: 0 channels (byte 10) are not supported"},
        {"colour map", patched(plain, 104, 1, 4), "SGI: the colour map kind 1 (byte 104) is not supported"},
        {"zero width", patched(plain, 6, 0, 2), "SGI: the picture of 0 x 2 pixels has no pixels"},
        {"RLE tables cut", TBytes(rle.begin(), rle.begin() + 530), "SGI: the file ends inside the RLE offset table"},
        {"RLE length table cut", TBytes(rle.begin(), rle.begin() + 550),
         "SGI: the file ends inside the RLE length table"},
        {"run longer than the row", longRun,
         "SGI: the run of 5 pixels at byte 560 goes past the end of row 0 of channel 0"},
    };
    // A find result of 0 means that the refusal starts with the reason; text after it is not
    // compared.
    for (const auto& c : cases)
        EXPECT_EQ(0u, Refusal(DecodeSGI, c.File).find(c.Reason)) << c.Name << ": " << Refusal(DecodeSGI, c.File);
}
