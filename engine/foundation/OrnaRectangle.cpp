/*
 * Keeps a rectangle as four edge coordinates and classifies points and other rectangles against
 * it. The constructors and Set turn sizes into right and bottom edges. The rectangle test builds
 * the common area from those edges and relies on operator== to recognise containment.
 */
#include <Orna/OrnaRectangle.h>

#include <algorithm>

namespace Orna {

CRectangle::CRectangle(const CVector2<int>& origin, const CVector2<int>& size)
    : m_Left(origin.x), m_Top(origin.y), m_Right(origin.x + size.x), m_Bottom(origin.y + size.y)
{
}

CRectangle::CRectangle(int left, int top, int width, int height)
{
    Set(left, top, width, height);
}

void CRectangle::Set(int left, int top, int width, int height)
{
    m_Left = left;
    m_Top = top;
    m_Right = left + width;
    m_Bottom = top + height;
}

TIntersection CRectangle::Intersects(const CVector2<int>& point) const
{
    bool inside = point.x >= m_Left && point.x <= m_Right && point.y >= m_Top && point.y <= m_Bottom;
    return inside ? INT_IN : INT_OUT;
}

TIntersection CRectangle::Intersects(const CRectangle& rect) const
{
    // The defaulted zero size is overwritten below. Edges 0 0 10 10 and 5 5 15 15 overlap in 5 5
    // 10 10, which equals neither, so the result is INT_INTERSECTS.
    CRectangle overlap(CVector2<int>(std::max(m_Left, rect.m_Left), std::max(m_Top, rect.m_Top)));
    overlap.m_Right = std::min(m_Right, rect.m_Right);
    overlap.m_Bottom = std::min(m_Bottom, rect.m_Bottom);

    // Strict comparisons, so a shared edge leaves a zero-width overlap that still counts.
    if (overlap.m_Left > overlap.m_Right || overlap.m_Top > overlap.m_Bottom)
        return INT_OUT;
    if (overlap == *this || overlap == rect)
        return INT_IN;
    return INT_INTERSECTS;
}

bool CRectangle::operator==(const CRectangle& rect) const
{
    return m_Left == rect.m_Left && m_Top == rect.m_Top && m_Right == rect.m_Right && m_Bottom == rect.m_Bottom;
}

bool CRectangle::operator!=(const CRectangle& rect) const
{
    return !(*this == rect);
}

std::ostream& operator<<(std::ostream& stream, const CRectangle& rect)
{
    return stream << rect.Left() << " " << rect.Top() << " " << rect.Right() << " " << rect.Bottom();
}

} // namespace Orna
