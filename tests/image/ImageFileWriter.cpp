/*
 * Builds BMP, TGA, PCX, SGI, PNM and DDS files in memory, byte by byte, as input for decoder
 * tests. Apart from DDS, whose pixel data the caller supplies ready made, a file starts from a
 * TPicture: palette indices stored top row first, and colours as 0xAARRGGBB. The Bytes() methods
 * write the header, then walk the picture in the format's own row order and pack each colour or
 * index, through a run-length encoder where asked. They read the object's fields at the time of
 * the call, so changes to the fields must come before it.
 */
#include "ImageFileWriter.h"

#include <fstream>
#include <stdexcept>

namespace Orna::Tests {

namespace {

int Channel(std::uint32_t colour, int shift)
{
    return static_cast<int>(colour >> shift & 0xFF);
}

int Blue(std::uint32_t colour)
{
    return Channel(colour, 0);
}

int Green(std::uint32_t colour)
{
    return Channel(colour, 8);
}

int Red(std::uint32_t colour)
{
    return Channel(colour, 16);
}

int Alpha(std::uint32_t colour)
{
    return Channel(colour, 24);
}

// A byte scaled to a field of `max` as its largest value, rounded.
std::uint32_t ToField(int value, std::uint32_t max)
{
    // Adding 127 before the division rounds to the nearest: 128 in a field of 31 gives (3968 +
    // 127) / 255 = 16, and 255 gives exactly max. The product fits 32 bits for fields of up to 24
    // bits.
    return (static_cast<std::uint32_t>(value) * max + 127) / 255;
}

// Places each channel in the bits its mask selects; masks come in the order red, green, blue,
// alpha. A mask must be one unbroken run of bits, because the mask shifted down to bit 0 serves as
// the field's largest value. For 0xF800 the shift is 11 and the largest value 31, so a red of 255
// packs to 0xF800.
std::uint32_t Pack(std::uint32_t colour, const std::uint32_t (&masks)[4])
{
    const int values[4] = {Red(colour), Green(colour), Blue(colour), Alpha(colour)};
    std::uint32_t packed = 0;
    for (int c = 0; c < 4; ++c)
    {
        // A layout without this channel has a zero mask; the search for its lowest set bit below
        // would find none and never end.
        if (!masks[c])
            continue;
        int shift = 0;
        while (!(masks[c] >> shift & 1))
            ++shift;
        packed |= ToField(values[c], masks[c] >> shift) << shift;
    }
    return packed;
}

// BMP's RLE: runs of equal indices, an end of line after each row and an end of bitmap.
void AppendBmpRle(TBytes& bytes, const std::vector<int>& row, bool fourBits)
{
    for (std::size_t x = 0; x < row.size();)
    {
        std::size_t run = 1;
        // The count must fit one byte, so a longer run is split. It is never 0, since a zero count
        // introduces BMP's escape codes.
        while (x + run < row.size() && row[x + run] == row[x] && run < 255)
            ++run;
        bytes.push_back(static_cast<unsigned char>(run));
        // A 4-bit run alternates between the two halves of its byte, so the index goes into both.
        // The row 3, 3, 5 becomes 02 33 01 55 in four bits and 02 03 01 05 in eight.
        bytes.push_back(static_cast<unsigned char>(fourBits ? row[x] << 4 | row[x] : row[x]));
        x += run;
    }
    bytes.insert(bytes.end(), {0, 0});
}

// Gives the palette indices of the row that comes `stored`-th in the file, in file order. In a
// bottom-up picture of 4 rows, stored row 0 is picture row 3; rightToLeft also reverses the pixels
// within the row.
std::vector<int> StoredRow(const TPicture& picture, int stored, bool topDown, bool rightToLeft = false)
{
    const int y = topDown ? stored : picture.Height - 1 - stored;
    std::vector<int> row;
    for (int i = 0; i < picture.Width; ++i)
        row.push_back(picture.Indices[(rightToLeft ? picture.Width - 1 - i : i) + y * picture.Width]);
    return row;
}

// The pixel bytes of a colour in a TGA layout of `bits` bits.
TBytes TgaPixel(std::uint32_t colour, int bits, bool grey)
{
    TBytes pixel;
    if (grey)
    {
        pixel.push_back(static_cast<unsigned char>(Green(colour)));
        // A grey layout of 16 bits is a grey byte followed by an alpha byte, not a packed 5-5-5
        // colour.
        if (bits == 16)
            pixel.push_back(static_cast<unsigned char>(Alpha(colour)));
    }
    else if (bits == 15 || bits == 16)
        AppendLE(pixel,
                 (Alpha(colour) >= 128 ? 0x8000u : 0) | ToField(Red(colour), 31) << 10 |
                     ToField(Green(colour), 31) << 5 | ToField(Blue(colour), 31),
                 2);
    else
    {
        pixel.insert(pixel.end(), {static_cast<unsigned char>(Blue(colour)), static_cast<unsigned char>(Green(colour)),
                                   static_cast<unsigned char>(Red(colour))});
        if (bits == 32)
            pixel.push_back(static_cast<unsigned char>(Alpha(colour)));
    }
    return pixel;
}

// PCX's RLE of one plane line: runs of up to 63 bytes, and bytes of the two top bits set always in a run.
void AppendPcxRle(TBytes& bytes, const TBytes& line)
{
    for (std::size_t x = 0; x < line.size();)
    {
        std::size_t run = 1;
        while (x + run < line.size() && line[x + run] == line[x] && run < 63)
            ++run;
        // A byte whose two top bits are set would be read as a count, so even a single one needs a
        // count of 1 before it: C5 is stored as C1 C5, while a lone 05 stays 05. The count has six
        // bits, hence the limit of 63 above.
        if (run > 1 || line[x] >= 0xC0)
            bytes.push_back(static_cast<unsigned char>(0xC0 | run));
        bytes.push_back(line[x]);
        x += run;
    }
}

// SGI's RLE of one row of samples: repeats of three or more equal samples, literal packets between them.
void AppendSgiRle(TBytes& bytes, const std::vector<std::uint32_t>& row, int size)
{
    std::size_t x = 0;
    while (x < row.size())
    {
        std::size_t run = 1;
        while (x + run < row.size() && row[x + run] == row[x] && run < 127)
            ++run;
        // Repeats of two go into a literal packet. A row of byte samples 7, 7, 7, 5, 6 becomes 03
        // 07, then 82 05 06, then the closing 00.
        if (run >= 3)
        {
            AppendBE(bytes, static_cast<std::uint32_t>(run), size);
            AppendBE(bytes, row[x], size);
            x += run;
            continue;
        }
        std::size_t literal = 0;
        // The literal stops just before three equal samples, which the next round stores as a
        // repeat. It takes at least one sample, because a run of three at x itself was handled
        // above, so the outer loop always advances.
        while (x + literal < row.size() && literal < 127 &&
               !(x + literal + 2 < row.size() && row[x + literal] == row[x + literal + 1] &&
                 row[x + literal] == row[x + literal + 2]))
            ++literal;
        // The bit 0x80 marks a literal packet; a count without it is a repeat. Both lengths stop
        // at 127 to leave that bit free.
        AppendBE(bytes, 0x80 | static_cast<std::uint32_t>(literal), size);
        for (std::size_t i = 0; i < literal; ++i)
            AppendBE(bytes, row[x + i], size);
        x += literal;
    }
    // A count of zero ends the row. Counts are as wide as the samples, so with two-byte samples
    // this is two bytes.
    AppendBE(bytes, 0, size);
}

} // namespace

// Expands the indices to four bytes a pixel, top row first. Writing 0xAARRGGBB low byte first
// yields the order B, G, R, A. Each index must lie within Palette, as it is not checked here.
TBytes TPicture::Bgra() const
{
    TBytes bytes;
    for (int index : Indices)
        AppendLE(bytes, Palette[static_cast<std::size_t>(index)], 4);
    return bytes;
}

// Fills the picture with diagonal stripes that run through the palette, so that swapped rows or
// columns can show up. The palette must not be empty, since its size is the divisor.
TPicture PatternPicture(int Width, int Height, const std::vector<std::uint32_t>& Palette)
{
    TPicture picture;
    picture.Width = Width;
    picture.Height = Height;
    picture.Palette = Palette;
    const int count = static_cast<int>(Palette.size());
    // Rows shift by two entries: with 6 colours and a width of 5, row 0 is 0 1 2 3 4 and row 1 is
    // 2 3 4 5 0. With two colours a shift of two would make all rows equal, so the shift is then
    // one.
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x)
            picture.Indices.push_back((x + y * (count > 2 ? 2 : 1)) % count);
    return picture;
}

