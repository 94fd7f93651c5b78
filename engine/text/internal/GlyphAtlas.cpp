#include "GlyphAtlas.h"

#include "foundation/internal/RegularFile.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace Orna {

const char FONT_CHARACTER_SET[] = "abcdefghijklmnopqrstuvwxyz"
                                  "ABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                  "1234567890"
                                  "~!@#$%^&*()-=+;:'\",./?[]|\\ <>`"
                                  "\xFF";
const std::size_t FONT_CHARACTER_COUNT = sizeof(FONT_CHARACTER_SET) - 1;

namespace {

const unsigned char DEFAULT_GLYPH = 0xFF;

const int ATLAS_WIDTH = FONT_ATLAS_WIDTH;
const int MIN_ATLAS_HEIGHT = 16;
// Beyond what render systems take as a texture side; only a damaged font would need more.
const long long MAX_ATLAS_HEIGHT = 32768;
// Empty texels after every glyph cell, and before the first cell of a row and the first row.
const int CELL_GAP = 3;
const int MAX_ADVANCE = ATLAS_WIDTH - 2 * CELL_GAP;
// The largest glyph image the atlas can show, and how far from its pen it may start: a glyph further away is
// outside the atlas whatever its cell. Both keep FreeType's bitmaps and the engine's copies of them small.
const long long MAX_GLYPH_WIDTH = ATLAS_WIDTH;
const long long MAX_GLYPH_ROWS = MAX_ATLAS_HEIGHT;
const long long MAX_GLYPH_OFFSET = MAX_ATLAS_HEIGHT;
// The glyph images of the character set wait for the layout, which needs them all: eight times the largest atlas,
// far above what any real font holds at a size the atlas takes, and far below what the largest images would take.
const std::size_t MAX_GLYPH_IMAGES_BYTES = 8 * static_cast<std::size_t>(ATLAS_WIDTH) * MAX_ATLAS_HEIGHT;

// How many texels beyond the coverage a glyph's box reaches: linear filtering blends a texel into every point
// less than a texel away from its centre.
const int FILTER_REACH = 1;

const char* const TOO_WIDE = "A glyph of this font size is too wide for the font texture (advance over 250 pixels)";
const char* const IMAGE_TOO_WIDE =
    "A glyph of this font size is too wide for the font texture (its image is over 256 pixels wide)";
const char* const TOO_HIGH = "The glyphs of this font size are too high for the font texture";
const char* const TOO_LARGE =
    "The glyphs of this font size are too large for the font texture (their images take over 64 MiB)";
const char* const TOO_FAR =
    "A glyph of this font size lies too far from its pen for the font texture (over 32768 pixels)";
const char* const NOT_RENDERED = "FreeType2 error : Could not render a glyph";
const char* const BAD_BITMAP =
    "FreeType2 error : A glyph was rendered into a damaged bitmap (rows shorter than its width, or no pixels)";

// A glyph as FreeType rendered it: its advance in pixels, where its bitmap lies from the pen (Top counts upwards
// from the baseline), and its coverage, one byte per pixel, top row first.
struct TGlyphImage
{
    int Advance;
    int Left;
    int Top;
    int Width;
    int Rows;
    std::vector<unsigned char> Coverage;
};

// What the whole character set needs: the line above the baseline and in all, and the atlas height.
struct TAtlasMetrics
{
    int Ascent;
    int Height;
    int TextureHeight;
};

struct TFreeTypeDone
{
    void operator()(FT_Library library) const { FT_Done_FreeType(library); }
};

// The FreeType instance of one atlas; releasing it releases the face opened with it.
using TFreeType = std::unique_ptr<FT_LibraryRec_, TFreeTypeDone>;

TFreeType InitFreeType()
{
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0)
        throw CBadFontFile("FreeType2 error : Could not initialize FreeType2 library");
    return TFreeType(library);
}

