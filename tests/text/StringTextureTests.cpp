// Strings drawn again unchanged on whole pixels of the main window, on the recording render system: one quad of a
// texture of their own that holds what their glyph quads showed, where those quads lay; everywhere else, and for
// strings that change, overlap themselves or are too large, glyph quads from the atlas as before.
#include "OrnaTextTest.h"

#include <Orna/OrnaTexture.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

using namespace Orna;
using Tests::CTextTest;
using Tests::DEJAVU_SANS;
using Tests::TQuad;

namespace {

const unsigned int WIDTH = 640;
const unsigned int HEIGHT = 480;

// One text draw call: the texture it drew from and its quads.
struct TStringDraw
{
    const ITextureBase* pTexture;
    std::vector<TQuad> Quads;
};

bool IsPowerOfTwo(int side)
{
    return side > 0 && (side & (side - 1)) == 0;
}

class StringTextures : public CTextTest
{
protected:
    StringTextures()
    {
        m_RenderSystem.CreateRenderWindow("Text", WIDTH, HEIGHT, 32, false);
        m_RenderSystem.LoadMatrix(MAT_PROJECTION, CMatrix4::MakePixelProjection(WIDTH, HEIGHT));
        m_RenderSystem.LoadMatrix(MAT_MODELVIEW, CMatrix4());
        Fonts().LoadFont(DEJAVU_SANS, "Font", 14);
        m_RenderSystem.TakeCalls();
    }

    // The atlas texture of a loaded font, shared through its registered name.
    CTexture Atlas(const std::string& font)
    {
        CTexture atlas;
        atlas.CreateFromImage(CImage(), PXF_A8L8, 0, font);
        return atlas;
    }

    // Draws the string alone, which is one draw call.
    TStringDraw DrawOnce(const CGraphicString& string)
    {
        m_RenderSystem.TakeDraws();
        string.Draw();
        const std::vector<Tests::TIndexedDraw> draws = m_RenderSystem.TakeDraws();
        EXPECT_EQ(1u, draws.size()) << string.Text;
        return draws.empty() ? TStringDraw{nullptr, {}}
                             : TStringDraw{draws[0].pTexture, Tests::Quads(Tests::TextVertices(draws[0]))};
    }

    // Draws the string and says whether it drew from a texture of its own rather than from its font's atlas.
    bool DrawsFromItsOwnTexture(const CGraphicString& string)
    {
        const TStringDraw draw = DrawOnce(string);
        return draw.pTexture != Atlas(string.Font).GetTexture();
    }

    // Since the last call.
    int TexturesMade()
    {
        int made = 0;
        for (const std::string& call : m_RenderSystem.TakeCalls())
            made += call.rfind("CreateTexture(", 0) == 0;
        return made;
    }

    // The string texture holds, texel for pixel from its quad's top left corner, the atlas texels each glyph quad
    // showed, and empty texels where no glyph quad lay.
    void ExpectHoldsTheGlyphs(const TStringDraw& string, const std::vector<TQuad>& glyphs, const CImage& atlas)
    {
        ASSERT_EQ(1u, string.Quads.size());
        const TQuad& quad = string.Quads[0];
        const CImage& texels = Tests::CRecordingRenderSystem::TexelsOf(string.pTexture);
        const CVector2<int> size = texels.GetSize();
        EXPECT_TRUE(IsPowerOfTwo(size.x) && IsPowerOfTwo(size.y)) << size.x << " x " << size.y;
        EXPECT_EQ(0.0f, quad.U0);
        EXPECT_EQ(0.0f, quad.V0);
        EXPECT_EQ((quad.Right - quad.Left) / static_cast<float>(size.x), quad.U1);
        EXPECT_EQ((quad.Bottom - quad.Top) / static_cast<float>(size.y), quad.V1);

        int differing = 0, shown = 0;
        std::ostringstream first;
        for (int y = 0; y < size.y; ++y)
        {
            for (int x = 0; x < size.x; ++x)
            {
                const float pixelX = quad.Left + static_cast<float>(x), pixelY = quad.Top + static_cast<float>(y);
                CColor expected(0, 0, 0, 0);
                for (const TQuad& glyph : glyphs)
                {
                    if (pixelX < glyph.Left || pixelX >= glyph.Right || pixelY < glyph.Top || pixelY >= glyph.Bottom)
                        continue;
                    const int atlasX = static_cast<int>(
                        std::lround(glyph.U0 * static_cast<float>(atlas.GetSize().x) + pixelX - glyph.Left));
                    const int atlasY = static_cast<int>(
                        std::lround(glyph.V0 * static_cast<float>(atlas.GetSize().y) + pixelY - glyph.Top));
                    expected = atlas.GetPixel(atlasX, atlasY);
                }
                shown += expected.GetAlpha() != 0;
                if (texels.GetPixel(x, y) == expected)
                    continue;
                if (differing++ == 0)
                    first << "first at texel (" << x << ", " << y << ")";
            }
        }
        EXPECT_EQ(0, differing) << first.str();
        EXPECT_GT(shown, 0);
    }
};

} // namespace

