// Programs written as their authors write them (tests/cg/programs), compiled, linked and drawn: the frame must show
// what each computes.
#include "CgGLTest.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

using namespace Orna::Tests;

namespace {

// Draws Cg programs from files and compares the frame with a result reached another way: the fixed
// pipeline's own frame for the tutorial vertex program, arithmetic repeated in C++ for the
// checker, blur and lighting programs. Each test loads its programs, binds them, draws a shape and
// reads the window back through the fixture. The vector helpers work in double and serve the
// lighting test. The checker and lighting tests evaluate their formulas at pixel centres, hence
// the 0.5 added to window coordinates.
std::string Program(const char* name)
{
    return std::string(ORNA_CG_PROGRAMS) + "/" + name;
}

const float IDENTITY[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

struct TVector
{
    double X, Y, Z;
};

TVector operator-(const TVector& a, const TVector& b)
{
    return {a.X - b.X, a.Y - b.Y, a.Z - b.Z};
}

TVector operator+(const TVector& a, const TVector& b)
{
    return {a.X + b.X, a.Y + b.Y, a.Z + b.Z};
}

double Dot(const TVector& a, const TVector& b)
{
    return a.X * b.X + a.Y * b.Y + a.Z * b.Z;
}

// The vector must not be zero, since its length divides. The lighting test keeps to this: the
// light and the eye lie above the quad, so every vector it passes has a positive Z.
TVector Normalized(const TVector& v)
{
    double length = std::sqrt(Dot(v, v));
    return {v.X / length, v.Y / length, v.Z / length};
}

// The window pixel's centre as a position on the full-window quad at z = 0.
TVector QuadPosition(int x, int y)
{
    // Maps 32 pixels to the range -1 to 1: pixel 16 has its centre at 16.5 / 16 - 1 = 0.03125.
    return {(x + 0.5) / 16 - 1, (y + 0.5) / 16 - 1, 0};
}

} // namespace

TEST_F(CgGLTest, TutorialVertexProgramFollowsTheTrackedMatrices)
{
    // One corner stands nearer the eye than the others and the sides are unequal, so the outline
    // depends on the perspective division and on the order of the matrix elements.
    const TVertex shape[4] = {
        {{-1, -1, 0}, {0, 0, 1}, {255, 128, 0, 255}, {}, {}},
        {{1.5f, -1, 0}, {0, 0, 1}, {255, 128, 0, 255}, {}, {}},
        {{-1, 0.5f, 0.5f}, {0, 0, 1}, {255, 128, 0, 255}, {}, {}},
        {{1, 1, 0}, {0, 0, 1}, {255, 128, 0, 255}, {}, {}},
    };
    CGprogram vertex = LoadFile(Program("tutorial.vcg"), CG_PROFILE_GLSLV);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glFrustum(-0.5, 0.5, -0.5, 0.5, 1, 10);
    glMatrixMode(GL_MODELVIEW);
    for (float angle : {0.0f, 35.0f})
    {
        SCOPED_TRACE(angle);
        glLoadIdentity();
        glTranslatef(0.2f, -0.1f, -2.5f);
        glRotatef(angle, 0, 0, 1);
        Draw(shape);
        std::vector<std::uint8_t> fixed = m_Window.Read();
        // Only the vertex stage is replaced. The same shape under the same matrices must then
        // cover the same pixels as the fixed pipeline's frame.
        Bind(vertex, nullptr);
        Draw(shape);
        std::vector<std::uint8_t> programmed = m_Window.Read();
        // The next angle begins with a fixed-pipeline draw, which the program must not take part
        // in.
        Unbind();
        int covered = 0;
        int differences = 0;
        for (size_t i = 0; i < fixed.size(); i += 4)
        {
            // The red byte tells shape from background, as every corner has red 255.
            covered += fixed[i] > 127;
            differences += (fixed[i] > 127) != (programmed[i] > 127);
            if (programmed[i] > 127)
            {
                EXPECT_EQ(128, programmed[i + 1]) << "the colour is passed on";
            }
        }
        // A blank or completely filled frame could match under wrong matrices too, so the shape
        // must cover a part of the window only.
        EXPECT_GT(covered, 100);
        EXPECT_LT(covered, CGLWindow::SIZE * CGLWindow::SIZE - 100);
        // Rounding may move an edge pixel; a matrix read wrongly moves the whole shape.
        EXPECT_LE(differences, 8);
    }
}

TEST_F(CgGLTest, CheckerFragmentProgramReadsTheWindowPosition)
{
    CGprogram vertex = LoadFile(Program("tutorial.vcg"), CG_PROFILE_GLSLV);
    CGprogram fragment = LoadFile(Program("checker.pcg"), CG_PROFILE_GLSLF);
    SetFloat4(fragment, "windowSize", CGLWindow::SIZE, CGLWindow::SIZE, 0, 0);
    Bind(vertex, fragment);
    DrawQuad();
    const int pixels[][2] = {{3, 5}, {12, 3}, {20, 27}, {30, 30}, {9, 17}};
    for (const auto& pixel : pixels)
    {
        int x = pixel[0];
        int y = pixel[1];
        // Integer division numbers the squares of eight pixels: (12, 3) gives 1 + 0, odd, so 1;
        // (30, 30) gives 3 + 3, even, so 0.
        float check = static_cast<float>((x / 8 + y / 8) % 2);
        ExpectPixel(m_Window, x, y, ToRGBA({(x + 0.5f) / 32, (y + 0.5f) / 32, check, 1}));
    }
}

TEST_F(CgGLTest, BlurFilterSpreadsABrightTexelByItsWeights)
{
    // Eight texels across, the fifth bright, drawn over the window's 32 pixels: four pixels a texel.
    std::uint8_t texels[8 * 4] = {};
    texels[4 * 4] = texels[4 * 4 + 1] = texels[4 * 4 + 2] = texels[4 * 4 + 3] = 255;
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // The default minifying filter needs mipmaps, and only level 0 is supplied; without this line
    // the texture would be incomplete. Nearest filtering also keeps the sampler from mixing
    // texels, so that any spreading comes from the program.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 8, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels);
    CGprogram fragment = LoadFile(Program("blur.pcg"), CG_PROFILE_GLSLF);
    Bind(nullptr, fragment);
    TVertex quad[4] = {WHITE, WHITE, WHITE, WHITE};
    const float corners[4][2] = {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
    for (int i = 0; i < 4; ++i)
    {
        quad[i].Position[0] = corners[i][0];
        quad[i].Position[1] = corners[i][1];
        // Position -1 becomes coordinate 0 and position 1 becomes 1, so the texture spans the
        // window exactly once.
        quad[i].TexCoord[0] = (corners[i][0] + 1) / 2;
        quad[i].TexCoord[1] = (corners[i][1] + 1) / 2;
    }
    Draw(quad);
    // The weight that reaches each texel from the bright one, by the distance between them.
    const float weights[] = {0.375f, 0.25f, 0.0625f, 0.0f, 0.0f};
    for (int texel = 0; texel < 8; ++texel)
    {
        // The distance runs from 0 to 4, the last at texel 0, so the table needs five entries.
        // Texels 3 and 5 both expect 0.25.
        float weight = weights[std::abs(texel - 4)];
        // The second of the texel's four pixels is read: texel 4 covers pixels 16 to 19 and is
        // checked at 17.
        ExpectPixel(m_Window, texel * 4 + 1, 16, ToRGBA({weight, weight, weight, weight}));
    }
    glDeleteTextures(1, &texture);
}

TEST_F(CgGLTest, LightingProgramLightsEachPixelFromItsLightStruct)
{
    CGprogram vertex = LoadFile(Program("lighting.vcg"), CG_PROFILE_GLSLV);
    CGprogram fragment = LoadFile(Program("lighting.pcg"), CG_PROFILE_GLSLF);
    SetMatrix(vertex, "modelViewProj", IDENTITY);
    const TVector lightColor = {0.4, 0.3, 0.2};
    const double radius = 0.5;
    const double height = 1;
    const double angle = 0.7;
    const TVector ambient = {0.1, 0.05, 0.0};
    const TVector eye = {0, 0, 2};
    const double shininess = 8;
    // These values repeat the constants above by hand and must change together with them. Diffuse
    // and specular are at most 1 each, so red reaches at most 0.1 + 0.4 * 2 = 0.9 and no channel
    // is clamped, which would hide a wrong term.
    SetFloat4(fragment, "light.color", 0.4f, 0.3f, 0.2f, 0);
    SetFloat4(fragment, "light.radius", static_cast<float>(radius), 0, 0, 0);
    SetFloat4(fragment, "light.height", static_cast<float>(height), 0, 0, 0);
    SetFloat4(fragment, "light.angle", static_cast<float>(angle), 0, 0, 0);
    SetFloat4(fragment, "ambient", 0.1f, 0.05f, 0.0f, 0);
    SetFloat4(fragment, "eyePosition", 0, 0, 2, 0);
    SetFloat4(fragment, "shininess", static_cast<float>(shininess), 0, 0, 0);
    Bind(vertex, fragment);
    DrawQuad();
    // The light stands on a circle around the Z axis, given by angle and radius, at the given
    // height.
    const TVector light = {std::cos(angle) * radius, std::sin(angle) * radius, height};
    const int pixels[][2] = {{16, 16}, {26, 21}, {4, 8}, {30, 2}};
    for (const auto& pixel : pixels)
    {
        TVector position = QuadPosition(pixel[0], pixel[1]);
        TVector L = Normalized(light - position);
        TVector H = Normalized(L + Normalized(eye - position));
        // The quad faces along Z, so the dot product with its normal is simply the Z component,
        // here and for the half vector H.
        double diffuse = std::max(L.Z, 0.0);
        double specular = L.Z > 0 ? std::pow(std::max(H.Z, 0.0), shininess) : 0;
        double lighting = diffuse + specular;
        ExpectPixel(m_Window, pixel[0], pixel[1],
                    ToRGBA({static_cast<float>(ambient.X + lightColor.X * lighting),
                            static_cast<float>(ambient.Y + lightColor.Y * lighting),
                            static_cast<float>(ambient.Z + lightColor.Z * lighting), 1}));
    }
}
