// The font manager on a real font and the recording render system: the atlas and its glyph records, the vertices
// and calls of a drawn string, measuring, and the failures of loading and of fonts that are not loaded.
#include "OrnaTestFailures.h"
#include "OrnaTextTest.h"
#include "TrueTypeFont.h"

#include <Orna/OrnaMediaManager.h>
#include <Orna/OrnaResourceManager.h>
#include <Orna/OrnaTexture.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <ostream>
#include <stdexcept>

#include <sys/stat.h>

using namespace Orna;
using Tests::CTextTest;
using Tests::DEJAVU_SANS;
using Tests::Quads;
using Tests::TQuad;

namespace {

// The characters of the atlas, in atlas order; the last stands for the default glyph.
const std::string CHARACTER_SET = std::string("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ1234567890") +
                                  "~!@#$%^&*()-=+;:'\",./?[]|\\ <>`" + "\xFF";

const std::string NOT_LOADED = "This font has not been loaded with LoadFont function";

// A glyph as FreeType itself renders it, for comparison with what the manager made of it.
struct TReferenceGlyph
{
    // A code from CHARACTER_SET; 0xFF stands for the default glyph.
    unsigned char Character;
    // How far the pen moves after the glyph, in whole pixels.
    int Advance;
    // Pixels from the pen to the image's first column; negative when the image starts left of the
    // pen.
    int Left;
    // Pixels from the baseline up to the top of the image, so Rows - Top of its rows lie below the
    // baseline.
    int Top;
    int Width;
    int Rows;
    std::vector<unsigned char> Coverage; // rows top first, no padding
};

// Renders the whole character set with a FreeType library of its own, so that the expected values
// do not come from the font manager under test. The result is in the order of CHARACTER_SET, which
// LaidOutCells relies on. Throws when the font cannot be opened.
std::vector<TReferenceGlyph> ReferenceGlyphs(const char* file, int size)
{
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    if (FT_Init_FreeType(&library) != 0 || FT_New_Face(library, file, 0, &face) != 0)
        throw std::runtime_error("FreeType cannot open the reference font");
    // A height of 0 means the same as the width.
    FT_Set_Pixel_Sizes(face, static_cast<FT_UInt>(size), 0);
    std::vector<TReferenceGlyph> glyphs;
    for (unsigned char character : CHARACTER_SET)
    {
        // 0xFF is not looked up in the font's character map: it asks for glyph 0 directly, the one
        // a font shows for characters it lacks.
        FT_Load_Glyph(face, character == 0xFF ? 0 : FT_Get_Char_Index(face, character), FT_LOAD_DEFAULT);
        FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL);
        const FT_Bitmap& bitmap = face->glyph->bitmap;
        // FreeType gives the advance in 64ths of a pixel; the shift drops the fraction, so 576
        // becomes 9. The bitmap's offsets and sizes are whole pixels already.
        TReferenceGlyph glyph{character,
                              static_cast<int>(face->glyph->metrics.horiAdvance >> 6),
                              face->glyph->bitmap_left,
                              face->glyph->bitmap_top,
                              static_cast<int>(bitmap.width),
                              static_cast<int>(bitmap.rows),
                              {}};
        // Rows in FreeType's bitmap lie `pitch` bytes apart, which can be more than the width.
        // Copying only `width` bytes of each leaves the padding out, so that Coverage can be
        // indexed as row * Width + column.
        for (unsigned int row = 0; row < bitmap.rows; ++row)
            glyph.Coverage.insert(glyph.Coverage.end(), bitmap.buffer + row * bitmap.pitch,
                                  bitmap.buffer + row * bitmap.pitch + bitmap.width);
        glyphs.push_back(glyph);
    }
    // This also releases the face and its glyph slot. The glyphs returned hold copies of the
    // coverage and stay valid.
    FT_Done_FreeType(library);
    return glyphs;
}

// The greatest height of a glyph above the baseline. It starts from 0, so glyphs that lie wholly
// below the baseline cannot make it negative.
int Ascent(const std::vector<TReferenceGlyph>& glyphs)
{
    int ascent = 0;
    for (const TReferenceGlyph& glyph : glyphs)
        ascent = std::max(ascent, glyph.Top);
    return ascent;
}

// The greatest depth of a glyph below the baseline: 12 rows with a Top of 9 reach 3 below it.
// Ascent plus descent is the line height the tests expect from the manager, and the height of an
// atlas cell.
int Descent(const std::vector<TReferenceGlyph>& glyphs)
{
    int descent = 0;
    for (const TReferenceGlyph& glyph : glyphs)
        descent = std::max(descent, glyph.Rows - glyph.Top);
    return descent;
}

// The character has to be in the set, with 0xFF for the default glyph, because the search result
// is dereferenced without a check for the end. The reference points into `glyphs` and lives no
// longer than that vector.
const TReferenceGlyph& Reference(const std::vector<TReferenceGlyph>& glyphs, unsigned char character)
{
    return *std::find_if(glyphs.begin(), glyphs.end(),
                         [character](const TReferenceGlyph& glyph) { return glyph.Character == character; });
}

// A copy of DejaVu Sans whose glyph 0 claims 65536 points in its first contour, which FreeType refuses to load.
void WriteFontWithBrokenDefaultGlyph(const std::string& path)
{
    Tests::CTrueTypeFont font(Tests::ReadFile(DEJAVU_SANS));
    // The other glyphs go back as they were read, so that glyph 0 alone makes the load fail.
    std::vector<std::string> glyphs;
    for (unsigned int glyph = 0; glyph < font.GlyphCount(); ++glyph)
        glyphs.push_back(font.Glyph(glyph));
    ASSERT_GT(Tests::ReadBigEndian(glyphs[0], 0, 2), 0u) << "glyph 0 is a simple glyph with contours";
    // The first contour's last point, after the count of contours and the bounding box.
    Tests::WriteBigEndian(glyphs[0], 10, 2, 0xFFFF);
    font.SetGlyphs(glyphs);
    Tests::WriteFile(path, font.File());
}

// Where a glyph's cell lies in the atlas, in texels.
struct TCell
{
    // Right and Bottom are exclusive: a cell 9 texels wide at x = 3 has Right = 12.
    int Left, Top, Right, Bottom;
};

std::ostream& operator<<(std::ostream& stream, const TCell& cell)
{
    return stream << "(" << cell.Left << ", " << cell.Top << ") - (" << cell.Right << ", " << cell.Bottom << ")";
}

int Texels(float coordinate, int side)
{
    // Undoes the division by the atlas side. Adding a half before the cast rounds to the nearest
    // texel, so a small floating-point error below 12 still gives 12 and not 11. Coordinates are
    // expected to be zero or more.
    return static_cast<int>(coordinate * static_cast<float>(side) + 0.5f);
}

// The texels a quad shows.
TCell TexelsOf(const TQuad& quad, const CVector2<int>& atlas)
{
    return {Texels(quad.U0, atlas.x), Texels(quad.V0, atlas.y), Texels(quad.U1, atlas.x), Texels(quad.V1, atlas.y)};
}

