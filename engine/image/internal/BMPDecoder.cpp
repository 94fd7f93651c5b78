/*
 * Decodes a bitmap file into BGRA pixels in one pass over its parts. DecodeBMP reads the header,
 * checks that its depth and compression go together, then fetches bit masks and palette before it
 * allocates the picture. From there either CRleBitmap or DecodeUncompressed fills the rows, both
 * using PictureRow to turn the file's row order into the picture's. The order matters: the palette
 * and pixel code rely on the depths that CheckLayout lets through. Errors go through
 * CImageBytes::Fail with the byte position where that helps.
 */
#include "BMPDecoder.h"

#include "ChannelMasks.h"
#include "OrnaPixelRuns.h"

#include <cstring>
#include <optional>

namespace Orna {

namespace {

// The values as the file stores them at byte 30, so they must not be renumbered.
enum TCompression : std::uint32_t
{
    BI_RGB = 0,
    BI_RLE8 = 1,
    BI_RLE4 = 2,
    BI_BITFIELDS = 3,
    BI_ALPHABITFIELDS = 6
};

const std::size_t FILE_HEADER = 14;

struct TBmpHeader
{
    std::size_t HeaderSize = 0;
    std::int64_t Width = 0;
    std::int64_t Height = 0;
    int Bits = 0;
    std::uint32_t Compression = BI_RGB;
    std::uint32_t ColoursUsed = 0;
    std::uint32_t Masks[4] = {}; // blue, green, red, alpha
    std::size_t PixelOffset = 0;
    bool TopDown = false;
};

// The masks that follow a 40-byte header, or that later headers hold themselves.
void ReadMasks(const CImageBytes& file, TBmpHeader& header)
{
    // Byte 54 serves both cases: masks appended to a 40-byte header start there, and headers of 52
    // bytes or more have their own mask fields at the same place.
    const std::size_t at = FILE_HEADER + 40;
    // A 52-byte header ends after three masks, at byte 66; the alpha mask at byte 66 belongs to
    // headers of at least 56 bytes.
    const bool alpha = header.Compression == BI_ALPHABITFIELDS || header.HeaderSize >= 56;
    // The file stores red, green, blue, alpha, while Masks is ordered blue, green, red, alpha,
    // hence the crossed indices.
    header.Masks[2] = file.U32LE(at, "bit field masks");
    header.Masks[1] = file.U32LE(at + 4, "bit field masks");
    header.Masks[0] = file.U32LE(at + 8, "bit field masks");
    if (alpha)
        header.Masks[3] = file.U32LE(at + 12, "bit field masks");
}

TBmpHeader ReadHeader(const CImageBytes& file)
{
    // 0x4D42 is "BM" read as a little-endian number: 'B' (0x42) comes first in the file.
    if (file.Size() < 2 || file.U16LE(0, "file header") != 0x4D42)
        file.Fail("the file does not start with \"BM\"");
    TBmpHeader header;
    header.PixelOffset = file.U32LE(10, "file header");
    header.HeaderSize = file.U32LE(FILE_HEADER, "bitmap header");
    const std::size_t size = header.HeaderSize;
    if (size == 12)
    {
        // This header has 16-bit unsigned sides, so its rows are always bottom-up, and no
        // compression or colour count; those keep their defaults.
        header.Width = file.U16LE(FILE_HEADER + 4, "bitmap header");
        header.Height = file.U16LE(FILE_HEADER + 6, "bitmap header");
        header.Bits = file.U16LE(FILE_HEADER + 10, "bitmap header");
    }
    else if ((size >= 16 && size <= 64) || size == 108 || size == 124)
    {
        header.Width = static_cast<std::int32_t>(file.U32LE(FILE_HEADER + 4, "bitmap header"));
        header.Height = static_cast<std::int32_t>(file.U32LE(FILE_HEADER + 8, "bitmap header"));
        header.Bits = file.U16LE(FILE_HEADER + 14, "bitmap header");
        // Headers may stop early. A 16-byte one ends before the compression field, which then
        // stays BI_RGB, and one below 36 bytes has no colour count.
        if (size >= 20)
            header.Compression = file.U32LE(FILE_HEADER + 16, "bitmap header");
        if (size >= 36)
            header.ColoursUsed = file.U32LE(FILE_HEADER + 32, "bitmap header");
    }
    else
        file.Fail("the bitmap header size " + std::to_string(size) + " (byte 14) is none of 12, 16 to 64, 108, 124");
    // The fields above were read one by one; this makes sure the whole declared header lies in the
    // file.
    file.Span(FILE_HEADER, size, "bitmap header");
    if (header.Height < 0)
    {
        // Height is 64 bits wide, so even the lowest 32-bit value, -2147483648, can be negated
        // without overflow.
        header.Height = -header.Height;
        header.TopDown = true;
    }
    return header;
}

void CheckLayout(const CImageBytes& file, const TBmpHeader& header)
{
    const int bits = header.Bits;
    const std::uint32_t compression = header.Compression;
    const bool rle = compression == BI_RLE8 || compression == BI_RLE4;
    const bool fields = compression == BI_BITFIELDS || compression == BI_ALPHABITFIELDS;
    // Sizes that are not one of the Windows headers count as OS/2, for example 12, 16 or 64.
    const bool os2 =
        header.HeaderSize != 40 && header.HeaderSize != 52 && header.HeaderSize != 56 && header.HeaderSize < 108;
    // In OS/2 headers the numbers 3 and 4 stand for other schemes than in Windows ones, so 3 must
    // not be taken for BI_BITFIELDS.
    if (os2 && header.HeaderSize > 12 && (compression == 3 || compression == 4))
        file.Fail("the OS/2 compression " + std::to_string(compression) + " (byte 30) is not supported");
    if (compression != BI_RGB && !rle && !fields)
        file.Fail("the compression " + std::to_string(compression) + " (byte 30) is not supported");
    if ((compression == BI_RLE8 && bits != 8) || (compression == BI_RLE4 && bits != 4))
        file.Fail("RLE" + std::to_string(compression == BI_RLE8 ? 8 : 4) + " pictures cannot have " +
                  std::to_string(bits) + " bits a pixel (byte 28)");
    if (fields && bits != 16 && bits != 32)
        file.Fail("bit fields need 16 or 32 bits a pixel, not " + std::to_string(bits) + " (byte 28)");
    // Later code depends on this list: the palette holds 256 entries, enough for 8 bits, and 8 /
    // bits must divide evenly for packed pixels.
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
        file.Fail(std::to_string(bits) + " bits a pixel (byte 28) is not supported");
}

// The palette as BGRA words, 2^Bits entries of which the first Count are the file's; -1 marks the others.
struct TPalette
{
    std::uint32_t Colours[256];
    int Count = 0;
};

TPalette ReadPalette(const CImageBytes& file, const TBmpHeader& header, std::size_t at)
{
    TPalette palette = {};
    const std::uint32_t capacity = 1u << header.Bits;
    // The 12-byte header goes with blue, green, red triples; the others add a fourth byte, which
    // is skipped.
    const std::size_t entry = header.HeaderSize == 12 ? 3 : 4;
    // Without a count (always so in OS/2 1.x headers), writers store as many colours as fit before the pixels.
    std::uint32_t count = header.ColoursUsed == 0 ? capacity : header.ColoursUsed;
    // With 8-bit pixels, a palette at byte 54 and pixels at byte 118, (118 - 54) / 4 gives 16
    // colours instead of 256. If the pixels do not start after the palette position, the full
    // capacity is assumed.
    if (header.ColoursUsed == 0 && header.PixelOffset > at && (header.PixelOffset - at) / entry < capacity)
        count = static_cast<std::uint32_t>((header.PixelOffset - at) / entry);
    // Must precede the copy, which would otherwise write past Colours.
    if (count > capacity)
        file.Fail("the palette of " + std::to_string(count) + " colours (byte 46) is larger than " +
                  std::to_string(capacity) + " colours of " + std::to_string(header.Bits) + "-bit pixels");
    const unsigned char* bytes = file.Span(at, count * entry, "palette");
    // Blue lands in the lowest byte and alpha is forced to 255, so palette colours are opaque.
    for (std::uint32_t i = 0; i < count; ++i)
        palette.Colours[i] = bytes[i * entry] | bytes[i * entry + 1] << 8 | bytes[i * entry + 2] << 16 | 0xFF000000u;
    palette.Count = static_cast<int>(count);
    return palette;
}

void PutColour(unsigned char* pixel, std::uint32_t bgra)
{
    std::memcpy(pixel, &bgra, 4);
}

// Where the picture row of the file's stored row `stored` is.
int PictureRow(const TBmpHeader& header, int stored, int height)
{
    // In a bottom-up picture of height 10, stored row 0 is picture row 9.
    return header.TopDown ? stored : height - 1 - stored;
}

[[noreturn]] void BadIndex(const CImageBytes& file, int index, std::size_t at, const TPalette& palette)
{
    file.Fail("the palette index " + std::to_string(index) + " at byte " + std::to_string(at) +
              " lies outside the palette of " + std::to_string(palette.Count) + " colours");
}

// The parameter `at` is the file position of the row and is used only to name the offending byte
// in errors.
void DecodeIndexedRow(const CImageBytes& file, const unsigned char* row, std::size_t at, int bits,
                      const TPalette& palette, unsigned char* out, int width)
{
    if (bits == 8)
    {
        for (int x = 0; x < width; ++x)
        {
            if (row[x] >= palette.Count)
                BadIndex(file, row[x], at + x, palette);
            PutColour(out + 4 * x, palette.Colours[row[x]]);
        }
        return;
    }
    const int perByte = 8 / bits;
    const unsigned mask = (1u << bits) - 1;
    for (int x = 0; x < width; ++x)
    {
        // The leftmost pixel sits in the highest bits. At 4 bits, x = 0 shifts by 4 and x = 1 by
        // 0; at 1 bit, x = 0 shifts by 7.
        const int shift = 8 - bits * (x % perByte + 1);
        const int index = (row[x / perByte] >> shift) & mask;
        if (index >= palette.Count)
            BadIndex(file, index, at + x / perByte, palette);
        PutColour(out + 4 * x, palette.Colours[index]);
    }
}

void DecodeUncompressed(const CImageBytes& file, const TBmpHeader& header, const TPalette& palette,
                        TDecodedImage& image)
{
    const int bits = header.Bits;
    // Rows are padded to whole 32-bit words: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32 = 4
    // words, so 16 bytes for 15 used.
    const std::size_t stride = (static_cast<std::size_t>(image.Width) * bits + 31) / 32 * 4;
    std::vector<unsigned char> scratch;
    const unsigned char* pixels =
        file.Padded(header.PixelOffset, stride * static_cast<std::size_t>(image.Height), scratch);
    // The layout without bit fields: 5-5-5 for 16 bits, and BGRX for 32. The zero alpha mask makes
    // pixels opaque.
    std::uint32_t masks[4] = {0x001F, 0x03E0, 0x7C00, 0};
    if (bits == 32)
        masks[0] = 0xFF, masks[1] = 0xFF00, masks[2] = 0xFF0000;
    // Larger headers may carry masks while the compression is BI_RGB; those masks are left unused.
    if (header.Compression == BI_BITFIELDS || header.Compression == BI_ALPHABITFIELDS)
        std::memcpy(masks, header.Masks, sizeof(masks));
    // Built only where it is needed, as the constructor refuses masks outside the pixel: the
    // default green mask 0x03E0 would fail for an 8-bit one.
    std::optional<CChannelMasks> fields;
    if (bits == 16 || bits == 32)
        fields.emplace(file, masks, bits);

    for (int stored = 0; stored < image.Height; ++stored)
    {
        const unsigned char* row = pixels + stride * stored;
        unsigned char* out = image.Row(PictureRow(header, stored, image.Height));
        // The bytes of a 32-bit pixel are widened before shifting, because a byte of 128 or more
        // shifted left by 24 would not fit an int.
        if (bits <= 8)
            DecodeIndexedRow(file, row, header.PixelOffset + stride * stored, bits, palette, out, image.Width);
        else if (bits == 24)
            PixelRuns::ConvertRun<PXF_R8G8B8, PXF_A8R8G8B8>(row, out, static_cast<std::size_t>(image.Width));
        else if (bits == 16)
            for (int x = 0; x < image.Width; ++x)
                fields->Decode(static_cast<std::uint32_t>(row[2 * x] | row[2 * x + 1] << 8), out + 4 * x);
        else
            for (int x = 0; x < image.Width; ++x)
                fields->Decode(static_cast<std::uint32_t>(row[4 * x]) |
                                   static_cast<std::uint32_t>(row[4 * x + 1]) << 8 |
                                   static_cast<std::uint32_t>(row[4 * x + 2]) << 16 |
                                   static_cast<std::uint32_t>(row[4 * x + 3]) << 24,
                               out + 4 * x);
    }
}

// RLE8 and RLE4: pairs of bytes, either a run (count, value) or an escape (0, code). Every pair moves on in the
// file, so the loop ends with the file at the latest.
class CRleBitmap
{
public:
    CRleBitmap(const CImageBytes& file, const TBmpHeader& header, const TPalette& palette, TDecodedImage& image)
        : m_File(file), m_Header(header), m_Palette(palette), m_Image(image)
    {
    }

