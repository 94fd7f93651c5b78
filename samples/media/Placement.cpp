/*
 * Builds the axes once, in the constructor, then maps local vectors as weighted sums of them; only
 * points also get the origin added.
 */
#include "Placement.h"

#include <cmath>

namespace Orna::SampleMedia {

CPlacement::CPlacement(const CVector3<float>& origin) : m_Origin(origin), m_X(1, 0, 0), m_Y(0, 1, 0), m_Z(0, 0, 1)
{
}

CPlacement::CPlacement(const CVector3<float>& origin, const CVector3<float>& direction, const CVector3<float>& towardsX)
    : m_Origin(origin), m_Z(direction.Normalized())
{
    CVector3<float> hint = towardsX.Normalized();
    // A hint nearly parallel to z would leave almost nothing after the projection below, so
    // another axis replaces it: direction (1, 0, 0) with the default hint gives local x (0, 0, 1).
    if (std::fabs(hint.Dot(m_Z)) > 0.999f)
        hint = std::fabs(m_Z.z) < 0.9f ? CVector3<float>(0, 0, 1) : CVector3<float>(0, 1, 0);
    m_X = (hint - m_Z * hint.Dot(m_Z)).Normalized();
    m_Y = m_Z.Cross(m_X);
}

CVector3<float> CPlacement::Point(const CVector3<float>& local) const
{
    return m_Origin + Direction(local);
}

CVector3<float> CPlacement::Direction(const CVector3<float>& local) const
{
    return m_X * local.x + m_Y * local.y + m_Z * local.z;
}

} // namespace Orna::SampleMedia
