// CStringTextures: textures that hold whole strings, so that a string drawn again unchanged costs one quad instead
// of one per glyph.
//
// A string's texture holds, texel for pixel, the atlas texels its glyph quads show, laid out as the quads lie from
// the top left corner of the box around them, and empty texels elsewhere. Drawn on whole pixels (WholePixels.h)
// in the same texture state as the atlas, its one quad gives every pixel the fragment the glyph quad over it gives,
// and its empty texels blend nothing where no glyph quad lies: the picture is the same, pixel for pixel. A
// string's quads never overlap one another unless a carriage return takes the pen back over them; such strings
// draw glyph by glyph.
//
// Strings are known by their font name and text, not their position or colour, which the quad carries. A string
// gets its texture the second time it is asked for while its first time is remembered, so that a text changing at
// every frame never makes one. The textures share a budget of texels; when a new one does not fit, textures not
// drawn since the new string was first asked for make room, least recently drawn first. When every texture was
// drawn since, the budget holds fewer strings than are drawn in turn: the new string draws glyph by glyph instead
// of driving the others out.
//
// Owned by the font manager, which forgets a font's textures when the font is loaded again or unloaded. The
// textures are made on the active render system.
#pragma once

#include <Orna/OrnaFontManager.h>
#include <Orna/OrnaImage.h>
#include <Orna/OrnaTexture.h>

#include <cstdint>
#include <list>
#include <string>
#include <unordered_map>

namespace Orna {

class CStringTextures
{
public:
    // Where a string's quad lies from the string's position, and its texture.
    struct TStringTexture
    {
        CFontManager::TGlyphBox Box;
        CTexture Texture;
    };

    using TKey = std::uint64_t;
    static TKey KeyOf(const std::string& FontName, const std::string& Text);

    // The string's texture, now the most recently drawn; null when it has none.
    const TStringTexture* Find(TKey Key, const std::string& FontName, const std::string& Text);
    // Whether a string Find did not know should get its texture now: true the second time, while the first is
    // remembered. Remembers the first time.
    bool IsAskedAgain(TKey Key);
    // Makes the texture of the string whose `Count` glyph quads (pen at the origin) are given, from the atlas they
    // show; null, and the string is refused while it is remembered, when it has no quad, is too large, has quads
    // that overlap, finds no room in the budget or the render system refuses the texture.
    const TStringTexture* Make(TKey Key, const std::string& FontName, const std::string& Text,
                               const CFontManager::TFontVertex* pQuads, unsigned int Count, const CImage& Atlas);

    // Drops the textures of the font.
    void Forget(const std::string& FontName);
    void Clear();

private:
    struct TEntry
    {
        TKey Key;
        std::string FontName;
        std::string Text;
        TStringTexture String;
        std::size_t Texels;
        std::uint64_t LastDrawn;
    };

    // A string asked for without a texture: when, by the clock, last and the time before (0 the first time). A
    // refused string stays refused while it is remembered.
    struct TSighting
    {
        TKey Key = 0;
        std::uint64_t Time = 0;
        std::uint64_t Previous = 0;
        bool Refused = false;
    };

    static constexpr std::size_t SIGHTINGS = 1024;

    TSighting& SightingOf(TKey Key);
    // Drops textures drawn before `Since`, least recently drawn first, until `Texels` more fit in the budget.
    bool MakeRoom(std::size_t Texels, std::uint64_t Since);
    void Erase(std::list<TEntry>::iterator Entry);
    void Refuse(TKey Key);

    // Most recently drawn first.
    std::list<TEntry> m_Entries;
    std::unordered_map<TKey, std::list<TEntry>::iterator> m_Index;
    TSighting m_Sightings[SIGHTINGS];
    std::size_t m_Texels = 0;
    // Counts the strings asked for.
    std::uint64_t m_Clock = 0;
};

} // namespace Orna
