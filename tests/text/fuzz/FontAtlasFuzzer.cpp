// libFuzzer target: any bytes after the first as a font file, made into the glyph atlas of the character set at the
// pixel size of the first byte. FreeType and the atlas maker must refuse the file, or deliver an atlas whose cells
// and glyph boxes lie inside it, without reading or writing out of bounds or allocating without limit.
#include "internal/GlyphAtlas.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace {

const int MAX_ADVANCE = 250;
const int MAX_ATLAS_HEIGHT = 32768;
// Far below a texel of the tallest atlas.
const float TOLERANCE = 1e-6f;

bool Within(float Low, float Value, float High)
{
    return Value >= Low - TOLERANCE && Value <= High + TOLERANCE;
}

bool IsPowerOfTwo(int Value)
{
    return Value > 0 && (Value & (Value - 1)) == 0;
}

// The cell inside the atlas and the box inside the cell, in pixels and in texture coordinates.
bool GlyphLiesInside(const Orna::CFontManager::TGlyph& Glyph, const Orna::TGlyphAtlas& Atlas)
{
    const Orna::CFontManager::TGlyphBox& box = Glyph.Box;
    const float texHeight = static_cast<float>(Atlas.Height) / static_cast<float>(Atlas.TextureHeight);
    const float width = static_cast<float>(Glyph.Width), height = static_cast<float>(Atlas.Height);
    const bool cell = Glyph.Width <= MAX_ADVANCE && Within(0, Glyph.U0, Glyph.U1) && Within(Glyph.U0, Glyph.U1, 1) &&
                      Within(0, Glyph.V0, 1 - texHeight) &&
                      std::fabs((Glyph.U1 - Glyph.U0) * Orna::FONT_ATLAS_WIDTH - width) < 1e-3f;
    if (box.Left == box.Right)
        return cell;
    return cell && Within(0, box.Left, box.Right) && Within(box.Left, box.Right, width) &&
           Within(0, box.Top, box.Bottom) && Within(box.Top, box.Bottom, height) && Within(Glyph.U0, box.U0, box.U1) &&
           Within(box.U0, box.U1, Glyph.U1) && Within(Glyph.V0, box.V0, box.V1) &&
           Within(box.V0, box.V1, Glyph.V0 + texHeight);
}

bool LiesInside(const Orna::TGlyphAtlas& Atlas)
{
    if (!IsPowerOfTwo(Atlas.TextureHeight) || Atlas.TextureHeight < 16 || Atlas.TextureHeight > MAX_ATLAS_HEIGHT ||
        Atlas.Height > static_cast<unsigned int>(Atlas.TextureHeight) ||
        Atlas.Coverage.size() != static_cast<std::size_t>(Orna::FONT_ATLAS_WIDTH) * Atlas.TextureHeight ||
        Atlas.Glyphs.size() != Orna::FONT_CHARACTER_COUNT)
        return false;
    for (const Orna::CFontManager::TGlyph& glyph : Atlas.Glyphs)
        if (!GlyphLiesInside(glyph, Atlas))
            return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::vector<unsigned char> file(data + 1, data + size);
    try
    {
        if (!LiesInside(Orna::MakeGlyphAtlas(file, data[0])))
            std::abort();
    }
    catch (const Orna::CBadFontFile&)
    {
    }
    return 0;
}
