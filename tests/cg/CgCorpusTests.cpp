// Every program of the corpus compiled, linked, drawn and checked on the frame it leaves.
#include "CgGLTest.h"

#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>

using namespace Orna::Tests;

namespace {

// One row per program pair. A null stage is left to the fixed pipeline, and each row names at
// least one program.
struct TCorpusCase
{
    const char* Vertex;   // null: the fixed vertex stage
    const char* Fragment; // null: the fixed fragment stage
    // Compared with one pixel in the middle of the window, within 2 per channel.
    TRGBA Expected;
};

// The expected bytes are the channel times 255, rounded: 0.25 gives 64, 0.5 gives 128, 0.75 gives
// 191. Alpha is checked as well, so a program that writes the wrong alpha fails too.
const TCorpusCase CORPUS[] = {
    {nullptr, "structs.pcg", {128, 64, 64, 255}},
    {"out_params.vcg", nullptr, {0, 128, 255, 255}},
    {nullptr, "functions.pcg", {64, 128, 191, 255}},
    {nullptr, "loops.pcg", {64, 128, 191, 255}},
    {nullptr, "swizzles.pcg", {102, 77, 128, 64}},
    {nullptr, "operators.pcg", {128, 128, 191, 255}},
    {nullptr, "constructors.pcg", {64, 96, 191, 255}},
    {nullptr, "matrices.pcg", {112, 239, 80, 207}},
    {nullptr, "matrix_products.pcg", {159, 128, 191, 143}},
    {nullptr, "globals.pcg", {96, 128, 191, 255}},
    {nullptr, "arrays.pcg", {120, 64, 128, 255}},
    {nullptr, "forms.pcg", {128, 64, 44, 128}},
    {"vertex_struct.vcg", "varyings.pcg", {255, 128, 191, 191}},
    {"preprocessed.vcg", "preprocessed.pcg", {223, 152, 32, 128}},
};

// The attributes every corner of the drawn quad has.
const TVertex CORNER = {{0, 0, 0}, {0, 0, 1}, {255, 128, 0, 255}, {0, 128, 0, 0}, {0.25f, 0.75f}};

std::string CorpusFile(const char* name)
{
    return std::string(ORNA_CG_CORPUS) + "/" + name;
}

// Sets the uniforms the corpus programs use, where a program has them; the others are null and ignored.
void SetCorpusUniforms(CGprogram program)
{
    // Four different values, so a program that mixes up components or array elements gives a
    // different colour.
    const float values[] = {0.125f, 0.25f, 0.5f, 1.0f};
    const float tint[] = {0.5f, 0.5f, 0.5f, 1.0f};
    const float gain[] = {0.5f, 0.0f, 0.0f, 0.0f};
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    float numbered[16];
    for (int row = 0; row < 4; ++row)
    {
        // Numbers the elements 1/64 to 16/64 along the rows but stores them column by column, as
        // the "fc" setter below reads them. Row 0, column 1 is 2/64 and lands at index 4; row 1,
        // column 0 is 5/64 and lands at index 1. A transposed matrix would therefore show in the
        // colour.
        for (int column = 0; column < 4; ++column)
            numbered[column * 4 + row] = static_cast<float>(row * 4 + column + 1) / 64.0f;
    }
    // A name the program lacks gives a null parameter, and setting that must leave no Cg error
    // behind: Bind expects CG_NO_ERROR right after these calls.
    cgGLSetParameter4fv(cgGetNamedParameter(program, "Values"), values);
    cgGLSetParameter4fv(cgGetNamedParameter(program, "Tint"), tint);
    cgGLSetParameter4fv(cgGetNamedParameter(program, "Gain"), gain);
    // Array elements are looked up and set one at a time, each under its indexed name.
    cgGLSetParameter4fv(cgGetNamedParameter(program, "Pair[0]"), values);
    cgGLSetParameter4fv(cgGetNamedParameter(program, "Pair[1]"), tint);
    cgGLSetMatrixParameterfc(cgGetNamedParameter(program, "M"), numbered);
    cgGLSetMatrixParameterfc(cgGetNamedParameter(program, "ModelViewProj"), identity);
}

} // namespace

