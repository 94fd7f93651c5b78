/*
 * Decodes mapped, true-colour and grey TGA pictures, plain or run-length encoded, into BGRA.
 * DecodeTGA reads the header and has CheckLayout refuse unsupported layouts before CTgaPixels
 * loads the colour map, as the later code relies on the checked sizes. CTgaPixels then turns
 * stored pixel bytes into colour words, and CPixelCursor places these words in the order that the
 * descriptor gives. Uncompressed rows of 24 or 32 bits stored from the left bypass both and are
 * converted a row at a time.
 */
#include "TGADecoder.h"

#include "OrnaPixelRuns.h"

#include <cstring>

namespace Orna {

namespace {

const std::size_t HEADER_SIZE = 18;

// The low three bits of the image type. Bit 3 marks run-length encoding, so type 10 is
// KIND_TRUE_COLOUR with Rle() true.
enum TKind
{
    KIND_MAPPED = 1,
    KIND_TRUE_COLOUR = 2,
    KIND_GREY = 3
};

struct TTgaHeader
{
    int IdLength = 0;
    int MapType = 0;
    int ImageType = 0;
    int MapFirst = 0;
    int MapLength = 0;
    int MapEntryBits = 0;
    int Width = 0;
    int Height = 0;
    int PixelBits = 0;
    int Descriptor = 0;

    int Kind() const { return ImageType & 7; }
    bool Rle() const { return ImageType & 8; }
    // The low four bits give the number of alpha bits. ColourOf consults this for 16-bit colours
    // only.
    bool HasAlphaBit() const { return (Descriptor & 0x0F) != 0; }
};

// Two-byte fields are little-endian. Bytes 8 to 11, the picture's origin in the TGA layout, are
// not read.
TTgaHeader ReadHeader(const CImageBytes& file)
{
    const unsigned char* bytes = file.Span(0, HEADER_SIZE, "header");
    TTgaHeader header;
    header.IdLength = bytes[0];
    header.MapType = bytes[1];
    header.ImageType = bytes[2];
    header.MapFirst = bytes[3] | bytes[4] << 8;
    header.MapLength = bytes[5] | bytes[6] << 8;
    header.MapEntryBits = bytes[7];
    header.Width = bytes[12] | bytes[13] << 8;
    header.Height = bytes[14] | bytes[15] << 8;
    header.PixelBits = bytes[16];
    header.Descriptor = bytes[17];
    return header;
}

// A pixel of 15 or 16 bits, A1R5G5B5.
std::uint32_t From16(unsigned value, bool alphaBit)
{
    const std::uint32_t b = ScaleToByte(value & 31, 31), g = ScaleToByte(value >> 5 & 31, 31),
                        r = ScaleToByte(value >> 10 & 31, 31);
    // The condition groups as (no alpha bit, or top bit set). So 0x7C00, full red, is opaque when
    // the alpha bit does not count and transparent when it does.
    const std::uint32_t a = !alphaBit || value & 0x8000 ? 255 : 0;
    return b | g << 8 | r << 16 | a << 24;
}

// Pixel bytes of `bits` bits as BGRA, as a true-colour or map entry.
std::uint32_t ColourOf(const unsigned char* bytes, int bits, bool alphaBit)
{
    switch (bits)
    {
    case 15:
    case 16:
        // 15-bit colours also take two bytes, but their top bit is never read as alpha.
        return From16(static_cast<unsigned>(bytes[0] | bytes[1] << 8), bits == 16 && alphaBit);
    case 24:
        return bytes[0] | bytes[1] << 8 | bytes[2] << 16 | 0xFF000000u;
    default:
        // The fourth byte is kept as alpha whatever the descriptor says. The casts come before the
        // shifts because a byte of 0x80 or more, shifted by 24 as an int, would reach the sign
        // bit.
        return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
               static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
    }
}

// After these checks a pixel takes 1 to 4 bytes and a map entry 2 to 4, which ColourOf and the
// four-byte buffer in DecodeRle depend on.
void CheckLayout(const CImageBytes& file, const TTgaHeader& header)
{
    const int kind = header.Kind();
    const int bits = header.PixelBits;
    // Removes only the run-length bit, so 1 to 3 and 9 to 11 pass. Kind() keeps three bits and
    // would take type 17 for 1.
    if ((header.ImageType & ~8) < KIND_MAPPED || (header.ImageType & ~8) > KIND_GREY)
        file.Fail("the image type " + std::to_string(header.ImageType) + " (byte 2) is not supported");
    if (kind == KIND_MAPPED && (header.MapType != 1 || (bits != 8 && bits != 16)))
        file.Fail("a colour-mapped picture needs a colour map and 8- or 16-bit indices, not map type " +
                  std::to_string(header.MapType) + " (byte 1) with " + std::to_string(bits) + " bits (byte 16)");
    if (kind == KIND_TRUE_COLOUR && bits != 15 && bits != 16 && bits != 24 && bits != 32)
        file.Fail("a true-colour picture cannot have " + std::to_string(bits) + " bits a pixel (byte 16)");
    if (kind == KIND_GREY && bits != 8 && bits != 16)
        file.Fail("a grey picture cannot have " + std::to_string(bits) + " bits a pixel (byte 16)");
    // Checked for every kind of picture, since a true-colour or grey file may carry a map too, and
    // its size is needed to find the pixels behind it.
    const int entry = header.MapEntryBits;
    if (header.MapType == 1 && entry != 15 && entry != 16 && entry != 24 && entry != 32)
        file.Fail("colour map entries of " + std::to_string(entry) + " bits (byte 7) are not supported");
    if (header.MapType > 1)
        file.Fail("the colour map type " + std::to_string(header.MapType) + " (byte 1) is not supported");
}

class CTgaPixels
{
public:
    CTgaPixels(const CImageBytes& file, const TTgaHeader& header) : m_File(file), m_Header(header)
    {
        if (header.MapType == 1)
            ReadMap();
    }

