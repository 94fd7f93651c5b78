// Writes the seed files of the image fuzz targets: small files of each layout the decoders know.
//   ImageFuzzCorpus bmp|dds|pcx|pnm|raw|sgi|tga|loader <folder>
// The loader's seeds start with the byte that picks their extension (see LoaderFuzzer.cpp).
#include "ImageFileWriter.h"

#include <functional>
#include <iostream>
#include <map>
#include <string>

using namespace Orna::Tests;

namespace {

// File name to file contents. The name carries its extension, and main appends it to the target
// folder, so two seeds of one name would leave a single file.
typedef std::map<std::string, TBytes> TSeeds;

TPicture Colours(int width, int height, int count, bool opaque = true)
{
    return PatternPicture(width, height, ExactColours(count, opaque));
}

TSeeds BmpSeeds()
{
    TSeeds seeds;
    // The colour count has to fit the palette: one bit per pixel can index two entries, so that
    // depth gets two colours, while six fit from 4 bits up.
    for (int bits : {1, 4, 8, 16, 24, 32})
        seeds["bits" + std::to_string(bits) + ".bmp"] = CBmpFile(Colours(5, 3, bits == 1 ? 2 : 6), bits).Bytes();
    // In a BMP, compression 1 is run-length coding of 8-bit pixels and 2 that of 4-bit pixels, so
    // the depth has to follow the compression. Three colours fit both palettes.
    for (int compression : {1, 2})
    {
        CBmpFile rle(Colours(9, 4, 3), compression == 1 ? 8 : 4);
        rle.Compression = static_cast<std::uint32_t>(compression);
        seeds["rle" + std::to_string(compression) + ".bmp"] = rle.Bytes();
    }
    CBmpFile fields(Colours(4, 3, 5, false), 32);
    // A 124-byte header is the version 5 one, which holds the channel masks itself, and
    // compression 3 says that the masks count. The colours are not opaque here, so the alpha mask
    // in the top byte has something to select.
    fields.HeaderSize = 124;
    fields.Compression = 3;
    fields.Masks[0] = 0x00FF0000, fields.Masks[1] = 0x0000FF00, fields.Masks[2] = 0x000000FF,
    fields.Masks[3] = 0xFF000000;
    seeds["fields.bmp"] = fields.Bytes();
    CBmpFile os2(Colours(3, 5, 4), 8);
    // Twelve bytes is the old core header, which has 16-bit dimensions and palette entries of
    // three bytes instead of four.
    os2.HeaderSize = 12;
    seeds["os2.bmp"] = os2.Bytes();
    CBmpFile topDown(Colours(3, 3, 3), 24);
    topDown.TopDown = true;
    seeds["topdown.bmp"] = topDown.Bytes();
    return seeds;
}

TSeeds TgaSeeds()
{
    TSeeds seeds;
    // TGA types 1, 2 and 3 are colour-mapped, true-colour and grey; adding 8 gives the run-length
    // coded form of each, hence 9, 10 and 11.
    const struct
    {
        const char* Name;
        int Type;
        int Bits;
    } layouts[] = {{"mapped", 1, 8},     {"true16", 2, 16},   {"true24", 2, 24}, {"true32", 2, 32}, {"grey", 3, 8},
                   {"greyalpha", 3, 16}, {"rlemapped", 9, 8}, {"rle24", 10, 24}, {"rle32", 10, 32}, {"rlegrey", 11, 8}};
    for (const auto& layout : layouts)
    {
        // Opacity follows the depth: the two 32-bit layouts get colours with varying alpha. Three
        // colours keep the mapped layouts small.
        CTgaFile file(Colours(6, 4, 3, layout.Bits != 32), layout.Type, layout.Bits);
        // Both row orders are covered by tying them to the depth: true24 and rle24 are stored from
        // the top, the others from the bottom.
        file.TopDown = layout.Bits == 24;
        // Only rlemapped starts its colour map at entry 2, so a decoder has to subtract the first
        // index before it looks a pixel up.
        file.MapFirst = layout.Type == 9 ? 2 : 0;
        seeds[std::string(layout.Name) + ".tga"] = file.Bytes();
    }
    return seeds;
}

TSeeds PcxSeeds()
{
    TSeeds seeds;
    // Each pair is bits per plane, then planes. {1, 4} is 16-colour data spread over four bit
    // planes, and {8, 4} is four whole bytes per pixel.
    const int layouts[][2] = {{1, 1}, {1, 4}, {4, 1}, {8, 1}, {8, 3}, {8, 4}};
    for (const auto& layout : layouts)
    {
        // Only 1x1 is limited to two colours. Four planes mean alpha only with 8 bits each, so 8x4
        // alone is made non-opaque, while 1x4 stays opaque because its planes are index bits.
        CPcxFile file(Colours(7, 3, layout[0] * layout[1] == 1 ? 2 : 5, layout[1] != 4 || layout[0] == 1), layout[0],
                      layout[1]);
        seeds["bits" + std::to_string(layout[0]) + "x" + std::to_string(layout[1]) + ".pcx"] = file.Bytes();
    }
    return seeds;
}

TSeeds SgiSeeds()
{
    TSeeds seeds;
    // Four channel counts, two sample sizes and both storage forms make 16 seeds, from c1b1.sgi to
    // c4b2rle.sgi.
    for (int channels = 1; channels <= 4; ++channels)
        for (int bytes = 1; bytes <= 2; ++bytes)
            for (bool rle : {false, true})
                seeds["c" + std::to_string(channels) + "b" + std::to_string(bytes) + (rle ? "rle" : "") + ".sgi"] =
                    CSgiFile(Colours(6, 3, 3, false), channels, bytes, rle).Bytes();
    return seeds;
}

TSeeds PnmSeeds()
{
    TSeeds seeds;
    for (int kind = 1; kind <= 6; ++kind)
    {
        // Kinds 1 to 3 are the plain text forms and 4 to 6 the binary ones. A maximum above 255
        // makes samples two bytes wide, which kind 5 covers.
        const std::string file = PnmFile(Colours(5, 3, 4), kind, kind == 5 ? 65535 : 255, kind == 2 ? " " : "\n");
        seeds["p" + std::to_string(kind) + ".pnm"] = TBytes(file.begin(), file.end());
    }
    const std::string comment = "P2\n# a comment\n2 2\n15\n0 5\n10 15\n";
    seeds["comment.pnm"] = TBytes(comment.begin(), comment.end());
    return seeds;
}

TSeeds DdsSeeds()
{
    TSeeds seeds;
    CDdsFile dxt1(8, 4);
    dxt1.SetFourCC("DXT1");
    for (std::uint16_t i = 0; i < 2; ++i)
    {
        // The first colour is 0xF800, then 0x7C00, both above 0x001F, which selects the
        // four-colour mode of DXT1. Each index byte 0xE4 is 11 10 01 00 in binary, so a row uses
        // entries 0, 1, 2, 3. Two blocks of 4x4 fill the 8x4 picture.
        const TBytes block = ColourBlock(static_cast<std::uint16_t>(0xF800 >> i), 0x001F, 0xE4E4E4E4u);
        dxt1.Data.insert(dxt1.Data.end(), block.begin(), block.end());
    }
    seeds["dxt1.dds"] = dxt1.Bytes();
    for (const char* code : {"DXT3", "DXT5"})
    {
        CDdsFile file(4, 4);
        file.SetFourCC(code);
        // The alpha block has to come before the colour block. The same eight bytes serve both
        // codes: DXT5 reads two end values and 3-bit indices, DXT3 reads sixteen 4-bit alphas.
        file.Data = AlphaBlock(255, 0, 0x123456789ABCull);
        const TBytes colour = ColourBlock(0x07E0, 0xF81F, 0x1B1B1B1Bu);
        file.Data.insert(file.Data.end(), colour.begin(), colour.end());
        seeds[std::string(code) + ".dds"] = file.Bytes();
    }
    CDdsFile argb(3, 2);
    argb.SetMasks(0x41, 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000);
    // 3 x 2 pixels of 4 bytes take 24 bytes.
    argb.Data.assign(24, 0x5A);
    argb.MipMaps = 2;
    seeds["argb.dds"] = argb.Bytes();
    CDdsFile rgb565(2, 2);
    rgb565.SetMasks(0x40, 16, 0xF800, 0x07E0, 0x001F, 0);
    // Pixels are little-endian words: 0xF800, 0x07E0, 0x001F and 0xFFFF, that is red, green, blue
    // and white.
    rgb565.Data = {0x00, 0xF8, 0xE0, 0x07, 0x1F, 0x00, 0xFF, 0xFF};
    seeds["rgb565.dds"] = rgb565.Bytes();
    CDdsFile luminance(2, 1);
    luminance.SetMasks(0x20001, 16, 0xFF, 0, 0, 0xFF00);
    // The low byte is luminance and the high byte alpha, so the two pixels are 10 with alpha 20
    // and 30 with alpha 40.
    luminance.Data = {10, 20, 30, 40};
    seeds["luminance.dds"] = luminance.Bytes();
    return seeds;
}

// The header is width 3, height 2 and depth 1 as 4-byte little-endian numbers, then one byte each
// for 4 channels and 1 byte per channel. That calls for 3 * 2 * 1 * 4 = 24 bytes of pixels; the
// largest, 23 * 11 = 253, still fits a byte.
TSeeds RawSeeds()
{
    TBytes file;
    AppendLE(file, 3, 4);
    AppendLE(file, 2, 4);
    AppendLE(file, 1, 4);
    file.insert(file.end(), {4, 1});
    for (int i = 0; i < 24; ++i)
        file.push_back(static_cast<unsigned char>(i * 11));
    return {{"bgra.raw", file}};
}

// Prefixes every other format's seeds with an index into the fuzzer's EXTENSIONS. A change in the
// order of that array shifts these numbers; 2, 4 and 9 are jpg, png and tif, for which there is no
// writer here.
TSeeds LoaderSeeds()
{
    // The selector bytes of LoaderFuzzer.cpp's extensions.
    const std::map<std::string, unsigned char> selectors = {{"bmp", 0}, {"dds", 1}, {"pcx", 3}, {"pnm", 5},
                                                            {"raw", 6}, {"sgi", 7}, {"tga", 8}};
    const std::map<std::string, std::function<TSeeds()>> writers = {
        {"bmp", BmpSeeds}, {"dds", DdsSeeds}, {"pcx", PcxSeeds}, {"pnm", PnmSeeds},
        {"raw", RawSeeds}, {"sgi", SgiSeeds}, {"tga", TgaSeeds}};
    TSeeds seeds;
    for (const auto& writer : writers)
        for (const auto& seed : writer.second())
        {
            // A format added to writers but not to selectors makes at() throw instead of writing a
            // seed with a wrong selector.
            TBytes bytes = {selectors.at(writer.first)};
            bytes.insert(bytes.end(), seed.second.begin(), seed.second.end());
            seeds[seed.first] = bytes;
        }
    return seeds;
}

} // namespace

int main(int argc, char** argv)
{
    const std::map<std::string, std::function<TSeeds()>> formats = {
        {"bmp", BmpSeeds}, {"dds", DdsSeeds}, {"pcx", PcxSeeds}, {"pnm", PnmSeeds},
        {"raw", RawSeeds}, {"sgi", SgiSeeds}, {"tga", TgaSeeds}, {"loader", LoaderSeeds}};
    // argv[1] is read only when both arguments are there; a wrong count and an unknown format both
    // end in the usage text and exit code 2.
    const auto format = argc == 3 ? formats.find(argv[1]) : formats.end();
    if (format == formats.end())
    {
        std::cerr << "usage: " << argv[0] << " bmp|dds|pcx|pnm|raw|sgi|tga|loader <folder>\n";
        return 2;
    }
    for (const auto& seed : format->second())
        SaveBytes(std::string(argv[2]) + "/" + seed.first, seed.second);
    return 0;
}
