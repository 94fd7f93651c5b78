// libFuzzer target: any bytes as a file of one format, which its decoder (ORNA_FUZZ_DECODER, set by the build)
// must refuse or turn into a picture of the size it reports, within the limits, without reading or writing out of
// bounds.
#include "internal/BMPDecoder.h"
#include "internal/DDSDecoder.h"
#include "internal/PCXDecoder.h"
#include "internal/PNMDecoder.h"
#include "internal/RAWDecoder.h"
#include "internal/SGIDecoder.h"
#include "internal/TGADecoder.h"

#include <cstdlib>

namespace {

// Smaller than the engine's, so that the fuzzer spends its time in the decoders rather than in clearing pictures.
const Orna::TImageLimits LIMITS = {4096, 1u << 20};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const Orna::TImageFile file(data, size);
    try
    {
        const Orna::TDecodedImage image = Orna::ORNA_FUZZ_DECODER(file, LIMITS);
        const std::size_t pixels = static_cast<std::size_t>(image.Width) * static_cast<std::size_t>(image.Height);
        if (image.Width <= 0 || image.Height <= 0 || pixels > LIMITS.MaxPixels || image.Pixels.size() != pixels * 4)
            std::abort();
    }
    catch (const Orna::CBadImageFile&)
    {
    }
    return 0;
}
