/*
 * Decodes a PCX file in one pass from the top line down. The checked header decides which palette
 * is built and how a line is laid out; CScanLines then expands the stream into one line buffer,
 * and DecodeLine turns that buffer into a row of the picture. Runs may cross line ends, so lines
 * have to be taken in order. Pixel data that ends early is not an error: the missing bytes count
 * as zeros.
 */
#include "PCXDecoder.h"

#include <cstring>

namespace Orna {

namespace {

const std::size_t HEADER_SIZE = 128;
const std::size_t VGA_PALETTE_SIZE = 769;

struct TPcxHeader
{
    int Encoding = 0;
    int Bits = 0;
    std::int64_t Width = 0;
    std::int64_t Height = 0;
    int Planes = 0;
    std::size_t LineBytes = 0;
};

TPcxHeader ReadHeader(const CImageBytes& file)
{
    const unsigned char* bytes = file.Span(0, HEADER_SIZE, "header");
    if (bytes[0] != 0x0A)
        file.Fail("the file does not start with the byte 0x0A");
    TPcxHeader header;
    header.Encoding = bytes[2];
    header.Bits = bytes[3];
    const int xMin = bytes[4] | bytes[5] << 8, yMin = bytes[6] | bytes[7] << 8;
    const int xMax = bytes[8] | bytes[9] << 8, yMax = bytes[10] | bytes[11] << 8;
    // Both corners belong to the picture, hence the 1: from 0 to 319 is 320 pixels. Corners in the
    // wrong order give zero or less, which NewDecodedImage refuses.
    header.Width = static_cast<std::int64_t>(xMax) - xMin + 1;
    header.Height = static_cast<std::int64_t>(yMax) - yMin + 1;
    header.Planes = bytes[65];
    header.LineBytes = static_cast<std::size_t>(bytes[66] | bytes[67] << 8);
    if (header.Encoding > 1)
        file.Fail("the encoding " + std::to_string(header.Encoding) + " (byte 2) is not supported");
    // The later steps rely on this list: it keeps each index that DecodeLine forms within the 2,
    // 16 or 256 colours of the palette.
    const int bits = header.Bits, planes = header.Planes;
    const bool known = (bits == 1 && (planes == 1 || planes == 4)) || (bits == 4 && planes == 1) ||
                       (bits == 8 && (planes == 1 || planes == 3 || planes == 4));
    if (!known)
        file.Fail(std::to_string(header.Planes) + " planes (byte 65) of " + std::to_string(header.Bits) +
                  " bits (byte 3) are not supported");
    return header;
}

// Whether the file ends with a 256-colour palette: the byte 0x0C, then 768 bytes of red, green, blue.
bool HasVgaPalette(const CImageBytes& file)
{
    // The size is tested first, so that the subtraction cannot wrap and the marker is not looked
    // for inside the header.
    return file.Size() >= HEADER_SIZE + VGA_PALETTE_SIZE && file.U8(file.Size() - VGA_PALETTE_SIZE, "palette") == 0x0C;
}

// The colours of the pixels as BGRA words: the 16 of the header, the 256 at the end of the file, or none.
std::vector<std::uint32_t> ReadPalette(const CImageBytes& file, const TPcxHeader& header)
{
    std::vector<std::uint32_t> palette;
    const unsigned char* rgb = nullptr;
    std::size_t count = 0;
    if (header.Planes == 1 && header.Bits == 8)
    {
        // Without a palette the bytes are taken as shades of grey.
        if (!HasVgaPalette(file))
        {
            for (std::uint32_t grey = 0; grey < 256; ++grey)
                palette.push_back(grey * 0x010101u | 0xFF000000u);
            return palette;
        }
        rgb = file.Span(file.Size() - 768, 768, "palette");
        count = 256;
    }
    else if (header.Bits * header.Planes == 4)
    {
        rgb = file.Span(16, 48, "header");
        count = 16;
    }
    else if (header.Bits == 1)
        return {0xFF000000u, 0xFFFFFFFFu};
    // For 8-bit files of three or four planes count is still 0 and the palette stays empty;
    // DecodeLine does not look at it for them.
    for (std::size_t i = 0; i < count; ++i)
        palette.push_back(rgb[3 * i + 2] | rgb[3 * i + 1] << 8 | rgb[3 * i] << 16 | 0xFF000000u);
    return palette;
}

// Scan lines: each holds the planes one after another, LineBytes bytes each.
class CScanLines
{
public:
    CScanLines(const TImageFile& bytes, const TPcxHeader& header, std::size_t end)
        : m_Stream(bytes, HEADER_SIZE, end), m_Rle(header.Encoding == 1)
    {
    }

