#include "RAWDecoder.h"

namespace Orna {

namespace {

const std::size_t HEADER_SIZE = 14;

} // namespace

TDecodedImage DecodeRAW(const TImageFile& File, const TImageLimits& Limits)
{
    const CImageBytes file(File, "RAW");
    const std::uint32_t width = file.U32LE(0, "header"), height = file.U32LE(4, "header");
    const std::uint32_t depth = file.U32LE(8, "header");
    const int pixelBytes = file.U8(12, "header"), channelBytes = file.U8(13, "header");
    if (depth == 0)
        file.Fail("the depth (byte 8) is 0");
    if (pixelBytes < 1 || pixelBytes > 4 || channelBytes != 1)
        file.Fail(std::to_string(pixelBytes) + " bytes a pixel (byte 12) of " + std::to_string(channelBytes) +
                  " bytes a channel (byte 13) is not supported");
    TDecodedImage image = NewDecodedImage("RAW", width, height, Limits, PIXELS_UNSET);

    const std::size_t rowBytes = static_cast<std::size_t>(image.Width) * pixelBytes;
    std::vector<unsigned char> scratch;
    const unsigned char* data = file.Padded(HEADER_SIZE, rowBytes * image.Height, scratch);
    for (int stored = 0; stored < image.Height; ++stored)
    {
        const unsigned char* row = data + rowBytes * stored;
        unsigned char* out = image.Row(image.Height - 1 - stored);
        for (int x = 0; x < image.Width; ++x, row += pixelBytes, out += 4)
        {
            const bool grey = pixelBytes <= 2;
            out[0] = row[0];
            out[1] = grey ? row[0] : row[1];
            out[2] = grey ? row[0] : row[2];
            out[3] = pixelBytes == 2 ? row[1] : pixelBytes == 4 ? row[3] : 255;
        }
    }
    return image;
}

} // namespace Orna