bool Inside(const TCell& inner, const TCell& outer)
{
    // Touching edges count as inside, so a quad that fills its whole cell passes.
    return inner.Left >= outer.Left && inner.Top >= outer.Top && inner.Right <= outer.Right &&
           inner.Bottom <= outer.Bottom;
}

// The cells of the character set as the atlas lays them out: each as wide as its glyph's advance and followed by 3
// empty texels, the first of a row at x = 3, rows `height` + 3 apart from y = 3, a cell that does not fit in the
// room left starting the next row. Counts the cells that fill their row's room exactly.
std::vector<TCell> LaidOutCells(const std::vector<TReferenceGlyph>& reference, int height, int& exactFits)
{
    std::vector<TCell> cells;
    int x = 3, top = 3;
    for (const TReferenceGlyph& glyph : reference)
    {
        // Adds to the caller's count and does not reset it, so that a test can sum over several
        // sizes. At the start of a row the room is 256 - 3 = 253, which an advance of 250 and its
        // 3 empty texels fill exactly.
        exactFits += glyph.Advance + 3 == 256 - x;
        // A cell that fills the room exactly stays in its row, hence > and not >=. After it x is
        // 256 and the room 0, so the next glyph starts a new row.
        if (glyph.Advance + 3 > 256 - x)
        {
            x = 3;
            top += height + 3;
        }
        cells.push_back({x, top, x + glyph.Advance, top + height});
        x += glyph.Advance + 3;
    }
    return cells;
}

// The same glyph cells and widths, quad by quad.
bool SameGlyphs(const std::vector<TQuad>& a, const std::vector<TQuad>& b)
{
    // Positions are left out on purpose: only texture coordinates and widths have to agree,
    // compared exactly, as both sides should come from the same arithmetic.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](const TQuad& p, const TQuad& q) {
               return p.U0 == q.U0 && p.V0 == q.V0 && p.U1 == q.U1 && p.V1 == q.V1 &&
                      p.Right - p.Left == q.Right - q.Left;
           });
}

class FontManager : public CTextTest
{
protected:
    // The atlas texture of a loaded font, shared through its registered name.
    CTexture Atlas(const std::string& font)
    {
        CTexture atlas;
        atlas.CreateFromImage(CImage(), PXF_A8L8, 0, font);
        return atlas;
    }

    std::vector<TQuad> DrawQuads(const std::string& text, const CVector2<int>& position = CVector2<int>(0, 0))
    {
        // Draws with the font named "Font", so a test has to load one under that name first.
        // Characters that only move the pen give no quad, so the result can be shorter than the
        // text.
        return Quads(Draw(CGraphicString(position, text, CColor(), "Font")));
    }

    CVector2<int> Measure(const std::string& text)
    {
        return CGraphicString(CVector2<int>(0, 0), text, CColor(), "Font").GetPixelSize();
    }

    std::vector<std::string> CallsSince(std::size_t first)
    {
        // Takes the position in the record where the caller started instead of clearing it, so
        // that earlier calls stay available.
        const std::vector<std::string>& calls = m_RenderSystem.Calls();
        return std::vector<std::string>(calls.begin() + static_cast<std::ptrdiff_t>(first), calls.end());
    }
};

} // namespace

TEST_F(FontManager, AtlasCellsFollowTheRowRuleInsideAPowerOfTwoAtlas)
{
    // 14 and 40 each have a glyph that fills the room left in its row exactly; 250 has the widest advance allowed.
    int exactFits = 0;
    // The count of exact fits runs over all four sizes and is checked after the loop.
    for (int size : {1, 14, 40, 250})
    {
        SCOPED_TRACE("size " + std::to_string(size));
        const std::vector<TReferenceGlyph> reference = ReferenceGlyphs(DEJAVU_SANS, size);
        Fonts().LoadFont(DEJAVU_SANS, "Font", size);
        const int height = Ascent(reference) + Descent(reference);
        ASSERT_EQ(static_cast<unsigned int>(height), Fonts().GetFontHeight("Font"));
        const CVector2<int> atlas = Atlas("Font").GetSize();
        EXPECT_EQ(256, atlas.x);

        const std::vector<TCell> cells = LaidOutCells(reference, height, exactFits);
        for (std::size_t entry = 0; entry < reference.size(); ++entry)
        {
            const unsigned char character = reference[entry].Character;
            // A space only moves the pen and draws no quad, although it has a cell in the atlas.
            if (character == ' ')
                continue;
            // Drawn alone, with the pen at the origin, a glyph's quad shows texels of its cell one to one, where
            // they lie in the cell.
            const std::vector<TQuad> quads = DrawQuads(std::string(1, static_cast<char>(character)));
            ASSERT_LE(quads.size(), 1u) << character;
            if (quads.empty())
                continue;
            const TCell texels = TexelsOf(quads[0], atlas);
            EXPECT_TRUE(Inside(texels, cells[entry])) << character << ": " << texels << " in " << cells[entry];
            // With the pen at (0, 0) the cell's corner falls on the origin, so the quad's position
            // has to equal its offset inside the cell: a quad that shows texels from 2 right of
            // the cell's edge starts at x = 2.
            EXPECT_EQ(static_cast<float>(texels.Left - cells[entry].Left), quads[0].Left) << character;
            EXPECT_EQ(static_cast<float>(texels.Top - cells[entry].Top), quads[0].Top) << character;
            // One texel for each pixel: the size on screen equals the size in the atlas, without
            // scaling.
            EXPECT_EQ(static_cast<float>(texels.Right - texels.Left), quads[0].Right - quads[0].Left) << character;
            EXPECT_EQ(static_cast<float>(texels.Bottom - texels.Top), quads[0].Bottom - quads[0].Top) << character;
        }
        // The last cell is in the lowest row, and 3 empty texels follow below it.
        const int needed = cells.back().Bottom + 3;
        // Together the three checks ask for the smallest power of two that holds the rows and is
        // at least 16. For 100 rows it is 128, since 64 is too low; 256 would fail because its
        // half, 128, is enough. The last check uses that y & (y - 1) is 0 for a power of two.
        EXPECT_GE(atlas.y, std::max(16, needed));
        EXPECT_TRUE(atlas.y == 16 || atlas.y / 2 < needed) << atlas.y << " for " << needed;
        EXPECT_EQ(0, atlas.y & (atlas.y - 1)) << atlas.y;
    }
    // Guards the test itself: without an exact fit the boundary of the row rule would go untested.
    EXPECT_GT(exactFits, 0);
}

