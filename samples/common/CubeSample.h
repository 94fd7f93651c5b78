// CCubeSample: what CubeDemo and TextureDemo share, a cube seen from 30 units in front of its centre, turning
// about x at 2/3 and about y at 1 radian per second, with the statistics text as its only overlay.
//
// The program builds the cube's buffers and draws them; the turn, the view and the projection are kept here.
#pragma once

#include "SampleFrame.h"

namespace Orna {

class IRenderSystem;

namespace Samples {

class CCubeSample : public CSampleFrame
{
protected:
    CCubeSample();

    // Creates the cube's buffers and declaration; the view and the projection are set after it.
    virtual void BuildCube(IRenderSystem& renderSystem) = 0;
    // Draws the cube; the model-view matrix already holds its turn.
    virtual void DrawCube(IRenderSystem& renderSystem) = 0;

private:
    void BuildScene() override;
    void Animate(double time) override;
    void DrawScene() override;

    CMatrix4 m_Rotation;
};

} // namespace Samples
} // namespace Orna
