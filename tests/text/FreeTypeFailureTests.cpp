// FreeType failing or rendering damaged bitmaps, through the test program's stand-ins for its functions: what no
// font can make FreeType do, and the font manager still must not trust.
#include "FreeTypeStandIns.h"
#include "OrnaTestFailures.h"
#include "OrnaTextTest.h"

#include <gtest/gtest.h>

#include <string>

using namespace Orna;

namespace {

class FreeTypeFailure : public Tests::CTextTest
{
protected:
    ~FreeTypeFailure() override
    {
        // The switches are globals and outlive the test, so both are cleared here; otherwise the
        // next test in the same process would still get failing or damaged glyphs.
        Tests::FailFreeTypeInit(false);
        Tests::DamageRenderedGlyphs(nullptr);
    }

    // The message of the refusal of DejaVu Sans at 14 pixels; the font loaded earlier under the same name stays.
    std::string LoadRefusal()
    {
        const unsigned int height = Fonts().GetFontHeight("Font");
        const std::string message =
            Tests::FailureMessage<CLoadingFailed>([this] { Fonts().LoadFont(Tests::DEJAVU_SANS, "Font", 14); });
        // Both tests load "Font" at 30 pixels first, so a refused load at 14 that had still
        // replaced it would change this height.
        EXPECT_EQ(height, Fonts().GetFontHeight("Font"));
        return message;
    }
};

// The text stops just before the line number, so callers look for it at position 0 of the message
// instead of comparing the whole.
std::string Refusal(const std::string& reason)
{
    return std::string("EXCEPTION CLoadingFailed in CFontManager::LoadFont\nError in the load of '") +
           Tests::DEJAVU_SANS + "'\n" + reason + "\nFile: 'OrnaFontManager' Line: ";
}

} // namespace

TEST_F(FreeTypeFailure, ALibraryThatCannotStartRefusesTheFontAndKeepsTheLoadedOnes)
{
    // This load needs a working FT_Init_FreeType, so it comes before the switch.
    Fonts().LoadFont(Tests::DEJAVU_SANS, "Font", 30);
    Tests::FailFreeTypeInit(true);
    EXPECT_EQ(0u, LoadRefusal().find(Refusal("FreeType2 error : Could not initialize FreeType2 library")));
}

TEST_F(FreeTypeFailure, BitmapsRenderedLargerThanTheAtlasOrDamagedAreRefusedBeforeTheyAreRead)
{
    const std::string tooWide =
        "A glyph of this font size is too wide for the font texture (its image is over 256 pixels wide)";
    const std::string tooHigh = "The glyphs of this font size are too high for the font texture";
    const std::string tooFar =
        "A glyph of this font size lies too far from its pen for the font texture (over 32768 pixels)";
    const std::string damaged =
        "FreeType2 error : A glyph was rendered into a damaged bitmap (rows shorter than its width, or no pixels)";
    // Each damages the first glyph it can and leaves the buffer FreeType owns in place, for it to release.
    const struct
    {
        const char* Damage;
        std::function<FT_Error(FT_GlyphSlot)> Apply;
        std::string Reason;
    } cases[] = {
        {"render error", [](FT_GlyphSlot) { return FT_Err_Out_Of_Memory; },
         "FreeType2 error : Could not render a glyph"},
        {"257 columns", [](FT_GlyphSlot slot) { return slot->bitmap.width = 257, 0; }, tooWide},
        {"32769 rows", [](FT_GlyphSlot slot) { return slot->bitmap.rows = 32769, 0; }, tooHigh},
        {"32769 pixels left of the pen", [](FT_GlyphSlot slot) { return slot->bitmap_left = -32769, 0; }, tooFar},
        {"32769 pixels above the baseline", [](FT_GlyphSlot slot) { return slot->bitmap_top = 32769, 0; }, tooFar},
        {"a pitch a byte short",
         [](FT_GlyphSlot slot) {
             // A glyph without columns, such as a space, has no row to cut short and is left
             // alone. A width of 10 gets a pitch of 9.
             if (slot->bitmap.width > 0)
                 slot->bitmap.pitch = static_cast<int>(slot->bitmap.width) - 1;
             return 0;
         },
         damaged},
        {"bottom-up rows a byte short",
         [](FT_GlyphSlot slot) {
             // A negative pitch means rows stored bottom-up, so its magnitude is what must cover
             // the width: 10 columns get -9.
             if (slot->bitmap.width > 0)
                 slot->bitmap.pitch = 1 - static_cast<int>(slot->bitmap.width);
             return 0;
         },
         damaged},
        {"1-bit rows a byte short",
         [](FT_GlyphSlot slot) {
             // At one bit a pixel, 9 columns need (9 + 7) / 8 = 2 bytes and get 1. With 8 or fewer
             // the pitch would drop to 0.
             if (slot->bitmap.width >= 9)
             {
                 slot->bitmap.pixel_mode = FT_PIXEL_MODE_MONO;
                 slot->bitmap.pitch = static_cast<int>(slot->bitmap.width + 7) / 8 - 1;
             }
             return 0;
         },
         damaged},
        {"pixels without a buffer",
         [](FT_GlyphSlot slot) {
             // Takes a glyph that has no buffer and claims 4 x 4 pixels for it; the pitch of 4
             // fits the width, which leaves the null buffer as the only damage.
             if (!slot->bitmap.buffer)
             {
                 slot->bitmap.width = slot->bitmap.rows = 4;
                 slot->bitmap.pitch = 4;
             }
             return 0;
         },
         damaged},
    };
    Fonts().LoadFont(Tests::DEJAVU_SANS, "Font", 30);
    for (const auto& c : cases)
    {
        // Replaces the damage of the previous case, so nothing is reset between cases.
        Tests::DamageRenderedGlyphs(c.Apply);
        const std::string message = LoadRefusal();
        EXPECT_EQ(0u, message.find(Refusal(c.Reason))) << c.Damage << ": " << message;
    }
}
