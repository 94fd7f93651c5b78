/*
 * Holds what the image decoders share: the size limits, the making of a checked output image,
 * bounds-checked reading of a file in memory and small pixel helpers. The integer readers of
 * CImageBytes go through Span, which throws CBadImageFile by way of Fail when the file is too
 * short, so decoders need not test their reads. Padded is the exception that fills up with zeros.
 */
#include "ImageDecoding.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Orna {

// A side may reach 32768, but the area stays within 67108864 pixels (256 MiB at 4 bytes each), so
// the longest side allows at most 2048 on the other.
const TImageLimits ENGINE_IMAGE_LIMITS = {32768, 8192u * 8192u};

// The sizes are taken as signed 64-bit values so that a negative or very large number from a
// header arrives unchanged and is refused here, before memory is requested.
TDecodedImage NewDecodedImage(const char* Format, std::int64_t Width, std::int64_t Height, const TImageLimits& Limits,
                              TNewPixels Pixels)
{
    const std::string format(Format);
    if (Width <= 0 || Height <= 0)
        throw CBadImageFile(format + ": the picture of " + std::to_string(Width) + " x " + std::to_string(Height) +
                            " pixels has no pixels");
    // The sides are tested before the area, which keeps the product small.
    if (Width > Limits.MaxSide || Height > Limits.MaxSide ||
        static_cast<std::uint64_t>(Width) * static_cast<std::uint64_t>(Height) > Limits.MaxPixels)
        throw CBadImageFile(format + ": the picture of " + std::to_string(Width) + " x " + std::to_string(Height) +
                            " pixels is larger than the limit of " + std::to_string(Limits.MaxSide) +
                            " pixels a side and " + std::to_string(Limits.MaxPixels) + " pixels (" +
                            std::to_string(Limits.MaxPixels * 4 / (1024 * 1024)) + " MiB)");
    TDecodedImage image;
    image.Width = static_cast<int>(Width);
    image.Height = static_cast<int>(Height);
    const std::size_t bytes = static_cast<std::size_t>(Width) * static_cast<std::size_t>(Height) * 4;
    // With PIXELS_UNSET the caller has to write every pixel itself.
    image.Pixels = Pixels == PIXELS_CLEARED ? TPixelBytes(bytes, 0) : TPixelBytes(bytes);
    return image;
}

CImageBytes::CImageBytes(const TImageFile& File, const char* Format) : m_File(File), m_Format(Format)
{
}

std::uint8_t CImageBytes::U8(std::size_t Offset, const char* Part) const
{
    return *Span(Offset, 1, Part);
}

std::uint16_t CImageBytes::U16LE(std::size_t Offset, const char* Part) const
{
    const unsigned char* bytes = Span(Offset, 2, Part);
    return static_cast<std::uint16_t>(bytes[0] | bytes[1] << 8);
}

std::uint32_t CImageBytes::U32LE(std::size_t Offset, const char* Part) const
{
    const unsigned char* bytes = Span(Offset, 4, Part);
    // Each byte is widened before its shift, as a byte of 128 or more shifted by 24 would not fit
    // a signed int.
    return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
           static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

std::uint16_t CImageBytes::U16BE(std::size_t Offset, const char* Part) const
{
    const unsigned char* bytes = Span(Offset, 2, Part);
    return static_cast<std::uint16_t>(bytes[0] << 8 | bytes[1]);
}

std::uint32_t CImageBytes::U32BE(std::size_t Offset, const char* Part) const
{
    const unsigned char* bytes = Span(Offset, 4, Part);
    return static_cast<std::uint32_t>(bytes[0]) << 24 | static_cast<std::uint32_t>(bytes[1]) << 16 |
           static_cast<std::uint32_t>(bytes[2]) << 8 | static_cast<std::uint32_t>(bytes[3]);
}

// Count is compared with what is left after Offset, because Offset + Count could wrap round and
// pass. An empty span exactly at the end of the file is allowed.
const unsigned char* CImageBytes::Span(std::size_t Offset, std::size_t Count, const char* Part) const
{
    if (Offset > m_File.Size || Count > m_File.Size - Offset)
        Fail(std::string("the file ends inside the ") + Part + " (" + std::to_string(Count) + " bytes at byte " +
             std::to_string(Offset) + " of " + std::to_string(m_File.Size) + ")");
    return m_File.Data + Offset;
}

// Returns a pointer into the file when the range is complete, otherwise into Scratch, so the
// result is good only while Scratch is unchanged. With 10 bytes in the file, 4 bytes at 8 are the
// last 2 and two zeros.
const unsigned char* CImageBytes::Padded(std::size_t Offset, std::size_t Count,
                                         std::vector<unsigned char>& Scratch) const
{
    if (Offset <= m_File.Size && Count <= m_File.Size - Offset)
        return m_File.Data + Offset;
    Scratch.assign(Count, 0);
    if (Offset < m_File.Size)
        std::memcpy(Scratch.data(), m_File.Data + Offset, m_File.Size - Offset);
    return Scratch.data();
}

void CImageBytes::Fail(const std::string& What) const
{
    throw CBadImageFile(std::string(m_Format) + ": " + What);
}

// An end beyond the file is drawn back to the file's size.
CByteStream::CByteStream(const TImageFile& File, std::size_t Offset, std::size_t End)
    : m_File(File), m_Position(Offset), m_End(std::min(End, File.Size))
{
}

void CopyRow(unsigned char* Out, const unsigned char* In, std::size_t Size)
{
    std::size_t i = 0;
#if defined(__SSE2__)
    // Unaligned loads and stores, so rows may start anywhere. Of 37 bytes, 32 go here and 5
    // through the loop below.
    for (; i + 16 <= Size; i += 16)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(Out + i),
                         _mm_loadu_si128(reinterpret_cast<const __m128i*>(In + i)));
#endif
    for (; i < Size; ++i)
        Out[i] = In[i];
}

unsigned char ScaleToByte(std::uint32_t Value, std::uint32_t MaxValue)
{
    // Also catches a MaxValue of 0, which would otherwise be divided by.
    if (Value >= MaxValue)
        return 255;
    // Adding half of MaxValue rounds to the nearest: 16 of 31 gives (4080 + 15) / 31 = 132.
    return static_cast<unsigned char>((Value * 255u + MaxValue / 2) / MaxValue);
}

} // namespace Orna
