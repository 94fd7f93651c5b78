// What every image decoder shares: the refusal, the size limit, the decoded picture and bounded access to the
// bytes of a file held in memory.
//
// A decoder takes the whole file as bytes and returns a TDecodedImage or raises CBadImageFile; it keeps no state
// and uses no engine singleton, so the fuzz targets compile it alone. Every size it allocates for is checked first:
// against TImageLimits for the picture, against the file for what it reads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace Orna {

// What is wrong with an image file, starting with its format ("BMP: the width 0 is not positive"). The image
// loader logs it and raises its CLoadingFailed.
class CBadImageFile : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The largest picture a decoder makes. A decoded pixel takes 4 bytes, so MaxPixels also bounds the bytes.
struct TImageLimits
{
    std::uint32_t MaxSide;
    std::uint64_t MaxPixels;
};

// The engine's: 32768 pixels a side and 64 Mi pixels (8192 x 8192, 256 MiB of decoded pixels).
extern const TImageLimits ENGINE_IMAGE_LIMITS;

// A picture as the loader delivers it: Width x Height pixels of blue, green, red, alpha bytes, top row first.
struct TDecodedImage
{
    int Width = 0;
    int Height = 0;
    std::vector<unsigned char> Pixels;

    unsigned char* Row(int y) { return Pixels.data() + static_cast<std::size_t>(y) * Width * 4; }
};

// A picture of that size with every byte 0 (transparent black), after checking that both sides are positive and
// that it stays within the limits; `Format` starts the messages.
TDecodedImage NewDecodedImage(const char* Format, std::int64_t Width, std::int64_t Height, const TImageLimits& Limits);

// The bytes of an image file, read at offsets that are checked against its size. It does not own the bytes.
class CImageBytes
{
public:
    CImageBytes(const std::vector<unsigned char>& File, const char* Format);

    std::size_t Size() const { return m_File.size(); }
    const char* Format() const { return m_Format; }

    // Fields of the file; CBadImageFile "the file ends inside the <Part>" when they lie past its end.
    std::uint8_t U8(std::size_t Offset, const char* Part) const;
    std::uint16_t U16LE(std::size_t Offset, const char* Part) const;
    std::uint32_t U32LE(std::size_t Offset, const char* Part) const;
    std::uint16_t U16BE(std::size_t Offset, const char* Part) const;
    std::uint32_t U32BE(std::size_t Offset, const char* Part) const;

    // Count bytes from Offset, all of them inside the file.
    const unsigned char* Span(std::size_t Offset, std::size_t Count, const char* Part) const;

    // Count bytes from Offset as far as the file holds them and zeros after its end: a file cut inside its pixel
    // data reads as if the missing bytes were 0. The result points into the file, or into Scratch when it is cut.
    const unsigned char* Padded(std::size_t Offset, std::size_t Count, std::vector<unsigned char>& Scratch) const;

    // Raises CBadImageFile "<Format>: <What>".
    [[noreturn]] void Fail(const std::string& What) const;

private:
    const std::vector<unsigned char>& m_File;
    const char* m_Format;
};

// The bytes of a run-length stream: past the end of the file every byte reads as 0, as a cut file's would.
class CByteStream
{
public:
    CByteStream(const std::vector<unsigned char>& File, std::size_t Offset, std::size_t End);

    unsigned char Next() { return m_Position < m_End ? m_File[m_Position++] : (++m_Position, 0); }
    // Where the next byte is, for messages.
    std::size_t Position() const { return m_Position; }
    bool AtEnd() const { return m_Position >= m_End; }

private:
    const std::vector<unsigned char>& m_File;
    std::size_t m_Position;
    std::size_t m_End;
};

// A sample from 0 to MaxValue (at least 1) as a byte, rounded: 0 is 0 and MaxValue is 255; above it is 255.
unsigned char ScaleToByte(std::uint32_t Value, std::uint32_t MaxValue);

} // namespace Orna
