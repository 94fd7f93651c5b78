// libFuzzer target: the image loader's decoding as a whole. The first byte picks the file's extension among the
// registered ones, the rest is the file; the engine's decoders and DevIL in its child process must refuse it or
// deliver a picture of the size they report, and the program must go on whatever DevIL does.
#include "internal/ImageFileDecoding.h"

#include <cstdlib>

namespace {

const char* const EXTENSIONS[] = {"bmp", "dds", "jpg", "pcx", "png", "pnm", "raw", "sgi", "tga", "tif"};
const Orna::TImageLimits LIMITS = {4096, 1u << 20};
const int DEVIL_MILLISECONDS = 5000;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::string extension = EXTENSIONS[data[0] % (sizeof(EXTENSIONS) / sizeof(EXTENSIONS[0]))];
    const Orna::TImageFile file(data + 1, size - 1);
    try
    {
        const Orna::TDecodedImage image = Orna::DecodeImageFile(file, extension, LIMITS, DEVIL_MILLISECONDS);
        const std::size_t pixels = static_cast<std::size_t>(image.Width) * static_cast<std::size_t>(image.Height);
        if (image.Width <= 0 || image.Height <= 0 || pixels > LIMITS.MaxPixels || image.Pixels.size() != pixels * 4)
            std::abort();
    }
    catch (const Orna::CBadImageFile&)
    {
    }
    return 0;
}