TEST_F(FontManager, GlyphQuadsCoverEveryTexelFilteringCanShowInTheirCell)
{
    // Linear filtering blends each texel into the points less than a texel from its centre, whatever the scale: a
    // quad must cover the texels of its cell next to any texel that is not empty, the neighbours' included. Tiny
    // sizes have glyphs that show nothing, which draw no quad.
    bool sawEmpty = false;
    for (int size : {1, 14, 40})
    {
        SCOPED_TRACE("size " + std::to_string(size));
        const std::vector<TReferenceGlyph> reference = ReferenceGlyphs(DEJAVU_SANS, size);
        Fonts().LoadFont(DEJAVU_SANS, "Font", size);
        CTexture atlas = Atlas("Font");
        const CImage& pixels = atlas.GetPixels();
        const CVector2<int> side = atlas.GetSize();
        const auto shows = [&](int x, int y) {
            // A texel has two bytes, luminance and then alpha; the + 1 reads the alpha. Places
            // outside the atlas count as empty, so the loop below may look past the edges.
            return x >= 0 && y >= 0 && x < side.x && y < side.y && pixels.GetData()[2 * (y * side.x + x) + 1] != 0;
        };
        int exactFits = 0;
        const std::vector<TCell> cells = LaidOutCells(reference, Ascent(reference) + Descent(reference), exactFits);
        for (std::size_t entry = 0; entry < reference.size(); ++entry)
        {
            const unsigned char character = reference[entry].Character;
            if (character == ' ')
                continue;
            const TCell& cell = cells[entry];
            // Starts inside out, with Left at the cell's right edge and Right at its left. The
            // first texel found then sets all four sides through min and max, and a cell where
            // none is found stays inverted, which is how the check below recognises it.
            TCell needed = {cell.Right, cell.Bottom, cell.Left, cell.Top};
            // The nine neighbours are the 3 by 3 block around the texel: 0 is up and left, 4 the
            // texel itself, 8 down and right. An empty texel beside a filled one is therefore
            // needed as well, but the box never leaves the cell.
            for (int y = cell.Top; y < cell.Bottom; ++y)
                for (int x = cell.Left; x < cell.Right; ++x)
                    for (int neighbour = 0; neighbour < 9; ++neighbour)
                        if (shows(x + neighbour % 3 - 1, y + neighbour / 3 - 1))
                            needed = {std::min(needed.Left, x), std::min(needed.Top, y), std::max(needed.Right, x + 1),
                                      std::max(needed.Bottom, y + 1)};
            const std::vector<TQuad> quads = DrawQuads(std::string(1, static_cast<char>(character)));
            if (needed.Left >= needed.Right)
            {
                // Remembers that the case without a quad came up, since the check after the loops
                // fails if no size had one.
                sawEmpty = true;
                EXPECT_TRUE(quads.empty()) << character;
                continue;
            }
            ASSERT_EQ(1u, quads.size()) << character;
            // The quad may be larger than the needed box but not smaller; a missing edge texel
            // would cut off the soft border of a scaled glyph.
            EXPECT_TRUE(Inside(needed, TexelsOf(quads[0], side)))
                << character << ": " << needed << " not in " << TexelsOf(quads[0], side);
        }
    }
    EXPECT_TRUE(sawEmpty) << "no size had a glyph that shows nothing";
}

TEST_F(FontManager, AtlasCellsLieInsideTheAtlasAndApart)
{
    Fonts().LoadFont(DEJAVU_SANS, "Font", 40);
    const CVector2<int> atlas = Atlas("Font").GetSize();
    std::vector<TCell> cells;
    for (const TQuad& quad : DrawQuads(CHARACTER_SET))
        cells.push_back(TexelsOf(quad, atlas));
    // Compares each pair once, starting at the cell after the current one.
    for (std::size_t i = 0; i < cells.size(); ++i)
    {
        const TCell& a = cells[i];
        EXPECT_TRUE(a.Left >= 0 && a.Right <= atlas.x && a.Top >= 0 && a.Bottom <= atlas.y) << a;
        for (std::size_t j = i + 1; j < cells.size(); ++j)
        {
            const TCell& b = cells[j];
            // Two cells are apart when at least 3 texels separate them in one direction; they may
            // overlap in the other, as neighbours in a row do. A cell that ends at 12 allows the
            // next to start at 15.
            const bool apart =
                a.Right + 3 <= b.Left || b.Right + 3 <= a.Left || a.Bottom + 3 <= b.Top || b.Bottom + 3 <= a.Top;
            EXPECT_TRUE(apart) << CHARACTER_SET[i] << " " << a << " and " << CHARACTER_SET[j] << " " << b;
        }
    }
}

TEST_F(FontManager, AtlasTexelsAreTheGlyphCoverageOnTheirBaseline)
{
    for (int size : {14, 250})
    {
        SCOPED_TRACE("size " + std::to_string(size));
        const std::vector<TReferenceGlyph> reference = ReferenceGlyphs(DEJAVU_SANS, size);
        Fonts().LoadFont(DEJAVU_SANS, "Font", size);
        CTexture atlas = Atlas("Font");
        const CVector2<int> atlasSize = atlas.GetSize();
        EXPECT_EQ(PXF_A8L8, atlas.GetFormat());

        // Each glyph with its pen on its cell's left edge and its row's baseline, later glyphs over earlier ones;
        // what falls outside the atlas is lost.
        std::vector<unsigned char> expected(static_cast<std::size_t>(atlasSize.x) * atlasSize.y);
        const int ascent = Ascent(reference);
        int exactFits = 0;
        const std::vector<TCell> cells = LaidOutCells(reference, ascent + Descent(reference), exactFits);
        for (std::size_t entry = 0; entry < reference.size(); ++entry)
        {
            // Rebuilds the atlas in the order of the character set. The vector starts as zeros, so
            // texels that no glyph reaches are expected to be empty.
            const TReferenceGlyph& glyph = reference[entry];
            const TCell& cell = cells[entry];
            for (int row = 0; row < glyph.Rows; ++row)
            {
                for (int column = 0; column < glyph.Width; ++column)
                {
                    // The pen stands on the cell's left edge, so a negative Left puts columns into
                    // the gap before the cell, or outside the atlas.
                    const int x = cell.Left + glyph.Left + column;
                    // The row's baseline is `ascent` below the cell's top. With an ascent of 11, a
                    // glyph whose Top is 8 starts 3 rows down, and the highest glyph starts at the
                    // cell's first row.
                    const int y = cell.Top + ascent - glyph.Top + row;
                    if (x >= 0 && x < atlasSize.x && y >= 0 && y < atlasSize.y)
                        expected[y * atlasSize.x + x] = glyph.Coverage[row * glyph.Width + column];
                }
            }
        }

        const unsigned char* texels = atlas.GetPixels().GetData();
        int differing = 0;
        for (std::size_t texel = 0; texel < expected.size(); ++texel)
        {
            // Coverage is stored in both bytes, so luminance and alpha have to agree with it.
            const bool same = texels[2 * texel] == expected[texel] && texels[2 * texel + 1] == expected[texel];
            // Reports the first wrong texel in detail and only counts the rest, so that a shifted
            // atlas does not produce thousands of messages. The position comes from the atlas
            // width of 256.
            if (!same && differing++ == 0)
                ADD_FAILURE() << "first differing texel (" << texel % 256 << ", " << texel / 256 << "): luminance "
                              << int(texels[2 * texel]) << ", alpha " << int(texels[2 * texel + 1]) << ", coverage "
                              << int(expected[texel]);
        }
        EXPECT_EQ(0, differing);
    }
}

