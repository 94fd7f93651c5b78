/*
 * Decodes the first level of a DDS file into 8-bit BGRA by first reducing the header to a TLayout
 * and then running one of two decoders on the pixel data. DecodeDDS checks the magic and the
 * header, has ReadLayout (and Dx10Layout behind it) choose the layout, makes the image and gets
 * the pixel bytes through a bounds-checked Span. DecodeBlocks then handles the 4 x 4 compressed
 * blocks and DecodeMasked the uncompressed pixels. Both index the data without checks of their
 * own, so the size worked out in DecodeDDS must match what they read.
 */
#include "DDSDecoder.h"

#include "ChannelMasks.h"

#include <cstring>

namespace Orna {

namespace {

// The 4 magic bytes and the 124-byte header end at byte 128; the DX10 header adds 20 bytes, so
// pixels then start at byte 148.
const std::size_t HEADER_END = 128;
const std::size_t DX10_HEADER_END = 148;

// Bits of the pixel format's flags at byte 80; several can be set together, and ReadLayout tests
// DDPF_FOURCC before the others.
const std::uint32_t DDPF_ALPHAPIXELS = 0x1;
const std::uint32_t DDPF_ALPHA = 0x2;
const std::uint32_t DDPF_FOURCC = 0x4;
const std::uint32_t DDPF_RGB = 0x40;
const std::uint32_t DDPF_LUMINANCE = 0x20000;

// Puts the first character in the lowest byte, the order in which U32LE reads four file bytes, so
// the two compare directly. It is constexpr because ReadLayout uses it in case labels.
constexpr std::uint32_t FourCC(const char (&code)[5])
{
    return static_cast<std::uint32_t>(code[0]) | static_cast<std::uint32_t>(code[1]) << 8 |
           static_cast<std::uint32_t>(code[2]) << 16 | static_cast<std::uint32_t>(code[3]) << 24;
}

// The block encodings only: DXT2 and DXT4 use the values of DXT3 and DXT5 with
// TLayout::Premultiplied set.
enum TBlocks
{
    BLOCKS_NONE,
    BLOCKS_DXT1,
    BLOCKS_DXT3,
    BLOCKS_DXT5
};

// How the first level's pixels are stored.
struct TLayout
{
    // With BLOCKS_NONE the pixels are described by PixelBits and Masks; with any other value those
    // two stay zero and are not read.
    TBlocks Blocks = BLOCKS_NONE;
    bool Premultiplied = false;
    int PixelBits = 0;
    std::uint32_t Masks[4] = {}; // blue, green, red, alpha
    bool Luminance = false;
    std::size_t DataStart = HEADER_END;
};

// Takes the masks in the file's order, red first, and stores them in the output's order, blue
// first.
TLayout Uncompressed(int bits, std::uint32_t r, std::uint32_t g, std::uint32_t b, std::uint32_t a)
{
    TLayout layout;
    layout.PixelBits = bits;
    layout.Masks[0] = b;
    layout.Masks[1] = g;
    layout.Masks[2] = r;
    layout.Masks[3] = a;
    return layout;
}

TLayout Compressed(TBlocks blocks, bool premultiplied)
{
    TLayout layout;
    layout.Blocks = blocks;
    layout.Premultiplied = premultiplied;
    return layout;
}

// Finds the layout from the DXGI format at byte 128. The sRGB variants share the layouts of the
// linear ones: values are delivered as stored, without a gamma conversion.
TLayout Dx10Layout(const CImageBytes& file)
{
    const std::uint32_t format = file.U32LE(HEADER_END, "DX10 header");
    // The format needs only 4 bytes; this refuses a file that ends within the rest of the DX10
    // header.
    file.Span(HEADER_END, DX10_HEADER_END - HEADER_END, "DX10 header");
    TLayout layout;
    switch (format)
    {
    case 70: // BC1 typeless, unorm, unorm sRGB
    case 71:
    case 72:
        layout = Compressed(BLOCKS_DXT1, false);
        break;
    case 73:
    case 74:
    case 75:
        layout = Compressed(BLOCKS_DXT3, false);
        break;
    case 76:
    case 77:
    case 78:
        layout = Compressed(BLOCKS_DXT5, false);
        break;
    case 27: // R8G8B8A8 typeless, unorm, unorm sRGB
    case 28:
    case 29:
        layout = Uncompressed(32, 0xFF, 0xFF00, 0xFF0000, 0xFF000000);
        break;
    case 87: // B8G8R8A8 unorm, B8G8R8X8 unorm, B8G8R8A8 typeless, unorm sRGB
    case 90:
    case 91:
        layout = Uncompressed(32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000);
        break;
    case 88:
        layout = Uncompressed(32, 0xFF0000, 0xFF00, 0xFF, 0);
        break;
    default:
        file.Fail("the DXGI format " + std::to_string(format) + " (byte 128) is not supported");
    }
    // Set after the switch, since each case replaces the whole layout and with it DataStart.
    layout.DataStart = DX10_HEADER_END;
    return layout;
}

// Reads the pixel format record from byte 76. The compression code is considered first, and a file
// that has one gets its layout without its bit count or masks being looked at.
TLayout ReadLayout(const CImageBytes& file)
{
    const std::size_t format = 76; // the pixel format record
    if (file.U32LE(format, "pixel format") != 32)
        file.Fail("the pixel format record's size (byte 76) is not 32");
    const std::uint32_t flags = file.U32LE(format + 4, "pixel format");
    const std::uint32_t fourCC = file.U32LE(format + 8, "pixel format");
    if (flags & DDPF_FOURCC)
    {
        switch (fourCC)
        {
        case FourCC("DXT1"):
            return Compressed(BLOCKS_DXT1, false);
        case FourCC("DXT2"):
            return Compressed(BLOCKS_DXT3, true);
        case FourCC("DXT3"):
            return Compressed(BLOCKS_DXT3, false);
        case FourCC("DXT4"):
            return Compressed(BLOCKS_DXT5, true);
        case FourCC("DXT5"):
            return Compressed(BLOCKS_DXT5, false);
        case FourCC("DX10"):
            return Dx10Layout(file);
        default: {
            char code[5] = {};
            for (int i = 0; i < 4; ++i)
            {
                // Unprintable bytes become question marks, so the error message stays readable
                // whatever the file holds.
                const char c = static_cast<char>(fourCC >> (8 * i));
                code[i] = c >= 32 && c < 127 ? c : '?';
            }
            file.Fail(std::string("the compression \"") + code + "\" (byte 84) is not supported");
        }
        }
    }
    // A count too large for int turns negative here and is refused below with the other
    // unsupported counts.
    const int bits = static_cast<int>(file.U32LE(format + 12, "pixel format"));
    if (!(flags & (DDPF_RGB | DDPF_LUMINANCE | DDPF_ALPHA)))
        file.Fail("the pixel format (byte 80) is neither compressed, RGB, luminance nor alpha");
    if (bits != 8 && bits != 16 && bits != 24 && bits != 32)
        file.Fail(std::to_string(bits) + " bits a pixel (byte 88) is not supported");
    // The alpha mask counts only when a flag announces alpha; otherwise it is taken as 0, whatever
    // the file has there. An alpha-only picture likewise gets colour masks of 0.
    const bool alpha = flags & (DDPF_ALPHAPIXELS | DDPF_ALPHA);
    TLayout layout = Uncompressed(bits, flags & DDPF_ALPHA ? 0 : file.U32LE(format + 16, "pixel format"),
                                  flags & DDPF_ALPHA ? 0 : file.U32LE(format + 20, "pixel format"),
                                  flags & DDPF_ALPHA ? 0 : file.U32LE(format + 24, "pixel format"),
                                  alpha ? file.U32LE(format + 28, "pixel format") : 0);
    layout.Luminance = (flags & DDPF_LUMINANCE) != 0;
    return layout;
}

// Widens 5 and 6 bits to 8 by repeating the top bits at the bottom, so that the full value reaches
// 255: red 31 gives 248 | 7 = 255, and 16 gives 128 | 4 = 132. The result has blue in the lowest
// byte and alpha 255.
std::uint32_t Expand565(unsigned value)
{
    const std::uint32_t r = value >> 11 & 31, g = value >> 5 & 63, b = value & 31;
    return (b << 3 | b >> 2) | (g << 2 | g >> 4) << 8 | (r << 3 | r >> 2) << 16 | 0xFF000000u;
}

// One channel of the weighted mean (a * wa + b * wb) / (wa + wb).
std::uint32_t Mix(std::uint32_t a, std::uint32_t b, int wa, int wb)
{
    // The division rounds down: channels of 255 and 0 weighted 2 to 1 give 170. Alpha is not mixed
    // but set to 255.
    std::uint32_t mixed = 0;
    for (int shift = 0; shift < 24; shift += 8)
        mixed |= (((a >> shift & 0xFF) * wa + (b >> shift & 0xFF) * wb) / (wa + wb)) << shift;
    return mixed | 0xFF000000u;
}

// The 16 colours of a DXT colour block as BGRA words, row by row; DXT1 blocks with c0 <= c1 have transparent black.
void DecodeColourBlock(const unsigned char* block, bool dxt1, std::uint32_t* out)
{
    const unsigned c0 = block[0] | block[1] << 8, c1 = block[2] | block[3] << 8;
    std::uint32_t colours[4] = {Expand565(c0), Expand565(c1), 0, 0};
    // Only DXT1 uses the order of c0 and c1 to choose a mode; the colour half of the 16-byte
    // blocks has four opaque colours in either order.
    if (c0 > c1 || !dxt1)
    {
        colours[2] = Mix(colours[0], colours[1], 2, 1);
        colours[3] = Mix(colours[0], colours[1], 1, 2);
    }
    else
        colours[2] = Mix(colours[0], colours[1], 1, 1);
    // Two bits a pixel, the first pixel in the lowest bits: pixel 5 (row 1, column 1) takes its
    // colour from bits 10 and 11.
    const std::uint32_t indices = static_cast<std::uint32_t>(block[4]) | block[5] << 8 | block[6] << 16 |
                                  static_cast<std::uint32_t>(block[7]) << 24;
    for (int i = 0; i < 16; ++i)
        out[i] = colours[indices >> (2 * i) & 3];
}

// Replaces the alpha of 16 decoded pixels with 4-bit values, the even pixel in the low half of
// each byte. Multiplying by 17 spreads 0 to 15 over 0 to 255: 8 becomes 136.
void ExplicitAlpha(const unsigned char* block, std::uint32_t* out)
{
    for (int i = 0; i < 16; ++i)
    {
        const std::uint32_t alpha = block[i / 2] >> (i % 2 ? 4 : 0) & 0x0F;
        out[i] = (out[i] & 0x00FFFFFFu) | (alpha * 17) << 24;
    }
}

// Replaces the alpha of 16 decoded pixels by looking up 3-bit indices in a table of eight values
// made from the two end values.
void InterpolatedAlpha(const unsigned char* block, std::uint32_t* out)
{
    const std::uint32_t a0 = block[0], a1 = block[1];
    std::uint32_t alphas[8] = {a0, a1};
    // Six steps between the ends: 200 and 60 give 180 for i = 1 and 80 for i = 6.
    if (a0 > a1)
        for (int i = 1; i < 7; ++i)
            alphas[i + 1] = (a0 * (7 - i) + a1 * i) / 7;
    else
    {
        // Four steps between the ends, which leaves two entries for full transparency and full
        // opacity: 60 and 160 give 80, 100, 120 and 140.
        for (int i = 1; i < 5; ++i)
            alphas[i + 1] = (a0 * (5 - i) + a1 * i) / 5;
        alphas[6] = 0;
        alphas[7] = 255;
    }
    // The indices fill 48 bits and must be joined in a 64-bit value: that of pixel 10 takes bits
    // 30 to 32.
    std::uint64_t indices = 0;
    for (int i = 0; i < 6; ++i)
        indices |= static_cast<std::uint64_t>(block[2 + i]) << (8 * i);
    for (int i = 0; i < 16; ++i)
        out[i] = (out[i] & 0x00FFFFFFu) | alphas[indices >> (3 * i) & 7] << 24;
}

// Divides the colours by their alpha. With alpha 128 a channel of 64 becomes 127; one of 200 would
// give 398 and is held at 255. Alpha 0 gives black and is tested before the division.
void Unpremultiply(std::uint32_t* pixels)
{
    for (int i = 0; i < 16; ++i)
    {
        const std::uint32_t alpha = pixels[i] >> 24;
        std::uint32_t colour = pixels[i] & 0xFF000000u;
        for (int shift = 0; shift < 24; shift += 8)
        {
            const std::uint32_t c = pixels[i] >> shift & 0xFF;
            colour |= (alpha == 0 ? 0 : c * 255 / alpha > 255 ? 255 : c * 255 / alpha) << shift;
        }
        pixels[i] = colour;
    }
}

void DecodeBlocks(const unsigned char* data, const TLayout& layout, TDecodedImage& image)
{
    // Rounded up, since a picture whose side is no multiple of 4 still stores whole blocks: a
    // width of 5 takes 2 blocks.
    const int blocksAcross = (image.Width + 3) / 4, blocksDown = (image.Height + 3) / 4;
    const std::size_t blockBytes = layout.Blocks == BLOCKS_DXT1 ? 8 : 16;
    std::uint32_t pixels[16];
    for (int by = 0; by < blocksDown; ++by)
        for (int bx = 0; bx < blocksAcross; ++bx)
        {
            const unsigned char* block = data + (static_cast<std::size_t>(by) * blocksAcross + bx) * blockBytes;
            if (layout.Blocks == BLOCKS_DXT1)
                DecodeColourBlock(block, true, pixels);
            else
            {
                // The alpha half comes first in the block but is decoded second, because the
                // colour decoder writes whole words with alpha 255. Unpremultiply needs the final
                // alpha and so comes last.
                DecodeColourBlock(block + 8, false, pixels);
                if (layout.Blocks == BLOCKS_DXT3)
                    ExplicitAlpha(block, pixels);
                else
                    InterpolatedAlpha(block, pixels);
                if (layout.Premultiplied)
                    Unpremultiply(pixels);
            }
            for (int y = 0; y < 4 && by * 4 + y < image.Height; ++y)
            {
                // Cuts off what a block holds beyond the right edge: with a width of 6 the second
                // block gives 2 columns. The loop above does the same at the bottom edge.
                const int columns = image.Width - bx * 4 < 4 ? image.Width - bx * 4 : 4;
                std::memcpy(image.Row(by * 4 + y) + 16 * bx, pixels + 4 * y, 4 * static_cast<std::size_t>(columns));
            }
        }
}

void DecodeMasked(const CImageBytes& file, const unsigned char* data, const TLayout& layout, TDecodedImage& image)
{
    // Pixels stored as the loader delivers them are copied as they are.
    if (layout.PixelBits == 32 && layout.Masks[0] == 0xFF && layout.Masks[1] == 0xFF00 && layout.Masks[2] == 0xFF0000 &&
        layout.Masks[3] == 0xFF000000 && !layout.Luminance)
    {
        std::memcpy(image.Pixels.data(), data, image.Pixels.size());
        return;
    }
    const CChannelMasks masks(file, layout.Masks, layout.PixelBits);
    // Pixels are read one after another with no padding between rows, lowest byte first, so a
    // 24-bit pixel fills the low three bytes of the word.
    const int bytes = layout.PixelBits / 8;
    const std::size_t count = static_cast<std::size_t>(image.Width) * image.Height;
    for (std::size_t i = 0; i < count; ++i)
    {
        std::uint32_t pixel = 0;
        for (int b = 0; b < bytes; ++b)
            pixel |= static_cast<std::uint32_t>(data[i * bytes + b]) << (8 * b);
        unsigned char* out = image.Pixels.data() + 4 * i;
        masks.Decode(pixel, out);
        // The luminance was decoded through the red mask into byte 2 and is copied to blue and
        // green.
        if (layout.Luminance)
            out[0] = out[1] = out[2];
    }
}

} // namespace

TDecodedImage DecodeDDS(const TImageFile& File, const TImageLimits& Limits)
{
    const CImageBytes file(File, "DDS");
    // The size test comes first so that a file of under 4 bytes gets this message and not the one
    // about a cut file.
    if (File.Size < 4 || file.U32LE(0, "magic") != FourCC("DDS "))
        file.Fail("the file does not start with \"DDS \"");
    if (file.U32LE(4, "header") != 124)
        file.Fail("the header size (byte 4) is not 124");
    file.Span(0, HEADER_END, "header");
    const std::uint32_t height = file.U32LE(12, "header"), width = file.U32LE(16, "header");
    TLayout layout = ReadLayout(file);
    // A luminance value is described by the red mask alone, so whatever the file has in the other
    // two is dropped.
    if (layout.Luminance)
        layout.Masks[0] = layout.Masks[1] = 0;
    // Refuses sizes beyond the limits before they are multiplied below.
    TDecodedImage image = NewDecodedImage("DDS", width, height, Limits, PIXELS_UNSET);

    // A 5 x 5 picture has 2 x 2 blocks: 32 bytes in DXT1 and 64 in the others. Uncompressed 24-bit
    // pixels would take 5 * 5 * 3 = 75 bytes.
    const std::size_t size =
        layout.Blocks == BLOCKS_NONE
            ? static_cast<std::size_t>(width) * height * (layout.PixelBits / 8)
            : static_cast<std::size_t>((width + 3) / 4) * ((height + 3) / 4) * (layout.Blocks == BLOCKS_DXT1 ? 8 : 16);
    const unsigned char* data = file.Span(layout.DataStart, size, "first level's pixels");
    if (layout.Blocks == BLOCKS_NONE)
        DecodeMasked(file, data, layout, image);
    else
        DecodeBlocks(data, layout, image);
    return image;
}

} // namespace Orna