// Every channel here is 0 or 255, which ToField maps to 0 and the field's largest value, so narrow
// fields lose nothing. Without Opaque, the entries at odd positions get alpha 0. Beyond 8 entries
// the colours repeat.
std::vector<std::uint32_t> ExactColours(int Count, bool Opaque)
{
    const std::uint32_t colours[8] = {0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0x00FFFF, 0xFF00FF};
    std::vector<std::uint32_t> palette;
    for (int i = 0; i < Count; ++i)
        palette.push_back(colours[i % 8] | (Opaque || i % 2 == 0 ? 0xFF000000u : 0));
    return palette;
}

// Appends the low `size` bytes of value, lowest first: 0x1234 in two bytes becomes 34 12. Higher
// bytes are dropped, and size may be at most 4, the width of value.
void AppendLE(TBytes& bytes, std::uint32_t value, int size)
{
    for (int i = 0; i < size; ++i)
        bytes.push_back(static_cast<unsigned char>(value >> (8 * i)));
}

void AppendBE(TBytes& bytes, std::uint32_t value, int size)
{
    for (int i = size - 1; i >= 0; --i)
        bytes.push_back(static_cast<unsigned char>(value >> (8 * i)));
}

// Overwrites bytes that already exist and never grows the vector; at() throws std::out_of_range
// when the field reaches past the end.
void PutLE(TBytes& bytes, std::size_t at, std::uint32_t value, int size)
{
    for (int i = 0; i < size; ++i)
        bytes.at(at + i) = static_cast<unsigned char>(value >> (8 * i));
}