TEST_F(FontManager, CharactersOutsideTheSetShowTheDefaultGlyph)
{
    Fonts().LoadFont(DEJAVU_SANS, "Font", 20);
    const TQuad defaultGlyph = DrawQuads("\xFF").at(0);
    // The glyph after one of them starts the default glyph's advance further on.
    const float afterDefault = DrawQuads("a").at(0).Left + Reference(ReferenceGlyphs(DEJAVU_SANS, 20), 0xFF).Advance;
    // Samples the gaps of the set: printable characters it leaves out, control characters with no
    // meaning for the pen, and codes from 0x7F upwards. The codes above 0x7F would be negative in
    // a signed char, so they also test how the manager indexes its glyphs.
    for (const std::string text : {"_", "{", "}", "\x0C", "\x01", "\x1F", "\x7F", "\x80", "\xE9", "\xFE", "\xFF"})
    {
        const std::vector<TQuad> quads = DrawQuads(text + "a");
        ASSERT_EQ(2u, quads.size()) << int(static_cast<unsigned char>(text[0]));
        EXPECT_EQ(defaultGlyph.U0, quads[0].U0) << int(static_cast<unsigned char>(text[0]));
        EXPECT_EQ(defaultGlyph.V0, quads[0].V0);
        EXPECT_EQ(defaultGlyph.U1, quads[0].U1);
        EXPECT_EQ(defaultGlyph.Right - defaultGlyph.Left, quads[0].Right - quads[0].Left);
        // The pen has to move by the default glyph's advance as well, not by zero or by a width of
        // the missing character.
        EXPECT_EQ(afterDefault, quads[1].Left) << int(static_cast<unsigned char>(text[0]));
    }
    // Were the default glyph the same as "a", the comparisons above would prove nothing.
    EXPECT_NE(defaultGlyph.U0, DrawQuads("a").at(0).U0);
}

TEST_F(FontManager, LoadingLogsAndUploadsOneAtlasUnderTheFontName)
{
    // Drops what the set-up logged and called, so that the exact comparisons below see this load
    // alone.
    Log().Clear();
    m_RenderSystem.TakeCalls();
    Fonts().LoadFont(DEJAVU_SANS, "Font", 14);
    EXPECT_EQ(std::vector<std::string>{std::string("Load of the font (size=14): ") + DEJAVU_SANS}, Log().Entries());
    const std::string height = std::to_string(Atlas("Font").GetSize().y);
    // One texture and one update that covers all of it: the atlas is composed in memory first and
    // not uploaded glyph by glyph.
    EXPECT_EQ((std::vector<std::string>{"CreateTexture(256x" + height + ", PXF_A8L8, 1)",
                                        "Update(Font, 0 0 256 " + height + ")"}),
              m_RenderSystem.TakeCalls());
}

TEST_F(FontManager, FilesAreFoundThroughTheSearchPaths)
{
    // The load below names the file without a directory, so it can only succeed through this path.
    CMediaManager::Instance().AddSearchPath("/usr/share/fonts/truetype/dejavu");
    Fonts().LoadFont("DejaVuSans.ttf", "Font", 14);
    EXPECT_EQ(1u, DrawQuads("a").size());
}

TEST_F(FontManager, FirstDrawMakesTheSharedBuffersThenEachDrawLocksOnceAndDrawsOnce)
{
    Fonts().LoadFont(DEJAVU_SANS, "Font", 14);
    const CGraphicString text(CVector2<int>(5, 7), "Ab c", CColor(10, 20, 30), "Font");
    // Three quads, the space has none; each string locks the rest of the ring from the next free quad (24 bytes a
    // vertex, 4 vertices a quad), write-only without waiting (2 | 8), and draws from there.
    const auto draw = [](const std::string& lock, const std::string& vertexBuffer) {
        return std::vector<std::string>{lock,
                                        "Unlock(VB2)",
                                        "SetupAlphaBlending(0, 1)",
                                        "SetupTextureUnit(0, 2, 1, 0, 0x0)",
                                        "SetupTextureUnit(0, 5, 1, 0, 0x0)",
                                        "Enable(1, 1)",
                                        "Enable(0, 0)",
                                        "SetDeclaration(Decl1)",
                                        "SetTexture(0, Font)",
                                        vertexBuffer,
                                        "SetIB(IB3, 2)",
                                        "DrawIndexedPrimitives(0, 0, 6)",
                                        "SetTexture(0, null)",
                                        "Enable(0, 1)",
                                        "Enable(1, 0)"};
    };
    // The ring holds 4096 quads: 4 vertices each make 16384 of 24 bytes, 6 indices each make 24576
    // of 2 bytes. The index buffer is filled once here, as the pattern is the same for each quad;
    // later draws lock only the vertices.
    std::vector<std::string> first = {"CreateDeclaration(Decl1, 3)", "CreateVB(VB2, 16384, 24, 2)",
                                      "CreateIB(IB3, 24576, 2, 0)", "Lock(IB3, 0, 0, 0)", "Unlock(IB3)"};
    const std::vector<std::string> firstDraw = draw("Lock(VB2, 0, 0, 10)", "SetVB(0, VB2, 24, 0, 11)");
    first.insert(first.end(), firstDraw.begin(), firstDraw.end());

    std::size_t start = m_RenderSystem.Calls().size();
    text.Draw();
    EXPECT_EQ(first, CallsSince(start));
    start = m_RenderSystem.Calls().size();
    text.Draw();
    // The first draw used 3 quads, so the second starts 3 * 4 = 12 vertices on, at byte 12 * 24 =
    // 288. The last number of SetVB is the highest vertex index of the draw counted from there: 12
    // vertices give 11.
    EXPECT_EQ(draw("Lock(VB2, 288, 0, 10)", "SetVB(0, VB2, 24, 12, 11)"), CallsSince(start));

    const std::vector<TDeclarationElement>& elements =
        Tests::CRecordingRenderSystem::ElementsOf(m_RenderSystem.BoundDeclaration());
    // The order and the types give the 24 bytes of a vertex: 12 for the position, 4 for the
    // colour, 8 for the texture coordinates.
    ASSERT_EQ(3u, elements.size());
    const TDeclarationElement expected[] = {{0, ELT_USAGE_POSITION, ELT_TYPE_FLOAT3},
                                            {0, ELT_USAGE_DIFFUSE, ELT_TYPE_COLOR},
                                            {0, ELT_USAGE_TEXCOORD0, ELT_TYPE_FLOAT2}};
    for (std::size_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ(expected[i].Stream, elements[i].Stream);
        EXPECT_EQ(expected[i].Usage, elements[i].Usage);
        EXPECT_EQ(expected[i].DataType, elements[i].DataType);
    }
}

// The quads of the draws, one draw after the other.
std::vector<TQuad> AllQuads(const std::vector<Tests::TTextDraw>& Draws)
{
    std::vector<TQuad> all;
    for (const Tests::TTextDraw& draw : Draws)
    {
        const std::vector<TQuad> quads = Quads(draw);
        all.insert(all.end(), quads.begin(), quads.end());
    }
    return all;
}

