// The texture functions of every sampler kind, with their projective, bias and lod forms, drawn over textures whose
// texels (and mipmap levels) all differ.
#define GL_GLEXT_PROTOTYPES
#include "CgGLTest.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <vector>

using namespace Orna::Tests;

namespace {

// Prepended to both vertex and fragment sources. The TEXUNIT numbers must match the units passed
// to CgTextures::Bind, because no sampler is set from the application.
const char* const SAMPLERS = "uniform sampler1D Line : TEXUNIT0;\n"
                             "uniform sampler2D Levels : TEXUNIT1;\n"
                             "uniform sampler3D Volume : TEXUNIT2;\n"
                             "uniform samplerRECT Rect : TEXUNIT3;\n"
                             "uniform samplerCUBE Cube : TEXUNIT4;\n";

// The red of texel i of Line, of texel (x, y, z) of Volume and of texel (x, y) of Rect; the green of each cube face
// in the order +X, -X, +Y, -Y, +Z, -Z; the colour of each mipmap level of Levels (4 x 4, 2 x 2, 1 x 1).
int LineRed(int i)
{
    // Gives 40, 80, 120 and 160. Like the formulas below, it stays under 256, so the casts to a
    // byte lose nothing.
    return 40 * (i + 1);
}
int VolumeRed(int x, int y, int z)
{
    // Each of the eight texels gets its own multiple of 30, from 30 at (0, 0, 0) to 240 at (1, 1,
    // 1), so mixed-up axes show as a different red.
    return 30 * (x + 2 * y + 4 * z + 1);
}
int RectRed(int x, int y)
{
    return 20 * (x + 4 * y + 1);
}
int CubeGreen(int face)
{
    return 40 * (face + 1);
}
const TRGBA LEVELS[] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}};

// Green and blue are 0 and alpha 255, as in the texels that Line, Volume and Rect upload.
TRGBA Red(int red)
{
    return {red, 0, 0, 255};
}

struct TTextureCase
{
    bool Vertex;            // the function runs in the vertex program (its colour reaches the fixed fragment stage)
    const char* Expression; // in fragment programs, uv is the window position over the 32-pixel window
    TRGBA Expected;
};

// Coordinates point at texel centres, so rounding cannot tip a lookup into a neighbour. In Line,
// 0.375 * 4 = 1.5 is the middle of texel 1. The projective forms divide by the last component:
// (1.25, 2) gives 0.625, texel 2. Rect takes coordinates in texels, not in 0..1, so (7, 1, 2)
// becomes (3.5, 0.5), texel (3, 0).
const TTextureCase CASES[] = {
    {false, "tex1D(Line, 0.375)", Red(LineRed(1))},
    {false, "tex1Dproj(Line, float2(1.25, 2))", Red(LineRed(2))},
    {false, "tex1Dproj(Line, float4(1.75, 0, 0, 2))", Red(LineRed(3))},
    {false, "tex1Dbias(Line, float4(0.125, 0, 0, 0))", Red(LineRed(0))},
    {true, "tex1Dlod(Line, float4(0.625, 0, 0, 0))", Red(LineRed(2))},
    {false, "tex2D(Levels, uv)", LEVELS[0]},
    {false, "tex2Dproj(Levels, float3(uv, 1))", LEVELS[0]},
    // A 4-texel texture over 32 pixels is magnified by 8 (lod -3): bias 4 reaches level 1, bias 5 level 2.
    {false, "tex2Dbias(Levels, float4(uv, 0, 4))", LEVELS[1]},
    {false, "tex2Dbias(Levels, float4(uv, 0, 5))", LEVELS[2]},
    {true, "tex2D(Levels, float2(0.5, 0.5))", LEVELS[0]},
    {true, "tex2Dlod(Levels, float4(0.5, 0.5, 0, 1))", LEVELS[1]},
    {true, "tex2Dlod(Levels, float4(0.5, 0.5, 0, 2))", LEVELS[2]},
    {false, "tex3D(Volume, float3(0.75, 0.25, 0.75))", Red(VolumeRed(1, 0, 1))},
    {false, "tex3Dproj(Volume, float4(0.375, 0.375, 0.125, 0.5))", Red(VolumeRed(1, 1, 0))},
    {false, "tex3Dbias(Volume, float4(0.25, 0.75, 0.75, 0))", Red(VolumeRed(0, 1, 1))},
    {true, "tex3Dlod(Volume, float4(0.75, 0.75, 0.75, 0))", Red(VolumeRed(1, 1, 1))},
    {false, "texRECT(Rect, float2(2.5, 1.5))", Red(RectRed(2, 1))},
    {false, "texRECTproj(Rect, float3(7, 1, 2))", Red(RectRed(3, 0))},
    {false, "texRECTproj(Rect, float4(1, 3, 0, 2))", Red(RectRed(0, 1))},
    {false, "texCUBE(Cube, float3(0, -1, 0))", {0, CubeGreen(3), 0, 255}},
    // The direction is divided by w: a negative w turns it around.
    {false, "texCUBEproj(Cube, float4(0, 0, -2, -1))", {0, CubeGreen(4), 0, 255}},
    {false, "texCUBEbias(Cube, float4(-1, 0, 0, 0))", {0, CubeGreen(1), 0, 255}},
    {true, "texCUBElod(Cube, float4(0, 0, -1, 0))", {0, CubeGreen(5), 0, 255}},
};