CBmpFile::CBmpFile(const TPicture& Picture, int Bits) : Picture(Picture), Bits(Bits)
{
}

TBytes CBmpFile::Bytes() const
{
    const bool paletted = Bits <= 8;
    const std::size_t paletteCount = paletted ? Picture.Palette.size() : 0;
    // The 12-byte header goes with palette entries of three bytes; the longer ones pad each entry
    // to four.
    const int entry = HeaderSize == 12 ? 3 : 4;
    // With a 40-byte header the masks do not fit inside, so they follow it as a separate block of
    // three; headers from 108 bytes on hold all four themselves.
    const bool maskBlock = HeaderSize == 40 && Compression == 3;
    TBytes header;
    AppendLE(header, HeaderSize, 4);
    if (HeaderSize == 12)
    {
        AppendLE(header, static_cast<std::uint32_t>(Picture.Width), 2);
        AppendLE(header, static_cast<std::uint32_t>(Picture.Height), 2);
        AppendLE(header, 1, 2);
        AppendLE(header, static_cast<std::uint32_t>(Bits), 2);
    }
    else
    {
        AppendLE(header, static_cast<std::uint32_t>(Picture.Width), 4);
        // A negative height tells the reader that the top row comes first.
        AppendLE(header, static_cast<std::uint32_t>(TopDown ? -Picture.Height : Picture.Height), 4);
        AppendLE(header, 1, 2);
        AppendLE(header, static_cast<std::uint32_t>(Bits), 2);
        AppendLE(header, Compression, 4);
        AppendLE(header, 0, 4);
        AppendLE(header, 2835, 4);
        AppendLE(header, 2835, 4);
        // A nonzero PaletteColours replaces the count in the header only; the entries written
        // below still follow Picture.Palette, so the two can be made to disagree.
        AppendLE(header, static_cast<std::uint32_t>(PaletteColours ? PaletteColours : static_cast<int>(paletteCount)),
                 4);
        AppendLE(header, 0, 4);
        if (HeaderSize >= 108)
            for (std::uint32_t mask : Masks)
                AppendLE(header, mask, 4);
        // The fields above fill exactly 40 bytes, or 56 with the masks; the rest of a longer
        // header is zeros.
        header.resize(HeaderSize, 0);
    }
    if (maskBlock)
        for (int c = 0; c < 3; ++c)
            AppendLE(header, Masks[c], 4);
    for (std::size_t i = 0; i < paletteCount; ++i)
    {
        const std::uint32_t colour = Picture.Palette[i];
        header.insert(header.end(),
                      {static_cast<unsigned char>(Blue(colour)), static_cast<unsigned char>(Green(colour)),
                       static_cast<unsigned char>(Red(colour))});
        if (entry == 4)
            header.push_back(0);
    }

    TBytes pixels;
    // Rows are padded to a multiple of four bytes: 3 pixels of 24 bits take (72 + 31) / 32 * 4 =
    // 12 bytes, 9 of pixels and 3 of padding.
    const std::size_t stride = (static_cast<std::size_t>(Picture.Width) * Bits + 31) / 32 * 4;
    for (int stored = 0; stored < Picture.Height; ++stored)
    {
        const std::vector<int> row = StoredRow(Picture, stored, TopDown);
        if (Compression == 1 || Compression == 2)
        {
            // Compression 1 is the 8-bit run-length form and 2 the 4-bit one. Encoded rows get no
            // padding to the stride; their end-of-line code separates them.
            AppendBmpRle(pixels, row, Compression == 2);
            continue;
        }
        TBytes line(stride, 0);
        for (int x = 0; x < Picture.Width; ++x)
        {
            const std::uint32_t colour = Picture.Palette[static_cast<std::size_t>(row[x])];
            // The leftmost pixel takes the highest bits of its byte. With 4 bits, pixel 0 is
            // shifted by 4 and pixel 1 by 0; with 1 bit, pixel 3 is shifted by 4. The bytes start
            // as zeros, so OR is enough to combine the pixels.
            if (paletted)
                line[x * Bits / 8] |= static_cast<unsigned char>(row[x] << (8 - Bits - x * Bits % 8));
            else if (Bits == 24)
                PutLE(line, 3 * x, colour & 0xFFFFFF, 3);
            else if (Compression == 3)
                PutLE(line, static_cast<std::size_t>(x) * Bits / 8, Pack(colour, Masks), Bits / 8);
            else if (Bits == 16)
                PutLE(line, 2 * x,
                      ToField(Red(colour), 31) << 10 | ToField(Green(colour), 31) << 5 | ToField(Blue(colour), 31), 2);
            else
                PutLE(line, 4 * x, colour, 4);
        }
        pixels.insert(pixels.end(), line.begin(), line.end());
    }
    // The end-of-bitmap code, once after the last row's end of line.
    if (Compression == 1 || Compression == 2)
        pixels.insert(pixels.end(), {0, 1});

    // The offset counts from the start of the file, so the 14 bytes of the file header are added.
    // A PixelOffset of 0 or more replaces the computed value.
    const std::size_t offset = PixelOffset >= 0 ? static_cast<std::size_t>(PixelOffset) : 14 + header.size();
    TBytes file = {'B', 'M'};
    AppendLE(file, static_cast<std::uint32_t>(14 + header.size() + pixels.size()), 4);
    AppendLE(file, 0, 4);
    AppendLE(file, static_cast<std::uint32_t>(offset), 4);
    file.insert(file.end(), header.begin(), header.end());
    // An offset past the headers opens a gap of zeros before the pixels; a smaller one goes into
    // the header as given, but cuts nothing off.
    file.resize(offset < file.size() ? file.size() : offset, 0);
    file.insert(file.end(), pixels.begin(), pixels.end());
    return file;
}

