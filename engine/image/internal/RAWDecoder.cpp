/*
 * Checks the fixed header of a raw file and converts its rows to BGRA, turning the picture over
 * because the bottom row is stored first. DecodeRow chooses the conversion by the bytes a pixel,
 * which DecodeRAW has limited to 1 to 4 beforehand.
 */
#include "RAWDecoder.h"

#include "OrnaPixelRuns.h"

namespace Orna {

namespace {

// Three 32-bit words and two single bytes.
const std::size_t HEADER_SIZE = 14;

// Grey, grey and alpha, blue green red, or blue green red alpha.
void DecodeRow(const unsigned char* row, int pixelBytes, unsigned char* out, int width)
{
    const std::size_t count = static_cast<std::size_t>(width);
    switch (pixelBytes)
    {
    case 1:
        PixelRuns::ConvertRun<PXF_L8, PXF_A8R8G8B8>(row, out, count);
        break;
    case 2:
        for (std::size_t x = 0; x < count; ++x, row += 2, out += 4)
            out[0] = out[1] = out[2] = row[0], out[3] = row[1];
        break;
    case 3:
        PixelRuns::ConvertRun<PXF_R8G8B8, PXF_A8R8G8B8>(row, out, count);
        break;
    default:
        // Four bytes a pixel, already in the picture's order, so the row is copied as it is.
        CopyRow(out, row, 4 * count);
    }
}

} // namespace

TDecodedImage DecodeRAW(const TImageFile& File, const TImageLimits& Limits)
{
    const CImageBytes file(File, "RAW");
    const std::uint32_t width = file.U32LE(0, "header"), height = file.U32LE(4, "header");
    const std::uint32_t depth = file.U32LE(8, "header");
    const int pixelBytes = file.U8(12, "header"), channelBytes = file.U8(13, "header");
    // The depth is used for nothing else: only the bytes of one slice are requested below, and
    // later slices are left unread.
    if (depth == 0)
        file.Fail("the depth (byte 8) is 0");
    if (pixelBytes < 1 || pixelBytes > 4 || channelBytes != 1)
        file.Fail(std::to_string(pixelBytes) + " bytes a pixel (byte 12) of " + std::to_string(channelBytes) +
                  " bytes a channel (byte 13) is not supported");
    TDecodedImage image = NewDecodedImage("RAW", width, height, Limits, PIXELS_UNSET);

    const std::size_t rowBytes = static_cast<std::size_t>(image.Width) * pixelBytes;
    std::vector<unsigned char> scratch;
    const unsigned char* data = file.Padded(HEADER_SIZE, rowBytes * image.Height, scratch);
    // In a picture of 3 rows, stored row 0 goes to row 2.
    for (int stored = 0; stored < image.Height; ++stored)
        DecodeRow(data + rowBytes * stored, pixelBytes, image.Row(image.Height - 1 - stored), image.Width);
    return image;
}

} // namespace Orna
