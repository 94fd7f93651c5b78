// The fixture of the shader tests: the root on the stand-ins with a recording render system active, which offers
// both program stages with the compiler's GLSL profiles, so programs really compile without a graphics context.
// Its working directory holds a vertex program "move.vcg" and a pixel program "tint.pcg".
#pragma once

#include "OrnaRecordingRenderSystem.h"
#include "OrnaTestEngine.h"

#include <Orna/OrnaRenderSystemCapabilities.h>

#include <vector>

namespace Orna::Tests {

// Moves the vertex by ModelViewProj.
extern const char* const MOVE_PROGRAM;
// The interpolated colour times Tint.
extern const char* const TINT_PROGRAM;

class CShaderTest : public CEngineTest
{
protected:
    CShaderTest();

    // Makes `renderSystem` the active one, offering the stages named with the GLSL profiles.
    void Activate(CRecordingRenderSystem& renderSystem, const std::vector<TCapability>& stages);

    CRecordingRenderSystem m_RenderSystem;
};

} // namespace Orna::Tests
