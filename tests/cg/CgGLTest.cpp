/*
 * Compiles Cg programs, binds them, draws a strip of four corners and compares a pixel of the
 * result. Load writes its source to a file and goes through LoadFile; the program then passes to
 * the setters and to Bind, and DrawQuad fills in positions before handing over to Draw.
 * ExpectPixel reads the frame back, and Unbind returns both stages to the fixed pipeline. Checks
 * are expectations that let the test run on, so a null program can reach later calls. The macro
 * must precede the first GL header to make glext.h declare its functions.
 */
#define GL_GLEXT_PROTOTYPES
#include "CgGLTest.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <cmath>
#include <cstdlib>

namespace Orna::Tests {

// m_Window is declared before m_Context, so a GL context is current before the Cg context is
// created and before the GL calls in the body.
CgGLTest::CgGLTest() : m_Context(cgCreateContext())
{
    // With both matrices the identity, the fixed vertex stage takes positions as clip coordinates,
    // -1 to 1 across the window.
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_DEPTH_TEST);
    glClearColor(0, 0, 0, 0);
}

CgGLTest::~CgGLTest()
{
    // The callback belongs to no context, so one set by a test would otherwise be called during
    // the teardown and in later tests.
    cgSetErrorCallback(nullptr);
    cgDestroyContext(m_Context);
    // Reading the error clears it, so the next test starts with none.
    cgGetError();
}

CGprogram CgGLTest::Load(const std::string& source, CGprofile profile)
{
    // The counter gives every source of a test its own file: program1.vcg, then program2.pcg.
    std::string file = "program" + std::to_string(++m_Sources) + (profile == CG_PROFILE_GLSLV ? ".vcg" : ".pcg");
    WriteFile(file, source);
    return LoadFile(file, profile);
}

CGprogram CgGLTest::LoadFile(const std::string& path, CGprofile profile, const char* entry)
{
    CGprogram program = cgCreateProgramFromFile(m_Context, CG_SOURCE, path.c_str(), profile, entry, nullptr);
    EXPECT_NE(nullptr, program) << cgGetLastListing(m_Context);
    if (program)
    {
        cgGLLoadProgram(program);
        // One check covers both compiling and loading; the generated program is printed because a
        // load error refers to that text and not to the Cg source.
        EXPECT_EQ(CG_NO_ERROR, cgGetError())
            << cgGetLastListing(m_Context) << cgGetProgramString(program, CG_COMPILED_PROGRAM);
    }
    return program;
}

// A null program leaves its stage untouched; it does not switch it off. Call Unbind first to get
// the fixed stage back.
void CgGLTest::Bind(CGprogram vertex, CGprogram fragment)
{
    if (vertex)
    {
        cgGLBindProgram(vertex);
        cgGLEnableProfile(CG_PROFILE_GLSLV);
    }
    if (fragment)
    {
        cgGLBindProgram(fragment);
        cgGLEnableProfile(CG_PROFILE_GLSLF);
    }
    EXPECT_EQ(CG_NO_ERROR, cgGetError()) << cgGetLastListing(m_Context);
}

void CgGLTest::Unbind()
{
    // Both stages are released whichever were bound, and doing so to an unused one must raise no
    // error.
    for (CGprofile profile : {CG_PROFILE_GLSLV, CG_PROFILE_GLSLF})
    {
        cgGLDisableProfile(profile);
        cgGLUnbindProgram(profile);
    }
    EXPECT_EQ(CG_NO_ERROR, cgGetError());
}

void CgGLTest::SetFloat4(CGprogram program, const char* name, float x, float y, float z, float w)
{
    const float values[] = {x, y, z, w};
    CGparameter parameter = cgGetNamedParameter(program, name);
    // Unlike the corpus setter, a name the program lacks fails the test here.
    EXPECT_NE(nullptr, parameter) << name;
    cgGLSetParameter4fv(parameter, values);
}

// Takes 16 floats column by column.
void CgGLTest::SetMatrix(CGprogram program, const char* name, const float* engineMatrix)
{
    CGparameter parameter = cgGetNamedParameter(program, name);
    EXPECT_NE(nullptr, parameter) << name;
    cgGLSetMatrixParameterfc(parameter, engineMatrix);
}

void CgGLTest::Draw(const TVertex* vertices)
{
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glEnableClientState(GL_SECONDARY_COLOR_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    // The pointers refer to the caller's memory, which GL reads during glDrawArrays, so the
    // vertices need only live until then. The stride steps over the other attributes of TVertex.
    glVertexPointer(3, GL_FLOAT, sizeof(TVertex), vertices[0].Position);
    glNormalPointer(GL_FLOAT, sizeof(TVertex), vertices[0].Normal);
    glColorPointer(4, GL_UNSIGNED_BYTE, sizeof(TVertex), vertices[0].Color);
    // GL accepts only three components for the secondary colour; the fourth byte is skipped by the
    // stride.
    glSecondaryColorPointer(3, GL_UNSIGNED_BYTE, sizeof(TVertex), vertices[0].Secondary);
    glTexCoordPointer(2, GL_FLOAT, sizeof(TVertex), vertices[0].TexCoord);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_SECONDARY_COLOR_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
}

const TVertex CgGLTest::WHITE = {{0, 0, 0}, {0, 0, 1}, {255, 255, 255, 255}, {0, 0, 0, 0}, {0, 0}};

// Takes x and y from the table and z from `corner`. The order, lower left, lower right, upper
// left, upper right, is what a strip needs to cover the window with two triangles.
void CgGLTest::DrawQuad(const TVertex& corner)
{
    TVertex quad[4] = {corner, corner, corner, corner};
    const float positions[4][2] = {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
    for (int i = 0; i < 4; ++i)
    {
        quad[i].Position[0] = positions[i][0];
        quad[i].Position[1] = positions[i][1];
    }
    Draw(quad);
}

TRGBA ToRGBA(const std::array<float, 4>& channels)
{
    int bytes[4];
    // fmax returns the other operand for a NaN, so a NaN becomes 0. Halves round up: 0.5 * 255 =
    // 127.5 gives 128.
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<int>(std::lround(std::fmin(std::fmax(channels[i], 0.0f), 1.0f) * 255));
    return {bytes[0], bytes[1], bytes[2], bytes[3]};
}

void ExpectPixel(const CGLWindow& window, int x, int y, TRGBA expected, const char* what)
{
    // Leaves room for rounding in the interpolation and in the frame's 8-bit channels.
    const int tolerance = 2;
    TRGBA actual = window.Pixel(x, y);
    EXPECT_TRUE(std::abs(actual.R - expected.R) <= tolerance && std::abs(actual.G - expected.G) <= tolerance &&
                std::abs(actual.B - expected.B) <= tolerance && std::abs(actual.A - expected.A) <= tolerance)
        << "pixel (" << x << ", " << y << ") is (" << actual.R << ", " << actual.G << ", " << actual.B << ", "
        << actual.A << "), expected (" << expected.R << ", " << expected.G << ", " << expected.B << ", " << expected.A
        << ") " << what;
}

} // namespace Orna::Tests
