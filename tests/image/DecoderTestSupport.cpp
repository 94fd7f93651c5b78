/*
 * Turns decoder results into text and pixel bytes that tests can compare. A CBadImageFile becomes
 * part of the result instead of ending the test, while other exceptions pass through.
 * ExpectDecodedPixels sends both sides of its comparison through Describe, where a DevIL refusal
 * arrives as empty text and so differs from a picture with pixels.
 */
#include "DecoderTestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace Orna::Tests {

std::string Decoded(TDecoder Decoder, const TBytes& File)
{
    try
    {
        const TPixelBytes pixels = Decoder(File, ENGINE_IMAGE_LIMITS).Pixels;
        return Describe(TBytes(pixels.begin(), pixels.end()));
    }
    catch (const CBadImageFile& e)
    {
        return std::string("refused: ") + e.what();
    }
}

std::string Refusal(TDecoder Decoder, const TBytes& File, const TImageLimits& Limits)
{
    try
    {
        Decoder(File, Limits);
        return "decoded";
    }
    catch (const CBadImageFile& e)
    {
        return e.what();
    }
}

TBytes DevILPixels(const TBytes& File, const std::string& Extension)
{
    try
    {
        const TPixelBytes pixels = DecodeWithDevIL(File, Extension, ENGINE_IMAGE_LIMITS, DEVIL_MILLISECONDS).Pixels;
        return TBytes(pixels.begin(), pixels.end());
    }
    catch (const CBadImageFile&)
    {
        return {};
    }
}

void ExpectDecodedPixels(TDecoder Decoder, const std::string& Extension, const TBytes& File, const TBytes& Expected,
                         bool DevILAgrees, const std::string& Name)
{
    EXPECT_EQ(Describe(Expected), Decoded(Decoder, File)) << Name;
    if (DevILAgrees)
    {
        EXPECT_EQ(Describe(Expected), Describe(DevILPixels(File, Extension))) << Name << ", through DevIL";
    }
}

TBytes Opaque(TBytes Bgra)
{
    for (std::size_t i = 3; i < Bgra.size(); i += 4)
        Bgra[i] = 255;
    return Bgra;
}

TBytes Grey(TBytes Bgra, bool KeepAlpha)
{
    for (std::size_t i = 0; i < Bgra.size(); i += 4)
    {
        // Green overwrites red and blue: B, G, R of 10, 20, 30 become 20, 20, 20.
        Bgra[i] = Bgra[i + 2] = Bgra[i + 1];
        if (!KeepAlpha)
            Bgra[i + 3] = 255;
    }
    return Bgra;
}

std::string Describe(const TBytes& Bgra)
{
    std::string text;
    // Bytes 04 03 02 01 in memory read as 01020304; a tail shorter than four bytes is left out.
    for (std::size_t i = 0; i + 3 < Bgra.size(); i += 4)
    {
        char word[12];
        std::snprintf(word, sizeof(word), "%02X%02X%02X%02X ", Bgra[i + 3], Bgra[i + 2], Bgra[i + 1], Bgra[i]);
        text += word;
    }
    return text;
}

} // namespace Orna::Tests
