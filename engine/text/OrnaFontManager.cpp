#include "internal/StringTextures.h"
#include "internal/WholePixels.h"

#include <Orna/OrnaFile.h>
#include <Orna/OrnaFontManager.h>
#include <Orna/OrnaGraphicString.h>
#include <Orna/OrnaLogger.h>
#include <Orna/OrnaMediaManager.h>
#include <Orna/OrnaPixelUtils.h>
#include <Orna/OrnaRaise.h>
#include <Orna/OrnaRenderSystem.h>
#include <Orna/OrnaRenderWindow.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstddef>
#include <vector>

namespace Orna {

namespace {

// The characters of every atlas, in atlas order. The last entry stands for the font's default glyph.
const char CHARACTER_SET[] = "abcdefghijklmnopqrstuvwxyz"
                             "ABCDEFGHIJKLMNOPQRSTUVWXYZ"
                             "1234567890"
                             "~!@#$%^&*()-=+;:'\",./?[]|\\ <>`"
                             "\xFF";
const std::size_t CHARACTER_COUNT = sizeof(CHARACTER_SET) - 1;
const unsigned char DEFAULT_GLYPH = 0xFF;

const int ATLAS_WIDTH = 256;
const int MIN_ATLAS_HEIGHT = 16;
// Beyond what render systems take as a texture side; only a damaged font would need more.
const long long MAX_ATLAS_HEIGHT = 32768;
// Empty texels after every glyph cell, and before the first cell of a row and the first row.
const int CELL_GAP = 3;
const int MAX_ADVANCE = ATLAS_WIDTH - 2 * CELL_GAP;

// The text vertex buffer is rewritten at every draw.
const unsigned long DYNAMIC_BUFFER = 2;
// How many texels beyond the coverage a glyph's box reaches: linear filtering blends a texel into every point
// less than a texel away from its centre.
const int FILTER_REACH = 1;

const char* const LOAD_FONT = "CFontManager::LoadFont";
const char* const TOO_WIDE = "A glyph of this font size is too wide for the font texture (advance over 250 pixels)";

const TDeclarationElement FONT_VERTEX[] = {{0, ELT_USAGE_POSITION, ELT_TYPE_FLOAT3},
                                           {0, ELT_USAGE_DIFFUSE, ELT_TYPE_COLOR},
                                           {0, ELT_USAGE_TEXCOORD0, ELT_TYPE_FLOAT2}};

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

// The FreeType instance of one load; releasing it releases the face opened with it.
using TFreeType = std::unique_ptr<FT_LibraryRec_, TFreeTypeDone>;

TFreeType InitFreeType(const std::string& FileName)
{
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0)
        ORNA_THROW(CLoadingFailed(FileName, "FreeType2 error : Could not initialize FreeType2 library", LOAD_FONT));
    return TFreeType(library);
}

FT_Face OpenFace(FT_Library Library, const CFile& Path, const std::string& FileName, int Size)
{
    FT_Face face = nullptr;
    if (FT_New_Face(Library, NativePath(Path.Fullname()).c_str(), 0, &face) != 0)
        ORNA_THROW(CLoadingFailed(FileName, "FreeType2 error : Could not load font file", LOAD_FONT));
    if (!FT_IS_SCALABLE(face) || !FT_HAS_HORIZONTAL(face))
        ORNA_THROW(CLoadingFailed(FileName, "FreeType2 error : Error setting font size", LOAD_FONT));
    // Sizes FreeType cannot take are clamped by it; the glyphs then show whether they fit.
    FT_Set_Pixel_Sizes(face, static_cast<FT_UInt>(Size), 0);
    return face;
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
// An advance is checked before rendering, so an oversized glyph is refused without being drawn.
TGlyphImage RenderGlyph(FT_Face Face, unsigned char Character, const std::string& FileName)
{
    const FT_UInt index = Character == DEFAULT_GLYPH ? 0 : FT_Get_Char_Index(Face, Character);
    if (FT_Load_Glyph(Face, index, FT_LOAD_DEFAULT) != 0)
        ORNA_THROW(CLoadingFailed(FileName, "FreeType2 error : Could not render a glyph", LOAD_FONT));
    const FT_GlyphSlot slot = Face->glyph;
    const FT_Pos advance = slot->metrics.horiAdvance >> 6;
    if (advance < 0 || advance > MAX_ADVANCE)
        ORNA_THROW(CLoadingFailed(FileName, TOO_WIDE, LOAD_FONT));
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0)
        ORNA_THROW(CLoadingFailed(FileName, "FreeType2 error : Could not render a glyph", LOAD_FONT));
    return {static_cast<int>(advance),
            slot->bitmap_left,
            slot->bitmap_top,
            static_cast<int>(slot->bitmap.width),
            static_cast<int>(slot->bitmap.rows),
            Coverage(slot->bitmap)};
}

std::vector<TGlyphImage> RenderCharacterSet(FT_Face Face, const std::string& FileName)
{
    std::vector<TGlyphImage> glyphs;
    glyphs.reserve(CHARACTER_COUNT);
    for (std::size_t entry = 0; entry < CHARACTER_COUNT; ++entry)
        glyphs.push_back(RenderGlyph(Face, static_cast<unsigned char>(CHARACTER_SET[entry]), FileName));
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

TAtlasMetrics MeasureAtlas(const std::vector<TGlyphImage>& Glyphs, const std::string& FileName)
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
        ORNA_THROW(
            CLoadingFailed(FileName, "The glyphs of this font size are too high for the font texture", LOAD_FONT));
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

// The glyph records of the character set, laid out as MeasureAtlas counted, with their coverage drawn into Atlas.
CFontManager::TFont LayOutGlyphs(const std::vector<TGlyphImage>& Glyphs, const TAtlasMetrics& Metrics,
                                 std::vector<unsigned char>& Atlas)
{
    CFontManager::TFont font;
    font.Height = static_cast<unsigned int>(Metrics.Height);
    font.TexHeight = static_cast<float>(Metrics.Height) / static_cast<float>(Metrics.TextureHeight);
    font.Glyphs.reset(new CFontManager::TGlyph[CHARACTER_COUNT]);
    std::vector<TTexels> cells(CHARACTER_COUNT);
    TAtlasPen pen;
    for (std::size_t entry = 0; entry < CHARACTER_COUNT; ++entry)
    {
        const TGlyphImage& glyph = Glyphs[entry];
        pen.StartCell(glyph.Advance);
        const int top = CELL_GAP + pen.Row * (Metrics.Height + CELL_GAP);
        font.Glyphs[entry] = {static_cast<float>(pen.X) / ATLAS_WIDTH,
                              static_cast<float>(top) / static_cast<float>(Metrics.TextureHeight),
                              static_cast<float>(pen.X + glyph.Advance) / ATLAS_WIDTH,
                              static_cast<unsigned int>(glyph.Advance),
                              {}};
        cells[entry] = {pen.X, top, pen.X + glyph.Advance, top + Metrics.Height};
        DrawGlyph(glyph, pen.X, top + Metrics.Ascent, Metrics.TextureHeight, Atlas);
        pen.EndCell(glyph.Advance);
    }
    // Once every glyph is drawn: glyphs may reach into their neighbours' cells.
    for (std::size_t entry = 0; entry < CHARACTER_COUNT; ++entry)
        font.Glyphs[entry].Box = CellBox(Atlas, cells[entry], Metrics.TextureHeight);
    // Every character outside the set shows the default glyph, the last entry.
    std::fill(std::begin(font.Chars), std::end(font.Chars), &font.Glyphs[CHARACTER_COUNT - 1]);
    for (std::size_t entry = 0; entry < CHARACTER_COUNT; ++entry)
        font.Chars[static_cast<unsigned char>(CHARACTER_SET[entry])] = &font.Glyphs[entry];
    return font;
}

// Luminance and alpha both the coverage.
CImage AtlasImage(const std::vector<unsigned char>& Coverage, int TextureHeight)
{
    std::vector<unsigned char> texels(2 * Coverage.size());
    for (std::size_t texel = 0; texel < Coverage.size(); ++texel)
        PixelChannels::WriteA8L8(Coverage[texel], Coverage[texel], &texels[2 * texel]);
    return CImage(CVector2<int>(ATLAS_WIDTH, TextureHeight), PXF_A8L8, texels.data());
}

// The glyph's box with the pen at (X, Y): top left, top right, bottom left, bottom right; y grows downwards.
void WriteQuad(const CFontManager::TGlyphBox& Box, float X, float Y, std::uint32_t Color,
               CFontManager::TFontVertex* pVertices)
{
    const float left = X + Box.Left, right = X + Box.Right, top = Y + Box.Top, bottom = Y + Box.Bottom;
    pVertices[0] = {left, top, 0, Color, Box.U0, Box.V0};
    pVertices[1] = {right, top, 0, Color, Box.U1, Box.V0};
    pVertices[2] = {left, bottom, 0, Color, Box.U0, Box.V1};
    pVertices[3] = {right, bottom, 0, Color, Box.U1, Box.V1};
}

void SetTextState(IRenderSystem& RenderSystem)
{
    const CColor noConstant(0);
    RenderSystem.SetupAlphaBlending(BLEND_SRCALPHA, BLEND_INVSRCALPHA);
    RenderSystem.SetupTextureUnit(0, TXO_COLOR_MODULATE, TXA_TEXTURE, TXA_DIFFUSE, noConstant);
    RenderSystem.SetupTextureUnit(0, TXO_ALPHA_MODULATE, TXA_TEXTURE, TXA_DIFFUSE, noConstant);
    RenderSystem.Enable(RENDER_ALPHABLEND, true);
    RenderSystem.Enable(RENDER_ZWRITE, false);
}

// Fixed values, not the caller's earlier state, which is not saved.
void RestoreState(IRenderSystem& RenderSystem)
{
    RenderSystem.SetTexture(0, nullptr);
    RenderSystem.Enable(RENDER_ZWRITE, true);
    RenderSystem.Enable(RENDER_ALPHABLEND, false);
}

} // namespace

CFontManager::CFontManager() : m_StringTextures(new CStringTextures)
{
}

CFontManager::~CFontManager()
{
    UnloadFonts();
}

void CFontManager::LoadFont(const std::string& FileName, const std::string& FontName, int Size)
{
    ILogger::Log("Load of the font (size=%d): %s", Size, FileName.c_str());
    const CFile path = CMediaManager::Instance().FindMedia(CFile(FileName));

    const TFreeType freeType = InitFreeType(FileName);
    const std::vector<TGlyphImage> glyphs =
        RenderCharacterSet(OpenFace(freeType.get(), path, FileName, Size), FileName);
    const TAtlasMetrics metrics = MeasureAtlas(glyphs, FileName);
    std::vector<unsigned char> coverage(static_cast<std::size_t>(ATLAS_WIDTH) * metrics.TextureHeight);
    TFont font = LayOutGlyphs(glyphs, metrics, coverage);
    AddFont(FontName, std::move(font), AtlasImage(coverage, metrics.TextureHeight));
}

// A font of the same name goes first, with its texture: the new atlas is registered under the same name and
// would otherwise share the old one instead of being uploaded.
void CFontManager::AddFont(const std::string& FontName, TFont Font, const CImage& Atlas)
{
    m_StringTextures->Forget(FontName);
    m_Fonts.erase(FontName);
    Font.Texture.CreateFromImage(Atlas, PXF_A8L8, TEX_NOMIPMAP, FontName);
    m_Fonts.emplace(FontName, std::move(Font));
}

void CFontManager::UnloadFonts()
{
    m_StringTextures->Clear();
    m_Fonts.clear();
}

void CFontManager::DrawString(const CGraphicString& String)
{
    if (String.Text.empty())
        return;
    if (!m_Declaration)
        Initialize();
    const TFont& font = GetFont(String.Font);
    const std::uint32_t color = static_cast<std::uint32_t>(ActiveRenderSystem().ConvertColor(String.Color));
    if (!m_PlacementKnown)
    {
        m_OnWholePixels = DrawsOnWholePixels();
        m_PlacementKnown = m_InBatch;
    }

    if (!m_OnWholePixels || !WriteStringQuad(String, font, color))
    {
        const unsigned int mostQuads = static_cast<unsigned int>(std::min<std::size_t>(String.Text.size(), NbCharMax));
        TFontVertex* pVertices = ReserveQuads(mostQuads);
        AddRun(font.Texture, WriteQuads(String.Text, static_cast<float>(String.Position.x),
                                        static_cast<float>(String.Position.y), font, color, pVertices));
    }
    if (!m_InBatch)
        DrawRuns();
}

bool CFontManager::WriteStringQuad(const CGraphicString& String, const TFont& Font, std::uint32_t Color)
{
    const CStringTextures::TKey key = CStringTextures::KeyOf(String.Font, String.Text);
    const CStringTextures::TStringTexture* pString = m_StringTextures->Find(key, String.Font, String.Text);
    if (!pString && m_StringTextures->IsAskedAgain(key))
    {
        m_GlyphQuads.resize(4 * NbCharMax);
        CTexture atlas = Font.Texture;
        pString =
            m_StringTextures->Make(key, String.Font, String.Text, m_GlyphQuads.data(),
                                   WriteQuads(String.Text, 0, 0, Font, Color, m_GlyphQuads.data()), atlas.GetPixels());
    }
    if (!pString)
        return false;
    WriteQuad(pString->Box, static_cast<float>(String.Position.x), static_cast<float>(String.Position.y), Color,
              ReserveQuads(1));
    AddRun(pString->Texture, 1);
    return true;
}

void CFontManager::AddRun(const CTexture& Texture, unsigned int Quads)
{
    if (!m_Runs.empty() && m_Runs.back().Texture == Texture)
        m_Runs.back().Quads += Quads;
    else
        m_Runs.push_back({Texture, m_NextQuad, Quads});
    m_NextQuad += Quads;
}

bool CFontManager::DrawsOnWholePixels() const
{
    const IRenderSystem& renderSystem = ActiveRenderSystem();
    const IRenderWindow* pWindow = renderSystem.GetRenderWindow();
    if (!pWindow)
        return false;
    CMatrix4 modelView, projection;
    renderSystem.GetMatrix(MAT_MODELVIEW, modelView);
    renderSystem.GetMatrix(MAT_PROJECTION, projection);
    return Orna::DrawsOnWholePixels(modelView, projection, pWindow->GetWidth(), pWindow->GetHeight());
}

void CFontManager::BeginBatch()
{
    m_InBatch = true;
}

void CFontManager::EndBatch()
{
    m_InBatch = false;
    m_PlacementKnown = false;
    DrawRuns();
}

CFontManager::TFontVertex* CFontManager::ReserveQuads(unsigned int Quads)
{
    if (m_pLocked && m_NextQuad + Quads <= RingQuads)
        return m_pLocked + 4 * (m_NextQuad - m_LockedQuad);
    // What is written goes first: the lock below may drop the ring.
    DrawRuns();
    unsigned long flags = LOCK_WRITEONLY | LOCK_NOOVERWRITE;
    if (m_NextQuad + Quads > RingQuads)
    {
        m_NextQuad = 0;
        flags = LOCK_WRITEONLY | LOCK_DISCARD;
    }
    m_pLocked = m_VertexBuffer.Lock(4 * m_NextQuad * sizeof(TFontVertex), 0, flags);
    m_LockedQuad = m_NextQuad;
    return m_pLocked;
}

void CFontManager::DrawRuns()
{
    if (m_pLocked)
    {
        m_pLocked = nullptr;
        m_VertexBuffer.Unlock();
    }
    if (m_Runs.empty())
        return;
    IRenderSystem& renderSystem = ActiveRenderSystem();
    SetTextState(renderSystem);
    renderSystem.SetDeclaration(m_Declaration);
    const unsigned int first = m_Runs.front().FirstQuad;
    const unsigned int vertices = 4 * (m_NextQuad - first);
    for (const TRun& run : m_Runs)
    {
        renderSystem.SetTexture(0, run.Texture.GetTexture());
        if (&run == &m_Runs.front())
        {
            renderSystem.SetVB(0, m_VertexBuffer.GetBuffer(), sizeof(TFontVertex), 4 * first,
                               vertices > 0 ? vertices - 1 : 0);
            renderSystem.SetIB(m_IndexBuffer.GetBuffer(), sizeof(unsigned short));
        }
        renderSystem.DrawIndexedPrimitives(PT_TRIANGLELIST, 6 * (run.FirstQuad - first), 2 * run.Quads);
    }
    RestoreState(renderSystem);
    m_Runs.clear();
}

CVector2<int> CFontManager::GetStringPixelSize(const CGraphicString& String)
{
    if (String.Text.empty())
        return CVector2<int>(0, 0);
    const TFont& font = GetFont(String.Font);
    const unsigned int space = font.Chars[static_cast<unsigned char>(' ')]->Width;

    unsigned int width = 0, widest = 0, height = 0;
    for (unsigned char character : String.Text)
    {
        switch (character)
        {
        case '\n':
            height += font.Height;
            [[fallthrough]];
        case '\r':
            widest = std::max(widest, width);
            width = 0;
            break;
        case '\t':
            width += 4 * space;
            break;
        case '\v':
            height += 4 * font.Height;
            break;
        default:
            width += font.Chars[character]->Width;
        }
    }
    const char last = String.Text.back();
    if (last != '\n' && last != '\v' && last != '\r')
        height += font.Height;
    return CVector2<int>(static_cast<int>(std::max(widest, width)), static_cast<int>(height));
}

unsigned int CFontManager::GetFontHeight(const std::string& FontName)
{
    return GetFont(FontName).Height;
}

void CFontManager::Initialize()
{
    IRenderSystem& renderSystem = ActiveRenderSystem();
    CSmartPtr<IDeclaration> declaration(renderSystem.CreateDeclaration(FONT_VERTEX, std::size(FONT_VERTEX)));
    m_VertexBuffer = renderSystem.CreateVertexBuffer<TFontVertex>(4 * RingQuads, DYNAMIC_BUFFER);
    m_NextQuad = 0;

    // Each quad is the triangles (top left, top right, bottom left) and (bottom left, top right, bottom right).
    static_assert(4 * RingQuads <= 65536, "16-bit indices reach every vertex of the ring");
    std::vector<unsigned short> indices;
    indices.reserve(6 * RingQuads);
    for (unsigned int base = 0; base < 4 * RingQuads; base += 4)
        for (unsigned int corner : {0, 1, 2, 2, 1, 3})
            indices.push_back(static_cast<unsigned short>(base + corner));
    m_IndexBuffer = renderSystem.CreateIndexBuffer<unsigned short>(indices.size(), 0, indices.data());
    // Runs of a frame's strings, kept from frame to frame.
    m_Runs.reserve(64);
    // Last: a declaration marks buffers that exist.
    m_Declaration = declaration;
}

const CFontManager::TFont& CFontManager::GetFont(const std::string& FontName) const
{
    const auto found = m_Fonts.find(FontName);
    if (found == m_Fonts.end())
        ORNA_THROW(
            CLoadingFailed(FontName, "This font has not been loaded with LoadFont function", "CFontManager::GetFont"));
    return found->second;
}

unsigned int CFontManager::WriteQuads(const std::string& Text, float Left, float Top, const TFont& Font,
                                      std::uint32_t Color, TFontVertex* pVertices) const
{
    const float space = static_cast<float>(Font.Chars[static_cast<unsigned char>(' ')]->Width);
    const float height = static_cast<float>(Font.Height);
    float x = Left;
    float y = Top;
    unsigned int glyphs = 0, quads = 0;
    for (unsigned char character : Text)
    {
        if (glyphs == NbCharMax)
            break;
        switch (character)
        {
        case '\t':
            x += 4 * space;
            break;
        case '\n':
            x = Left;
            y += height;
            break;
        case '\v':
            y += 4 * height;
            break;
        case '\r':
            x = Left;
            break;
        case ' ':
            x += space;
            break;
        default: {
            // A glyph that shows nothing takes its room in the line and counts towards the limit, without a quad.
            const TGlyph& glyph = *Font.Chars[character];
            if (glyph.Box.Left != glyph.Box.Right)
                WriteQuad(glyph.Box, x, y, Color, pVertices + 4 * quads++);
            ++glyphs;
            x += static_cast<float>(glyph.Width);
        }
        }
    }
    return quads;
}

template class CSingleton<CFontManager>;

} // namespace Orna
