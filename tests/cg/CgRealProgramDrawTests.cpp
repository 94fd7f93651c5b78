// The programs written as authors outside the engine write them, loaded, linked with the fixed other stage and
// drawn; those whose colour is easy to know are checked on the frame.
#include "CgGLTest.h"
#include "CgRealPrograms.h"

using namespace Orna::Tests;

namespace {

const float IDENTITY[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

std::string RealFile(const char* name)
{
    return std::string(ORNA_CG_REAL) + "/" + name;
}

// The matrices of the programs' own names are the identity, so that the quad covers the window.
void SetMatrices(CGprogram program)
{
    for (const char* name : {"modelViewProj", "ModelViewProj", "modelToWorld", "ViewProjection"})
        cgGLSetMatrixParameterfc(cgGetNamedParameter(program, name), IDENTITY);
}

struct TDrawnCase
{
    const char* File;
    const char* Entry;
    const char* Uniform; // a float4 uniform set to Value, or null
    float Value[4];
    TRGBA Expected;
};

// Drawn with the fixed fragment stage over a quad whose corners are CORNER.
const TDrawnCase DRAWN[] = {
    {"tutorial_green.vcg", "green_vertex", nullptr, {}, {0, 255, 0, 255}},
    {"tutorial_uniform_color.vcg", "uniform_color", "constantColor", {0.25f, 0.5f, 0.75f, 1.0f}, {64, 128, 191, 255}},
    {"tutorial_transform.vcg", "transform", nullptr, {}, {255, 128, 0, 255}},
    {"tutorial_twist.vcg", "twist_vertex", "twisting", {0.0f, 0.0f, 0.0f, 0.0f}, {255, 128, 0, 255}},
    {"sample_inout.vcg", "main", nullptr, {}, {0, 128, 255, 255}},
};

const TVertex CORNER = {{0, 0, 0}, {0, 0, 1}, {255, 128, 0, 255}, {0, 0, 0, 0}, {0.25f, 0.75f}};

} // namespace

TEST_F(CgGLTest, RealProgramsLoadLinkAndDraw)
{
    for (const TRealProgram& real : REAL_PROGRAMS)
    {
        SCOPED_TRACE(std::string(real.File) + " " + real.Entry);
        CGprogram program = LoadFile(RealFile(real.File), real.Profile, real.Entry);
        if (!program)
            continue;
        SetMatrices(program);
        bool vertex = real.Profile == CG_PROFILE_GLSLV;
        Bind(vertex ? program : nullptr, vertex ? nullptr : program);
        DrawQuad(CORNER);
        Unbind();
        cgDestroyProgram(program);
    }
    EXPECT_EQ(CG_NO_ERROR, cgGetError());
}

TEST_F(CgGLTest, RealVertexProgramsDrawTheirColours)
{
    for (const TDrawnCase& c : DRAWN)
    {
        SCOPED_TRACE(c.File);
        CGprogram vertex = LoadFile(RealFile(c.File), CG_PROFILE_GLSLV, c.Entry);
        SetMatrices(vertex);
        if (c.Uniform)
            SetFloat4(vertex, c.Uniform, c.Value[0], c.Value[1], c.Value[2], c.Value[3]);
        Bind(vertex, nullptr);
        DrawQuad(CORNER);
        ExpectPixel(m_Window, 16, 16, c.Expected);
        Unbind();
    }
}
