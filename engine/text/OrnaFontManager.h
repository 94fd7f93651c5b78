// CFontManager: turns scalable font files into glyph atlases and draws text with them.
//
// LoadFont renders a fixed set of 93 characters of a font, at one pixel size, into one PXF_A8L8 texture 256
// texels wide (the atlas) and keeps, per character, where its glyph lies there, how far it moves the pen and the
// box of its cell that shows anything. Characters outside the set (underscore and the braces among them) show
// the font's default glyph, the one it shows for characters it lacks. Strings (CGraphicString) are drawn by font
// name as textured quads, one per glyph and no larger than its box, at most 512 glyphs per string; they are also
// measured in pixels for layout. Line feed, carriage return, tab and vertical tab move the pen without drawing.
//
// The quads of every string go into the next free range of one shared vertex buffer, used as a ring: a lock never
// waits for the draws that still read earlier ranges, and the buffer is discarded only when the ring wraps. A
// string drawn alone costs one lock and one draw. Strings drawn between BeginBatch and EndBatch share one lock,
// the text state is set once for all of them, and each run of strings in one texture is one draw.
//
// Where the matrices put text on whole pixels of the main window (the pixel projection of its size, moved by whole
// pixels), a string drawn again unchanged draws from a texture of its own that holds its glyphs as they lie on the
// screen: one quad instead of one a glyph, with the same pixels (internal/StringTextures.h). Elsewhere, and for
// text that changes at every frame, strings draw glyph by glyph.
//
// A singleton: the root creates it while it is being built and destroys it right after the console when it shuts
// down. It owns its fonts and the strings' textures; the vertex and index buffers and their declaration are made
// by the first DrawString on the active render system and shared by every font. Drawing needs an active render
// system, and so does loading, which creates the atlas texture.
#pragma once

#include <Orna/OrnaBuffer.h>
#include <Orna/OrnaDeclaration.h>
#include <Orna/OrnaExport.h>
#include <Orna/OrnaSingleton.h>
#include <Orna/OrnaSmartPtr.h>
#include <Orna/OrnaTexture.h>
#include <Orna/OrnaVector2.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Orna {

class CGraphicString;
class CStringTextures;

class ORNA_EXPORT CFontManager : public CSingleton<CFontManager>
{
    friend class CSingleton<CFontManager>;

public:
    CFontManager(const CFontManager&) = delete;
    CFontManager& operator=(const CFontManager&) = delete;

    // Loads the file (found through the media manager's search paths) at a pixel size and registers its atlas
    // under FontName; a font already loaded under that name is replaced, texture included. Raises CLoadingFailed
    // when the file cannot be found or opened as a font, when the font is not scalable or has no horizontal
    // metrics, when a glyph cannot be rendered or FreeType renders it into a damaged bitmap, and when the glyphs
    // do not fit the atlas (an advance over 250 pixels, an image over 256 pixels wide, more than 32768 pixels from
    // its pen, glyphs too high for the atlas, or glyph images that take over 64 MiB together); the fonts then stay
    // as they were. When the render system refuses
    // the atlas texture, the font name is no longer loaded. internal/GlyphAtlas.h makes the atlas.
    void LoadFont(const std::string& FileName, const std::string& FontName, int Size);

    // Releases every font, glyph records, atlas textures and the strings' textures. The shared buffers stay.
    void UnloadFonts();

    // Draws the string through the active render system, in its current matrices, with alpha blending. Leaves
    // blending off, depth writes on and texture unit 0 empty. An empty text draws nothing.
    void DrawString(const CGraphicString& String);

    // Draws the strings of the range (CGraphicString values) as DrawString would, one after the other, with one
    // lock, the text state set once and one draw per run of strings in one font. A string that fails (its font
    // is not loaded) raises after the strings before it are drawn.
    template <class TIterator>
    void DrawStrings(TIterator First, TIterator Last)
    {
        BeginBatch();
        try
        {
            for (; First != Last; ++First)
                DrawString(*First);
        }
        catch (...)
        {
            EndBatch();
            throw;
        }
        EndBatch();
    }

    // The string's width (its widest line) and height in pixels; (0, 0) for an empty text.
    CVector2<int> GetStringPixelSize(const CGraphicString& String);

    // The font's line height in pixels.
    unsigned int GetFontHeight(const std::string& FontName);

    // DrawString, GetStringPixelSize and GetFontHeight raise CLoadingFailed for a font name not loaded.

