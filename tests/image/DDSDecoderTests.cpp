/*
 * Checks DecodeDDS against files put together from hand-written blocks and pixels. The helpers
 * fill a CDdsFile with compressed data, with masked pixels or with a DX10 header, and its Bytes()
 * gives the file to decode. Expected pixels are written as words with alpha in the top byte, then
 * red, green and blue, and are compared in the decoder's byte order. The last test damages such
 * files and checks how the message of the refusal begins.
 */
#include "DecoderTestSupport.h"

#include "internal/DDSDecoder.h"

#include <gtest/gtest.h>

using namespace Orna;
using namespace Orna::Tests;

namespace {

// The flags tell which masks count. DDPF_ALPHAPIXELS is added to RGB or luminance when the alpha
// mask holds too; without it the pixels come out opaque.
const std::uint32_t DDPF_ALPHAPIXELS = 0x1, DDPF_ALPHA = 0x2, DDPF_RGB = 0x40, DDPF_LUMINANCE = 0x20000;

// Keeps the order of the parts, which matters for DXT3 and DXT5: the alpha block of 8 bytes comes
// before the colour block.
TBytes Join(std::initializer_list<TBytes> parts)
{
    TBytes joined;
    for (const TBytes& part : parts)
        joined.insert(joined.end(), part.begin(), part.end());
    return joined;
}

// Low byte first, so 0x04030201 becomes the bytes 1, 2, 3, 4: blue, green, red, alpha.
TBytes Words(std::initializer_list<std::uint32_t> colours)
{
    TBytes bgra;
    for (std::uint32_t colour : colours)
        AppendLE(bgra, colour, 4);
    return bgra;
}

// A 4 x 4 picture whose pixels are the block's entries by the two-bit indices 0, 1, 2, 3 in each row.
TBytes RowsOf(std::uint32_t c0, std::uint32_t c1, std::uint32_t c2, std::uint32_t c3)
{
    TBytes bgra;
    for (int y = 0; y < 4; ++y)
        for (std::uint32_t colour : {c0, c1, c2, c3})
            AppendLE(bgra, colour, 4);
    return bgra;
}

CDdsFile Compressed(int width, int height, const char* code, const TBytes& data)
{
    CDdsFile file(width, height);
    file.SetFourCC(code);
    file.Data = data;
    return file;
}

CDdsFile Masked(int width, int height, std::uint32_t flags, int bits, std::uint32_t red, std::uint32_t green,
                std::uint32_t blue, std::uint32_t alpha, const TBytes& data)
{
    CDdsFile file(width, height);
    file.SetMasks(flags, bits, red, green, blue, alpha);
    file.Data = data;
    return file;
}

// The code "DX10" announces five more 32-bit values between the header and the data. The format is
// the first of them, at byte 128, so the data begins at byte 148.
CDdsFile Dx10(std::uint32_t format, int width, int height, const TBytes& data)
{
    CDdsFile file = Compressed(width, height, "DX10", data);
    AppendLE(file.Dx10Header, format, 4);
    AppendLE(file.Dx10Header, 3, 4);
    AppendLE(file.Dx10Header, 0, 4);
    AppendLE(file.Dx10Header, 1, 4);
    AppendLE(file.Dx10Header, 0, 4);
    return file;
}

// Works on a copy, so one base file can serve for several variants.
CDdsFile WithCaps(CDdsFile file, std::uint32_t caps2, std::uint32_t mipMaps)
{
    file.Caps2 = caps2;
    file.MipMaps = mipMaps;
    return file;
}

// Red (0xF800) and blue (0x001F) endpoints and the colours two thirds of the way from one to the other.
const std::uint32_t RED = 0xFFFF0000, BLUE = 0xFF0000FF, RED_THIRD = 0xFFAA0055, BLUE_THIRD = 0xFF5500AA;
// 0xE4 is 11 10 01 00 in binary. The lowest two bits belong to the leftmost pixel, so a row reads
// 0, 1, 2, 3, and each of the four bytes is one row.
const std::uint32_t INDICES = 0xE4E4E4E4;

} // namespace