CTgaFile::CTgaFile(const TPicture& Picture, int ImageType, int Bits)
    : Picture(Picture), ImageType(ImageType), Bits(Bits)
{
}

TBytes CTgaFile::Bytes() const
{
    // The low three bits give the kind, 1 for colour-mapped and 3 for grey, and the bit of value 8
    // asks for run-length encoding: type 9 is a mapped picture with runs.
    const int kind = ImageType & 7;
    const bool mapped = kind == 1;
    TBytes file;
    // The length of Id has a single byte, so Id may hold at most 255 bytes.
    file.push_back(static_cast<unsigned char>(Id.size()));
    file.push_back(mapped ? 1 : 0);
    file.push_back(static_cast<unsigned char>(ImageType));
    AppendLE(file, static_cast<std::uint32_t>(MapFirst), 2);
    AppendLE(file, mapped ? static_cast<std::uint32_t>(Picture.Palette.size()) : 0, 2);
    file.push_back(mapped ? static_cast<unsigned char>(MapEntryBits) : 0);
    AppendLE(file, 0, 4);
    AppendLE(file, static_cast<std::uint32_t>(Picture.Width), 2);
    AppendLE(file, static_cast<std::uint32_t>(Picture.Height), 2);
    file.push_back(static_cast<unsigned char>(Bits));
    // Bit 0x20 puts the first row at the top and 0x10 the first pixel at the right; they must
    // match the order StoredRow is asked for below. The low bits state the number of alpha bits.
    file.push_back(static_cast<unsigned char>(AlphaBits | (TopDown ? 0x20 : 0) | (RightToLeft ? 0x10 : 0)));
    file.insert(file.end(), Id.begin(), Id.end());
    if (mapped)
        for (std::uint32_t colour : Picture.Palette)
        {
            const TBytes entry = TgaPixel(colour, MapEntryBits, false);
            file.insert(file.end(), entry.begin(), entry.end());
        }

    // Pixels are gathered in one flat list before encoding, so a packet may run on from one row
    // into the next.
    std::vector<TBytes> pixels;
    for (int stored = 0; stored < Picture.Height; ++stored)
        for (int index : StoredRow(Picture, stored, TopDown, RightToLeft))
        {
            TBytes pixel;
            // Stored indices count from MapFirst, the number of the first entry in the map: with
            // MapFirst 10, palette entry 2 is stored as 12.
            if (mapped)
                AppendLE(pixel, static_cast<std::uint32_t>(index + MapFirst), Bits / 8);
            else
                pixel = TgaPixel(Picture.Palette[static_cast<std::size_t>(index)], Bits, kind == 3);
            pixels.push_back(pixel);
        }
    for (std::size_t i = 0; i < pixels.size();)
    {
        if (!(ImageType & 8))
        {
            file.insert(file.end(), pixels[i].begin(), pixels[i].end());
            ++i;
            continue;
        }
        std::size_t run = 1;
        while (i + run < pixels.size() && pixels[i + run] == pixels[i] && run < 128)
            ++run;
        if (run >= 2)
        {
            // The low seven bits hold the length minus one, so a run of 3 is 82 and the longest,
            // 128, is FF.
            file.push_back(static_cast<unsigned char>(0x80 | (run - 1)));
            file.insert(file.end(), pixels[i].begin(), pixels[i].end());
            i += run;
            continue;
        }
        std::size_t literal = 1;
        // The literal ends once a pixel equals the one before it, so it takes in the first pixel
        // of a following run. A B B B becomes 01 A B, then 81 B.
        while (i + literal < pixels.size() && literal < 128 && pixels[i + literal] != pixels[i + literal - 1])
            ++literal;
        file.push_back(static_cast<unsigned char>(literal - 1));
        for (std::size_t k = 0; k < literal; ++k)
            file.insert(file.end(), pixels[i + k].begin(), pixels[i + k].end());
        i += literal;
    }
    return file;
}