TEST_F(StringTextures, AStringDrawnAgainIsOneQuadOfATextureHoldingWhatItsGlyphQuadsShowed)
{
    CGraphicString text(CVector2<int>(5, 7), "Hi there,\n\tworld!", CColor(10, 20, 30), "Font");
    const TStringDraw glyphs = DrawOnce(text);
    EXPECT_EQ(Atlas("Font").GetTexture(), glyphs.pTexture);
    ASSERT_EQ(14u, glyphs.Quads.size());
    EXPECT_EQ(0, TexturesMade());

    const TStringDraw again = DrawOnce(text);
    EXPECT_EQ(1, TexturesMade());
    ExpectHoldsTheGlyphs(again, glyphs.Quads, Atlas("Font").GetPixels());
    EXPECT_EQ(glyphs.Quads[0].Color, again.Quads[0].Color);

    // Position and colour are the quad's: the texture serves the string wherever it goes, in any colour.
    text.Position = CVector2<int>(-20, 300);
    text.Color = CColor(200, 100, 0, 128);
    const TStringDraw moved = DrawOnce(text);
    EXPECT_EQ(0, TexturesMade());
    EXPECT_EQ(again.pTexture, moved.pTexture);
    ASSERT_EQ(1u, moved.Quads.size());
    EXPECT_EQ(again.Quads[0].Left - 25, moved.Quads[0].Left);
    EXPECT_EQ(again.Quads[0].Top + 293, moved.Quads[0].Top);
    EXPECT_EQ(static_cast<std::uint32_t>(m_RenderSystem.ConvertColor(text.Color)), moved.Quads[0].Color);

    // The same text in another font is another string.
    Fonts().LoadFont(DEJAVU_SANS, "Big", 30);
    TexturesMade();
    text.Font = "Big";
    const TStringDraw big = DrawOnce(text);
    EXPECT_EQ(Atlas("Big").GetTexture(), big.pTexture);
    ExpectHoldsTheGlyphs(DrawOnce(text), big.Quads, Atlas("Big").GetPixels());
    EXPECT_EQ(1, TexturesMade());
}

TEST_F(StringTextures, OnlyStringsOnWholePixelsOfTheMainWindowDrawFromTheirTextures)
{
    const CMatrix4 pixels = CMatrix4::MakePixelProjection(WIDTH, HEIGHT);
    const struct
    {
        const char* Name;
        CMatrix4 ModelView;
        CMatrix4 Projection;
        bool OwnTexture;
    } cases[] = {
        {"the window's pixel projection", CMatrix4(), pixels, true},
        {"moved by whole pixels", CMatrix4::MakeTranslation(12, -7, 3), pixels, true},
        {"moved by part of a pixel", CMatrix4::MakeTranslation(0.5f, 0, 0), pixels, false},
        {"moved down by part of a pixel", CMatrix4::MakeTranslation(0, 0.25f, 0), pixels, false},
        {"scaled", CMatrix4::MakeScaling(2, 2, 1), pixels, false},
        {"squashed as the console drops down", CMatrix4::MakeScaling(1, 0.5f, 1), pixels, false},
        {"rotated", CMatrix4::MakeRotationZ(0.5f), pixels, false},
        {"with y growing upwards", CMatrix4::MakeScaling(1, -1, 1), pixels, false},
        {"the pixel projection of another size", CMatrix4(), CMatrix4::MakePixelProjection(WIDTH / 2, HEIGHT), false},
        {"in perspective", CMatrix4(), CMatrix4::MakePerspective(1.5f, 4.0f / 3, 1, 100), false},
    };
    int number = 0;
    for (const auto& c : cases)
    {
        m_RenderSystem.LoadMatrix(MAT_MODELVIEW, c.ModelView);
        m_RenderSystem.LoadMatrix(MAT_PROJECTION, c.Projection);
        const CGraphicString text(CVector2<int>(30, 40), "Case " + std::to_string(number++), CColor(), "Font");
        EXPECT_FALSE(DrawsFromItsOwnTexture(text)) << c.Name << ", drawn the first time";
        EXPECT_EQ(c.OwnTexture, DrawsFromItsOwnTexture(text)) << c.Name;
        EXPECT_EQ(c.OwnTexture, DrawsFromItsOwnTexture(text)) << c.Name << ", drawn a third time";
    }
}