// The same quads, corner for corner.
bool SameQuads(const std::vector<TQuad>& a, const std::vector<TQuad>& b)
{
    // Unlike SameGlyphs this includes position and colour. Exact comparison works because the same
    // text at the same position goes through the same arithmetic.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](const TQuad& p, const TQuad& q) {
               return p.Left == q.Left && p.Top == q.Top && p.Right == q.Right && p.Bottom == q.Bottom &&
                      p.U0 == q.U0 && p.V0 == q.V0 && p.U1 == q.U1 && p.V1 == q.V1 && p.Color == q.Color;
           });
}

TEST_F(FontManager, StringsTakeTheRingInTurnAndTheRingIsDiscardedWhenTheNextDoesNotFit)
{
    Fonts().LoadFont(DEJAVU_SANS, "Font", 14);
    // 500 quads of 96 bytes a string: eight take 4000 of the ring's 4096 quads, so the ninth starts it again, on
    // storage the render system may renew (write-only and discard: 2 | 4).
    const CGraphicString text(CVector2<int>(0, 0), std::string(500, 'x'), CColor(), "Font");
    const std::vector<TQuad> alone = Quads(Draw(text));
    ASSERT_EQ(500u, alone.size());
    // This string took quads 0 to 499, so the next ones start at multiples of 500 * 96 = 48000
    // bytes. After the eighth 96 quads are free, too few for another 500.
    for (int string = 1; string < 8; ++string)
    {
        const std::size_t start = m_RenderSystem.Calls().size();
        text.Draw();
        EXPECT_EQ("Lock(VB2, " + std::to_string(48000 * string) + ", 0, 10)", CallsSince(start).at(0));
    }
    // Throws away the draws of the loop, so that the ninth is the only one recorded below.
    m_RenderSystem.TakeTextDraws();
    const std::size_t start = m_RenderSystem.Calls().size();
    text.Draw();
    const std::vector<std::string> calls = CallsSince(start);
    EXPECT_EQ("Lock(VB2, 0, 0, 6)", calls.at(0));
    // 500 quads have 2000 vertices, so the draw starts at vertex 0 and its highest index is 1999.
    EXPECT_NE(calls.end(), std::find(calls.begin(), calls.end(), "SetVB(0, VB2, 24, 0, 1999)"));
    const std::vector<Tests::TTextDraw> draws = m_RenderSystem.TakeTextDraws();
    ASSERT_EQ(1u, draws.size());
    EXPECT_TRUE(SameQuads(alone, Quads(draws[0])));
}

TEST_F(FontManager, DrawStrings_LockOnceSetTheStateOnceAndDrawEachRunOfOneFontAtOnce)
{
    Fonts().LoadFont(DEJAVU_SANS, "Font", 14);
    Fonts().LoadFont(DEJAVU_SANS, "Big", 30);
    // The first two strings share a font and form one run. The fourth returns to the first font
    // but cannot join that run, because strings are drawn in the order given; so three draws are
    // expected.
    const std::vector<CGraphicString> strings = {{CVector2<int>(0, 0), "ab", CColor(1, 2, 3), "Font"},
                                                 {CVector2<int>(5, 20), "c", CColor(4, 5, 6), "Font"},
                                                 {CVector2<int>(0, 40), "de", CColor(7, 8, 9), "Big"},
                                                 {CVector2<int>(0, 80), "f", CColor(), "Font"}};
    std::vector<TQuad> alone;
    for (const CGraphicString& string : strings)
    {
        const std::vector<TQuad> quads = Quads(Draw(string));
        alone.insert(alone.end(), quads.begin(), quads.end());
    }
    ASSERT_EQ(6u, alone.size());

    // Six quads drawn alone above, so the batch's start at quad 6, byte 576, vertex 24.
    m_RenderSystem.TakeTextDraws();
    const std::size_t start = m_RenderSystem.Calls().size();
    Fonts().DrawStrings(strings.begin(), strings.end());
    // The vertex buffer is bound once for the whole batch and each run picks its part by its first
    // index: "de" starts after 3 quads, at index 3 * 6 = 18, with 4 triangles; "f" after 5 quads,
    // at index 30, with 2. Only the texture changes between runs.
    const std::vector<std::string> expected = {"Lock(VB2, 576, 0, 10)",
                                               "Unlock(VB2)",
                                               "SetupAlphaBlending(0, 1)",
                                               "SetupTextureUnit(0, 2, 1, 0, 0x0)",
                                               "SetupTextureUnit(0, 5, 1, 0, 0x0)",
                                               "Enable(1, 1)",
                                               "Enable(0, 0)",
                                               "SetDeclaration(Decl1)",
                                               "SetTexture(0, Font)",
                                               "SetVB(0, VB2, 24, 24, 23)",
                                               "SetIB(IB3, 2)",
                                               "DrawIndexedPrimitives(0, 0, 6)",
                                               "SetTexture(0, Big)",
                                               "DrawIndexedPrimitives(0, 18, 4)",
                                               "SetTexture(0, Font)",
                                               "DrawIndexedPrimitives(0, 30, 2)",
                                               "SetTexture(0, null)",
                                               "Enable(0, 1)",
                                               "Enable(1, 0)"};
    EXPECT_EQ(expected, CallsSince(start));
    const std::vector<TQuad> batched = AllQuads(m_RenderSystem.TakeTextDraws());
    EXPECT_TRUE(SameQuads(alone, batched));
}

TEST_F(FontManager, DrawStrings_ThatOverrunTheRingDrawWhatItHoldsAndGoOnInAFreshOne)
{
    Fonts().LoadFont(DEJAVU_SANS, "Font", 14);
    const std::vector<CGraphicString> strings(
        9, CGraphicString(CVector2<int>(0, 0), std::string(500, 'x'), CColor(), "Font"));
    const std::vector<TQuad> alone = Quads(Draw(strings[0]));
    m_RenderSystem.TakeTextDraws();
    const std::size_t start = m_RenderSystem.Calls().size();
    Fonts().DrawStrings(strings.begin(), strings.end());
    // Keeps the locks and the draws and leaves out the state changes. A position of 0 from rfind
    // means that the call starts with that name.
    std::vector<std::string> locks;
    for (const std::string& call : CallsSince(start))
        if (call.rfind("Lock(", 0) == 0 || call.rfind("DrawIndexedPrimitives(", 0) == 0)
            locks.push_back(call);
    // Seven strings fit after the first one drawn alone; the last two go into the renewed ring.
    EXPECT_EQ((std::vector<std::string>{"Lock(VB2, 48000, 0, 10)", "DrawIndexedPrimitives(0, 0, 7000)",
                                        "Lock(VB2, 0, 0, 6)", "DrawIndexedPrimitives(0, 0, 2000)"}),
              locks);
    // The first string left 3596 quads free; seven more need 3500. Those are 7000 triangles, and
    // the remaining two strings 2000. As all nine are alike and at the same position, the expected
    // quads are one string's, nine times.
    std::vector<TQuad> expected;
    for (int string = 0; string < 9; ++string)
        expected.insert(expected.end(), alone.begin(), alone.end());
    const std::vector<TQuad> batched = AllQuads(m_RenderSystem.TakeTextDraws());
    EXPECT_TRUE(SameQuads(expected, batched));
}