    // The next line's bytes; a run that does not end with the line goes on into the next.
    void Next(unsigned char* line, std::size_t size)
    {
        // A run of length 0 (the byte 0xC0) fills nothing and the loop fetches the next one. It
        // still ends on a cut file, where each byte past the end reads as 0, a run of one.
        for (std::size_t filled = 0; filled < size;)
        {
            if (m_RunLeft == 0)
                Refill();
            const std::size_t take = m_RunLeft < size - filled ? m_RunLeft : size - filled;
            std::memset(line + filled, m_RunValue, take);
            filled += take;
            m_RunLeft -= take;
        }
    }

    // Whether every line from here on is zeros: the file ends and no run goes on.
    bool Exhausted() const { return m_RunLeft == 0 && m_Stream.AtEnd(); }

private:
    void Refill()
    {
        const unsigned char byte = m_Stream.Next();
        // Two set top bits mark a run: 0xC5 0x20 stands for five bytes of 0x20. A single value
        // from 0xC0 up therefore has to be written as a run of one, such as 0xC1 0xFF.
        if (m_Rle && (byte & 0xC0) == 0xC0)
        {
            m_RunLeft = byte & 0x3F;
            m_RunValue = m_Stream.Next();
        }
        else
        {
            m_RunLeft = 1;
            m_RunValue = byte;
        }
    }

    CByteStream m_Stream;
    bool m_Rle;
    // What is left of the current run, kept between calls of Next.
    std::size_t m_RunLeft = 0;
    unsigned char m_RunValue = 0;
};

void DecodeLine(const TPcxHeader& header, const std::vector<std::uint32_t>& palette, const unsigned char* line,
                unsigned char* out, int width)
{
    const std::size_t plane = header.LineBytes;
    if (header.Bits == 8 && header.Planes >= 3)
    {
        for (int x = 0; x < width; ++x)
        {
            // The planes come as red, green, blue and perhaps alpha, while the picture wants blue
            // first.
            out[4 * x] = line[2 * plane + x];
            out[4 * x + 1] = line[plane + x];
            out[4 * x + 2] = line[x];
            out[4 * x + 3] = header.Planes == 4 ? line[3 * plane + x] : 255;
        }
        return;
    }
    for (int x = 0; x < width; ++x)
    {
        // The leftmost pixel sits in the highest bits of a byte. With 1-bit planes, plane p
        // supplies bit p of the index: a pixel set in planes 0 and 2 has colour 5.
        int index = 0;
        if (header.Bits == 8)
            index = line[x];
        else if (header.Bits == 4)
            index = line[x / 2] >> (x % 2 ? 0 : 4) & 0x0F;
        else
            for (int p = 0; p < header.Planes; ++p)
                index |= (line[p * plane + x / 8] >> (7 - x % 8) & 1) << p;
        std::memcpy(out + 4 * x, &palette[static_cast<std::size_t>(index)], 4);
    }
}

} // namespace

TDecodedImage DecodePCX(const TImageFile& File, const TImageLimits& Limits)
{
    const CImageBytes file(File, "PCX");
    const TPcxHeader header = ReadHeader(file);
    const std::vector<std::uint32_t> palette = ReadPalette(file, header);
    TDecodedImage image = NewDecodedImage("PCX", header.Width, header.Height, Limits, PIXELS_UNSET);
    // Rounded up to whole bytes: 10 pixels of 1 bit need 2. DecodeLine reads this far into each
    // plane without checks, so a shorter line has to be refused before any is decoded.
    const std::size_t needed = (static_cast<std::size_t>(image.Width) * header.Bits + 7) / 8;
    if (header.LineBytes < needed)
        file.Fail("the " + std::to_string(header.LineBytes) + " bytes a plane line (byte 66) cannot hold " +
                  std::to_string(image.Width) + " pixels of " + std::to_string(header.Bits) + " bits");

    // The stream must stop before the palette, or a cut file would show the colour table as
    // pixels.
    const bool vgaPalette = header.Planes == 1 && header.Bits == 8 && HasVgaPalette(file);
    CScanLines lines(File, header, vgaPalette ? File.Size - VGA_PALETTE_SIZE : File.Size);
    // LineBytes may exceed what the width needs; the padding is read with the line and ignored.
    std::vector<unsigned char> line(header.LineBytes * header.Planes);
    int y = 0;
    for (; y < image.Height && !lines.Exhausted(); ++y)
    {
        lines.Next(line.data(), line.size());
        DecodeLine(header, palette, line.data(), image.Row(y), image.Width);
    }
    // A cut file: the lines it does not reach are all zero bytes, decoded once.
    if (y < image.Height)
    {
        // Zero bytes mean colour 0 of the palette, which need not be black.
        std::memset(line.data(), 0, line.size());
        DecodeLine(header, palette, line.data(), image.Row(y), image.Width);
        for (int rest = y + 1; rest < image.Height; ++rest)
            std::memcpy(image.Row(rest), image.Row(y), static_cast<std::size_t>(image.Width) * 4);
    }
    return image;
}

} // namespace Orna
