// What every image decoder shares: the refusal, the size limit, the decoded picture and bounded access to the
// bytes of a file held in memory.
//
// A decoder takes the whole file as a TImageFile and returns a TDecodedImage or raises CBadImageFile; it keeps no
// state and uses no engine singleton, so the fuzz targets compile it alone. Every size it allocates for is checked
// first: against TImageLimits for the picture, against the file for what it reads.
#pragma once

#include <Orna/OrnaPixelBytes.h>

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

// A whole image file in memory. It does not own the bytes: whoever hands it to a decoder keeps them until the
// decoder returns.
struct TImageFile
{
    TImageFile(const unsigned char* Data, std::size_t Size) : Data(Data), Size(Size) {}
    // A file held in a vector, as the tests and the fuzz targets hold theirs.
    TImageFile(const std::vector<unsigned char>& Bytes) : Data(Bytes.data()), Size(Bytes.size()) {}

    const unsigned char* Data;
    std::size_t Size;
};

// A picture as the loader delivers it: Width x Height pixels of blue, green, red, alpha bytes, top row first. The
// loader's image takes its pixels over as they are.
struct TDecodedImage
{
    int Width = 0;
    int Height = 0;
    TPixelBytes Pixels;

    unsigned char* Row(int y) { return Pixels.data() + static_cast<std::size_t>(y) * Width * 4; }
};

// What the pixels of a new picture hold: every byte 0 (transparent black), for decoders whose runs may skip pixels
// or stop short; or bytes of no defined value, for decoders that write every byte of the picture themselves.
enum TNewPixels
{
    PIXELS_CLEARED,
    PIXELS_UNSET
};

// A picture of that size, after checking that both sides are positive and that it stays within the limits;
// `Format` starts the messages.
TDecodedImage NewDecodedImage(const char* Format, std::int64_t Width, std::int64_t Height, const TImageLimits& Limits,
                              TNewPixels Pixels);

// The bytes of an image file, read at offsets that are checked against its size. It does not own the bytes.
class CImageBytes
{
public:
    CImageBytes(const TImageFile& File, const char* Format);

    std::size_t Size() const { return m_File.Size; }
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
    TImageFile m_File;
    const char* m_Format;
};

// The bytes of a run-length stream: past the end of the file every byte reads as 0, as a cut file's would.
class CByteStream
{
public:
    CByteStream(const TImageFile& File, std::size_t Offset, std::size_t End);

    unsigned char Next() { return m_Position < m_End ? m_File.Data[m_Position++] : (++m_Position, 0); }
    // Where the next byte is, for messages.
    std::size_t Position() const { return m_Position; }
    bool AtEnd() const { return m_Position >= m_End; }

private:
    TImageFile m_File;
    std::size_t m_Position;
    std::size_t m_End;
};

// Size bytes from In to Out, with 16-byte moves: for whole rows of pixels. Not memcpy: the C library copies blocks of
// a few KiB with `rep movsb`, which some processors run seven times slower when the destination lies 1 to 63 bytes
// past the source within a 4 KiB page, as a picture's rows and the file's often do.
void CopyRow(unsigned char* Out, const unsigned char* In, std::size_t Size);

// A sample from 0 to MaxValue (at least 1) as a byte, rounded: 0 is 0 and MaxValue is 255; above it is 255.
unsigned char ScaleToByte(std::uint32_t Value, std::uint32_t MaxValue);

} // namespace Orna
