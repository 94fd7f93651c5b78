// Writes the seeds of the font reader's fuzz target: a pixel size byte, then a small font made of one of DejaVu's
// with only a few glyphs (those of some characters, glyph 0 and the glyphs their composites use), with and without
// its hinting programs.
//   FontFuzzCorpus <folder of the DejaVu fonts> <seed folder>
#include "TrueTypeFont.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

using namespace Orna::Tests;

namespace {

// Characters of the atlas's set with and without descenders, a digit, wide and narrow glyphs.
const std::string CHARACTERS = "agjAQW1@%|,";
const char* const HINTING_TABLES[] = {"cvt ", "fpgm", "prep", "gasp"};
const char* const KEPT_TABLES[] = {"head", "hhea", "maxp", "OS/2", "cmap", "hmtx", "post", "glyf", "loca"};

// Offsets of the fields used in 'hhea' (numberOfHMetrics) and 'post' (its header, version first).
const std::size_t HHEA_METRIC_COUNT = 34;
const std::size_t POST_HEADER = 32;

// Flags of a composite glyph's components.
const std::uint32_t ARGS_ARE_WORDS = 0x0001;
const std::uint32_t HAS_SCALE = 0x0008;
const std::uint32_t MORE_COMPONENTS = 0x0020;
const std::uint32_t HAS_XY_SCALE = 0x0040;
const std::uint32_t HAS_2X2 = 0x0080;

std::string ReadFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    if (!file)
        throw std::runtime_error("cannot read " + path);
    return bytes.str();
}

bool IsKept(const std::string& tag, bool hinted)
{
    const auto among = [&tag](const auto& tags) {
        return std::find(std::begin(tags), std::end(tags), tag) != std::end(tags);
    };
    return among(KEPT_TABLES) || (hinted && among(HINTING_TABLES));
}

// The glyph index of each character, as FreeType's character map gives it.
std::vector<unsigned int> GlyphsOf(const std::string& path, const std::string& characters)
{
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    if (FT_Init_FreeType(&library) != 0 || FT_New_Face(library, path.c_str(), 0, &face) != 0)
        throw std::runtime_error("FreeType cannot open " + path);
    std::vector<unsigned int> glyphs;
    for (unsigned char character : characters)
        glyphs.push_back(FT_Get_Char_Index(face, character));
    FT_Done_FreeType(library);
    return glyphs;
}

// Calls Visit with the offset of each component's glyph index in a composite glyph.
template <class TVisit>
void ForEachComponent(const std::string& glyph, TVisit Visit)
{
    if (glyph.size() < 10 || static_cast<std::int16_t>(ReadBigEndian(glyph, 0, 2)) >= 0)
        return;
    std::uint32_t flags = MORE_COMPONENTS;
    for (std::size_t at = 10; flags & MORE_COMPONENTS;)
    {
        flags = ReadBigEndian(glyph, at, 2);
        Visit(at + 2);
        at += 4 + (flags & ARGS_ARE_WORDS ? 4 : 2) +
              (flags & HAS_2X2        ? 8
               : flags & HAS_XY_SCALE ? 4
               : flags & HAS_SCALE    ? 2
                                      : 0);
    }
}

// The advance and left side bearing of a glyph, 4 bytes as 'hmtx' holds them.
std::string MetricsOf(const CTrueTypeFont& font, unsigned int glyph)
{
    const std::string& metrics = font.Table("hmtx");
    const unsigned int count = ReadBigEndian(font.Table("hhea"), HHEA_METRIC_COUNT, 2);
    if (glyph < count)
        return metrics.substr(4 * glyph, 4);
    return metrics.substr(4 * (count - 1), 2) + metrics.substr(4 * count + 2 * (glyph - count), 2);
}