CPcxFile::CPcxFile(const TPicture& Picture, int Bits, int Planes) : Picture(Picture), Bits(Bits), Planes(Planes)
{
}

TBytes CPcxFile::Bytes() const
{
    // Lines are rounded up to an even number of bytes: 5 pixels of 8 bits take (40 + 15) / 16 * 2
    // = 6. ExtraLineBytes adds further zeros that the header's line length includes.
    const std::size_t lineBytes = (static_cast<std::size_t>(Picture.Width) * Bits + 15) / 16 * 2 + ExtraLineBytes;
    TBytes file = {0x0A, 5, static_cast<unsigned char>(Rle ? 1 : 0), static_cast<unsigned char>(Bits)};
    AppendLE(file, 0, 4);
    // The header holds the last column and row, counted from 0, not the size; a picture 5 wide
    // stores 4.
    AppendLE(file, static_cast<std::uint32_t>(Picture.Width - 1), 2);
    AppendLE(file, static_cast<std::uint32_t>(Picture.Height - 1), 2);
    AppendLE(file, 72, 2);
    AppendLE(file, 72, 2);
    for (int i = 0; i < 16; ++i)
    {
        const std::uint32_t colour =
            Bits * Planes == 4 && i < static_cast<int>(Picture.Palette.size()) ? Picture.Palette[i] : 0;
        file.insert(file.end(), {static_cast<unsigned char>(Red(colour)), static_cast<unsigned char>(Green(colour)),
                                 static_cast<unsigned char>(Blue(colour))});
    }
    file.push_back(0);
    file.push_back(static_cast<unsigned char>(Planes));
    AppendLE(file, static_cast<std::uint32_t>(lineBytes), 2);
    AppendLE(file, 1, 2);
    file.resize(128, 0);

    for (int y = 0; y < Picture.Height; ++y)
        for (int plane = 0; plane < Planes; ++plane)
        {
            TBytes line(lineBytes, 0);
            for (int x = 0; x < Picture.Width; ++x)
            {
                const int index = Picture.Indices[x + y * Picture.Width];
                const std::uint32_t colour = Picture.Palette[static_cast<std::size_t>(index)];
                // True colour puts each channel in its own plane: planes 0, 1 and 2 take red,
                // green and blue through shifts of 16, 8 and 0, and plane 3 takes alpha.
                if (Bits == 8 && Planes >= 3)
                    line[x] = static_cast<unsigned char>(plane == 3 ? Alpha(colour) : Channel(colour, 16 - 8 * plane));
                else if (Bits == 8)
                    line[x] = static_cast<unsigned char>(index);
                else if (Bits == 4)
                    line[x / 2] |= static_cast<unsigned char>(index << (x % 2 ? 0 : 4));
                else
                    line[x / 8] |= static_cast<unsigned char>((index >> plane & 1) << (7 - x % 8));
            }
            // Each plane line is encoded on its own, so no run crosses into the next plane or row.
            if (Rle)
                AppendPcxRle(file, line);
            else
                file.insert(file.end(), line.begin(), line.end());
        }
    // The 256-colour palette comes after the pixels, behind the marker 0x0C. Missing entries are
    // filled with black, so that it always takes the last 769 bytes of the file.
    if (Bits == 8 && Planes == 1)
    {
        file.push_back(0x0C);
        for (int i = 0; i < 256; ++i)
        {
            const std::uint32_t colour = i < static_cast<int>(Picture.Palette.size()) ? Picture.Palette[i] : 0;
            file.insert(file.end(), {static_cast<unsigned char>(Red(colour)), static_cast<unsigned char>(Green(colour)),
                                     static_cast<unsigned char>(Blue(colour))});
        }
    }
    return file;
}

