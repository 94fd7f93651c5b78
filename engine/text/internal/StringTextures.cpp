#include "StringTextures.h"

#include <Orna/OrnaException.h>
#include <Orna/OrnaPixelUtils.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace Orna {

namespace {

// Every render system takes textures of this side.
const int MAX_SIDE = 2048;
// 4 MiB of two-byte texels: some 60 lines of 80 characters at the samples' 14 pixels.
const std::size_t MAX_TEXELS = std::size_t(1) << 21;

int PowerOfTwoAbove(int side)
{
    int power = 1;
    while (power < side)
        power *= 2;
    return power;
}

// A rectangle of texels or pixels.
struct TRect
{
    int Left, Top, Right, Bottom;
};

// A glyph quad's corners: top left first, bottom right last.
TRect PixelsOf(const CFontManager::TFontVertex* pQuad)
{
    return {static_cast<int>(pQuad[0].X), static_cast<int>(pQuad[0].Y), static_cast<int>(pQuad[3].X),
            static_cast<int>(pQuad[3].Y)};
}

CVector2<int> TexelOf(float U, float V, const CVector2<int>& Size)
{
    return CVector2<int>(static_cast<int>(std::lround(U * static_cast<float>(Size.x))),
                         static_cast<int>(std::lround(V * static_cast<float>(Size.y))));
}

TRect BoxAround(const CFontManager::TFontVertex* pQuads, unsigned int Count)
{
    TRect box = PixelsOf(pQuads);
    for (unsigned int quad = 1; quad < Count; ++quad)
    {
        const TRect pixels = PixelsOf(pQuads + 4 * quad);
        box = {std::min(box.Left, pixels.Left), std::min(box.Top, pixels.Top), std::max(box.Right, pixels.Right),
               std::max(box.Bottom, pixels.Bottom)};
    }
    return box;
}

// An image of texels of the atlas's format, rows top first.
struct TTexels
{
    CVector2<int> Size;
    std::size_t TexelBytes = 0;
    std::vector<unsigned char> Bytes;

    static TTexels Blank(const CVector2<int>& Size, std::size_t TexelBytes)
    {
        return {Size, TexelBytes, std::vector<unsigned char>(static_cast<std::size_t>(Size.x) * Size.y * TexelBytes)};
    }

    std::size_t Count() const { return static_cast<std::size_t>(Size.x) * Size.y; }

    unsigned char* Row(int y, int x = 0) { return &Bytes[Offset(x, y)]; }
    const unsigned char* Row(int y, int x = 0) const { return &Bytes[Offset(x, y)]; }

