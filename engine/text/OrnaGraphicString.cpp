/*
 * Forwards drawing and measuring of a string to the font manager singleton, and computes aligned
 * positions from the measured size.
 */
#include <Orna/OrnaFontManager.h>
#include <Orna/OrnaGraphicString.h>

namespace Orna {

CGraphicString::CGraphicString(const CVector2<int>& Position, const std::string& Text, const CColor& Color,
                               const std::string& Font)
    : Position(Position), Text(Text), Color(Color), Font(Font)
{
}

void CGraphicString::Draw() const
{
    CFontManager::Instance().DrawString(*this);
}

CVector2<int> CGraphicString::GetPixelSize() const
{
    return CFontManager::Instance().GetStringPixelSize(*this);
}

void CGraphicString::Align(unsigned long Flags, const CRectangle& Rectangle)
{
    const CVector2<int> size = GetPixelSize();

    int x = Rectangle.Left();
    // Centring a text 40 wide in a rectangle 100 wide with its left at 10 gives 10 + 60 / 2 = 40.
    // A text 130 wide gives 10 - 15 = -5, so it overhangs both sides equally.
    if (Flags & ALIGN_RIGHT)
        x = Rectangle.Right() - size.x;
    else if (Flags & ALIGN_HCENTER)
        x = Rectangle.Left() + (Rectangle.Width() - size.x) / 2;

    int y = Rectangle.Top();
    if (Flags & ALIGN_BOTTOM)
        y = Rectangle.Bottom() - size.y;
    else if (Flags & ALIGN_VCENTER)
        y = Rectangle.Top() + (Rectangle.Height() - size.y) / 2;

    Position = CVector2<int>(x, y);
}

} // namespace Orna