// Creates one texture per sampler kind and leaves each bound to its own unit for the whole test.
// The base class is constructed first and destroyed last, and the GL calls here depend on it
// having made a context current.
class CgTextures : public CgGLTest
{
protected:
    CgTextures()
    {
        glGenTextures(5, m_Textures);
        Line();
        Levels();
        Volume();
        Rect();
        Cube();
        // The uploads leave unit 4 active; unit 0 is selected again before the test body runs.
        glActiveTexture(GL_TEXTURE0);
    }
    ~CgTextures() override { glDeleteTextures(5, m_Textures); }

private:
    // Leaves the unit active and the texture bound, so the glTexImage call that follows fills this
    // texture. Its name hides CgGLTest::Bind within this class, which is why the test names the
    // base class when binding programs.
    void Bind(int unit, GLenum target)
    {
        glActiveTexture(GL_TEXTURE0 + unit);
        glBindTexture(target, m_Textures[unit]);
        // GL's default minifying filter for 1D, 2D, 3D and cube textures expects mipmaps, and a
        // texture with a single level would be incomplete under it. Levels has a full chain, and
        // GL_NEAREST_MIPMAP_NEAREST reads one level without blending, so the colour names the
        // level.
        glTexParameteri(target, GL_TEXTURE_MIN_FILTER,
                        target == GL_TEXTURE_2D ? GL_NEAREST_MIPMAP_NEAREST : GL_NEAREST);
        glTexParameteri(target, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    }

    void Line()
    {
        Bind(0, GL_TEXTURE_1D);
        std::vector<std::uint8_t> texels;
        for (int i = 0; i < 4; ++i)
            texels.insert(texels.end(), {static_cast<std::uint8_t>(LineRed(i)), 0, 0, 255});
        glTexImage1D(GL_TEXTURE_1D, 0, GL_RGBA, 4, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    }

    void Levels()
    {
        Bind(1, GL_TEXTURE_2D);
        for (int level = 0; level < 3; ++level)
        {
            // Sizes 4, 2 and 1: the chain must reach 1 x 1 for the texture to be complete. Each
            // level is filled with one colour, so the position within it does not matter.
            int size = 4 >> level;
            const TRGBA& colour = LEVELS[level];
            std::vector<std::uint8_t> texels;
            for (int i = 0; i < size * size; ++i)
                texels.insert(texels.end(), {static_cast<std::uint8_t>(colour.R), static_cast<std::uint8_t>(colour.G),
                                             static_cast<std::uint8_t>(colour.B), 255});
            glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA, size, size, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
        }
    }

    void Volume()
    {
        Bind(2, GL_TEXTURE_3D);
        std::vector<std::uint8_t> texels;
        // GL expects x to vary fastest, then y, then z, so the loops are nested in that order.
        for (int z = 0; z < 2; ++z)
        {
            for (int y = 0; y < 2; ++y)
            {
                for (int x = 0; x < 2; ++x)
                    texels.insert(texels.end(), {static_cast<std::uint8_t>(VolumeRed(x, y, z)), 0, 0, 255});
            }
        }
        glTexImage3D(GL_TEXTURE_3D, 0, GL_RGBA, 2, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    }

    void Rect()
    {
        // Rectangle textures have a single level and allow no mipmap filter, which the GL_NEAREST
        // branch in Bind respects.
        Bind(3, GL_TEXTURE_RECTANGLE_ARB);
        std::vector<std::uint8_t> texels;
        for (int y = 0; y < 2; ++y)
        {
            for (int x = 0; x < 4; ++x)
                texels.insert(texels.end(), {static_cast<std::uint8_t>(RectRed(x, y)), 0, 0, 255});
        }
        glTexImage2D(GL_TEXTURE_RECTANGLE_ARB, 0, GL_RGBA, 4, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    }

    void Cube()
    {
        Bind(4, GL_TEXTURE_CUBE_MAP);
        for (int face = 0; face < 6; ++face)
        {
            const std::uint8_t texel[4] = {0, static_cast<std::uint8_t>(CubeGreen(face)), 0, 255};
            // The six face targets are consecutive enum values, in the order CubeGreen assumes.
            // All faces need the same size and format for the cube map to be complete; one texel
            // per face is enough, as only the chosen face matters.
            glTexImage2D(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, texel);
        }
    }

    GLuint m_Textures[5] = {};
};

} // namespace

TEST_F(CgTextures, EverySamplerKindAndFormReadsItsTexel)
{
    for (const TTextureCase& c : CASES)
    {
        SCOPED_TRACE(c.Expression);
        std::string vertex = std::string(SAMPLERS) +
                             "void main(float4 p : POSITION, out float4 oP : POSITION, out float4 oC : COLOR0)\n"
                             "{\n    oP = p;\n    oC = " +
                             c.Expression + ";\n}\n";
        // At pixel 16 the window position is 16.5, so uv is about 0.516 on both axes.
        std::string fragment = std::string(SAMPLERS) +
                               "float4 main(float4 wpos : WPOS) : COLOR\n{\n"
                               "    float2 uv = wpos.xy / 32;\n    return " +
                               c.Expression + ";\n}\n";
        // Both sources are built for each case, but just the one for the chosen stage is compiled.
        // A fragment expression may therefore use uv, which the vertex source does not declare.
        CGprogram program = c.Vertex ? Load(vertex, CG_PROFILE_GLSLV) : Load(fragment, CG_PROFILE_GLSLF);
        c.Vertex ? CgGLTest::Bind(program, nullptr) : CgGLTest::Bind(nullptr, program);
        DrawQuad();
        ExpectPixel(m_Window, 16, 16, c.Expected);
        Unbind();
        cgDestroyProgram(program);
    }
}
