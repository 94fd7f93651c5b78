// The programs written as authors outside the engine write them, loaded, linked with the fixed other stage and
// drawn; those whose colour is easy to know are checked on the frame.
#include "CgGLTest.h"
#include "CgRealPrograms.h"

#include <GL/gl.h>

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

TEST_F(CgGLTest, BothStagesOfAScreenFilterFromOneFileDrawTogether)
{
    GLuint texture = 0;
    const std::uint8_t texel[4] = {200, 100, 52, 255};
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, texel);
    std::string file = RealFile("filter_scanlines.cg");
    CGprogram vertex = LoadFile(file, CG_PROFILE_GLSLV, "main_vertex");
    CGprogram fragment = LoadFile(file, CG_PROFILE_GLSLF, "main_fragment");
    SetMatrices(vertex);
    // The texture coordinate 0.75 lies on the second of two lines: an odd line, darkened to three quarters.
    SetFloat4(fragment, "IN.texture_size", 2.0f, 2.0f, 0.0f, 0.0f);
    Bind(vertex, fragment);
    DrawQuad(CORNER);
    ExpectPixel(m_Window, 16, 16, {150, 75, 39, 255});
    SetFloat4(fragment, "IN.texture_size", 1.0f, 1.0f, 0.0f, 0.0f);
    DrawQuad(CORNER);
    ExpectPixel(m_Window, 16, 16, {200, 100, 52, 255}, "an even line keeps its colour");
    Unbind();
    glDeleteTextures(1, &texture);
}