// The face opened (or not: FT_New_Face and FT_New_Memory_Face answer 0 on success), checked and sized.
FT_Face CheckFace(FT_Error Opened, FT_Face Face, int Size)
{
    if (Opened != 0)
        throw CBadFontFile("FreeType2 error : Could not load font file");
    if (!FT_IS_SCALABLE(Face) || !FT_HAS_HORIZONTAL(Face))
        throw CBadFontFile("FreeType2 error : Error setting font size");
    // Sizes FreeType cannot take are clamped by it; the glyphs then show whether they fit.
    FT_Set_Pixel_Sizes(Face, static_cast<FT_UInt>(Size), 0);
    return Face;
}

// A glyph image's place and size in whole pixels: Left from the pen, Top upwards from the baseline.
struct TPixelBox
{
    long long Left;
    long long Top;
    long long Width;
    long long Rows;
};

// 26.6 fixed point to whole pixels, rounded down or up; shifts, so that no value overflows.
long long FloorPixels(FT_Pos Value)
{
    return static_cast<long long>(Value >> 6);
}

long long CeilPixels(FT_Pos Value)
{
    return FloorPixels(Value) + ((Value & 63) != 0);
}

// The pixels FreeType's bitmap of the loaded glyph will cover: an outline's control box, rounded out as rendering
// rounds it, or the metrics of a glyph that is a bitmap already.
TPixelBox AnnouncedBox(const FT_GlyphSlot Slot)
{
    FT_BBox box;
    if (Slot->format == FT_GLYPH_FORMAT_OUTLINE)
        FT_Outline_Get_CBox(&Slot->outline, &box);
    else
        box = {Slot->metrics.horiBearingX, Slot->metrics.horiBearingY - Slot->metrics.height,
               Slot->metrics.horiBearingX + Slot->metrics.width, Slot->metrics.horiBearingY};
    const long long left = FloorPixels(box.xMin), top = CeilPixels(box.yMax);
    return {left, top, CeilPixels(box.xMax) - left, top - FloorPixels(box.yMin)};
}

void CheckBox(const TPixelBox& Box)
{
    if (Box.Width > MAX_GLYPH_WIDTH)
        throw CBadFontFile(IMAGE_TOO_WIDE);
    if (Box.Rows > MAX_GLYPH_ROWS)
        throw CBadFontFile(TOO_HIGH);
    if (std::max(std::abs(Box.Left), std::abs(Box.Top)) > MAX_GLYPH_OFFSET)
        throw CBadFontFile(TOO_FAR);
}

// The bytes a row of the bitmap needs in the pixel modes Coverage reads; 0 in the others, which it leaves blank.
long long RowBytes(const FT_Bitmap& Bitmap)
{
    if (Bitmap.pixel_mode == FT_PIXEL_MODE_GRAY)
        return Bitmap.width;
    if (Bitmap.pixel_mode == FT_PIXEL_MODE_MONO)
        return (static_cast<long long>(Bitmap.width) + 7) / 8;
    return 0;
}

// The bitmap FreeType rendered, checked as the announced box was, and then as memory Coverage reads.
void CheckRendered(const FT_GlyphSlot Slot)
{
    const FT_Bitmap& bitmap = Slot->bitmap;
    CheckBox({Slot->bitmap_left, Slot->bitmap_top, bitmap.width, bitmap.rows});
    if (bitmap.width == 0 || bitmap.rows == 0)
        return;
    if (!bitmap.buffer || std::abs(static_cast<long long>(bitmap.pitch)) < RowBytes(bitmap))
        throw CBadFontFile(BAD_BITMAP);
}

// Row `Row` of a bitmap: a negative pitch means the rows are stored bottom first, and the pitch still steps one
// row down.
const unsigned char* BitmapRow(const FT_Bitmap& Bitmap, unsigned int Row)
{
    const std::ptrdiff_t pitch = Bitmap.pitch;
    const unsigned char* top =
        pitch < 0 ? Bitmap.buffer - (static_cast<std::ptrdiff_t>(Bitmap.rows) - 1) * pitch : Bitmap.buffer;
    return top + static_cast<std::ptrdiff_t>(Row) * pitch;
}

