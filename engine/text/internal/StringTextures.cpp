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

// Copies each quad's atlas texels to where the quad lies in the box, in an image `Size` texels large of the
// atlas's format; false when two quads share a pixel.
bool LayOut(const CFontManager::TFontVertex* pQuads, unsigned int Count, const CImage& Atlas, const TRect& Box,
            const CVector2<int>& Size, std::vector<unsigned char>& Texels)
{
    const std::size_t texel = GetBytesPerPixel(Atlas.GetFormat());
    const std::size_t atlasRow = static_cast<std::size_t>(Atlas.GetSize().x) * texel;
    Texels.assign(static_cast<std::size_t>(Size.x) * Size.y * texel, 0);
    std::vector<unsigned char> taken(static_cast<std::size_t>(Size.x) * Size.y, 0);
    for (unsigned int quad = 0; quad < Count; ++quad)
    {
        const CFontManager::TFontVertex* pQuad = pQuads + 4 * quad;
        const TRect pixels = PixelsOf(pQuad);
        const CVector2<int> source = TexelOf(pQuad[0].U, pQuad[0].V, Atlas.GetSize());
        const int width = pixels.Right - pixels.Left;
        for (int row = 0; row < pixels.Bottom - pixels.Top; ++row)
        {
            const std::size_t target = static_cast<std::size_t>(pixels.Top - Box.Top + row) * Size.x +
                                       static_cast<std::size_t>(pixels.Left - Box.Left);
            unsigned char* pTaken = &taken[target];
            if (std::find(pTaken, pTaken + width, 1) != pTaken + width)
                return false;
            std::fill(pTaken, pTaken + width, 1);
            std::memcpy(&Texels[target * texel], Atlas.GetData() + (source.y + row) * atlasRow + source.x * texel,
                        static_cast<std::size_t>(width) * texel);
        }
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
    if (Count == 0)
        return nullptr;
    const TRect box = BoxAround(pQuads, Count);
    const CVector2<int> size(PowerOfTwoAbove(box.Right - box.Left), PowerOfTwoAbove(box.Bottom - box.Top));
    const std::size_t texels = static_cast<std::size_t>(size.x) * size.y;
    const auto known = m_Index.find(Key);
    if (known != m_Index.end())
        Erase(known->second);
    std::vector<unsigned char> image;
    if (size.x > MAX_SIDE || size.y > MAX_SIDE || !MakeRoom(texels, SightingOf(Key).Previous) ||
        !LayOut(pQuads, Count, Atlas, box, size, image))
    {
        Refuse(Key);
        return nullptr;
    }
    TStringTexture string{{static_cast<float>(box.Left), static_cast<float>(box.Top), static_cast<float>(box.Right),
                           static_cast<float>(box.Bottom), 0, 0,
                           static_cast<float>(box.Right - box.Left) / static_cast<float>(size.x),
                           static_cast<float>(box.Bottom - box.Top) / static_cast<float>(size.y)},
                          CTexture()};
    try
    {
        string.Texture.CreateFromImage(CImage(size, Atlas.GetFormat(), image.data()), Atlas.GetFormat(),
                                       TEX_NOMIPMAP | TEX_NEAREST, "");
    }
    catch (const CException&)
    {
        // The failure is logged; the string draws glyph by glyph.
        Refuse(Key);
        return nullptr;
    }
    m_Entries.push_front({Key, FontName, Text, std::move(string), texels, m_Clock});
    m_Index[Key] = m_Entries.begin();
    m_Texels += texels;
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