    // Stops at the end of the data, after the last row, or at the escape code 1. After a zero
    // count, 0 ends the line, 2 moves the position, and values from 3 up announce that many
    // literal pixels.
    void Decode(const TImageFile& bytes)
    {
        CByteStream stream(bytes, m_Header.PixelOffset, bytes.Size);
        while (!stream.AtEnd() && m_Row < m_Image.Height)
        {
            const std::size_t at = stream.Position();
            const int count = stream.Next();
            const int value = stream.Next();
            if (count > 0)
                Run(count, value, at);
            else if (value == 0)
                NextLine();
            else if (value == 1)
                return;
            else if (value == 2)
            {
                // Read into a variable first, since the order in which call arguments are
                // evaluated is not fixed and the two bytes could be swapped.
                const int right = stream.Next();
                Delta(right, stream.Next(), at);
            }
            else
                Absolute(stream, value, at);
        }
    }

private:
    bool FourBits() const { return m_Header.Bits == 4; }

    // Writes one pixel and steps right without checking the column, so callers run CheckRoom
    // first.
    void Put(int index, std::size_t at)
    {
        if (index >= m_Palette.Count)
            BadIndex(m_File, index, at, m_Palette);
        PutColour(m_Image.Row(PictureRow(m_Header, m_Row, m_Image.Height)) + 4 * m_Column++, m_Palette.Colours[index]);
    }