void CopyGrayRows(const FT_Bitmap& Bitmap, unsigned char* pCoverage)
{
    for (unsigned int row = 0; row < Bitmap.rows; ++row)
        pCoverage = std::copy(BitmapRow(Bitmap, row), BitmapRow(Bitmap, row) + Bitmap.width, pCoverage);
}

void ExpandMonoRows(const FT_Bitmap& Bitmap, unsigned char* pCoverage)
{
    for (unsigned int row = 0; row < Bitmap.rows; ++row)
    {
        const unsigned char* bits = BitmapRow(Bitmap, row);
        for (unsigned int column = 0; column < Bitmap.width; ++column)
            *pCoverage++ = bits[column / 8] & (0x80 >> (column % 8)) ? 0xFF : 0;
    }
}

// Outlines render to 8-bit coverage; a font's embedded bitmaps may be 1-bit masks instead. Other pixel modes
// leave the glyph blank.
std::vector<unsigned char> Coverage(const FT_Bitmap& Bitmap)
{
    std::vector<unsigned char> coverage(static_cast<std::size_t>(Bitmap.width) * Bitmap.rows);
    if (Bitmap.pixel_mode == FT_PIXEL_MODE_GRAY)
        CopyGrayRows(Bitmap, coverage.data());
    else if (Bitmap.pixel_mode == FT_PIXEL_MODE_MONO)
        ExpandMonoRows(Bitmap, coverage.data());
    return coverage;
}

// The glyph of a character-set entry; the default entry is glyph 0, the one a font shows for what it lacks.
// Its advance and its box are checked before rendering, so an oversized glyph is refused without being drawn.
TGlyphImage RenderGlyph(FT_Face Face, unsigned char Character)
{
    const FT_UInt index = Character == DEFAULT_GLYPH ? 0 : FT_Get_Char_Index(Face, Character);
    if (FT_Load_Glyph(Face, index, FT_LOAD_DEFAULT) != 0)
        throw CBadFontFile(NOT_RENDERED);
    const FT_GlyphSlot slot = Face->glyph;
    const FT_Pos advance = slot->metrics.horiAdvance >> 6;
    if (advance < 0 || advance > MAX_ADVANCE)
        throw CBadFontFile(TOO_WIDE);
    CheckBox(AnnouncedBox(slot));
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0)
        throw CBadFontFile(NOT_RENDERED);
    CheckRendered(slot);
    return {static_cast<int>(advance),
            slot->bitmap_left,
            slot->bitmap_top,
            static_cast<int>(slot->bitmap.width),
            static_cast<int>(slot->bitmap.rows),
            Coverage(slot->bitmap)};
}

std::vector<TGlyphImage> RenderCharacterSet(FT_Face Face)
{
    std::vector<TGlyphImage> glyphs;
    glyphs.reserve(FONT_CHARACTER_COUNT);
    std::size_t heldBytes = 0;
    for (std::size_t entry = 0; entry < FONT_CHARACTER_COUNT; ++entry)
    {
        glyphs.push_back(RenderGlyph(Face, static_cast<unsigned char>(FONT_CHARACTER_SET[entry])));
        heldBytes += glyphs.back().Coverage.size();
        if (heldBytes > MAX_GLYPH_IMAGES_BYTES)
            throw CBadFontFile(TOO_LARGE);
    }
    return glyphs;
}

// Lays glyph cells out left to right in rows: a cell is as wide as its glyph's advance and is followed by
// CELL_GAP empty texels; a cell that does not fit in the room left in its row starts the next row.
struct TAtlasPen
{
    int X = CELL_GAP;
    int Row = 0;

