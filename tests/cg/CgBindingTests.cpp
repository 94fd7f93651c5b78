// Binding programs to the two stages, their parameters and the fixed pipeline around them.
#include "CgGLTest.h"

#include <GL/gl.h>

#include <cmath>
#include <stdexcept>

using namespace Orna::Tests;

namespace {

// Draws small shapes in an OpenGL window with Cg programs on the vertex stage, the fragment stage,
// both or neither, and reads pixels back to learn which program ran and with which values. A
// typical test loads one or two of the short sources below, sets their uniforms by name, binds
// them, draws and compares one pixel. A colour is 0 to 1 in a program and 0 to 255 in a pixel, so
// 0.25 reads as 64 and 0.5 as 128. The transform test compares whole pictures instead, and tests
// of refused calls also read cgGetError.
const char* const TINT_FRAGMENT = "float4 main(uniform float4 Tint) : COLOR { return Tint; }\n";
const char* const TRANSFORM_VERTEX = "void main(float4 p : POSITION, float4 c : COLOR0, out float4 oP : POSITION,\n"
                                     "          out float4 oC : COLOR0, uniform float4x4 ModelViewProj)\n"
                                     "{\n    oP = mul(ModelViewProj, p);\n    oC = c;\n}\n";
// Ignores the vertex colour and puts out its own Factor, while the fragment source below
// multiplies by a uniform of the same name. A value that reached the wrong stage would show in the
// product.
const char* const FACTOR_VERTEX = "void main(float4 p : POSITION, out float4 oP : POSITION, out float4 oC : COLOR0,\n"
                                  "          uniform float4 Factor)\n{\n    oP = p;\n    oC = Factor;\n}\n";
const char* const FACTOR_FRAGMENT = "float4 main(float4 c : COLOR0, uniform float4 Factor) : COLOR\n"
                                    "{\n    return c * Factor;\n}\n";

const float IDENTITY[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// Row-vector matrices as the engine keeps them: element [row][column] at row * 4 + column.
void Multiply(const float* a, const float* b, float* product)
{
    // A row vector meets a first and b second. The sum builds up in product itself, so product
    // must not be the same array as a or b.
    for (int row = 0; row < 4; ++row)
    {
        for (int column = 0; column < 4; ++column)
        {
            product[row * 4 + column] = 0;
            for (int k = 0; k < 4; ++k)
                product[row * 4 + column] += a[row * 4 + k] * b[k * 4 + column];
        }
    }
}

// Looks at the first of the four bytes of a pixel and asks whether it lies above 127, so slight
// differences in shade do not count. The loop follows the size of a, so b must be at least as
// long.
int CountDifferences(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b)
{
    int differences = 0;
    for (size_t i = 0; i < a.size(); i += 4)
        differences += (a[i] > 127) != (b[i] > 127);
    return differences;
}

int CountCovered(const std::vector<std::uint8_t>& pixels)
{
    int covered = 0;
    for (size_t i = 0; i < pixels.size(); i += 4)
        covered += pixels[i] > 127;
    return covered;
}

// A type of its own lets EXPECT_THROW tell the callback's exception from another runtime_error.
struct CThrownError : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

// Throws from inside the failing call, as the engine's callback does.
void ThrowingCallback()
{
    throw CThrownError(cgGetErrorString(cgGetError()));
}

} // namespace

TEST_F(CgGLTest, LatestProfilesAreTheGlslProfiles)
{
    EXPECT_EQ(CG_PROFILE_GLSLV, cgGLGetLatestProfile(CG_GL_VERTEX));
    EXPECT_EQ(CG_PROFILE_GLSLF, cgGLGetLatestProfile(CG_GL_FRAGMENT));
    cgGLSetOptimalOptions(CG_PROFILE_GLSLV);
    EXPECT_EQ(CG_NO_ERROR, cgGetError());
}

TEST_F(CgGLTest, VertexProgramTransformsLikeTheFixedPipeline)
{
    const float angle = 0.5f;
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    // A turn about z and a shift that puts the quad in front of the camera, then the samples' perspective.
    const float modelView[16] = {c, -s, 0, 0, s, c, 0, 0, 0, 0, 1, 0, 0.3f, -0.2f, 2.5f, 1};
    // Makes w equal to z, with depth from 0 at z = 1 to 1 at z = 300: there the third component is
    // 300/299 * 300 - 300/299 = 300, divided by w = 300.
    const float projection[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 300.0f / 299, 1, 0, 0, -300.0f / 299, 0};
    float modelViewProj[16];
    Multiply(modelView, projection, modelViewProj);
    const TVertex shape[4] = {
        {{-1, -1, 0}, {0, 0, 1}, {255, 255, 255, 255}, {}, {}},
        {{1.5f, -1, 0}, {0, 0, 1}, {255, 255, 255, 255}, {}, {}},
        {{-1, 0.5f, 0.5f}, {0, 0, 1}, {255, 255, 255, 255}, {}, {}},
        {{1, 1, 0}, {0, 0, 1}, {255, 255, 255, 255}, {}, {}},
    };

    glMatrixMode(GL_PROJECTION);
    // OpenGL reads the numbers column by column for column vectors. That is the same memory as
    // rows for row vectors, so no transpose is needed.
    glLoadMatrixf(projection);
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixf(modelView);
    Draw(shape);
    std::vector<std::uint8_t> fixed = m_Window.Read();

    CGprogram vertex = Load(TRANSFORM_VERTEX, CG_PROFILE_GLSLV);
    SetMatrix(vertex, "ModelViewProj", modelViewProj);
    // Both fixed matrices go back to identity, so the second picture takes its transform from
    // ModelViewProj alone.
    glLoadIdentity();
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    Bind(vertex, nullptr);
    Draw(shape);
    std::vector<std::uint8_t> programmed = m_Window.Read();

    int covered = CountCovered(fixed);
    // Two empty or two completely filled pictures would also agree, so the shape must cover part
    // of the window and leave part of it free.
    EXPECT_GT(covered, 100);
    EXPECT_LT(covered, CGLWindow::SIZE * CGLWindow::SIZE - 100);
    // Rounding may move an edge pixel; a wrong matrix layout moves the whole shape.
    EXPECT_LE(CountDifferences(fixed, programmed), 8);
}

TEST_F(CgGLTest, ParametersSetBeforeBindingApplyAndEachStageKeepsItsOwn)
{
    CGprogram vertex = Load(FACTOR_VERTEX, CG_PROFILE_GLSLV);
    CGprogram fragment = Load(FACTOR_FRAGMENT, CG_PROFILE_GLSLF);
    // The channels multiply to 1 * 0.5, 0.5 * 1 and 1 * 0.25, which read as 128, 128 and 64.
    SetFloat4(vertex, "Factor", 1.0f, 0.5f, 1.0f, 1.0f);
    SetFloat4(fragment, "Factor", 0.5f, 1.0f, 0.25f, 1.0f);
    Bind(vertex, fragment);
    DrawQuad();
    ExpectPixel(m_Window, 16, 16, {128, 128, 64, 255});

    SetFloat4(fragment, "Factor", 1.0f, 1.0f, 1.0f, 1.0f);
    DrawQuad();
    ExpectPixel(m_Window, 16, 16, {255, 128, 255, 255}, "a value set while the program runs applies at once");

    Unbind();
    SetFloat4(vertex, "Factor", 0.25f, 0.25f, 0.25f, 1.0f);
    Bind(vertex, nullptr);
    DrawQuad();
    ExpectPixel(m_Window, 16, 16, {64, 64, 64, 255}, "the vertex program with the fixed fragment stage");
    // The fragment Factor is still 1, so the vertex value 0.25 passes through as 64. The vertex
    // values of the first bind would give 255, 128, 255.
    Bind(vertex, fragment);
    DrawQuad();
    ExpectPixel(m_Window, 16, 16, {64, 64, 64, 255}, "a linked pair met again gets the values set meanwhile");
}

TEST_F(CgGLTest, SettingAFloat4SetsAsManyComponentsAsTheParameterHas)
{
    CGprogram fragment =
        Load("float4 main(uniform float2 Pair, uniform float One) : COLOR { return float4(Pair, One, 1); }",
             CG_PROFILE_GLSLF);
    // The surplus numbers differ from the wanted ones: if One took its second value, blue would
    // read 128 instead of 255.
    SetFloat4(fragment, "Pair", 0.25f, 0.5f, 0.75f, 0.75f);
    SetFloat4(fragment, "One", 1.0f, 0.5f, 0.5f, 0.5f);
    Bind(nullptr, fragment);
    DrawQuad();
    ExpectPixel(m_Window, 16, 16, {64, 128, 255, 255});
}

TEST_F(CgGLTest, DisablingOrUnbindingAStageReturnsItToTheFixedPipeline)
{
    CGprogram fragment = Load(TINT_FRAGMENT, CG_PROFILE_GLSLF);
    SetFloat4(fragment, "Tint", 1.0f, 0.0f, 0.0f, 1.0f);
    // Green vertices tell the fixed stage from the program, which ignores the vertex colour and
    // paints red.
    TVertex green = WHITE;
    green.Color[0] = green.Color[2] = 0;
    Bind(nullptr, fragment);
    DrawQuad(green);
    ExpectPixel(m_Window, 16, 16, {255, 0, 0, 255});

    cgGLDisableProfile(CG_PROFILE_GLSLF);
    DrawQuad(green);
    ExpectPixel(m_Window, 16, 16, {0, 255, 0, 255}, "bound but disabled");

    // Binding and enabling are separate switches: the program runs again here without a second
    // bind.
    cgGLEnableProfile(CG_PROFILE_GLSLF);
    DrawQuad(green);
    ExpectPixel(m_Window, 16, 16, {255, 0, 0, 255}, "enabled again");

    cgGLUnbindProgram(CG_PROFILE_GLSLF);
    DrawQuad(green);
    ExpectPixel(m_Window, 16, 16, {0, 255, 0, 255}, "enabled but unbound");
    EXPECT_EQ(CG_NO_ERROR, cgGetError());
}

TEST_F(CgGLTest, FragmentProgramRunsBehindTheFixedVertexTransform)
{
    CGprogram fragment = Load(TINT_FRAGMENT, CG_PROFILE_GLSLF);
    SetFloat4(fragment, "Tint", 0.0f, 0.0f, 1.0f, 1.0f);
    Bind(nullptr, fragment);
    glLoadIdentity();
    // Clip space is 2 wide, so a shift of 1 is half the window.
    glTranslatef(1.0f, 0.0f, 0.0f);
    DrawQuad();
    ExpectPixel(m_Window, 24, 16, {0, 0, 255, 255});
    ExpectPixel(m_Window, 8, 16, {0, 0, 0, 0}, "the fixed transform moved the quad to the right half");
}

TEST_F(CgGLTest, DestroyingARunningProgramLeavesTheOtherStageRunning)
{
    CGprogram vertex = Load(FACTOR_VERTEX, CG_PROFILE_GLSLV);
    CGprogram fragment = Load(FACTOR_FRAGMENT, CG_PROFILE_GLSLF);
    SetFloat4(vertex, "Factor", 0.0f, 1.0f, 0.0f, 1.0f);
    // If the destroyed fragment program went on running, green would read 128 rather than 255.
    SetFloat4(fragment, "Factor", 0.5f, 0.5f, 0.5f, 1.0f);
    Bind(vertex, fragment);
    cgDestroyProgram(fragment);
    DrawQuad();
    ExpectPixel(m_Window, 16, 16, {0, 255, 0, 255});
    cgDestroyProgram(vertex);
    DrawQuad();
    ExpectPixel(m_Window, 16, 16, {255, 255, 255, 255});
    EXPECT_EQ(CG_NO_ERROR, cgGetError());
}

TEST_F(CgGLTest, BindingNeedsALoadedProgramAndAProfile)
{
    WriteFile("tint.pcg", TINT_FRAGMENT);
    CGprogram fragment = cgCreateProgramFromFile(m_Context, CG_SOURCE, "tint.pcg", CG_PROFILE_GLSLF, "main", nullptr);
    cgGLBindProgram(fragment);
    EXPECT_EQ(CG_PROGRAM_NOT_LOADED, cgGetError());
    cgGLEnableProfile(CG_PROFILE_UNKNOWN);
    EXPECT_EQ(CG_INVALID_PROFILE, cgGetError());
    cgGLLoadProgram(fragment);
    cgGLBindProgram(fragment);
    EXPECT_EQ(CG_NO_ERROR, cgGetError());
    // A live handle of another kind, which has to be recognised as not being a program.
    cgGLBindProgram(reinterpret_cast<CGprogram>(m_Context));
    EXPECT_EQ(CG_INVALID_PROGRAM_HANDLE, cgGetError());
}

TEST_F(CgGLTest, AMatrixSetterOnAVectorIsRefusedAndChangesNothing)
{
    CGprogram fragment = Load(TINT_FRAGMENT, CG_PROFILE_GLSLF);
    SetFloat4(fragment, "Tint", 0.0f, 1.0f, 0.0f, 1.0f);
    // If the first row of IDENTITY reached Tint, the pixel would be red instead of green.
    cgGLSetMatrixParameterfc(cgGetNamedParameter(fragment, "Tint"), IDENTITY);
    EXPECT_EQ(CG_INVALID_PARAMETER, cgGetError());
    cgGLSetParameter4fv(cgGetNamedParameter(fragment, "Tint"), nullptr);
    EXPECT_EQ(CG_INVALID_PARAMETER, cgGetError());
    Bind(nullptr, fragment);
    DrawQuad();
    ExpectPixel(m_Window, 16, 16, {0, 255, 0, 255});
}

TEST_F(CgGLTest, AnErrorThrownFromTheCallbackLeavesTheStagesAsTheyWere)
{
    CGprogram running = Load(TINT_FRAGMENT, CG_PROFILE_GLSLF);
    SetFloat4(running, "Tint", 1.0f, 1.0f, 0.0f, 1.0f);
    Bind(nullptr, running);
    WriteFile("unloaded.pcg", TINT_FRAGMENT);
    CGprogram unloaded =
        cgCreateProgramFromFile(m_Context, CG_SOURCE, "unloaded.pcg", CG_PROFILE_GLSLF, "main", nullptr);
    cgSetErrorCallback(ThrowingCallback);
    EXPECT_THROW(cgGLBindProgram(unloaded), CThrownError);
    EXPECT_THROW(cgGLSetMatrixParameterfc(cgGetNamedParameter(running, "Tint"), IDENTITY), CThrownError);
    // The callback is not tied to a context, so it is taken off before the test ends. EXPECT_THROW
    // does not leave the test on failure, so this line is reached either way.
    cgSetErrorCallback(nullptr);
    DrawQuad();
    ExpectPixel(m_Window, 16, 16, {255, 255, 0, 255}, "the first program still runs with its value");
}