TEST_F(FontManager, DrawStrings_RaiseAtAFontNotLoadedAfterDrawingTheStringsBefore)
{
    Fonts().LoadFont(DEJAVU_SANS, "Font", 14);
    const std::vector<CGraphicString> strings = {{CVector2<int>(0, 0), "ab", CColor(), "Font"},
                                                 {CVector2<int>(0, 20), "c", CColor(), "Missing"},
                                                 {CVector2<int>(0, 40), "d", CColor(), "Font"}};
    const std::vector<TQuad> first = Quads(Draw(strings[0]));
    m_RenderSystem.TakeTextDraws();
    // The failure comes at the second string, whose font is unknown, and the third is not reached.
    EXPECT_EQ(0u, Tests::FailureMessage<CLoadingFailed>([&] {
                      Fonts().DrawStrings(strings.begin(), strings.end());
                  }).find("EXCEPTION CLoadingFailed in CFontManager::GetFont\nError in the load of 'Missing'\n"));
    // The one draw is the first string, so the glyphs already written are sent out before the
    // exception leaves.
    const std::vector<Tests::TTextDraw> draws = m_RenderSystem.TakeTextDraws();
    ASSERT_EQ(1u, draws.size());
    EXPECT_TRUE(SameQuads(first, Quads(draws[0])));
    // Nothing is left locked or waiting: the next string draws by itself.
    EXPECT_EQ(1u, Quads(Draw(strings[2])).size());
}

TEST_F(FontManager, IndicesMakeEachQuadTwoTriangles)
{
    Fonts().LoadFont(DEJAVU_SANS, "Font", 14);
    DrawQuads("a");
    const std::vector<unsigned char>& bytes = Tests::CRecordingRenderSystem::BufferBytes(m_RenderSystem.BoundIndices());
    // One quad for each of the ring's 4096.
    ASSERT_EQ(24576u * 2, bytes.size());
    std::vector<unsigned short> indices(24576);
    // Copies the raw bytes into 16-bit indices, which avoids reading the byte buffer through a
    // pointer of another type.
    std::memcpy(indices.data(), bytes.data(), bytes.size());
    for (unsigned int quad = 0; quad < 4096; ++quad)
    {
        const unsigned short b = static_cast<unsigned short>(4 * quad);
        // Vertices run top left, top right, bottom left, bottom right, so the triangles share the
        // diagonal from top right to bottom left. Quad 1 has 4, 5, 6 and 6, 5, 7. The highest
        // index is 4 * 4095 + 3 = 16383, which fits 16 bits.
        const std::vector<unsigned short> expected = {b,
                                                      static_cast<unsigned short>(b + 1),
                                                      static_cast<unsigned short>(b + 2),
                                                      static_cast<unsigned short>(b + 2),
                                                      static_cast<unsigned short>(b + 1),
                                                      static_cast<unsigned short>(b + 3)};
        ASSERT_EQ(expected, std::vector<unsigned short>(indices.begin() + 6 * quad, indices.begin() + 6 * quad + 6))
            << "quad " << quad;
    }
}

TEST_F(FontManager, QuadsCoverEachGlyphsBoxFromThePenInTheStringColour)
{
    Fonts().LoadFont(DEJAVU_SANS, "Font", 14);
    const std::vector<TReferenceGlyph> reference = ReferenceGlyphs(DEJAVU_SANS, 14);
    const CColor color(10, 20, 30, 40);
    const Tests::TTextDraw draw = Draw(CGraphicString(CVector2<int>(5, 7), "Hi", color, "Font"));
    ASSERT_EQ(8u, draw.size());

    // The render system converts the colour itself, so the expected value has the byte order the
    // vertices use.
    const std::uint32_t vertexColor = static_cast<std::uint32_t>(m_RenderSystem.ConvertColor(color));
    float x = 5;
    for (std::size_t quad = 0; quad < 2; ++quad)
    {
        const CFontManager::TFontVertex* v = &draw[4 * quad];
        // The glyph's box where it lies drawn alone with the pen at the origin.
        const TQuad box = DrawQuads(std::string(1, "Hi"[quad])).at(0);
        const float left = x + box.Left, right = x + box.Right, top = 7 + box.Top, bottom = 7 + box.Bottom;
        const float corners[4][2] = {{left, top}, {right, top}, {left, bottom}, {right, bottom}};
        // Built from the first and the last vertex: the two corners between them have to mix those
        // coordinates the way the positions are mixed. The two comparisons after the loop then
        // rule out a mirrored or empty image.
        const float texture[4][2] = {{v[0].U, v[0].V}, {v[3].U, v[0].V}, {v[0].U, v[3].V}, {v[3].U, v[3].V}};
        for (int corner = 0; corner < 4; ++corner)
        {
            SCOPED_TRACE("quad " + std::to_string(quad) + ", corner " + std::to_string(corner));
            EXPECT_EQ(corners[corner][0], v[corner].X);
            EXPECT_EQ(corners[corner][1], v[corner].Y);
            EXPECT_EQ(0.0f, v[corner].Z);
            EXPECT_EQ(vertexColor, v[corner].Color);
            EXPECT_EQ(texture[corner][0], v[corner].U);
            EXPECT_EQ(texture[corner][1], v[corner].V);
        }
        EXPECT_LT(v[0].U, v[3].U);
        EXPECT_LT(v[0].V, v[3].V);
        // The pen moves by the advance and not by the quad's width, which is only the part of the
        // cell that is drawn.
        x += static_cast<float>(Reference(reference, "Hi"[quad]).Advance);
    }
}

TEST_F(FontManager, ControlCharactersMoveThePenWithoutAQuad)
{
    Fonts().LoadFont(DEJAVU_SANS, "Font", 14);
    const std::vector<TReferenceGlyph> reference = ReferenceGlyphs(DEJAVU_SANS, 14);
    const float a = static_cast<float>(Reference(reference, 'a').Advance);
    const float space = static_cast<float>(Reference(reference, ' ').Advance);
    const float h = static_cast<float>(Fonts().GetFontHeight("Font"));
    // Where the b goes when the string starts at (10, 20).
    const struct
    {
        const char* Text;
        float X;
        float Y;
    } cases[] = {
        {"a\tb", 10 + a + 4 * space, 20},
        {"a b", 10 + a + space, 20},
        {"a\nb", 10, 20 + h},
        {"a\vb", 10 + a, 20 + 4 * h},
        {"a\rb", 10, 20},
        {"a\n\n\tb", 10 + 4 * space, 20 + 2 * h},
        {"a\v\rb", 10, 20 + 4 * h},
        {"a  \t b", 10 + a + 7 * space, 20},
    };
    // Quads are the glyphs' boxes, which lie as far from the pen as they do when drawn alone at the origin.
    const TQuad aBox = DrawQuads("a").at(0), bBox = DrawQuads("b").at(0);
    // A tab adds four space widths to the pen and does not align to a column, so two spaces, a tab
    // and a space make 7. A line feed goes to the start of the next line, \v goes four lines down
    // in the same column, and \r returns to the start without going down.
    for (const auto& c : cases)
    {
        const std::vector<TQuad> quads = DrawQuads(c.Text, CVector2<int>(10, 20));
        ASSERT_EQ(2u, quads.size()) << c.Text;
        EXPECT_EQ(10 + aBox.Left, quads[0].Left) << c.Text;
        EXPECT_EQ(20 + aBox.Top, quads[0].Top) << c.Text;
        EXPECT_EQ(c.X + bBox.Left, quads[1].Left) << c.Text;
        EXPECT_EQ(c.Y + bBox.Top, quads[1].Top) << c.Text;
    }
}