    // Moves to where a cell of that advance starts.
    void StartCell(int Advance)
    {
        if (Advance + CELL_GAP > ATLAS_WIDTH - X)
        {
            ++Row;
            X = CELL_GAP;
        }
    }

    void EndCell(int Advance) { X += Advance + CELL_GAP; }
};

TAtlasMetrics MeasureAtlas(const std::vector<TGlyphImage>& Glyphs)
{
    long long ascent = 0, descent = 0;
    TAtlasPen pen;
    for (const TGlyphImage& glyph : Glyphs)
    {
        pen.StartCell(glyph.Advance);
        pen.EndCell(glyph.Advance);
        ascent = std::max<long long>(ascent, glyph.Top);
        descent = std::max<long long>(descent, static_cast<long long>(glyph.Rows) - glyph.Top);
    }
    const long long height = ascent + descent;
    const long long needed = (height + CELL_GAP) * (pen.Row + 1) + CELL_GAP;
    if (needed > MAX_ATLAS_HEIGHT)
        throw CBadFontFile(TOO_HIGH);
    int textureHeight = MIN_ATLAS_HEIGHT;
    while (textureHeight < needed)
        textureHeight *= 2;
    return {static_cast<int>(ascent), static_cast<int>(height), textureHeight};
}

// Copies a glyph's coverage with the pen at (X, Baseline); what falls outside the atlas is dropped.
void DrawGlyph(const TGlyphImage& Glyph, int X, int Baseline, int TextureHeight, std::vector<unsigned char>& Atlas)
{
    const long long left = static_cast<long long>(X) + Glyph.Left;
    const long long top = static_cast<long long>(Baseline) - Glyph.Top;
    const long long firstColumn = std::max(0LL, -left);
    const long long endColumn = std::min<long long>(Glyph.Width, ATLAS_WIDTH - left);
    const long long firstRow = std::max(0LL, -top);
    const long long endRow = std::min<long long>(Glyph.Rows, TextureHeight - top);
    for (long long row = firstRow; row < endRow && firstColumn < endColumn; ++row)
    {
        const auto source = Glyph.Coverage.begin() + row * Glyph.Width;
        std::copy(source + firstColumn, source + endColumn,
                  Atlas.begin() + (top + row) * ATLAS_WIDTH + left + firstColumn);
    }
}

// A rectangle of atlas texels: columns Left to Right and rows Top to Bottom, the ends excluded.
struct TTexels
{
    int Left, Top, Right, Bottom;
};

// The part of a cell that filtering can show anything in, as a glyph box: the texels that are not empty, in the
// cell or within the filter's reach of it (a glyph may spill into its neighbours' cells and the gaps), widened by
// that reach and kept inside the cell.
CFontManager::TGlyphBox CellBox(const std::vector<unsigned char>& Atlas, const TTexels& Cell, int TextureHeight)
{
    const TTexels reached = {std::max(0, Cell.Left - FILTER_REACH), std::max(0, Cell.Top - FILTER_REACH),
                             std::min(ATLAS_WIDTH, Cell.Right + FILTER_REACH),
                             std::min(TextureHeight, Cell.Bottom + FILTER_REACH)};
    TTexels shown = {reached.Right, reached.Bottom, reached.Left, reached.Top};
    for (int y = reached.Top; y < reached.Bottom; ++y)
    {
        const unsigned char* row = &Atlas[static_cast<std::size_t>(y) * ATLAS_WIDTH];
        for (int x = reached.Left; x < reached.Right; ++x)
        {
            if (row[x] == 0)
                continue;
            shown = {std::min(shown.Left, x), std::min(shown.Top, y), std::max(shown.Right, x + 1),
                     std::max(shown.Bottom, y + 1)};
        }
    }
    const TTexels box = {std::max(Cell.Left, shown.Left - FILTER_REACH), std::max(Cell.Top, shown.Top - FILTER_REACH),
                         std::min(Cell.Right, shown.Right + FILTER_REACH),
                         std::min(Cell.Bottom, shown.Bottom + FILTER_REACH)};
    if (box.Left >= box.Right || box.Top >= box.Bottom)
        return {};
    const float height = static_cast<float>(TextureHeight);
    return {static_cast<float>(box.Left - Cell.Left),    static_cast<float>(box.Top - Cell.Top),
            static_cast<float>(box.Right - Cell.Left),   static_cast<float>(box.Bottom - Cell.Top),
            static_cast<float>(box.Left) / ATLAS_WIDTH,  static_cast<float>(box.Top) / height,
            static_cast<float>(box.Right) / ATLAS_WIDTH, static_cast<float>(box.Bottom) / height};
}