CSgiFile::CSgiFile(const TPicture& Picture, int Channels, int ChannelBytes, bool Rle)
    : Picture(Picture), Channels(Channels), ChannelBytes(ChannelBytes), Rle(Rle)
{
}

TBytes CSgiFile::Bytes() const
{
    TBytes file;
    AppendBE(file, 474, 2);
    file.push_back(Rle ? 1 : 0);
    file.push_back(static_cast<unsigned char>(ChannelBytes));
    AppendBE(file, Channels > 1 ? 3 : 2, 2);
    AppendBE(file, static_cast<std::uint32_t>(Picture.Width), 2);
    AppendBE(file, static_cast<std::uint32_t>(Picture.Height), 2);
    AppendBE(file, static_cast<std::uint32_t>(Channels), 2);
    AppendBE(file, 0, 4);
    AppendBE(file, ChannelBytes == 2 ? 65535 : 255, 4);
    file.resize(512, 0);

    // The channel count picks the line: one channel is grey from green, two add alpha, three are
    // red, green, blue, and four add alpha. Channels must therefore be 1 to 4.
    const int shifts[4][4] = {{8}, {8, 24}, {16, 8, 0}, {16, 8, 0, 24}};
    std::vector<std::vector<std::uint32_t>> rows; // channel by channel, bottom row first
    for (int c = 0; c < Channels; ++c)
        for (int stored = 0; stored < Picture.Height; ++stored)
        {
            std::vector<std::uint32_t> row;
            for (int index : StoredRow(Picture, stored, false))
            {
                const int value = Channel(Picture.Palette[static_cast<std::size_t>(index)], shifts[Channels - 1][c]);
                // Multiplying by 257 repeats the byte in both halves, so 0x80 becomes 0x8080 and
                // 255 becomes exactly 65535.
                row.push_back(ChannelBytes == 2 ? static_cast<std::uint32_t>(value) * 257
                                                : static_cast<std::uint32_t>(value));
            }
            rows.push_back(row);
        }
    if (!Rle)
    {
        for (const std::vector<std::uint32_t>& row : rows)
            for (std::uint32_t value : row)
                AppendBE(file, value, ChannelBytes);
        return file;
    }
    TBytes data;
    std::vector<std::uint32_t> starts, lengths;
    // Row data begins after the 512-byte header and two tables of four bytes a row. Two rows in
    // three channels make 6 rows, so the data starts at 512 + 48 = 560.
    const std::size_t tables = 512 + rows.size() * 8;
    for (const std::vector<std::uint32_t>& row : rows)
    {
        // Starts count from the beginning of the file, not of the data, and are known only once
        // the earlier rows are encoded. That is why the data is built aside and the tables are
        // written first.
        starts.push_back(static_cast<std::uint32_t>(tables + data.size()));
        const std::size_t before = data.size();
        AppendSgiRle(data, row, ChannelBytes);
        lengths.push_back(static_cast<std::uint32_t>(data.size() - before));
    }
    for (std::uint32_t start : starts)
        AppendBE(file, start, 4);
    for (std::uint32_t length : lengths)
        AppendBE(file, length, 4);
    file.insert(file.end(), data.begin(), data.end());
    return file;
}

