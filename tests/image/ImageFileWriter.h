// Image files written byte by byte for the tests and the fuzz seeds, from pictures given as colours.
//
// Each writer encodes a TPicture in one layout of its format, as the format's documents describe it and
// independently of the engine's decoders, so that decoding the file must give the picture back. Palette layouts
// take the picture's palette as it is; true-colour layouts take its colours. A writer also lets a test damage what
// it writes: the fields are plain members, set before Bytes() is called.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Orna::Tests {

typedef std::vector<unsigned char> TBytes;

// Width x Height pixels, each an index into Palette, whose entries are BGRA words (0xAARRGGBB), top row first.
struct TPicture
{
    int Width = 0;
    int Height = 0;
    std::vector<std::uint32_t> Palette;
    std::vector<int> Indices;

    std::uint32_t Colour(int x, int y) const { return Palette[Indices[x + y * Width]]; }
    // The pixels as the loader delivers them: blue, green, red, alpha bytes, top row first.
    TBytes Bgra() const;
};

// A picture whose pixels differ from their neighbours across, down and from row to row, so that a flip, a mirror
// or a shift shows; the colours are those of Palette, used in turn.
TPicture PatternPicture(int Width, int Height, const std::vector<std::uint32_t>& Palette);

// Opaque colours whose channels are exact in 5 bits (and in 4, 3, 2 and 1), so 16-bit layouts keep them.
std::vector<std::uint32_t> ExactColours(int Count, bool Opaque = true);

void AppendLE(TBytes& bytes, std::uint32_t value, int size);
void AppendBE(TBytes& bytes, std::uint32_t value, int size);
void PutLE(TBytes& bytes, std::size_t at, std::uint32_t value, int size);

struct CBmpFile
{
    explicit CBmpFile(const TPicture& Picture, int Bits = 24);

    TBytes Bytes() const;

    TPicture Picture;
    int Bits;
    std::uint32_t HeaderSize = 40; // 12 for OS/2 1.x, 40, 108 or 124
    std::uint32_t Compression = 0; // 0 RGB, 1 RLE8, 2 RLE4, 3 bit fields
    std::uint32_t Masks[4] = {};   // red, green, blue, alpha for bit fields
    bool TopDown = false;
    std::int32_t PaletteColours = 0; // the palette's size in the header; 0 writes the picture's palette size
    std::int64_t PixelOffset = -1;   // where the pixels are; -1 puts them after the palette
};

struct CTgaFile
{
    // Type 1 colour-mapped, 2 true colour, 3 grey; 8 is added for RLE.
    CTgaFile(const TPicture& Picture, int ImageType, int Bits);

    TBytes Bytes() const;

    TPicture Picture;
    int ImageType;
    int Bits;
    int MapEntryBits = 24;
    int MapFirst = 0;
    int AlphaBits = 0;
    bool TopDown = false;
    bool RightToLeft = false;
    std::string Id;
};

struct CPcxFile
{
    CPcxFile(const TPicture& Picture, int Bits, int Planes);

    TBytes Bytes() const;

    TPicture Picture;
    int Bits;
    int Planes;
    bool Rle = true;
    int ExtraLineBytes = 0; // padding after each plane line
};

struct CSgiFile
{
    CSgiFile(const TPicture& Picture, int Channels, int ChannelBytes, bool Rle);

    TBytes Bytes() const;

    TPicture Picture;
    int Channels;
    int ChannelBytes;
    bool Rle;
};

// "P1" to "P6"; samples are colour * MaxValue / 255 (grey from the green channel).
std::string PnmFile(const TPicture& Picture, int Kind, int MaxValue = 255, const std::string& Separator = "\n");

// A DDS file of the given pixel-format record and first-level bytes.
struct CDdsFile
{
    CDdsFile(int Width, int Height);

    // The pixel-format record's flags, four-character code, bits and red, green, blue, alpha masks.
    void SetFourCC(const char* Code);
    void SetMasks(std::uint32_t Flags, int Bits, std::uint32_t Red, std::uint32_t Green, std::uint32_t Blue,
                  std::uint32_t Alpha);
    TBytes Bytes() const;

    int Width;
    int Height;
    std::uint32_t Flags = 0;
    std::uint32_t FourCC = 0;
    int Bits = 0;
    std::uint32_t Masks[4] = {};
    std::uint32_t Caps2 = 0;
    std::uint32_t MipMaps = 0;
    TBytes Dx10Header;
    TBytes Data;
};

// A 16-byte DXT5 block (alpha endpoints and indices, then a DXT1 colour block) and an 8-byte DXT1 colour block.
TBytes ColourBlock(std::uint16_t Colour0, std::uint16_t Colour1, std::uint32_t Indices);
TBytes AlphaBlock(std::uint8_t Alpha0, std::uint8_t Alpha1, std::uint64_t Indices);

void SaveBytes(const std::string& Path, const TBytes& Bytes);

} // namespace Orna::Tests