    // Rounds up to whole bytes, so 15 bits take 2.
    int PixelBytes() const { return (m_Header.PixelBits + 7) / 8; }

    // The BGRA word of the pixel whose bytes start at `bytes`, found at byte `at` of the file.
    std::uint32_t Colour(const unsigned char* bytes, std::size_t at) const
    {
        switch (m_Header.Kind())
        {
        case KIND_MAPPED: {
            // Stored indices count from MapFirst: with a map of 32 entries from 16 on, index 20 is
            // entry 4, while index 10 gives -6 and is refused. The message adds MapFirst back to
            // show the stored number.
            const int index = (m_Header.PixelBits == 8 ? bytes[0] : bytes[0] | bytes[1] << 8) - m_Header.MapFirst;
            if (index < 0 || index >= m_Header.MapLength)
                m_File.Fail("the colour index " + std::to_string(index + m_Header.MapFirst) + " at byte " +
                            std::to_string(at) + " lies outside the colour map of entries " +
                            std::to_string(m_Header.MapFirst) + " to " +
                            std::to_string(m_Header.MapFirst + m_Header.MapLength - 1));
            return m_Map[static_cast<std::size_t>(index)];
        }
        case KIND_GREY: {
            const std::uint32_t alpha = m_Header.PixelBits == 16 ? bytes[1] : 255;
            // The multiplication copies the grey byte to all three colours: 0x40 becomes 0x404040.
            return bytes[0] * 0x010101u | alpha << 24;
        }
        default:
            return ColourOf(bytes, m_Header.PixelBits, m_Header.HasAlphaBit());
        }
    }

    // Where the pixels start: after the header, the identification field and the map. With an
    // identification of 5 bytes and 256 map entries of 24 bits that is 18 + 5 + 768 = 791.
    std::size_t MapEnd() const
    {
        return HEADER_SIZE + m_Header.IdLength +
               (m_Header.MapType == 1 ? static_cast<std::size_t>(m_Header.MapLength) * ((m_Header.MapEntryBits + 7) / 8)
                                      : 0);
    }

private:
    void ReadMap()
    {
        const int entry = (m_Header.MapEntryBits + 7) / 8;
        // Uses Span and not Padded, as the map must be whole, while missing pixels may read as
        // zeros.
        const unsigned char* bytes = m_File.Span(HEADER_SIZE + m_Header.IdLength,
                                                 static_cast<std::size_t>(m_Header.MapLength) * entry, "colour map");
        m_Map.resize(static_cast<std::size_t>(m_Header.MapLength));
        // Entries are converted once here, so each mapped pixel needs only a lookup.
        for (std::size_t i = 0; i < m_Map.size(); ++i)
            m_Map[i] = ColourOf(bytes + i * entry, m_Header.MapEntryBits, m_Header.HasAlphaBit());
    }

    const CImageBytes& m_File;
    const TTgaHeader& m_Header;
    std::vector<std::uint32_t> m_Map;
};

// Where the pixels go, in the order the file stores them: rows from the bottom or the top, pixels from the left or
// the right.
class CPixelCursor
{
public:
    CPixelCursor(TDecodedImage& image, const TTgaHeader& header)
        : m_Image(image), m_TopDown(header.Descriptor & 0x20), m_RightToLeft(header.Descriptor & 0x10)
    {
        StartRow();
    }

    // Takes exactly width times height calls. After the last one no new row is set up, so a
    // further call would write outside the picture; both callers count their pixels.
    void Put(std::uint32_t colour)
    {
        // The word holds blue in its lowest byte, which a little-endian machine stores first,
        // giving blue, green, red, alpha.
        std::memcpy(m_Pixel, &colour, 4);
        m_Pixel += m_Step;
        if (++m_Column == m_Image.Width)
        {
            m_Column = 0;
            ++m_Stored;
            if (m_Stored < m_Image.Height)
                StartRow();
        }
    }

private:
    void StartRow()
    {
        unsigned char* row = m_Image.Row(m_TopDown ? m_Stored : m_Image.Height - 1 - m_Stored);
        // From the right, a row of 5 pixels starts at byte 16 and moves back 4 bytes at a time.
        m_Pixel = m_RightToLeft ? row + 4 * (m_Image.Width - 1) : row;
        m_Step = m_RightToLeft ? -4 : 4;
    }