TEST_F(StringTextures, StringsThatChangeOverlapThemselvesOrAreTooWideDrawGlyphByGlyph)
{
    const struct
    {
        const char* Name;
        std::function<std::string(int)> Text;
    } cases[] = {
        {"a text that changes at every draw", [](int draw) { return "Frame " + std::to_string(draw); }},
        {"glyphs a carriage return draws over others", [](int) { return std::string("ab\rab"); }},
        {"wider than a texture can be", [](int) { return std::string(300, 'W'); }},
    };
    for (const auto& c : cases)
    {
        for (int draw = 0; draw < 3; ++draw)
            EXPECT_FALSE(DrawsFromItsOwnTexture(CGraphicString(CVector2<int>(0, 0), c.Text(draw), CColor(), "Font")))
                << c.Name << ", draw " << draw;
        EXPECT_EQ(0, TexturesMade()) << c.Name;
    }
}

TEST_F(StringTextures, AFontLoadedAgainOrUnloadedTakesItsStringsTexturesAlong)
{
    const struct
    {
        const char* Name;
        std::function<void()> Change;
    } cases[] = {
        {"loaded again at another size", [this] { Fonts().LoadFont(DEJAVU_SANS, "Font", 30); }},
        {"unloaded and loaded again",
         [this] {
             Fonts().UnloadFonts();
             Fonts().LoadFont(DEJAVU_SANS, "Font", 14);
         }},
    };
    const CGraphicString text(CVector2<int>(10, 10), "Greetings", CColor(), "Font");
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.Name);
        DrawOnce(text);
        ASSERT_TRUE(DrawsFromItsOwnTexture(text));
        c.Change();
        const TStringDraw glyphs = DrawOnce(text);
        EXPECT_EQ(Atlas("Font").GetTexture(), glyphs.pTexture);
        TexturesMade();
        ExpectHoldsTheGlyphs(DrawOnce(text), glyphs.Quads, Atlas("Font").GetPixels());
        EXPECT_EQ(1, TexturesMade());
    }
}

TEST_F(StringTextures, MoreStringsInTurnThanTheTexturesHoldKeepTheTexturesTheyHaveUntilTheyAreNoLongerDrawn)
{
    // 200 lines of some 900 pixels take 200 textures of 1024 x 32 texels, more than the 4 MiB the textures share.
    std::vector<CGraphicString> lines;
    for (int line = 0; line < 200; ++line)
        lines.emplace_back(CVector2<int>(0, line), std::string(60, 'W') + std::to_string(line), CColor(), "Font");
    const auto drawnFromTextures = [this](const std::vector<CGraphicString>& strings) {
        int fromTextures = 0;
        for (const CGraphicString& string : strings)
            fromTextures += DrawsFromItsOwnTexture(string);
        return fromTextures;
    };
    EXPECT_EQ(0, drawnFromTextures(lines));
    const int kept = drawnFromTextures(lines);
    EXPECT_GT(kept, 0);
    EXPECT_LT(kept, 200);
    const int made = TexturesMade();
    EXPECT_EQ(kept, made);
    // Lines that found no room do not drive the others out at every turn.
    EXPECT_EQ(kept, drawnFromTextures(lines));
    EXPECT_EQ(0, TexturesMade());

    // Once the lines are no longer drawn, new ones take their room.
    const std::vector<CGraphicString> others(lines.begin(), lines.begin() + 20);
    std::vector<CGraphicString> renamed;
    for (CGraphicString other : others)
    {
        other.Text += " again";
        renamed.push_back(other);
    }
    EXPECT_EQ(0, drawnFromTextures(renamed));
    EXPECT_EQ(20, drawnFromTextures(renamed));
    EXPECT_EQ(20, TexturesMade());
}