std::string PnmFile(const TPicture& Picture, int Kind, int MaxValue, const std::string& Separator)
{
    const bool bitmap = Kind == 1 || Kind == 4;
    std::string file =
        "P" + std::to_string(Kind) + "\n" + std::to_string(Picture.Width) + " " + std::to_string(Picture.Height) + "\n";
    if (!bitmap)
        file += std::to_string(MaxValue) + "\n";
    // Kinds 1 to 3 write samples as decimal text, each followed by Separator; kinds 4 to 6 write
    // raw bytes and ignore Separator.
    const bool ascii = Kind <= 3;
    const int channels = Kind == 3 || Kind == 6 ? 3 : 1;
    for (int y = 0; y < Picture.Height; ++y)
    {
        unsigned char bits = 0;
        for (int x = 0; x < Picture.Width; ++x)
        {
            const std::uint32_t colour = Picture.Colour(x, y);
            if (bitmap)
            {
                // In a bitmap 1 means black, the reverse of a grey sample, and the green channel
                // decides.
                const int black = Green(colour) < 128 ? 1 : 0;
                if (ascii)
                    file += std::to_string(black) + Separator;
                bits |= static_cast<unsigned char>(black << (7 - x % 8));
                // Each row ends on a whole byte: a width of 10 writes one byte after x = 7 and a
                // second after x = 9, whose low six bits stay 0.
                if (!ascii && (x % 8 == 7 || x == Picture.Width - 1))
                    file += static_cast<char>(bits), bits = 0;
                continue;
            }
            for (int c = 0; c < channels; ++c)
            {
                const std::uint32_t value = ToField(channels == 1 ? Green(colour) : Channel(colour, 16 - 8 * c),
                                                    static_cast<std::uint32_t>(MaxValue));
                if (ascii)
                    file += std::to_string(value) + Separator;
                else if (MaxValue > 255)
                    file += std::string{static_cast<char>(value >> 8), static_cast<char>(value & 0xFF)};
                else
                    file += static_cast<char>(value);
            }
        }
    }
    return file;
}