    TDecodedImage& m_Image;
    bool m_TopDown;
    bool m_RightToLeft;
    int m_Stored = 0;
    int m_Column = 0;
    unsigned char* m_Pixel = nullptr;
    std::ptrdiff_t m_Step = 4;
};

// Rows of 24 or 32 bits from the left: the common layouts, a row at a time.
bool DecodeTrueColourRows(const TTgaHeader& header, const unsigned char* bytes, TDecodedImage& image)
{
    const int size = header.PixelBits / 8;
    // Returning false leaves the picture untouched for the cursor to fill. Depths of 15 and 16
    // bits give sizes 1 and 1 or 2 here and are turned away, as is storage from the right.
    if (header.Kind() != KIND_TRUE_COLOUR || (size != 3 && size != 4) || (header.Descriptor & 0x10))
        return false;
    const bool topDown = header.Descriptor & 0x20;
    const std::size_t rowBytes = static_cast<std::size_t>(image.Width) * size;
    for (int stored = 0; stored < image.Height; ++stored, bytes += rowBytes)
    {
        unsigned char* out = image.Row(topDown ? stored : image.Height - 1 - stored);
        if (size == 4)
            CopyRow(out, bytes, rowBytes);
        else
            PixelRuns::ConvertRun<PXF_R8G8B8, PXF_A8R8G8B8>(bytes, out, static_cast<std::size_t>(image.Width));
    }
    return true;
}

void DecodeUncompressed(const CImageBytes& file, const TTgaHeader& header, const CTgaPixels& pixels, std::size_t at,
                        TDecodedImage& image)
{
    const int size = pixels.PixelBytes();
    const std::size_t count = static_cast<std::size_t>(image.Width) * image.Height;
    std::vector<unsigned char> scratch;
    const unsigned char* bytes = file.Padded(at, count * size, scratch);
    if (DecodeTrueColourRows(header, bytes, image))
        return;
    CPixelCursor cursor(image, header);
    // The file position goes along with the bytes only so that a bad colour index can be reported
    // with its place.
    for (std::size_t i = 0; i < count; ++i)
        cursor.Put(pixels.Colour(bytes + i * size, at + i * size));
}

// Packets of 1 to 128 pixels, a run of one value or that many values; runs may cross rows but not the end of the
// picture. Each packet fills at least one pixel, so the loop ends with the picture.
void DecodeRle(const TImageFile& bytes, const CImageBytes& file, const TTgaHeader& header, const CTgaPixels& pixels,
               std::size_t at, TDecodedImage& image)
{
    CByteStream stream(bytes, at, bytes.Size);
    CPixelCursor cursor(image, header);
    const int size = pixels.PixelBytes();
    const std::size_t count = static_cast<std::size_t>(image.Width) * image.Height;
    unsigned char value[4];
    std::size_t filled = 0;
    while (filled < count && !stream.AtEnd())
    {
        const std::size_t packetAt = stream.Position();
        const int packet = stream.Next();
        // The low seven bits hold the length less one: 0x83 repeats one value for 4 pixels, and
        // 0x03 is followed by 4 values.
        const std::size_t length = static_cast<std::size_t>(packet & 0x7F) + 1;
        // Filled never exceeds the count, so the subtraction cannot wrap, and the cursor is never
        // asked to go past the last pixel.
        if (length > count - filled)
            file.Fail("the packet of " + std::to_string(length) + " pixels at byte " + std::to_string(packetAt) +
                      " goes past the end of the picture");
        std::uint32_t colour = 0;
        for (std::size_t i = 0; i < length; ++i)
        {
            // A run reads and converts its value for the first pixel only, then puts the same
            // colour again.
            if (i == 0 || !(packet & 0x80))
            {
                for (int b = 0; b < size; ++b)
                    value[b] = stream.Next();
                colour = pixels.Colour(value, stream.Position() - size);
            }
            cursor.Put(colour);
        }
        filled += length;
    }
    // The pixels that the runs of a cut file do not reach are transparent black.
    for (; filled < count; ++filled)
        cursor.Put(0);
}

} // namespace

TDecodedImage DecodeTGA(const TImageFile& File, const TImageLimits& Limits)
{
    const CImageBytes file(File, "TGA");
    const TTgaHeader header = ReadHeader(file);
    CheckLayout(file, header);
    // Loading the map before the picture is allocated means that a file with a cut map is refused
    // first.
    const CTgaPixels pixels(file, header);
    TDecodedImage image = NewDecodedImage("TGA", header.Width, header.Height, Limits, PIXELS_UNSET);
    if (header.Rle())
        DecodeRle(File, file, header, pixels, pixels.MapEnd(), image);
    else
        DecodeUncompressed(file, header, pixels, pixels.MapEnd(), image);
    return image;
}

} // namespace Orna
