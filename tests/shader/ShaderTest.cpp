/*
 * Supplies the two small Cg programs that the shader tests compile, and the fixture that writes
 * them to files and makes its own recording render system the active one, offering both stages.
 */
#include "ShaderTest.h"

namespace Orna::Tests {

const char* const MOVE_PROGRAM = "float4 main(float4 position : POSITION, uniform float4x4 ModelViewProj) : POSITION\n"
                                 "{\n"
                                 "    return mul(ModelViewProj, position);\n"
                                 "}\n";

const char* const TINT_PROGRAM = "uniform float4 Tint;\n"
                                 "float4 main(float4 color : COLOR0) : COLOR\n"
                                 "{\n"
                                 "    return color * Tint;\n"
                                 "}\n";

CShaderTest::CShaderTest()
{
    Activate(m_RenderSystem, {CAP_VERTEX_SHADER, CAP_PIXEL_SHADER});
    WriteFile("move.vcg", MOVE_PROGRAM);
    WriteFile("tint.pcg", TINT_PROGRAM);
}

void CShaderTest::Activate(CRecordingRenderSystem& renderSystem, const std::vector<TCapability>& stages)
{
    // Capabilities are only added here, so a test that wants fewer stages has to pass a fresh
    // render system.
    for (TCapability stage : stages)
        renderSystem.Capabilities().SetCapability(stage);
    renderSystem.SetShaderProfiles(CG_PROFILE_GLSLV, CG_PROFILE_GLSLF);
    Root().SetRenderSystem(&renderSystem);
}

} // namespace Orna::Tests