CDdsFile::CDdsFile(int Width, int Height) : Width(Width), Height(Height)
{
}

// Marks the pixels as compressed and stores the code so that its first letter is the lowest byte;
// Bytes() then writes the letters in reading order. Code must have at least four characters. Flags
// from an earlier SetMasks are replaced, but its Bits and Masks stay.
void CDdsFile::SetFourCC(const char* Code)
{
    Flags = 0x4;
    FourCC = static_cast<std::uint32_t>(Code[0]) | static_cast<std::uint32_t>(Code[1]) << 8 |
             static_cast<std::uint32_t>(Code[2]) << 16 | static_cast<std::uint32_t>(Code[3]) << 24;
}

void CDdsFile::SetMasks(std::uint32_t Flags, int Bits, std::uint32_t Red, std::uint32_t Green, std::uint32_t Blue,
                        std::uint32_t Alpha)
{
    // The parameters hide the fields of the same name, so `this->` is needed here.
    this->Flags = Flags;
    this->Bits = Bits;
    Masks[0] = Red;
    Masks[1] = Green;
    Masks[2] = Blue;
    Masks[3] = Alpha;
}

// Writes the 4-byte signature and the 124-byte header, then Dx10Header and Data just as they
// stand. Data is not compared with Width, Height or MipMaps, so a file can hold less than its
// header promises.
TBytes CDdsFile::Bytes() const
{
    TBytes file = {'D', 'D', 'S', ' '};
    AppendLE(file, 124, 4);
    AppendLE(file, 0x1007 | (MipMaps ? 0x20000 : 0), 4);
    // Height comes before width in this header.
    AppendLE(file, static_cast<std::uint32_t>(Height), 4);
    AppendLE(file, static_cast<std::uint32_t>(Width), 4);
    AppendLE(file, 0, 4);
    AppendLE(file, 0, 4);
    AppendLE(file, MipMaps, 4);
    // Zeros up to byte 76, where the pixel format begins; this puts Flags at byte 80, FourCC at 84
    // and Bits at 88, the positions the tests patch and expect in messages.
    file.resize(76, 0);
    AppendLE(file, 32, 4);
    AppendLE(file, Flags, 4);
    AppendLE(file, FourCC, 4);
    AppendLE(file, static_cast<std::uint32_t>(Bits), 4);
    for (std::uint32_t mask : Masks)
        AppendLE(file, mask, 4);
    AppendLE(file, 0x1000, 4);
    AppendLE(file, Caps2, 4);
    file.resize(128, 0);
    file.insert(file.end(), Dx10Header.begin(), Dx10Header.end());
    file.insert(file.end(), Data.begin(), Data.end());
    return file;
}

// One 8-byte block of 4 x 4 pixels: two 5-6-5 colours, then two bits a pixel, with the first pixel
// in the lowest bits. Colour0 0xF800 with Indices 0 makes all 16 pixels red.
TBytes ColourBlock(std::uint16_t Colour0, std::uint16_t Colour1, std::uint32_t Indices)
{
    TBytes block;
    AppendLE(block, Colour0, 2);
    AppendLE(block, Colour1, 2);
    AppendLE(block, Indices, 4);
    return block;
}

// Two alpha values and three bits for each of 16 pixels, which makes 48 bits or six bytes; the top
// 16 bits of Indices are dropped.
TBytes AlphaBlock(std::uint8_t Alpha0, std::uint8_t Alpha1, std::uint64_t Indices)
{
    TBytes block = {Alpha0, Alpha1};
    for (int i = 0; i < 6; ++i)
        block.push_back(static_cast<unsigned char>(Indices >> (8 * i)));
    return block;
}

// Replaces whatever the file held before. A file that cannot be opened is also caught by the check
// after the write, because a failed stream stays failed.
void SaveBytes(const std::string& Path, const TBytes& Bytes)
{
    std::ofstream stream(Path, std::ios::binary);
    stream.write(reinterpret_cast<const char*>(Bytes.data()), static_cast<std::streamsize>(Bytes.size()));
    if (!stream)
        throw std::runtime_error("cannot write " + Path);
}

} // namespace Orna::Tests