TEST_F(CgGLTest, CorpusProgramsDrawTheirExpectedColours)
{
    for (const TCorpusCase& c : CORPUS)
    {
        // The checks inside the loop don't stop it, so the trace is what tells which pair a
        // failure belongs to.
        SCOPED_TRACE(std::string(c.Vertex ? c.Vertex : "fixed") + " + " + (c.Fragment ? c.Fragment : "fixed"));
        CGprogram vertex = c.Vertex ? LoadFile(CorpusFile(c.Vertex), CG_PROFILE_GLSLV) : nullptr;
        CGprogram fragment = c.Fragment ? LoadFile(CorpusFile(c.Fragment), CG_PROFILE_GLSLF) : nullptr;
        for (CGprogram program : {vertex, fragment})
        {
            if (program)
                SetCorpusUniforms(program);
        }
        Bind(vertex, fragment);
        // All four corners carry the same attributes, so interpolation leaves them constant over
        // the quad and any covered pixel would do. DrawQuad replaces the position.
        DrawQuad(CORNER);
        ExpectPixel(m_Window, 16, 16, c.Expected);
        // Needed between cases, because Bind leaves the stage of a null program as it was. Without
        // it the fragment program of the first row would still be active in the second, which
        // wants the fixed fragment stage.
        Unbind();
    }
    EXPECT_EQ(CG_NO_ERROR, cgGetError());
}

namespace {

// A 2 x 2 texture whose texels differ in red; with nearest filtering.
GLuint Texture2D(const std::uint8_t (&texels)[16])
{
    GLuint texture = 0;
    glGenTextures(1, &texture);
    // Binds on whichever unit is active, so the caller selects the unit first. The texture stays
    // bound there, and the caller deletes it.
    glBindTexture(GL_TEXTURE_2D, texture);
    // The default minifying filter reads mipmaps; with level 0 alone the texture would be
    // incomplete and could not be sampled.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // Texels run from the lower left: the first four bytes cover s and t below 0.5, the last four
    // the opposite corner.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels);
    return texture;
}

// A cube map whose faces have green 40, 80, ... in the order +X, -X, +Y, -Y, +Z, -Z.
GLuint CubeTexture()
{
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_CUBE_MAP, texture);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    for (int face = 0; face < 6; ++face)
    {
        // The largest value is 40 * 6 = 240, which still fits a byte.
        const std::uint8_t texel[4] = {0, static_cast<std::uint8_t>(40 * (face + 1)), 0, 255};
        // The six face targets are consecutive enum values, so adding the index walks them in
        // order. A cube map is complete only when all faces have the same size and format.
        glTexImage2D(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, texel);
    }
    return texture;
}

} // namespace

// Puts a different texture on each of units 0, 1 and 3, with distinct channel values, so that a
// sampler reading the wrong unit changes the pixel.
TEST_F(CgGLTest, SamplersReadTheUnitsOfTheirSemanticsOrOfTheirOrder)
{
    CGprogram fragment = LoadFile(CorpusFile("textures.pcg"), CG_PROFILE_GLSLF);
    // Declaration order: Second (unit 3 by its semantic), Cube (the first free unit, 0), First (then 1).
    const std::uint8_t first[16] = {200, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255, 50, 0, 0, 255};
    // Blue is the same in all four texels, so this texture tells which unit was read, not which
    // coordinate.
    const std::uint8_t second[16] = {0, 0, 160, 255, 0, 0, 160, 255, 0, 0, 160, 255, 0, 0, 160, 255};
    glActiveTexture(GL_TEXTURE0);
    GLuint cube = CubeTexture();
    glActiveTexture(GL_TEXTURE1);
    GLuint firstTexture = Texture2D(first);
    glActiveTexture(GL_TEXTURE3);
    GLuint secondTexture = Texture2D(second);
    // Leaves unit 0 active again, as GL starts out.
    glActiveTexture(GL_TEXTURE0);
    Bind(nullptr, fragment);
    TVertex corner = WHITE;
    // On a 2 x 2 texture 0.25 is the centre of the first texel, 0.25 * 2 = 0.5, so `first` gives
    // red 200 there and not 0 or 50.
    corner.TexCoord[0] = corner.TexCoord[1] = 0.25f;
    DrawQuad(corner);
    ExpectPixel(m_Window, 16, 16, {200, 160, 40, 200});
    Unbind();
    GLuint textures[] = {cube, firstTexture, secondTexture};
    // The fixture's window still holds the context current here; the names have to be freed before
    // it goes.
    glDeleteTextures(3, textures);
}