TEST_F(FontManager, AStringDrawsAtMost512GlyphsAndControlCharactersDoNotCount)
{
    Fonts().LoadFont(DEJAVU_SANS, "Font", 14);
    const float x = static_cast<float>(Reference(ReferenceGlyphs(DEJAVU_SANS, 14), 'x').Advance);
    const float h = static_cast<float>(Fonts().GetFontHeight("Font"));
    std::string lines;
    for (int line = 0; line < 600; ++line)
        lines += "x\n";
    // Where the last glyph's pen is; its quad lies as far from it as the glyph's drawn alone at the origin.
    const TQuad xBox = DrawQuads("x").at(0), yBox = DrawQuads("y").at(0);
    const struct
    {
        std::string Text;
        float LastX;
        float LastY;
        const TQuad& LastBox;
    } cases[] = {
        {std::string(600, 'x'), 511 * x, 0, xBox},
        {std::string(511, 'x') + "\t\n\r\vy", 0, 5 * h, yBox},
        {std::string(512, 'x') + "\n\n\n\ny", 511 * x, 0, xBox},
        {lines, 0, 511 * h, xBox},
    };
    // In the second case y is the 512th glyph and still drawn, 1 + 4 = 5 lines down at the left
    // edge; in the third it would be the 513th and is left out, so the last quad is the x at 511
    // advances.
    for (const auto& c : cases)
    {
        const std::vector<TQuad> quads = DrawQuads(c.Text);
        ASSERT_EQ(512u, quads.size()) << c.Text.size();
        EXPECT_EQ(c.LastX + c.LastBox.Left, quads.back().Left) << c.Text.size();
        EXPECT_EQ(c.LastY + c.LastBox.Top, quads.back().Top) << c.Text.size();
    }
    // One glyph below the limit nothing is cut off.
    EXPECT_EQ(511u, DrawQuads(std::string(511, 'x')).size());
}

TEST_F(FontManager, MeasuringTakesTheWidestLineAndOneHeightPerLine)
{
    Fonts().LoadFont(DEJAVU_SANS, "Font", 14);
    const std::vector<TReferenceGlyph> reference = ReferenceGlyphs(DEJAVU_SANS, 14);
    // Adds up advances only, so it suits text without control characters; each character has to be
    // in the set.
    const auto width = [&reference](const std::string& text) {
        int sum = 0;
        for (unsigned char character : text)
            sum += Reference(reference, character).Advance;
        return sum;
    };
    const int space = width(" ");
    const int h = static_cast<int>(Fonts().GetFontHeight("Font"));
    const struct
    {
        std::string Text;
        int Width;
        int Height;
    } cases[] = {
        {"", 0, 0},
        {"ab", width("ab"), h},
        {"ab\nWWW", width("WWW"), 2 * h},
        {"WWW\nab", width("WWW"), 2 * h},
        {"abc\n", width("abc"), h},
        {"abc\r", width("abc"), 0},
        {"ab\rWWW", width("WWW"), h},
        {"a b", width("a b"), h},
        {"a\tb", width("ab") + 4 * space, h},
        {"a\vb", width("ab"), 5 * h},
        {"a\v", width("a"), 4 * h},
        {"\n", 0, h},
        {"_", width("\xFF"), h},
        {std::string(600, 'x'), 600 * width("x"), h},
    };
    // A final line feed adds no empty line: "abc\n" is one line high. Text that ends in \r counts
    // no height for that line, while its width stays. \v adds four lines without ending the line's
    // width, so "a\vb" is as wide as "ab" and 5 lines high. Measuring has no limit of 512 glyphs:
    // 600 count in full.
    for (const auto& c : cases)
        EXPECT_EQ(CVector2<int>(c.Width, c.Height), Measure(c.Text)) << c.Text;
}

TEST_F(FontManager, FontsNotLoadedAreRefusedUnlessTheTextIsEmpty)
{
    const std::string expected = "EXCEPTION CLoadingFailed in CFontManager::GetFont\nError in the load of 'Missing'\n" +
                                 NOT_LOADED + "\nFile: 'OrnaFontManager' Line: ";
    // Naming a font that is not loaded is no failure yet; it is raised when the string is drawn or
    // measured.
    const CGraphicString missing(CVector2<int>(0, 0), "text", CColor(), "Missing");
    using TAction = std::function<void()>;
    for (const TAction& action : {TAction([&] { missing.Draw(); }), TAction([&] { missing.GetPixelSize(); }),
                                  TAction([] { CFontManager::Instance().GetFontHeight("Missing"); })})
    {
        Log().Clear();
        EXPECT_EQ(0u, Tests::FailureMessage<CLoadingFailed>(action).find(expected));
        // One entry for each failure: the exception is logged once on its way out, not again by
        // the callers in between.
        ASSERT_EQ(1u, Log().Entries().size());
        EXPECT_EQ(0u, Log().Entries()[0].find("EXCEPTION CLoadingFailed in CFontManager::GetFont --> Error in the "
                                              "load of 'Missing' (OrnaFontManager, L"));
    }

    // For an empty text the font's name is not looked up, so an unknown one does no harm: no call
    // reaches the render system and the size is zero.
    const CGraphicString empty(CVector2<int>(0, 0), "", CColor(), "Missing");
    m_RenderSystem.TakeCalls();
    empty.Draw();
    EXPECT_TRUE(m_RenderSystem.TakeCalls().empty());
    EXPECT_EQ(CVector2<int>(0, 0), empty.GetPixelSize());
}

