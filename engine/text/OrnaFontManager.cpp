/*
 * Builds fonts from glyph atlases and turns strings into textured quads in one shared vertex
 * buffer. Loading runs through ReadAtlas, FontOf and AtlasImage to AddFont, which registers the
 * result in m_Fonts. Drawing runs from DrawString to WriteStringQuad or WriteQuads, which write
 * where ReserveQuads points; AddRun then records the quads and moves m_NextQuad past them, and
 * DrawRuns unlocks the buffer and draws. A reservation takes nothing until AddRun, so each write
 * must be followed by it before the next reservation. Outside a batch DrawString draws at once;
 * inside one the runs wait for EndBatch or a new lock.
 */
#include "internal/GlyphAtlas.h"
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

#include <algorithm>
#include <cstddef>
#include <vector>

namespace Orna {

namespace {

// The text vertex buffer is rewritten at every draw.
const unsigned long DYNAMIC_BUFFER = 2;

const char* const LOAD_FONT = "CFontManager::LoadFont";

// Must match the fields of TFontVertex in order and size, since DrawRuns passes
// sizeof(TFontVertex) as the stride.
const TDeclarationElement FONT_VERTEX[] = {{0, ELT_USAGE_POSITION, ELT_TYPE_FLOAT3},
                                           {0, ELT_USAGE_DIFFUSE, ELT_TYPE_COLOR},
                                           {0, ELT_USAGE_TEXCOORD0, ELT_TYPE_FLOAT2}};

// The atlas of the font file found at Path; what is wrong with the file is raised under the name it was asked by.
TGlyphAtlas ReadAtlas(const CFile& Path, const std::string& FileName, int Size)
{
    try
    {
        return MakeGlyphAtlas(NativePath(Path.Fullname()), Size);
    }
    catch (const CBadFontFile& error)
    {
        ORNA_THROW(CLoadingFailed(FileName, error.what(), LOAD_FONT));
    }
}

// The font's records of the atlas: its glyphs, and every character outside the set showing the default glyph, the
// last entry.
CFontManager::TFont FontOf(const TGlyphAtlas& Atlas)
{
    CFontManager::TFont font;
    font.Height = Atlas.Height;
    font.TexHeight = static_cast<float>(Atlas.Height) / static_cast<float>(Atlas.TextureHeight);
    font.Glyphs.reset(new CFontManager::TGlyph[FONT_CHARACTER_COUNT]);
    std::copy(Atlas.Glyphs.begin(), Atlas.Glyphs.end(), font.Glyphs.get());
    // The default goes in first and the loop then overwrites the codes of the set. These pointers
    // lead into the heap array that Glyphs owns, so they stay valid when the TFont is moved into
    // the map.
    std::fill(std::begin(font.Chars), std::end(font.Chars), &font.Glyphs[FONT_CHARACTER_COUNT - 1]);
    for (std::size_t entry = 0; entry < FONT_CHARACTER_COUNT; ++entry)
        font.Chars[static_cast<unsigned char>(FONT_CHARACTER_SET[entry])] = &font.Glyphs[entry];
    return font;
}

// Luminance and alpha both the coverage.
CImage AtlasImage(const std::vector<unsigned char>& Coverage, int TextureHeight)
{
    std::vector<unsigned char> texels(2 * Coverage.size());
    for (std::size_t texel = 0; texel < Coverage.size(); ++texel)
        PixelChannels::WriteA8L8(Coverage[texel], Coverage[texel], &texels[2 * texel]);
    return CImage(CVector2<int>(FONT_ATLAS_WIDTH, TextureHeight), PXF_A8L8, texels.data());
}

// The glyph's box with the pen at (X, Y): top left, top right, bottom left, bottom right; y grows downwards.
void WriteQuad(const CFontManager::TGlyphBox& Box, float X, float Y, std::uint32_t Color,
               CFontManager::TFontVertex* pVertices)
{
    // The box is relative to the pen: with X = 100, a box from 1 to 9 covers 101 to 109 on the
    // screen.
    const float left = X + Box.Left, right = X + Box.Right, top = Y + Box.Top, bottom = Y + Box.Bottom;
    pVertices[0] = {left, top, 0, Color, Box.U0, Box.V0};
    pVertices[1] = {right, top, 0, Color, Box.U1, Box.V0};
    pVertices[2] = {left, bottom, 0, Color, Box.U0, Box.V1};
    pVertices[3] = {right, bottom, 0, Color, Box.U1, Box.V1};
}

// The texture is multiplied by the vertex colour, so one atlas serves text of every colour, and
// the coverage in its alpha drives the blending. Depth writes are off so that the empty parts of a
// quad leave no depth behind.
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

// Defined here, where CStringTextures is a complete type: the header only declares it, and the
// unique_ptr needs its destructor.
CFontManager::~CFontManager()
{
    UnloadFonts();
}

void CFontManager::LoadFont(const std::string& FileName, const std::string& FontName, int Size)
{
    ILogger::Log("Load of the font (size=%d): %s", Size, FileName.c_str());
    const CFile path = CMediaManager::Instance().FindMedia(CFile(FileName));

    // The whole atlas is made before AddFont touches m_Fonts, so a bad file cannot cost the font
    // already loaded under that name.
    const TGlyphAtlas atlas = ReadAtlas(path, FileName, Size);
    AddFont(FontName, FontOf(atlas), AtlasImage(atlas.Coverage, atlas.TextureHeight));
}

// A font of the same name goes first, with its texture: the new atlas is registered under the same name and
// would otherwise share the old one instead of being uploaded.
void CFontManager::AddFont(const std::string& FontName, TFont Font, const CImage& Atlas)
{
    // Textures of strings drawn with the old font hold its glyphs and must not be found for the
    // new one.
    m_StringTextures->Forget(FontName);
    m_Fonts.erase(FontName);
    Font.Texture.CreateFromImage(Atlas, PXF_A8L8, TEX_NOMIPMAP, FontName);
    // emplace would keep an existing entry, so it relies on the erase above.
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
    // Raises for an unknown font before anything is reserved or written, so the strings already in
    // a batch stay drawable.
    const TFont& font = GetFont(String.Font);
    const std::uint32_t color = static_cast<std::uint32_t>(ActiveRenderSystem().ConvertColor(String.Color));
    if (!m_PlacementKnown)
    {
        m_OnWholePixels = DrawsOnWholePixels();
        // In a batch the answer is kept until EndBatch clears it; for a string drawn alone it
        // stays unknown and the matrices are read again next time.
        m_PlacementKnown = m_InBatch;
    }

    if (!m_OnWholePixels || !WriteStringQuad(String, font, color))
    {
        // An upper bound, as a character gives at most one quad: "a b" reserves 3 and writes 2,
        // and AddRun advances by those 2 only. At most 512 are asked for, so a reservation always
        // fits in a ring of 4096.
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
        // Room for the most quads WriteQuads can return, four vertices each. The pen starts at the
        // origin so that the resulting box can be moved to any position.
        m_GlyphQuads.resize(4 * NbCharMax);
        CTexture atlas = Font.Texture;
        pString =
            m_StringTextures->Make(key, String.Font, String.Text, m_GlyphQuads.data(),
                                   WriteQuads(String.Text, 0, 0, Font, Color, m_GlyphQuads.data()), atlas.GetPixels());
    }
    // Nothing has been reserved in the ring yet, so the caller can start over glyph by glyph.
    if (!pString)
        return false;
    WriteQuad(pString->Box, static_cast<float>(String.Position.x), static_cast<float>(String.Position.y), Color,
              ReserveQuads(1));
    AddRun(pString->Texture, 1);
    return true;
}

void CFontManager::AddRun(const CTexture& Texture, unsigned int Quads)
{
    // Merging is possible because quads are always written at m_NextQuad, which makes successive
    // runs adjacent in the ring.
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
    // Qualified because this method hides the free function of the same name.
    return Orna::DrawsOnWholePixels(modelView, projection, pWindow->GetWidth(), pWindow->GetHeight());
}

void CFontManager::BeginBatch()
{
    m_InBatch = true;
}

void CFontManager::EndBatch()
{
    // Both flags are reset before drawing, so a draw that raises does not leave the batch open.
    m_InBatch = false;
    m_PlacementKnown = false;
    DrawRuns();
}

CFontManager::TFontVertex* CFontManager::ReserveQuads(unsigned int Quads)
{
    // The lock still held is reused. With the lock taken at quad 100 and m_NextQuad at 130, the
    // place is 120 vertices after m_pLocked.
    if (m_pLocked && m_NextQuad + Quads <= RingQuads)
        return m_pLocked + 4 * (m_NextQuad - m_LockedQuad);
    // What is written goes first: the lock below may drop the ring.
    DrawRuns();
    unsigned long flags = LOCK_WRITEONLY | LOCK_NOOVERWRITE;
    if (m_NextQuad + Quads > RingQuads)
    {
        // Only after DrawRuns, which counts its vertices up to m_NextQuad. At quad 4000 a request
        // for 200 does not fit in 4096, so the last 96 quads are skipped and writing restarts at 0
        // in a discarded buffer.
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
        // The buffer is unlocked before any draw reads it, and also when no run was recorded.
        m_pLocked = nullptr;
        m_VertexBuffer.Unlock();
    }
    if (m_Runs.empty())
        return;
    IRenderSystem& renderSystem = ActiveRenderSystem();
    SetTextState(renderSystem);
    renderSystem.SetDeclaration(m_Declaration);
    const unsigned int first = m_Runs.front().FirstQuad;
    // The runs are contiguous, so this covers them all. For runs of 3 quads at 10 and 2 at 13,
    // first is 10 and vertices is 20; the second run starts at index 18 and draws 4 triangles.
    const unsigned int vertices = 4 * (m_NextQuad - first);
    for (const TRun& run : m_Runs)
    {
        renderSystem.SetTexture(0, run.Texture.GetTexture());
        if (&run == &m_Runs.front())
        {
            // The vertices are bound from the first pending quad, which is why the start index
            // below subtracts first. A text of blanks alone writes no quad, and vertices - 1 would
            // then wrap around.
            renderSystem.SetVB(0, m_VertexBuffer.GetBuffer(), sizeof(TFontVertex), 4 * first,
                               vertices > 0 ? vertices - 1 : 0);
            renderSystem.SetIB(m_IndexBuffer.GetBuffer(), sizeof(unsigned short));
        }
        renderSystem.DrawIndexedPrimitives(PT_TRIANGLELIST, 6 * (run.FirstQuad - first), 2 * run.Quads);
    }
    RestoreState(renderSystem);
    m_Runs.clear();
}

// Moves the pen by the same rules as WriteQuads; a change to a control character in one belongs in
// the other. A tab adds four spaces from wherever the pen is, not up to a tab stop.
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
    // A line feed has already counted the line it ends. With a line height of 20, "ab\ncd" gives
    // 20 + 20 = 40, while "ab\n" stays at 20.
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
    // Held in a local until the buffers exist: if creating one raises, m_Declaration stays null
    // and the next DrawString tries again.
    CSmartPtr<IDeclaration> declaration(renderSystem.CreateDeclaration(FONT_VERTEX, std::size(FONT_VERTEX)));
    m_VertexBuffer = renderSystem.CreateVertexBuffer<TFontVertex>(4 * RingQuads, DYNAMIC_BUFFER);
    m_NextQuad = 0;

    // Each quad is the triangles (top left, top right, bottom left) and (bottom left, top right, bottom right).
    static_assert(4 * RingQuads <= 65536, "16-bit indices reach every vertex of the ring");
    std::vector<unsigned short> indices;
    indices.reserve(6 * RingQuads);
    // Quad 1 has base 4 and gets 4, 5, 6, 6, 5, 7. The pattern never changes, so the indices are
    // written once and serve any part of the ring.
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
    // A reference into the map, valid until the font is replaced or unloaded.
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
    // Read as unsigned char, so codes above 127 index Chars correctly instead of turning negative.
    for (unsigned char character : Text)
    {
        // The limit counts glyphs, blank ones included, but not spaces or control characters.
        // Since quads never exceeds glyphs, the reserved room suffices.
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

// The single instantiation that the extern template declaration in the header refers to.
template class CSingleton<CFontManager>;

} // namespace Orna
