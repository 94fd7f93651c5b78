// CGraphicString: one piece of text on the screen, as a value.
//
// Where its first line starts (the top left corner, y growing downwards), what it says, in which colour and with
// which font, by the name given to CFontManager::LoadFont. It owns no graphics resources: drawing and measuring go
// to the font manager, which looks the font up at every call and raises CLoadingFailed when it is not loaded (a
// string with an empty text never reaches the font). Applications keep strings between frames and change their
// members freely.
#pragma once

#include <Orna/OrnaColor.h>
#include <Orna/OrnaExport.h>
#include <Orna/OrnaRectangle.h>
#include <Orna/OrnaVector2.h>

#include <string>

namespace Orna {

// Where Align puts a string in its rectangle; a horizontal and a vertical flag combine with |. Without a
// horizontal flag the text goes left, without a vertical one at the top. Right wins over centre, bottom over
// centre.
enum TAlignment
{
    ALIGN_LEFT = 0x01,
    ALIGN_HCENTER = 0x02,
    ALIGN_RIGHT = 0x04,
    ALIGN_VCENTER = 0x10,
    ALIGN_BOTTOM = 0x20
};

class ORNA_EXPORT CGraphicString
{
public:
    CGraphicString(const CVector2<int>& Position, const std::string& Text, const CColor& Color,
                   const std::string& Font);

    void Draw() const;
    // Width (of the widest line) and height in pixels.
    CVector2<int> GetPixelSize() const;
    // Moves the string into the rectangle as the flags (TAlignment) say; centring truncates towards zero. A text
    // larger than the rectangle is not clipped. On failure the position stays as it was.
    void Align(unsigned long Flags, const CRectangle& Rectangle);

    CVector2<int> Position;
    // May hold line feeds, carriage returns, tabs and vertical tabs, which move the pen (CFontManager).
    std::string Text;
    CColor Color;
    std::string Font;
};

} // namespace Orna