TEST_F(FontManager, LoadFailuresNameTheFileAndLeaveTheFontsAsTheyWere)
{
    Tests::WriteFile("text.ttf", "not a font\n");
    // A bitmap font, which FreeType opens but cannot scale.
    Tests::WriteFile("bitmap.bdf", "STARTFONT 2.1\nFONT -orna-test-medium-r-normal--8-80-75-75-c-80-iso10646-1\n"
                                   "SIZE 8 75 75\nFONTBOUNDINGBOX 8 8 0 0\nSTARTPROPERTIES 2\nFONT_ASCENT 8\n"
                                   "FONT_DESCENT 0\nENDPROPERTIES\nCHARS 1\nSTARTCHAR A\nENCODING 65\nSWIDTH 500 0\n"
                                   "DWIDTH 8 0\nBBX 8 8 0 0\nBITMAP\nFF\n81\n81\n81\n81\n81\n81\nFF\nENDCHAR\n"
                                   "ENDFONT\n");
    WriteFontWithBrokenDefaultGlyph("broken.ttf");
    // Opening a pipe for reading normally blocks until somebody writes to it, which would hang the
    // test here.
    ASSERT_EQ(0, mkfifo("pipe.ttf", 0644));
    Fonts().LoadFont(DEJAVU_SANS, "Font", 14);
    const unsigned int height = Fonts().GetFontHeight("Font");
    // Taken from the working font, for comparison after each failed load.
    const std::vector<TQuad> before = DrawQuads(CHARACTER_SET);

    const std::string load = "CFontManager::LoadFont";
    const struct
    {
        std::string File;
        int Size;
        // The function the message names: a missing file fails in the search for it, the other
        // cases in the load itself.
        std::string Where;
        std::string Message;
        std::string Source;
    } cases[] = {
        {"missing.ttf", 14, "CMediaManager::FindMedia", "File not found in the research directories",
         "OrnaMediaManager"},
        {"text.ttf", 14, load, "FreeType2 error : Could not load font file", "OrnaFontManager"},
        // Refused without waiting for a writer.
        {"pipe.ttf", 14, load, "FreeType2 error : Could not load font file", "OrnaFontManager"},
        {"bitmap.bdf", 8, load, "FreeType2 error : Error setting font size", "OrnaFontManager"},
        {DEJAVU_SANS, 251, load, "A glyph of this font size is too wide for the font texture (advance over 250 pixels)",
         "OrnaFontManager"},
        // FreeType takes a negative size for its largest one.
        {DEJAVU_SANS, -1, load, "A glyph of this font size is too wide for the font texture (advance over 250 pixels)",
         "OrnaFontManager"},
        {"broken.ttf", 14, load, "FreeType2 error : Could not render a glyph", "OrnaFontManager"},
    };
    // Each case tries to load over the name "Font", which is in use. The old height and glyphs
    // have to survive, so a load may not touch the stored font before all its glyphs are rendered.
    for (const auto& c : cases)
    {
        Log().Clear();
        const std::string message =
            Tests::FailureMessage<CLoadingFailed>([&c] { CFontManager::Instance().LoadFont(c.File, "Font", c.Size); });
        EXPECT_EQ(0u, message.find("EXCEPTION CLoadingFailed in " + c.Where + "\nError in the load of '" + c.File +
                                   "'\n" + c.Message + "\nFile: '" + c.Source + "' Line: "))
            << message;
        // The load is announced before anything can fail, so there are two entries, the
        // announcement and the exception.
        ASSERT_EQ(2u, Log().Entries().size()) << c.File;
        EXPECT_EQ("Load of the font (size=" + std::to_string(c.Size) + "): " + c.File, Log().Entries()[0]);
        EXPECT_EQ(height, Fonts().GetFontHeight("Font")) << c.File;
        const std::vector<TQuad> after = DrawQuads(CHARACTER_SET);
        EXPECT_TRUE(SameGlyphs(before, after)) << c.File;
    }
}

TEST_F(FontManager, AnAtlasTheRenderSystemRefusesLeavesTheNameUnloaded)
{
    Fonts().LoadFont(DEJAVU_SANS, "Font", 14);
    // Here the failure comes after the glyphs are rendered, when the texture is made. Unlike the
    // failures above it costs the font that was loaded under the name.
    m_RenderSystem.FailTextures("no texture memory");
    EXPECT_EQ(0u, Tests::FailureMessage<CLoadingFailed>([this] { Fonts().LoadFont(DEJAVU_SANS, "Font", 20); })
                      .find("EXCEPTION CLoadingFailed in CTexture::Load\nError in the load of 'Font'\n"
                            "no texture memory\n"));
    // Lets textures succeed again, so that the failure below can only mean that the name is not
    // loaded.
    m_RenderSystem.FailTextures(nullptr);
    EXPECT_EQ(0u, Tests::FailureMessage<CLoadingFailed>([this] {
                      Fonts().GetFontHeight("Font");
                  }).find("EXCEPTION CLoadingFailed in CFontManager::GetFont"));
    EXPECT_EQ(nullptr, CResourceManager::Instance().Get<ITextureBase>("Font"));
}

TEST_F(FontManager, LoadingUnderALoadedNameReplacesTheGlyphsAndTheAtlas)
{
    Fonts().LoadFont(DEJAVU_SANS, "Font", 14);
    Fonts().LoadFont(DEJAVU_SANS, "Font", 40);
    // Loaded once at the final size, as the measure for "Font": after its second load nothing of
    // size 14 may be left in the height, the atlas or the glyphs.
    Fonts().LoadFont(DEJAVU_SANS, "Same", 40);

    EXPECT_EQ(Fonts().GetFontHeight("Same"), Fonts().GetFontHeight("Font"));
    CTexture font = Atlas("Font"), same = Atlas("Same");
    ASSERT_EQ(same.GetSize(), font.GetSize());
    const CImage& fontTexels = font.GetPixels();
    const CImage& sameTexels = same.GetPixels();
    // Compares every byte, two for each texel. The sizes were asserted equal first, so the length
    // holds for both images.
    EXPECT_EQ(0, std::memcmp(fontTexels.GetData(), sameTexels.GetData(),
                             static_cast<std::size_t>(2 * font.GetSize().x * font.GetSize().y)));

    EXPECT_TRUE(SameGlyphs(Quads(Draw(CGraphicString(CVector2<int>(0, 0), CHARACTER_SET, CColor(), "Same"))),
                           DrawQuads(CHARACTER_SET)));
}

TEST_F(FontManager, UnloadedFontsAreRefusedWhileTheSharedBuffersStay)
{
    Fonts().LoadFont(DEJAVU_SANS, "Font", 14);
    // Makes the shared buffers and takes the first quad of the ring.
    DrawQuads("a");
    Fonts().UnloadFonts();
    EXPECT_EQ(nullptr, CResourceManager::Instance().Get<ITextureBase>("Font")) << "the atlas is released";
    // This draw fails before it takes any room in the ring, so the next string still starts at the
    // second quad.
    EXPECT_EQ(0u, Tests::FailureMessage<CLoadingFailed>([this] {
                      DrawQuads("a");
                  }).find("EXCEPTION CLoadingFailed in CFontManager::GetFont\nError in the load of 'Font'\n"));

    Fonts().LoadFont(DEJAVU_SANS, "Font", 20);
    const std::size_t start = m_RenderSystem.Calls().size();
    CGraphicString(CVector2<int>(0, 0), "a", CColor(), "Font").Draw();
    const std::vector<std::string> calls = CallsSince(start);
    // The next quad of the ring after the one "a" drawn before.
    EXPECT_EQ("Lock(VB2, 96, 0, 10)", calls.at(0)) << "no new buffers";
    // One quad on is vertex 4; the string's own 4 vertices give a highest index of 3.
    EXPECT_NE(calls.end(), std::find(calls.begin(), calls.end(), "SetVB(0, VB2, 24, 4, 3)"));
}
