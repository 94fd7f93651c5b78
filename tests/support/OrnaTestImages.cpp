/*
 * Fills test images from a byte formula and copies an image's pixels back out as a flat vector, so
 * that tests can compare whole images byte for byte.
 */
#include "OrnaTestImages.h"

#include <cstddef>

namespace Orna::Tests {

CImage PatternImage(const CVector2<int>& size, TPixelFormat format, unsigned int seed)
{
    const std::size_t count =
        static_cast<std::size_t>(size.x) * static_cast<std::size_t>(size.y) * GetBytesPerPixel(format);
    std::vector<unsigned char> bytes(count);
    // With seed 0 the bytes begin 5, 42, 79 and wrap at 256: byte 7 is 264 % 256 = 8.
    for (std::size_t i = 0; i < count; ++i)
        bytes[i] = static_cast<unsigned char>((i * 37 + i / 251 * 11 + seed * 101 + 5) % 256);
    return CImage(size, format, bytes.data());
}

std::vector<unsigned char> ImageBytes(const CImage& image)
{
    const unsigned char* data = image.GetData();
    if (!data)
        return {};
    const std::size_t count = static_cast<std::size_t>(image.GetSize().x) *
                              static_cast<std::size_t>(image.GetSize().y) * GetBytesPerPixel(image.GetFormat());
    return std::vector<unsigned char>(data, data + count);
}

} // namespace Orna::Tests
