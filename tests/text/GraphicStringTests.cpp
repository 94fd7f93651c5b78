// Graphic strings placed in rectangles by their measured size.
#include "OrnaTestFailures.h"
#include "OrnaTextTest.h"

#include <gtest/gtest.h>

using namespace Orna;

namespace {

class GraphicString : public Tests::CTextTest
{
protected:
    // Every test starts with "Font" loaded, since both measuring and aligning look it up by name.
    GraphicString() { Fonts().LoadFont(Tests::DEJAVU_SANS, "Font", 14); }

    // Where Align puts the text in the rectangle.
    CVector2<int> Aligned(const std::string& text, unsigned long flags, const CRectangle& rectangle)
    {
        // The start lies far outside the rectangles used, so a coordinate that Align left unset
        // would show.
        CGraphicString string(CVector2<int>(-1000, -1000), text, CColor(), "Font");
        string.Align(flags, rectangle);
        return string.Position;
    }

    CVector2<int> Size(const std::string& text)
    {
        return CGraphicString(CVector2<int>(0, 0), text, CColor(), "Font").GetPixelSize();
    }
};

} // namespace

TEST_F(GraphicString, AlignPlacesTheMeasuredTextByItsFlags)
{
    const std::string text = "Align me\nplease";
    const CVector2<int> size = Size(text);
    ASSERT_GT(size.x, 0);
    // Left 10, top 20, right 210, bottom 120.
    const CRectangle rectangle(10, 20, 200, 100);
    // Offsets come from the measured size, so the test holds for any glyph metrics. A text 60 wide
    // would go to 150 when right-aligned and to 10 + 140 / 2 = 80 when centred.
    const int right = 210 - size.x, hCentre = 10 + (200 - size.x) / 2;
    const int bottom = 120 - size.y, vCentre = 20 + (100 - size.y) / 2;
    const struct
    {
        unsigned long Flags;
        int X;
        // With both flags of an axis set, right wins over centre and bottom over centre. No flag
        // means left and top, and 0x08 changes nothing, alone or beside others.
        int Y;
    } cases[] = {
        {0, 10, 20},
        {ALIGN_LEFT, 10, 20},
        {ALIGN_HCENTER, hCentre, 20},
        {ALIGN_RIGHT, right, 20},
        {ALIGN_HCENTER | ALIGN_RIGHT, right, 20},
        {ALIGN_VCENTER, 10, vCentre},
        {ALIGN_BOTTOM, 10, bottom},
        {ALIGN_VCENTER | ALIGN_BOTTOM, 10, bottom},
        {ALIGN_HCENTER | ALIGN_VCENTER, hCentre, vCentre},
        {ALIGN_RIGHT | ALIGN_BOTTOM, right, bottom},
        {ALIGN_LEFT | ALIGN_BOTTOM, 10, bottom},
        {0x08, 10, 20},
        {0x08 | ALIGN_RIGHT | ALIGN_VCENTER, right, vCentre},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CVector2<int>(c.X, c.Y), Aligned(text, c.Flags, rectangle)) << std::hex << c.Flags;
}

TEST_F(GraphicString, TextLargerThanItsRectangleIsPlacedUnclipped)
{
    const CVector2<int> size = Size("Too wide");
    // Three pixels narrower and lower than the text: centring moves it by -3 / 2, which truncates to -1.
    const CRectangle tight(50, 60, size.x - 3, size.y - 3);
    // Rounding down instead of truncating would give 48 and 58.
    EXPECT_EQ(CVector2<int>(49, 59), Aligned("Too wide", ALIGN_HCENTER | ALIGN_VCENTER, tight));
    // The text's size cancels out, leaving (47, 57): the overhang of three pixels goes entirely to
    // the left and the top.
    EXPECT_EQ(CVector2<int>(50 + size.x - 3 - size.x, 60 + size.y - 3 - size.y),
              Aligned("Too wide", ALIGN_RIGHT | ALIGN_BOTTOM, tight));
    EXPECT_LT(Aligned("Too wide", ALIGN_RIGHT, tight).x, tight.Left());
}

TEST_F(GraphicString, ATrailingLineFeedLeavesBottomAlignedTextOneLineLower)
{
    const int height = static_cast<int>(Fonts().GetFontHeight("Font"));
    const CRectangle rectangle(0, 0, 300, 200);
    EXPECT_EQ(200 - height, Aligned("Two\n", ALIGN_BOTTOM, rectangle).y);
    EXPECT_EQ(200 - 2 * height, Aligned("Two\nx", ALIGN_BOTTOM, rectangle).y);
}

TEST_F(GraphicString, AFontNotLoadedLeavesThePositionUnlessTheTextIsEmpty)
{
    CGraphicString missing(CVector2<int>(7, 8), "text", CColor(), "Missing");
    // The exception must come before Position is written, which the unchanged (7, 8) below
    // confirms.
    EXPECT_EQ(0u, Tests::FailureMessage<CLoadingFailed>([&missing] {
                      missing.Align(ALIGN_RIGHT, CRectangle(0, 0, 100, 100));
                  }).find("EXCEPTION CLoadingFailed in CFontManager::GetFont\nError in the load of 'Missing'\n"));
    EXPECT_EQ(CVector2<int>(7, 8), missing.Position);

    CGraphicString empty(CVector2<int>(7, 8), "", CColor(), "Missing");
    // An empty text measures 0 by 0 without needing its font, so no exception comes and it lands
    // exactly on the bottom right corner, (100, 50).
    empty.Align(ALIGN_RIGHT | ALIGN_BOTTOM, CRectangle(0, 0, 100, 50));
    EXPECT_EQ(CVector2<int>(100, 50), empty.Position);
}
