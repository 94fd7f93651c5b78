// The shader pairs the sample programs ship, drawn over a textured quad as the shader sample draws its model.
#include "CgGLTest.h"

#include <GL/gl.h>

using namespace Orna::Tests;

namespace {

// Leaves positions as they are in clip space.
const float IDENTITY[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// Keeps one single-colour texture bound for the whole test, so that expected pixels can be worked
// out from the texel 200, 100, 50. A test calls BindPair first, then sets the pair's own uniforms
// and draws.
class CgExample : public CgGLTest
{
protected:
    // The base class has already made the window's context current, so GL calls are valid here.
    CgExample()
    {
        const std::uint8_t texel[4] = {200, 100, 50, 255};
        glGenTextures(1, &m_Texture);
        glBindTexture(GL_TEXTURE_2D, m_Texture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, texel);
    }
    // Runs before the base class and its window are destroyed, while the context is still current.
    ~CgExample() override { glDeleteTextures(1, &m_Texture); }

    // Loads and binds the pair `name`.vcg and `name`.pcg, with ModelViewProj (and ModelView) the identity.
    void BindPair(const std::string& name)
    {
        std::string base = std::string(ORNA_CG_EXAMPLES) + "/" + name;
        m_Vertex = LoadFile(base + ".vcg", CG_PROFILE_GLSLV);
        m_Fragment = LoadFile(base + ".pcg", CG_PROFILE_GLSLF);
        // Every pair must have ModelViewProj, since SetMatrix fails the test on an unknown name.
        // ModelView is set directly below because a pair may lack it.
        SetMatrix(m_Vertex, "ModelViewProj", IDENTITY);
        cgGLSetMatrixParameterfc(cgGetNamedParameter(m_Vertex, "ModelView"), IDENTITY);
        Bind(m_Vertex, m_Fragment);
    }

    GLuint m_Texture = 0;
    CGprogram m_Vertex = nullptr;
    CGprogram m_Fragment = nullptr;
};

} // namespace

TEST_F(CgExample, SimpleDrawsTheTextureModulatedByTheColour)
{
    BindPair("simple");
    TVertex half = WHITE;
    half.Color[1] = 128;
    DrawQuad(half);
    // Only green is scaled: 100 * 128 / 255 = 50.2.
    ExpectPixel(m_Window, 16, 16, {200, 50, 50, 255});
}

TEST_F(CgExample, NegativeInvertsByItsFactor)
{
    BindPair("negative");
    SetFloat4(m_Fragment, "Factor", 0.0f, 0.0f, 0.0f, 0.0f);
    DrawQuad();
    ExpectPixel(m_Window, 16, 16, {200, 100, 50, 255}, "factor 0");
    // Set while the program is bound: the new value must reach the next draw without another Bind.
    SetFloat4(m_Fragment, "Factor", 1.0f, 0.0f, 0.0f, 0.0f);
    DrawQuad();
    // Each colour channel becomes 255 minus itself, 255 - 200 = 55, and alpha is kept.
    ExpectPixel(m_Window, 16, 16, {55, 155, 205, 255}, "factor 1");
}

TEST_F(CgExample, GreyKeepsTheLuminance)
{
    BindPair("grey");
    DrawQuad();
    // The common weights 0.299, 0.587 and 0.114 give 59.8 + 58.7 + 5.7 = 124.2. A plain average
    // would be 117, outside the tolerance.
    ExpectPixel(m_Window, 16, 16, {124, 124, 124, 255});
}

TEST_F(CgExample, ScaleLightsFromTheLightDirection)
{
    BindPair("scale");
    SetFloat4(m_Vertex, "Scale", 0.0f, 0.0f, 0.0f, 0.0f);
    // The length of 2 must not double the light: red would then clamp to 255 and not stay 200.
    SetFloat4(m_Vertex, "LightDir", 0.0f, 0.0f, 2.0f, 0.0f);
    DrawQuad();
    ExpectPixel(m_Window, 16, 16, {200, 100, 50, 255}, "facing the light");
    SetFloat4(m_Vertex, "LightDir", 1.0f, 0.0f, 0.0f, 0.0f);
    DrawQuad();
    // The normal (0, 0, 1) is at right angles to this light, which leaves a fifth of the colour:
    // 200 becomes 40.
    ExpectPixel(m_Window, 16, 16, {40, 20, 10, 255}, "lit from the side: ambient only");
}

TEST_F(CgExample, ScaleInflatesAlongTheNormals)
{
    BindPair("scale");
    SetFloat4(m_Vertex, "LightDir", 0.0f, 0.0f, 1.0f, 0.0f);
    TVertex corners[4];
    const float signs[4][2] = {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
    for (int i = 0; i < 4; ++i)
    {
        corners[i] = WHITE;
        corners[i].Position[0] = 0.5f * signs[i][0];
        corners[i].Position[1] = 0.5f * signs[i][1];
        corners[i].Normal[0] = signs[i][0];
        corners[i].Normal[1] = signs[i][1];
        // WHITE's normal points along z, towards the light; clearing z turns the corners side-on
        // to it.
        corners[i].Normal[2] = 0;
    }
    SetFloat4(m_Vertex, "Scale", 0.0f, 0.0f, 0.0f, 0.0f);
    Draw(corners);
    // Pixel 28 has its centre at 28.5 / 16 - 1 = 0.78, outside a quad that ends at 0.5, so the
    // clear colour shows.
    ExpectPixel(m_Window, 28, 28, {0, 0, 0, 0}, "not inflated");
    SetFloat4(m_Vertex, "Scale", 0.4f, 0.0f, 0.0f, 0.0f);
    Draw(corners);
    // 0.5 + 0.4 * 1 = 0.9 now covers 0.78.
    ExpectPixel(m_Window, 28, 28, {40, 20, 10, 255}, "inflated to 0.9, lit by ambient only");
}