    std::size_t Offset(int x, int y) const
    {
        return (static_cast<std::size_t>(y) * Size.x + static_cast<std::size_t>(x)) * TexelBytes;
    }
};

// Copies each quad's atlas texels to where the quad lies in the box; false when two quads share a pixel.
bool LayOut(const CFontManager::TFontVertex* pQuads, unsigned int Count, const CImage& Atlas, const TRect& Box,
            TTexels& Texels)
{
    const std::size_t atlasRow = static_cast<std::size_t>(Atlas.GetSize().x) * Texels.TexelBytes;
    std::vector<unsigned char> taken(static_cast<std::size_t>(Texels.Size.x) * Texels.Size.y, 0);
    for (unsigned int quad = 0; quad < Count; ++quad)
    {
        const CFontManager::TFontVertex* pQuad = pQuads + 4 * quad;
        const TRect pixels = PixelsOf(pQuad);
        const CVector2<int> source = TexelOf(pQuad[0].U, pQuad[0].V, Atlas.GetSize());
        const int width = pixels.Right - pixels.Left;
        for (int row = 0; row < pixels.Bottom - pixels.Top; ++row)
        {
            const int y = pixels.Top - Box.Top + row, x = pixels.Left - Box.Left;
            unsigned char* pTaken = &taken[static_cast<std::size_t>(y) * Texels.Size.x + static_cast<std::size_t>(x)];
            if (std::find(pTaken, pTaken + width, 1) != pTaken + width)
                return false;
            std::fill(pTaken, pTaken + width, 1);
            std::memcpy(Texels.Row(y, x),
                        Atlas.GetData() + static_cast<std::size_t>(source.y + row) * atlasRow +
                            static_cast<std::size_t>(source.x) * Texels.TexelBytes,
                        static_cast<std::size_t>(width) * Texels.TexelBytes);
        }
    }
    return true;
}

// The smallest rectangle outside which every texel is empty (all its bytes 0): its pixels need no quad, for an
// empty texel blends nothing. Left equals Right when every texel is empty.
TRect ShownPart(const TTexels& Texels)
{
    TRect shown = {Texels.Size.x, Texels.Size.y, 0, 0};
    for (int y = 0; y < Texels.Size.y; ++y)
    {
        const unsigned char* pRow = Texels.Row(y);
        for (int x = 0; x < Texels.Size.x; ++x)
        {
            const unsigned char* pTexel = pRow + static_cast<std::size_t>(x) * Texels.TexelBytes;
            if (std::all_of(pTexel, pTexel + Texels.TexelBytes, [](unsigned char byte) { return byte == 0; }))
                continue;
            shown = {std::min(shown.Left, x), std::min(shown.Top, y), std::max(shown.Right, x + 1),
                     std::max(shown.Bottom, y + 1)};
        }
    }
    return shown.Left < shown.Right ? shown : TRect{0, 0, 0, 0};
}

// The part of the texels, from the top left corner of a texture of sides that are powers of two.
TTexels Crop(const TTexels& Texels, const TRect& Part)
{
    TTexels cropped =
        TTexels::Blank(CVector2<int>(PowerOfTwoAbove(Part.Right - Part.Left), PowerOfTwoAbove(Part.Bottom - Part.Top)),
                       Texels.TexelBytes);
    for (int y = Part.Top; y < Part.Bottom; ++y)
        std::memcpy(cropped.Row(y - Part.Top), Texels.Row(y, Part.Left),
                    static_cast<std::size_t>(Part.Right - Part.Left) * Texels.TexelBytes);
    return cropped;
}

// The texels of the string whose glyph quads are given, in a texture of sides that are powers of two, and where
// its quad lies with its texture coordinates; false when it shows nothing, is larger than a texture can be or has
// quads that overlap.
bool LayOutString(const CFontManager::TFontVertex* pQuads, unsigned int Count, const CImage& Atlas, TTexels& Texels,
                  CFontManager::TGlyphBox& Box)
{
    if (Count == 0)
        return false;
    const TRect box = BoxAround(pQuads, Count);
    const CVector2<int> size(box.Right - box.Left, box.Bottom - box.Top);
    if (size.x > MAX_SIDE || size.y > MAX_SIDE)
        return false;
    TTexels laidOut = TTexels::Blank(size, GetBytesPerPixel(Atlas.GetFormat()));
    if (!LayOut(pQuads, Count, Atlas, box, laidOut))
        return false;
    const TRect shown = ShownPart(laidOut);
    if (shown.Left == shown.Right)
        return false;
    Texels = Crop(laidOut, shown);
    Box = {static_cast<float>(box.Left + shown.Left),
           static_cast<float>(box.Top + shown.Top),
           static_cast<float>(box.Left + shown.Right),
           static_cast<float>(box.Top + shown.Bottom),
           0,
           0,
           static_cast<float>(shown.Right - shown.Left) / static_cast<float>(Texels.Size.x),
           static_cast<float>(shown.Bottom - shown.Top) / static_cast<float>(Texels.Size.y)};
    return true;
}

// False when the render system refuses the texture; the failure is logged, and the string draws glyph by glyph.
bool Upload(const TTexels& Texels, TPixelFormat Format, CTexture& Texture)
{
    try
    {
        Texture.CreateFromImage(CImage(Texels.Size, Format, Texels.Bytes.data()), Format, TEX_NOMIPMAP | TEX_NEAREST,
                                "");
    }
    catch (const CException&)
    {
        return false;
    }
    return true;
}

} // namespace