// A character map of format 4 with one segment a character, and the closing one.
std::string CharacterMap(const std::map<unsigned char, unsigned int>& glyphs)
{
    const std::size_t segments = glyphs.size() + 1;
    std::string map(4 + 8 + 14 + 8 * segments + 2, '\0');
    WriteBigEndian(map, 2, 2, 1);
    WriteBigEndian(map, 4, 2, 3);
    WriteBigEndian(map, 6, 2, 1);
    WriteBigEndian(map, 8, 4, 12);
    std::string& table = map;
    const std::size_t start = 12;
    WriteBigEndian(table, start, 2, 4);
    WriteBigEndian(table, start + 2, 2, static_cast<std::uint32_t>(map.size() - start));
    WriteBigEndian(table, start + 6, 2, static_cast<std::uint32_t>(2 * segments));
    unsigned int power = 1, log2 = 0;
    while (2 * power <= segments)
        power *= 2, ++log2;
    WriteBigEndian(table, start + 8, 2, 2 * power);
    WriteBigEndian(table, start + 10, 2, log2);
    WriteBigEndian(table, start + 12, 2, static_cast<std::uint32_t>(2 * segments - 2 * power));
    const std::size_t ends = start + 14, starts = ends + 2 * segments + 2, deltas = starts + 2 * segments;
    std::size_t segment = 0;
    for (const auto& [character, glyph] : glyphs)
    {
        WriteBigEndian(table, ends + 2 * segment, 2, character);
        WriteBigEndian(table, starts + 2 * segment, 2, character);
        WriteBigEndian(table, deltas + 2 * segment, 2, (glyph - character) & 0xFFFF);
        ++segment;
    }
    WriteBigEndian(table, ends + 2 * segment, 2, 0xFFFF);
    WriteBigEndian(table, starts + 2 * segment, 2, 0xFFFF);
    WriteBigEndian(table, deltas + 2 * segment, 2, 1);
    return map;
}

// The font with only glyph 0, the glyphs of the characters and the components of theirs, numbered in the order
// they were met.
std::string Subset(const std::string& path, bool hinted)
{
    const CTrueTypeFont font(ReadFile(path));
    const std::vector<unsigned int> characterGlyphs = GlyphsOf(path, CHARACTERS);
    std::vector<unsigned int> kept = {0};
    std::map<unsigned int, unsigned int> renumbered = {{0, 0}};
    const auto keep = [&](unsigned int glyph) {
        if (renumbered.emplace(glyph, static_cast<unsigned int>(kept.size())).second)
            kept.push_back(glyph);
    };
    for (unsigned int glyph : characterGlyphs)
        keep(glyph);
    std::vector<std::string> glyphs;
    for (std::size_t index = 0; index < kept.size(); ++index)
    {
        std::string glyph = font.Glyph(kept[index]);
        ForEachComponent(glyph, [&](std::size_t at) { keep(ReadBigEndian(glyph, at, 2)); });
        ForEachComponent(
            glyph, [&](std::size_t at) { WriteBigEndian(glyph, at, 2, renumbered.at(ReadBigEndian(glyph, at, 2))); });
        glyphs.push_back(glyph);
    }

    CTrueTypeFont subset = font;
    for (const std::string& tag : font.Tags())
        if (!IsKept(tag, hinted))
            subset.RemoveTable(tag);
    subset.SetGlyphs(glyphs);
    std::string metrics;
    for (unsigned int glyph : kept)
        metrics += MetricsOf(font, glyph);
    subset.SetTable("hmtx", metrics);
    WriteBigEndian(subset.Table("hhea"), HHEA_METRIC_COUNT, 2, static_cast<std::uint32_t>(kept.size()));
    std::map<unsigned char, unsigned int> characterMap;
    for (std::size_t character = 0; character < CHARACTERS.size(); ++character)
        characterMap[static_cast<unsigned char>(CHARACTERS[character])] = renumbered.at(characterGlyphs[character]);
    subset.SetTable("cmap", CharacterMap(characterMap));
    std::string post = font.Table("post").substr(0, POST_HEADER);
    WriteBigEndian(post, 0, 4, 0x00030000);
    subset.SetTable("post", post);
    return subset.File();
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::cerr << "usage: " << argv[0] << " <folder of the DejaVu fonts> <seed folder>\n";
        return 2;
    }
    const std::string fonts = argv[1], seeds = argv[2];
    const struct
    {
        const char* Seed;
        const char* Font;
        bool Hinted;
        unsigned char Size;
    } cases[] = {
        {"sans-8", "DejaVuSans.ttf", true, 8},
        {"sans-unhinted-14", "DejaVuSans.ttf", false, 14},
        {"serif-14", "DejaVuSerif.ttf", true, 14},
        {"mono-bold-24", "DejaVuSansMono-Bold.ttf", true, 24},
    };
    try
    {
        for (const auto& c : cases)
        {
            std::ofstream seed(seeds + "/" + c.Seed, std::ios::binary);
            seed << static_cast<char>(c.Size) << Subset(fonts + "/" + c.Font, c.Hinted);
            if (!seed)
                throw std::runtime_error(std::string("cannot write the seed ") + c.Seed);
        }
    }
    catch (const std::exception& error)
    {
        std::cerr << argv[0] << ": " << error.what() << "\n";
        return 1;
    }
    return 0;
}