    // The records of a loaded font, as the manager keeps them, and the vertex of its quads.

    // The part of a glyph's cell that can show anything, in pixels from the cell's top left corner (the pen on
    // the top of the line), with its texture coordinates. Its texels outside are empty, and so are those next to
    // it, which filtering could blend in however the text is scaled. Left equals Right for a glyph that shows
    // nothing.
    struct TGlyphBox
    {
        float Left, Top, Right, Bottom;
        float U0, V0, U1, V1;
    };

    // Where one glyph's cell lies in its atlas; its bottom is V0 plus the font's TexHeight.
    struct TGlyph
    {
        float U0;
        float V0;
        float U1;
        unsigned int Width; // the advance in pixels, also the cell's width
        TGlyphBox Box;
    };

    struct TFont
    {
        CTexture Texture;
        std::unique_ptr<TGlyph[]> Glyphs; // one per entry of the character set, in its order
        const TGlyph* Chars[256];         // by unsigned character code; never null once loaded
        unsigned int Height;              // the line height in pixels
        float TexHeight;                  // Height in texture coordinates
    };

    struct TFontVertex
    {
        float X, Y, Z;
        std::uint32_t Color; // as IRenderSystem::ConvertColor gives it
        float U, V;
    };

private:
    // The most glyphs one string draws.
    static constexpr unsigned int NbCharMax = 512;
    // The quads the ring of the vertex buffer holds; also the most one draw call draws.
    static constexpr unsigned int RingQuads = 4096;

    // Strings of one texture written one after the other, drawn with one call.
    struct TRun
    {
        CTexture Texture;
        unsigned int FirstQuad; // from the start of the ring
        unsigned int Quads;
    };

    CFontManager();
    ~CFontManager();

    // Creates the declaration and the shared buffers.
    void Initialize();
    // Between the two, DrawString only writes the strings' quads; EndBatch draws what was written.
    void BeginBatch();
    void EndBatch();
    const TFont& GetFont(const std::string& FontName) const;
    // Makes the atlas texture under the font's name, then registers the font, replacing one of that name.
    void AddFont(const std::string& FontName, TFont Font, const CImage& Atlas);
    // Where in the locked ring the next `Quads` quads go, locking it (and wrapping it when they do not fit in what
    // is left, after the quads written so far are drawn).
    TFontVertex* ReserveQuads(unsigned int Quads);
    // Unlocks the ring and draws the runs written since the last time.
    void DrawRuns();
    // Writes the quads of the glyphs that show something, the pen starting at (Left, Top), and returns how many
    // there are.
    unsigned int WriteQuads(const std::string& Text, float Left, float Top, const TFont& Font, std::uint32_t Color,
                            TFontVertex* pVertices) const;
    // Writes the string as one quad of its own texture; false when it has none, and then it is to be drawn glyph by
    // glyph.
    bool WriteStringQuad(const CGraphicString& String, const TFont& Font, std::uint32_t Color);
    // Adds quads just written to the runs: to the last run when it draws the same texture.
    void AddRun(const CTexture& Texture, unsigned int Quads);
    // Whether the current matrices put text on whole pixels of the main window.
    bool DrawsOnWholePixels() const;

    std::map<std::string, TFont> m_Fonts;
    CBuffer<TFontVertex> m_VertexBuffer;
    CBuffer<unsigned short> m_IndexBuffer;
    CSmartPtr<IDeclaration> m_Declaration; // null until the buffers exist

    // The ring: quads before m_NextQuad were written since the buffer was last discarded; from m_LockedQuad on it
    // is locked at m_pLocked while m_pLocked is not null.
    unsigned int m_NextQuad = 0;
    unsigned int m_LockedQuad = 0;
    TFontVertex* m_pLocked = nullptr;
    // The runs written and not drawn yet, and whether a batch is open.
    std::vector<TRun> m_Runs;
    bool m_InBatch = false;
    // Whether the strings being drawn may come from their own textures, once known: found at every string drawn
    // alone, and at the first string of a batch for the whole batch.
    bool m_OnWholePixels = false;
    bool m_PlacementKnown = false;
    std::unique_ptr<CStringTextures> m_StringTextures;
    // Where the glyph quads of a string that gets its texture are written, from the pen at the origin.
    std::vector<TFontVertex> m_GlyphQuads;
};

extern template class CSingleton<CFontManager>;

} // namespace Orna
