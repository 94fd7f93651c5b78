// CRectangle: an integer rectangle with an intersection test.
//
// Right and bottom are coordinates, not sizes: a rectangle made from an origin and a size stores
// origin + size. Width and height are differences and may be negative.
#pragma once

#include <Orna/OrnaExport.h>
#include <Orna/OrnaVector2.h>

#include <cstdint>
#include <ostream>

namespace Orna {

enum TIntersection
{
    INT_IN = 0, // inside (a point on the right or bottom edge counts); for rectangles, one contains the other
    INT_OUT = 1,
    INT_INTERSECTS = 2 // the rectangles overlap (touching edges included) without one containing the other
};

class ORNA_EXPORT CRectangle
{
public:
    CRectangle(const CVector2<int>& origin = CVector2<int>(0, 0), const CVector2<int>& size = CVector2<int>(0, 0));
    CRectangle(int left, int top, int width, int height);

    void Set(int left, int top, int width, int height);

    int Left() const { return m_Left; }
    int Top() const { return m_Top; }
    int Right() const { return m_Right; }
    int Bottom() const { return m_Bottom; }
    int Width() const { return m_Right - m_Left; }
    int Height() const { return m_Bottom - m_Top; }
    CVector2<int> Size() const { return CVector2<int>(Width(), Height()); }

    TIntersection Intersects(const CVector2<int>& point) const;
    TIntersection Intersects(const CRectangle& rect) const;

    bool operator==(const CRectangle& rect) const;
    bool operator!=(const CRectangle& rect) const;

private:
    std::int32_t m_Left;
    std::int32_t m_Top;
    std::int32_t m_Right;
    std::int32_t m_Bottom;
};

// "left top right bottom".
ORNA_EXPORT std::ostream& operator<<(std::ostream& stream, const CRectangle& rect);

} // namespace Orna