// Unit 0 gets no texture, so a sampler that ignored its semantic and stayed there would lose its
// 200 or 160.
TEST_F(CgGLTest, RegisterAndTexSemanticsNameTextureUnitsAndConstantRegistersBindNothing)
{
    // register(c0) and the application's own semantics leave a uniform to be set by its name.
    CGprogram fragment =
        Load("uniform sampler2D Second : register(s3);\n"
             "uniform float4 Scale : register(c0);\n"
             "uniform float4 Bias : C1;\n"
             "uniform float4 Tint : TINTCOLOR;\n"
             "float4 main(float2 uv : TEXCOORD0, uniform sampler2D First : TEX1) : COLOR\n"
             "{ return float4(tex2D(First, uv).r, tex2D(Second, uv).b, 0, 1) * Scale + Bias + Tint; }\n",
             CG_PROFILE_GLSLF);
    const std::uint8_t first[16] = {200, 0, 0, 255, 200, 0, 0, 255, 200, 0, 0, 255, 200, 0, 0, 255};
    const std::uint8_t second[16] = {0, 0, 160, 255, 0, 0, 160, 255, 0, 0, 160, 255, 0, 0, 160, 255};
    glActiveTexture(GL_TEXTURE1);
    GLuint firstTexture = Texture2D(first);
    glActiveTexture(GL_TEXTURE3);
    GLuint secondTexture = Texture2D(second);
    glActiveTexture(GL_TEXTURE0);
    // Bias adds to blue alone and Tint to green alone, so the channel that is off tells which
    // uniform was not set.
    SetFloat4(fragment, "Scale", 0.5f, 0.5f, 1.0f, 1.0f);
    SetFloat4(fragment, "Bias", 0.0f, 0.0f, 0.25f, 0.0f);
    SetFloat4(fragment, "Tint", 0.0f, 0.125f, 0.0f, 0.0f);
    Bind(nullptr, fragment);
    DrawQuad();
    // Red is 200 * 0.5 = 100; green is 160 * 0.5 + 0.125 * 255 = 111.9, so 112; blue is 0 + 0.25 *
    // 255 = 63.75, so 64; alpha stays 1.
    ExpectPixel(m_Window, 16, 16, {100, 112, 64, 255});
    Unbind();
    GLuint textures[] = {firstTexture, secondTexture};
    glDeleteTextures(2, textures);
}

// Neither sampler has a semantic, so they take units in order: decal 0, then the one inside ORIG
// 1.
TEST_F(CgGLTest, SamplersInUniformStructsReadTheirUnitsAndPassToFunctions)
{
    // As multi-pass screen filters describe each earlier pass: its sizes and its texture in one struct.
    CGprogram fragment =
        Load("struct previous { uniform float2 scale; uniform sampler2D texture; };\n"
             "float4 look(previous p, float2 uv) { return tex2D(p.texture, uv * p.scale); }\n"
             "float4 main(float2 uv : TEXCOORD0, uniform sampler2D decal, uniform previous ORIG) : COLOR\n"
             "{ return float4(tex2D(decal, uv).r, look(ORIG, uv).b, ORIG.scale); }\n",
             CG_PROFILE_GLSLF);
    const std::uint8_t decal[16] = {200, 0, 0, 255, 200, 0, 0, 255, 200, 0, 0, 255, 200, 0, 0, 255};
    const std::uint8_t original[16] = {0, 0, 160, 255, 0, 0, 160, 255, 0, 0, 160, 255, 0, 0, 160, 255};
    glActiveTexture(GL_TEXTURE0);
    GLuint decalTexture = Texture2D(decal);
    glActiveTexture(GL_TEXTURE1);
    GLuint originalTexture = Texture2D(original);
    glActiveTexture(GL_TEXTURE0);
    // The member is a float2, so only the first two values count.
    SetFloat4(fragment, "ORIG.scale", 0.5f, 0.25f, 0.0f, 0.0f);
    // A sampler inside a struct must be found under its dotted name, like any other member.
    EXPECT_NE(nullptr, cgGetNamedParameter(fragment, "ORIG.texture"));
    Bind(nullptr, fragment);
    DrawQuad();
    // Red comes from decal and green from the struct's texture; blue and alpha are the scale
    // itself, 0.5 and 0.25, as 128 and 64.
    ExpectPixel(m_Window, 16, 16, {200, 160, 128, 64});
    Unbind();
    GLuint textures[] = {decalTexture, originalTexture};
    glDeleteTextures(2, textures);
}