CStringTextures::TKey CStringTextures::KeyOf(const std::string& FontName, const std::string& Text)
{
    // FNV-1a over the font name, a separator and the text.
    TKey key = 14695981039346656037ull;
    const auto add = [&key](unsigned char byte) { key = (key ^ byte) * 1099511628211ull; };
    for (unsigned char byte : FontName)
        add(byte);
    add(0);
    for (unsigned char byte : Text)
        add(byte);
    return key;
}

const CStringTextures::TStringTexture* CStringTextures::Find(TKey Key, const std::string& FontName,
                                                             const std::string& Text)
{
    ++m_Clock;
    const auto found = m_Index.find(Key);
    if (found == m_Index.end() || found->second->FontName != FontName || found->second->Text != Text)
        return nullptr;
    found->second->LastDrawn = m_Clock;
    m_Entries.splice(m_Entries.begin(), m_Entries, found->second);
    return &found->second->String;
}

bool CStringTextures::IsAskedAgain(TKey Key)
{
    TSighting& sighting = SightingOf(Key);
    if (sighting.Key != Key || sighting.Time == 0)
    {
        sighting = {Key, m_Clock, 0, false};
        return false;
    }
    sighting.Previous = sighting.Time;
    sighting.Time = m_Clock;
    return !sighting.Refused;
}

const CStringTextures::TStringTexture* CStringTextures::Make(TKey Key, const std::string& FontName,
                                                             const std::string& Text,
                                                             const CFontManager::TFontVertex* pQuads,
                                                             unsigned int Count, const CImage& Atlas)
{
    const auto known = m_Index.find(Key);
    if (known != m_Index.end())
        Erase(known->second);
    TTexels texels;
    TStringTexture string;
    if (!LayOutString(pQuads, Count, Atlas, texels, string.Box) ||
        !MakeRoom(texels.Count(), SightingOf(Key).Previous) || !Upload(texels, Atlas.GetFormat(), string.Texture))
    {
        Refuse(Key);
        return nullptr;
    }
    m_Entries.push_front({Key, FontName, Text, std::move(string), texels.Count(), m_Clock});
    m_Index[Key] = m_Entries.begin();
    m_Texels += texels.Count();
    return &m_Entries.front().String;
}

void CStringTextures::Forget(const std::string& FontName)
{
    for (auto entry = m_Entries.begin(); entry != m_Entries.end();)
    {
        const auto next = std::next(entry);
        if (entry->FontName == FontName)
            Erase(entry);
        entry = next;
    }
    std::fill(std::begin(m_Sightings), std::end(m_Sightings), TSighting());
}

void CStringTextures::Clear()
{
    m_Entries.clear();
    m_Index.clear();
    m_Texels = 0;
    std::fill(std::begin(m_Sightings), std::end(m_Sightings), TSighting());
}

CStringTextures::TSighting& CStringTextures::SightingOf(TKey Key)
{
    return m_Sightings[Key % SIGHTINGS];
}

bool CStringTextures::MakeRoom(std::size_t Texels, std::uint64_t Since)
{
    if (Texels > MAX_TEXELS)
        return false;
    while (m_Texels + Texels > MAX_TEXELS)
    {
        if (m_Entries.back().LastDrawn >= Since)
            return false;
        Erase(std::prev(m_Entries.end()));
    }
    return true;
}

void CStringTextures::Erase(std::list<TEntry>::iterator Entry)
{
    m_Texels -= Entry->Texels;
    m_Index.erase(Entry->Key);
    m_Entries.erase(Entry);
}

void CStringTextures::Refuse(TKey Key)
{
    SightingOf(Key).Refused = true;
}

} // namespace Orna