    // Runs do not wrap. With width 10 and column 7, a run of 3 fits and leaves the column at 10,
    // while a run of 4 is refused.
    void CheckRoom(int count, std::size_t at) const
    {
        if (m_Row >= m_Image.Height || count > m_Image.Width - m_Column)
            m_File.Fail("the run of " + std::to_string(count) + " pixels at byte " + std::to_string(at) +
                        " goes past the end of row " + std::to_string(m_Row) + " of the file");
    }

    void Run(int count, int value, std::size_t at)
    {
        CheckRoom(count, at);
        // With 4 bits the two halves of the value alternate, high half first: count 5 and value
        // 0x12 give indices 1, 2, 1, 2, 1. The index comes from the second byte of the pair, hence
        // at + 1.
        for (int i = 0; i < count; ++i)
            Put(FourBits() ? (i % 2 ? value & 0x0F : value >> 4) : value, at + 1);
    }

    void Absolute(CByteStream& stream, int count, std::size_t at)
    {
        CheckRoom(count, at);
        // Literal data is padded to an even number of bytes: 5 pixels of 4 bits take 3 bytes, so
        // one more is skipped below.
        const int bytes = FourBits() ? (count + 1) / 2 : count;
        int value = 0;
        for (int i = 0; i < count; ++i)
        {
            // With 4 bits a new byte is needed only for every second pixel; the odd one reuses the
            // low half of value.
            if (!FourBits() || i % 2 == 0)
                value = stream.Next();
            Put(FourBits() ? (i % 2 ? value & 0x0F : value >> 4) : value, stream.Position() - 1);
        }
        if (bytes % 2)
            stream.Next();
    }

