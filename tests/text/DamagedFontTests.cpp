// Fonts whose glyphs the atlas cannot show, made from DejaVu Sans in memory: their glyphs are refused before
// FreeType renders them, so that a damaged font cannot have it allocate a bitmap of any size it likes.
#include "FreeTypeStandIns.h"
#include "OrnaTestFailures.h"
#include "OrnaTextTest.h"
#include "TrueTypeFont.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Orna;

namespace {

// The offset of numberOfHMetrics in 'hhea'.
const std::size_t HHEA_METRIC_COUNT = 34;

// DejaVu Sans with no advance and no glyph but glyph 0, the default glyph, which is the rectangle (font units, 2048
// an em) where its coordinates say (its left side bearing is its left): every other glyph of the character set is
// empty and takes no room. With EveryGlyph, every glyph is that rectangle.
std::string FontOfRectangles(int XMin, int YMin, int XMax, int YMax, bool EveryGlyph = false)
{
    Tests::CTrueTypeFont font(Tests::ReadFile(Tests::DEJAVU_SANS));
    const std::string rectangle = Tests::RectangleGlyph(XMin, YMin, XMax, YMax);
    std::vector<std::string> glyphs(font.GlyphCount(), EveryGlyph ? rectangle : std::string());
    glyphs[0] = rectangle;
    font.SetGlyphs(glyphs);
    std::string& metrics = font.Table("hmtx");
    for (std::uint32_t glyph = 0, count = Tests::ReadBigEndian(font.Table("hhea"), HHEA_METRIC_COUNT, 2); glyph < count;
         ++glyph)
        Tests::WriteBigEndian(metrics, 4 * glyph, 2, 0);
    Tests::WriteBigEndian(metrics, 2, 2, static_cast<std::uint16_t>(XMin));
    return font.File();
}

class DamagedFont : public Tests::CTextTest
{
};

} // namespace

TEST_F(DamagedFont, GlyphsLargerOrFurtherThanTheAtlasShowsAreRefusedWithoutBeingRendered)
{
    const std::string tooWide =
        "A glyph of this font size is too wide for the font texture (its image is over 256 pixels wide)";
    const std::string tooFar =
        "A glyph of this font size lies too far from its pen for the font texture (over 32768 pixels)";
    const struct
    {
        const char* Glyph;
        int XMin, YMin, XMax, YMax;
        int Size;
        std::string Reason; // empty: the font loads
    } cases[] = {
        {"256 pixels wide", 0, 0, 2048, 1024, 256, ""},
        {"257 pixels wide", 0, 0, 2048, 1024, 257, tooWide},
        {"29297 pixels square", 0, 0, 30000, 30000, 2000, tooWide},
        {"34180 pixels high", 0, -32000, 100, 68000, 700,
         "The glyphs of this font size are too high for the font texture"},
        {"33692 pixels right of its pen", 30000, 0, 30100, 100, 2300, tooFar},
        {"35825 pixels below the baseline", 0, -32000, 100, -31900, 2300, tooFar},
    };
    Fonts().LoadFont(Tests::DEJAVU_SANS, "Font", 14);
    const unsigned int height = Fonts().GetFontHeight("Font");
    for (const auto& c : cases)
    {
        Tests::WriteFile("damaged.ttf", FontOfRectangles(c.XMin, c.YMin, c.XMax, c.YMax));
        Tests::ForgetRenderedOutlines();
        if (c.Reason.empty())
        {
            Fonts().LoadFont("damaged.ttf", "Damaged", c.Size);
            continue;
        }
        const std::string message = Tests::FailureMessage<CLoadingFailed>(
            [&c] { CFontManager::Instance().LoadFont("damaged.ttf", "Font", c.Size); });
        EXPECT_EQ(0u, message.find("EXCEPTION CLoadingFailed in CFontManager::LoadFont\nError in the load of "
                                   "'damaged.ttf'\n" +
                                   c.Reason + "\nFile: 'OrnaFontManager' Line: "))
            << c.Glyph << ": " << message;
        EXPECT_LE(Tests::LargestRenderedOutline().Width, 256) << c.Glyph;
        EXPECT_LE(Tests::LargestRenderedOutline().Rows, 32768) << c.Glyph;
        EXPECT_EQ(height, Fonts().GetFontHeight("Font")) << c.Glyph;
    }
    // The glyph of 256 pixels was drawn: its rows make the line.
    EXPECT_EQ(128u, Fonts().GetFontHeight("Damaged"));
}

TEST_F(DamagedFont, GlyphImagesThatTogetherTakeOver64MiBAreRefusedAsTheyAreRendered)
{
    // Every glyph about 250 pixels wide and 3 750 high, over 900 KB an image: each fits the atlas, and in a row of
    // cells with no advance they would all fit it together; their images would take over 85 MB until the layout.
    Tests::WriteFile("damaged.ttf", FontOfRectangles(0, 0, 2000, 30000, true));
    const std::string message =
        Tests::FailureMessage<CLoadingFailed>([] { CFontManager::Instance().LoadFont("damaged.ttf", "Font", 256); });
    EXPECT_NE(std::string::npos, message.find("\nThe glyphs of this font size are too large for the font texture "
                                              "(their images take over 64 MiB)\n"))
        << message;
}