TEST(DDSDecoder, CompressedBlocksDecodeToTheirColoursAndAlpha)
{
    // DXT1 has four colours when colour 0 is the larger, else three and transparent black; DXT3 gives alpha
    // in 4 bits (0, 5, 10, 15 across each row); DXT5 interpolates 8 alphas between 255 and 0 (or 6 and the
    // ends 0 and 255 when the first is the smaller), indices 0 1 6 7 across each row.
    const TBytes dxt1Four = ColourBlock(0xF800, 0x001F, INDICES), dxt1Three = ColourBlock(0x001F, 0xF800, INDICES);
    // The low half of a byte is the left pixel: 0x50, 0xFA gives 0, 5, 10, 15. Multiplied by 17
    // these are the alphas 0, 85, 170 and 255 expected below.
    const TBytes explicitAlpha = {0x50, 0xFA, 0x50, 0xFA, 0x50, 0xFA, 0x50, 0xFA};
    std::uint64_t alphaIndices = 0;
    // Pixel i has its three bits at 3 * i, so the first row is 0 + (1 << 3) + (6 << 6) + (7 << 9)
    // = 0xF88. The cast is needed because the shift goes up to 45, beyond a 32-bit value.
    for (int i = 0; i < 16; ++i)
        alphaIndices |= static_cast<std::uint64_t>(std::initializer_list<int>{0, 1, 6, 7}.begin()[i % 4]) << (3 * i);
    // Replaces the alpha of a colour; the shift binds more tightly than the |, so it needs no
    // brackets.
    const auto alpha = [](std::uint32_t colour, std::uint32_t a) { return (colour & 0xFFFFFF) | a << 24; };
    // Of eight alphas between 255 and 0, index 6 is 2 * 255 / 7 = 72 and index 7 is 255 / 7 = 36,
    // both rounded down. The middle colour of three is 255 / 2 = 127, or 0x7F. The DXT3 case uses
    // the block whose colour 0 is the smaller and still expects four colours, so the rule of three
    // colours must stay with DXT1.
    const struct
    {
        const char* Name;
        CDdsFile File;
        TBytes Expected;
    } cases[] = {
        {"DXT1, four colours", Compressed(4, 4, "DXT1", dxt1Four), RowsOf(RED, BLUE, RED_THIRD, BLUE_THIRD)},
        {"DXT1, three colours and transparent", Compressed(4, 4, "DXT1", dxt1Three),
         RowsOf(BLUE, RED, 0xFF7F007F, 0x00000000)},
        {"DXT3", Compressed(4, 4, "DXT3", Join({explicitAlpha, dxt1Three})),
         RowsOf(alpha(BLUE, 0), alpha(RED, 85), alpha(BLUE_THIRD, 170), alpha(RED_THIRD, 255))},
        {"DXT5, eight alphas", Compressed(4, 4, "DXT5", Join({AlphaBlock(255, 0, alphaIndices), dxt1Four})),
         RowsOf(alpha(RED, 255), alpha(BLUE, 0), alpha(RED_THIRD, 72), alpha(BLUE_THIRD, 36))},
        {"DXT5, six alphas and the ends", Compressed(4, 4, "DXT5", Join({AlphaBlock(0, 255, alphaIndices), dxt1Four})),
         RowsOf(alpha(RED, 0), alpha(BLUE, 255), alpha(RED_THIRD, 0), alpha(BLUE_THIRD, 255))},
        {"BC1 through a DX10 header", Dx10(71, 4, 4, dxt1Four), RowsOf(RED, BLUE, RED_THIRD, BLUE_THIRD)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Describe(c.Expected), Decoded(DecodeDDS, c.File.Bytes())) << c.Name;
}

TEST(DDSDecoder, PicturesOfPartBlocksTakeTheirBlocksTopLeftPixels)
{
    // 5 x 2: two blocks across, one down; the second block is all blue.
    const TBytes data = Join({ColourBlock(0xF800, 0x001F, INDICES), ColourBlock(0x001F, 0x001F, 0)});
    // In each row four pixels come from the first block and the fifth from the left column of the
    // second. The rest of that block and the lower two rows of both are dropped. The second
    // block's equal endpoints select three colours, but index 0 is blue either way.
    const TBytes expected = Words({RED, BLUE, RED_THIRD, BLUE_THIRD, BLUE, RED, BLUE, RED_THIRD, BLUE_THIRD, BLUE});
    EXPECT_EQ(Describe(expected), Decoded(DecodeDDS, Compressed(5, 2, "DXT1", data).Bytes()));
}

TEST(DDSDecoder, UncompressedLayoutsDecodeThroughTheirMasks)
{
    // Pixels are read low byte first: 0x5A, 0xC3 is 0xC35A, in which the masks find alpha 12, red
    // 3, green 5 and blue 10. Times 17 these are 0xCC, 0x33, 0x55 and 0xAA. In A1R5G5B5 the single
    // alpha bit becomes 255 or 0, and a full channel of 5 or 6 bits becomes 255.
    const struct
    {
        const char* Name;
        CDdsFile File;
        // Channels that a layout lacks are filled in: alpha becomes 255, luminance is copied from
        // the red mask to all three colours (200 is 0xC8), and an alpha-only picture has black as
        // its colour.
        TBytes Expected;
    } cases[] = {
        {"A8R8G8B8",
         Masked(2, 1, DDPF_RGB | DDPF_ALPHAPIXELS, 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000, {1, 2, 3, 4, 5, 6, 7, 8}),
         Words({0x04030201, 0x08070605})},
        {"X8R8G8B8", Masked(1, 1, DDPF_RGB, 32, 0xFF0000, 0xFF00, 0xFF, 0, {1, 2, 3, 4}), Words({0xFF030201})},
        {"A8B8G8R8", Masked(1, 1, DDPF_RGB | DDPF_ALPHAPIXELS, 32, 0xFF, 0xFF00, 0xFF0000, 0xFF000000, {1, 2, 3, 4}),
         Words({0x04010203})},
        {"R8G8B8", Masked(2, 1, DDPF_RGB, 24, 0xFF0000, 0xFF00, 0xFF, 0, {1, 2, 3, 4, 5, 6}),
         Words({0xFF030201, 0xFF060504})},
        {"R5G6B5", Masked(2, 1, DDPF_RGB, 16, 0xF800, 0x07E0, 0x001F, 0, {0x00, 0xF8, 0xE0, 0x07}),
         Words({0xFFFF0000, 0xFF00FF00})},
        {"A1R5G5B5",
         Masked(2, 1, DDPF_RGB | DDPF_ALPHAPIXELS, 16, 0x7C00, 0x03E0, 0x001F, 0x8000, {0x1F, 0x80, 0xE0, 0x03}),
         Words({0xFF0000FF, 0x0000FF00})},
        {"A4R4G4B4", Masked(1, 1, DDPF_RGB | DDPF_ALPHAPIXELS, 16, 0x0F00, 0x00F0, 0x000F, 0xF000, {0x5A, 0xC3}),
         Words({0xCC3355AA})},
        {"L8", Masked(2, 1, DDPF_LUMINANCE, 8, 0xFF, 0, 0, 0, {7, 200}), Words({0xFF070707, 0xFFC8C8C8})},
        {"A8L8", Masked(1, 1, DDPF_LUMINANCE | DDPF_ALPHAPIXELS, 16, 0xFF, 0, 0, 0xFF00, {7, 200}),
         Words({0xC8070707})},
        {"A8", Masked(1, 1, DDPF_ALPHA, 8, 0, 0, 0, 0xFF, {99}), Words({0x63000000})},
        {"B8G8R8A8 through a DX10 header", Dx10(87, 1, 1, {1, 2, 3, 4}), Words({0x04030201})},
        {"R8G8B8A8 through a DX10 header", Dx10(28, 1, 1, {1, 2, 3, 4}), Words({0x04010203})},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Describe(c.Expected), Decoded(DecodeDDS, c.File.Bytes())) << c.Name;
}

TEST(DDSDecoder, MipMapsCubeMapsAndVolumesGiveTheirFirstPicture)
{
    // The first level of the first face or slice comes first in the file; what follows it is not read.
    const TBytes first = {1, 2, 3, 4, 5, 6, 7, 8}, rest(4 * 4 + 4 * 2, 0xEE);
    // The picture of 2 x 1 pixels takes the first 8 bytes. The 24 bytes of 0xEE after it would
    // show in the result if the decoder began at a wrong place.
    const CDdsFile base =
        Masked(2, 1, DDPF_RGB | DDPF_ALPHAPIXELS, 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000, Join({first, rest}));
    // The same pixels are declared in turn as two mip levels, as a cube map and as a volume. A
    // failure prints Caps2, which is 0 for the mip levels.
    for (const CDdsFile& file : {WithCaps(base, 0, 2), WithCaps(base, 0xFE00, 1), WithCaps(base, 0x200000, 1)})
        EXPECT_EQ(Describe(Words({0x04030201, 0x08070605})), Decoded(DecodeDDS, file.Bytes())) << file.Caps2;
}

TEST(DDSDecoder, BadHeadersAndCutLevelsAreRefusedWithTheirReason)
{
    // Two blocks of 8 bytes after 128 bytes of header, 144 in all; without its last byte the file
    // is already refused.
    const TBytes dxt1 = Compressed(8, 4, "DXT1", TBytes(16, 0)).Bytes();
    // Damages a copy, so the same good file serves many cases. The offsets used are those the
    // messages name, with the height at byte 12 and the width at byte 16.
    const auto patched = [](TBytes bytes, std::size_t at, std::uint32_t value, int size) {
        PutLE(bytes, at, value, size);
        return bytes;
    };
    const CDdsFile rgb = Masked(2, 2, DDPF_RGB, 32, 0xFF0000, 0xFF00, 0xFF, 0, TBytes(16, 1));
    const TBytes rgbBytes = rgb.Bytes();
    // The huge picture has 2^31 * 2^31 = 2^62 pixels; at 4 bytes each the size would wrap to 0 in
    // 64 bits, so the limit must be applied before such a product is relied on. Its sides must
    // also be read as unsigned to be printed as 2147483648. The code 0x32495441 is "ATI2" with its
    // low byte first, while bytes that cannot be printed appear as question marks.
    const struct
    {
        const char* Name;
        TBytes File;
        const char* Reason;
    } cases[] = {
        {"not a DDS file", patched(dxt1, 0, 0x20534444 + 1, 4), "DDS: the file does not start with \"DDS \""},
        {"header size", patched(dxt1, 4, 100, 4), "DDS: the header size (byte 4) is not 124"},
        {"cut inside the header", TBytes(dxt1.begin(), dxt1.begin() + 100), "DDS: the file ends inside the header"},
        {"pixel format size", patched(dxt1, 76, 24, 4), "DDS: the pixel format record's size (byte 76) is not 32"},
        {"3Dc", patched(dxt1, 84, 0x32495441, 4), "DDS: the compression \"ATI2\" (byte 84) is not supported"},
        {"unprintable compression", patched(dxt1, 84, 0x01020304, 4), "DDS: the compression \"????\" (byte 84)"},
        {"DXGI format", Dx10(2, 1, 1, TBytes(16, 0)).Bytes(), "DDS: the DXGI format 2 (byte 128) is not supported"},
        {"cut DX10 header", TBytes(dxt1.begin(), dxt1.begin() + 128), "DDS: the file ends inside the first level"},
        {"no layout", patched(rgb.Bytes(), 80, 0, 4), "DDS: the pixel format (byte 80) is neither compressed, RGB"},
        {"bits a pixel", patched(rgb.Bytes(), 88, 12, 4), "DDS: 12 bits a pixel (byte 88) is not supported"},
        {"mask of two runs", patched(rgb.Bytes(), 92, 0xF0F000, 4),
         "DDS: the red mask 0x00F0F000 is not one run of bits"},
        {"mask wider than the pixel", patched(patched(rgb.Bytes(), 88, 16, 4), 92, 0xFF0000, 4),
         "DDS: the red mask 0x00FF0000 is not one run of bits within a 16-bit pixel"},
        {"zero width", patched(dxt1, 16, 0, 4), "DDS: the picture of 0 x 4 pixels has no pixels"},
        {"huge", patched(patched(dxt1, 16, 0x80000000, 4), 12, 0x80000000, 4),
         "DDS: the picture of 2147483648 x 2147483648"},
        {"first level cut", TBytes(dxt1.begin(), dxt1.end() - 1), "DDS: the file ends inside the first level's pixels"},
        {"uncompressed level cut", TBytes(rgbBytes.begin(), rgbBytes.end() - 4),
         "DDS: the file ends inside the first level's pixels"},
    };
    // Refusal runs twice, once for the check and again to show the whole message when the check
    // fails.
    for (const auto& c : cases)
        EXPECT_EQ(0u, Refusal(DecodeDDS, c.File).find(c.Reason)) << c.Name << ": " << Refusal(DecodeDDS, c.File);
}