    void NextLine()
    {
        ++m_Row;
        m_Column = 0;
    }

    // A move may end exactly at the right edge or just past the last row; the latter makes the
    // loop in Decode finish. Checking before adding keeps the column within the width.
    void Delta(int right, int up, std::size_t at)
    {
        if (right > m_Image.Width - m_Column || up > m_Image.Height - m_Row)
            m_File.Fail("the move of " + std::to_string(right) + " pixels across and " + std::to_string(up) +
                        " rows at byte " + std::to_string(at) + " leaves the picture");
        m_Column += right;
        m_Row += up;
    }

    const CImageBytes& m_File;
    const TBmpHeader& m_Header;
    const TPalette& m_Palette;
    TDecodedImage& m_Image;
    // Counts rows in the file's order, not the picture's; PictureRow converts when a pixel is
    // written.
    int m_Row = 0;
    int m_Column = 0;
};

} // namespace

TDecodedImage DecodeBMP(const TImageFile& File, const TImageLimits& Limits)
{
    const CImageBytes file(File, "BMP");
    TBmpHeader header = ReadHeader(file);
    // Needs to run before ReadPalette, which shifts by the depth and fills a table of fixed size.
    CheckLayout(file, header);
    std::size_t paletteAt = FILE_HEADER + header.HeaderSize;
    if (header.Compression == BI_BITFIELDS || header.Compression == BI_ALPHABITFIELDS || header.HeaderSize >= 52)
    {
        ReadMasks(file, header);
        if (header.HeaderSize == 40)
            paletteAt += header.Compression == BI_ALPHABITFIELDS ? 16 : 12;
    }
    // Deeper pixels get an empty palette that is never looked up, because RLE is limited to 4 and
    // 8 bits.
    const TPalette palette = header.Bits <= 8 ? ReadPalette(file, header, paletteAt) : TPalette();
    if (header.PixelOffset > File.Size)
        file.Fail("the pixel data offset " + std::to_string(header.PixelOffset) +
                  " (byte 10) lies past the end of the " + std::to_string(File.Size) + "-byte file");

    // Runs skip pixels (moves, ends of lines and of the picture), which stay transparent black.
    const bool rle = header.Compression == BI_RLE8 || header.Compression == BI_RLE4;
    // Uncompressed decoding writes every pixel of every row, so clearing the memory first would be
    // wasted work.
    TDecodedImage image =
        NewDecodedImage("BMP", header.Width, header.Height, Limits, rle ? PIXELS_CLEARED : PIXELS_UNSET);
    if (rle)
        CRleBitmap(file, header, palette, image).Decode(File);
    else
        DecodeUncompressed(file, header, palette, image);
    return image;
}

} // namespace Orna
