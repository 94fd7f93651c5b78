// CPlacement: where a shape sits in a model, as an origin and three orthonormal right-handed axes.
//
// Shapes are built in their own axes and carried into the model by a placement. It only turns and moves, so
// lengths, angles and the winding of triangles are kept.
#pragma once

#include <Orna/OrnaVector3.h>

namespace Orna::SampleMedia {

class CPlacement
{
public:
    // The model's own axes, moved to `origin`.
    explicit CPlacement(const CVector3<float>& origin = CVector3<float>());

    // Local z along `direction`; local x as close to `towardsX` as z allows (any other axis when they are
    // parallel).
    CPlacement(const CVector3<float>& origin, const CVector3<float>& direction,
               const CVector3<float>& towardsX = CVector3<float>(1, 0, 0));

    CVector3<float> Point(const CVector3<float>& local) const;
    CVector3<float> Direction(const CVector3<float>& local) const;

private:
    CVector3<float> m_Origin;
    CVector3<float> m_X;
    CVector3<float> m_Y;
    CVector3<float> m_Z;
};

} // namespace Orna::SampleMedia