// The glyph records of the character set, laid out as MeasureAtlas counted, with their coverage drawn into the
// atlas.
TGlyphAtlas LayOutGlyphs(const std::vector<TGlyphImage>& Glyphs, const TAtlasMetrics& Metrics)
{
    TGlyphAtlas atlas;
    atlas.Height = static_cast<unsigned int>(Metrics.Height);
    atlas.TextureHeight = Metrics.TextureHeight;
    atlas.Coverage.assign(static_cast<std::size_t>(ATLAS_WIDTH) * Metrics.TextureHeight, 0);
    atlas.Glyphs.resize(FONT_CHARACTER_COUNT);
    std::vector<TTexels> cells(FONT_CHARACTER_COUNT);
    TAtlasPen pen;
    for (std::size_t entry = 0; entry < FONT_CHARACTER_COUNT; ++entry)
    {
        const TGlyphImage& glyph = Glyphs[entry];
        pen.StartCell(glyph.Advance);
        const int top = CELL_GAP + pen.Row * (Metrics.Height + CELL_GAP);
        atlas.Glyphs[entry] = {static_cast<float>(pen.X) / ATLAS_WIDTH,
                               static_cast<float>(top) / static_cast<float>(Metrics.TextureHeight),
                               static_cast<float>(pen.X + glyph.Advance) / ATLAS_WIDTH,
                               static_cast<unsigned int>(glyph.Advance),
                               {}};
        cells[entry] = {pen.X, top, pen.X + glyph.Advance, top + Metrics.Height};
        DrawGlyph(glyph, pen.X, top + Metrics.Ascent, Metrics.TextureHeight, atlas.Coverage);
        pen.EndCell(glyph.Advance);
    }
    // Once every glyph is drawn: glyphs may reach into their neighbours' cells.
    for (std::size_t entry = 0; entry < FONT_CHARACTER_COUNT; ++entry)
        atlas.Glyphs[entry].Box = CellBox(atlas.Coverage, cells[entry], Metrics.TextureHeight);
    return atlas;
}

TGlyphAtlas MakeAtlas(FT_Face Face)
{
    const std::vector<TGlyphImage> glyphs = RenderCharacterSet(Face);
    return LayOutGlyphs(glyphs, MeasureAtlas(glyphs));
}

} // namespace

TGlyphAtlas MakeGlyphAtlas(const std::string& Path, int Size)
{
    const TFreeType freeType = InitFreeType();
    FT_Face face = nullptr;
    // FreeType would wait for a writer on a pipe.
    const bool regular = CRegularFile(Path).State() != CRegularFile::FILE_NOT_REGULAR;
    const FT_Error opened = regular ? FT_New_Face(freeType.get(), Path.c_str(), 0, &face) : FT_Err_Cannot_Open_Stream;
    return MakeAtlas(CheckFace(opened, face, Size));
}

TGlyphAtlas MakeGlyphAtlas(const std::vector<unsigned char>& File, int Size)
{
    const TFreeType freeType = InitFreeType();
    FT_Face face = nullptr;
    const FT_Error opened =
        FT_New_Memory_Face(freeType.get(), File.data(), static_cast<FT_Long>(File.size()), 0, &face);
    return MakeAtlas(CheckFace(opened, face, Size));
}

} // namespace Orna
