#include "CgGLTest.h"

using namespace Orna::Tests;

namespace {

const char* const COLOR_FRAGMENT = "float4 main(uniform float4 Tint) : COLOR { return Tint; }\n";

} // namespace

TEST_F(CgGLTest, FragmentProgramColoursFromAParameter)
{
    CGprogram fragment = Load(COLOR_FRAGMENT, CG_PROFILE_GLSLF);
    SetFloat4(fragment, "Tint", 1.0f, 0.5f, 0.0f, 1.0f);
    Bind(nullptr, fragment);
    DrawQuad();
    ExpectPixel(m_Window, 16, 16, {255, 128, 0, 255});
}
