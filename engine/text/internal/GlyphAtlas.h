// The glyph atlas of one font file at one pixel size: what the font manager's LoadFont makes before it creates the
// texture.
//
// FreeType 2 opens the file and renders the glyphs of the character set, which are laid out left to right in rows
// of cells 256 texels wide (a cell as wide as the glyph's advance and followed by 3 empty texels, the first of a row
// at x = 3, rows the line height + 3 apart from y = 3) and drawn into the atlas's coverage, whose height is the
// smallest power of two, at least 16, that holds them. Each glyph gets its record: its cell and the box of the cell
// that shows anything (CFontManager::TGlyph).
//
// A font file is outside data, and FreeType's report of a glyph is not taken on trust: before a glyph is rendered,
// the box of its outline (or its metrics, for a bitmap glyph) must fit what the atlas can show, so that a damaged
// font cannot make FreeType allocate a huge bitmap; after, the bitmap's size and place are checked again, its row
// pitch must hold a row of its pixels and it must have pixels when it is not empty. What is wrong with the file is
// raised as CBadFontFile.
//
// No render system, manager or singleton is involved, so the font reader's fuzz target compiles this file alone. A
// FreeType library instance lives for one call only; the bytes of a font held in memory are the caller's.
#pragma once

#include <Orna/OrnaFontManager.h>

#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

namespace Orna {

// Why a font file cannot be made into an atlas ("FreeType2 error : Could not load font file"). The font manager
// raises its CLoadingFailed with this text and the file's name.
class CBadFontFile : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The characters of every atlas, in atlas order. The last entry, 0xFF, stands for the font's default glyph.
extern const char FONT_CHARACTER_SET[];
extern const std::size_t FONT_CHARACTER_COUNT;

const int FONT_ATLAS_WIDTH = 256;

struct TGlyphAtlas
{
    std::vector<CFontManager::TGlyph> Glyphs; // one per entry of the character set, in its order
    unsigned int Height;                      // the line height in pixels
    int TextureHeight;                        // in texels
    std::vector<unsigned char> Coverage;      // FONT_ATLAS_WIDTH x TextureHeight bytes, top row first
};

// The atlas of the font file at Path, opened by FreeType itself. A folder, a pipe or a device is refused as a file
// FreeType cannot open, without waiting for a writer.
TGlyphAtlas MakeGlyphAtlas(const std::string& Path, int Size);

// The atlas of the font file whose bytes are File.
TGlyphAtlas MakeGlyphAtlas(const std::vector<unsigned char>& File, int Size);

} // namespace Orna
