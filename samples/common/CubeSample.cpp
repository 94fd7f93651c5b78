/*
 * Keeps a fixed camera and a turning cube, while the derived class supplies the buffers and the
 * draw call.
 */
#include "CubeSample.h"

#include <Orna/OrnaRenderSystem.h>

namespace Orna::Samples {

CCubeSample::CCubeSample() : CSampleFrame({{"Textures", "Fonts"}, CColor(255, 255, 255), false, STATISTICS_PLACEHOLDER})
{
}

void CCubeSample::BuildScene()
{
    BuildCube(*GetRenderSystem());
    m_View = CMatrix4::MakeLookAt(CVector3<float>(0, 0, -30), CVector3<float>(0, 0, 0), CVector3<float>(0, 1, 0));
    m_Projection = SampleProjection(m_pRenderTarget->GetWidth(), m_pRenderTarget->GetHeight());
}

void CCubeSample::Animate(double time)
{
    // Time is in milliseconds: at 3000 the cube has turned 2 radians about x and 3 about y.
    m_Rotation = CMatrix4::MakeRotationX(TurnAngle(time, 1500)) * CMatrix4::MakeRotationY(TurnAngle(time, 1000));
}

void CCubeSample::DrawScene()
{
    IRenderSystem& renderSystem = *GetRenderSystem();
    // The push keeps the view loaded by OnRender intact for whatever is drawn next.
    renderSystem.PushMatrix(MAT_MODELVIEW);
    renderSystem.MultMatrix(MAT_MODELVIEW, m_Rotation);
    DrawCube(renderSystem);
    renderSystem.PopMatrix(MAT_MODELVIEW);
}

} // namespace Orna::Samples
