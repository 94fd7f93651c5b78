/*
 * Chooses how an image file is decoded by its extension alone, without looking at its bytes: the
 * extension is lowered, compared with a fixed table, and the file goes to the function found
 * there, or to DevIL when no entry matches.
 */
#include "ImageFileDecoding.h"

#include "BMPDecoder.h"
#include "DDSDecoder.h"
#include "DevILDecoding.h"
#include "PCXDecoder.h"
#include "PNMDecoder.h"
#include "RAWDecoder.h"
#include "SGIDecoder.h"
#include "TGADecoder.h"

#include <cctype>

namespace Orna {

namespace {

typedef TDecodedImage (*TDecoder)(const TImageFile&, const TImageLimits&);

struct TOwnDecoder
{
    const char* Extension;
    TDecoder Decode;
};

const TOwnDecoder OWN_DECODERS[] = {
    {"bmp", DecodeBMP}, {"dib", DecodeBMP},  {"dds", DecodeDDS}, {"pcx", DecodePCX}, {"pnm", DecodePNM},
    {"ppm", DecodePNM}, {"pgm", DecodePNM},  {"pbm", DecodePNM}, {"raw", DecodeRAW}, {"sgi", DecodeSGI},
    {"rgb", DecodeSGI}, {"rgba", DecodeSGI}, {"bw", DecodeSGI},  {"tga", DecodeTGA},
};

} // namespace

TDecodedImage DecodeImageFile(const TImageFile& File, const std::string& Extension, const TImageLimits& Limits,
                              int Milliseconds)
{
    std::string extension;
    for (char c : Extension)
        extension += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // A refusal by one of these decoders goes straight to the caller: the file is not tried with
    // DevIL afterwards. Milliseconds plays no part on this path.
    for (const TOwnDecoder& decoder : OWN_DECODERS)
        if (extension == decoder.Extension)
            return decoder.Decode(File, Limits);
    return DecodeWithDevIL(File, extension, Limits, Milliseconds);
}

} // namespace Orna
