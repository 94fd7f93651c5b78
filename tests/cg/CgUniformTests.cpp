// Uniform arrays and structs set element by element and member by member through the calls the engine uses,
// initial values and default parameter values that hold until the application sets a value, and the uniform
// members of a varying struct.
#include "CgGLTest.h"

using namespace Orna::Tests;

namespace {

// Leaves positions unchanged, and reads the same whether taken by rows or by columns.
const float IDENTITY[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

} // namespace

// The loop weights the elements by 1, 2 and 3, so a value stored in the wrong element changes the
// colour. Red is 0.25, green 2 * 0.25, blue 3 * 0.25 and alpha 0.25 + 2 * 0.125 = 0.5, hence 64,
// 128, 191 and 128.
TEST_F(CgGLTest, UniformArrayElementsAreSetByNameAndThroughTheArray)
{
    CGprogram fragment = Load("uniform float4 Weights[3];\n"
                              "float4 main() : COLOR\n"
                              "{\n"
                              "    float4 sum = 0;\n"
                              "    for (int i = 0; i < 3; i++)\n"
                              "        sum += Weights[i] * (i + 1);\n"
                              "    return sum;\n"
                              "}\n",
                              CG_PROFILE_GLSLF);
    SetFloat4(fragment, "Weights[0]", 0.25f, 0.0f, 0.0f, 0.25f);
    SetFloat4(fragment, "Weights[2]", 0.0f, 0.0f, 0.25f, 0.0f);
    const float second[4] = {0.0f, 0.25f, 0.0f, 0.125f};
    // Reaches element 1 through the handle of the whole array, while the other two are found by
    // their full names. Both ways must lead to the same storage.
    cgGLSetParameter4fv(cgGetArrayParameter(cgGetNamedParameter(fragment, "Weights"), 1), second);
    Bind(nullptr, fragment);
    DrawQuad();
    ExpectPixel(m_Window, 16, 16, {64, 128, 191, 128});
}

// The key light gives (0.5, 0.25, 0, 0.5), the fill (0, 0.25, 0.25, 0.25) and the position adds
// 0.25 to blue, which makes (0.5, 0.5, 0.5, 0.75).
TEST_F(CgGLTest, UniformStructMembersAreSetByTheirPaths)
{
    CGprogram fragment = Load("struct Light\n"
                              "{\n"
                              "    float3 position;\n"
                              "    float4 color;\n"
                              "    float falloff[2];\n"
                              "};\n"
                              "uniform Light lights[2];\n"
                              "float4 main(uniform Light key) : COLOR\n"
                              "{\n"
                              "    float4 fill = lights[1].color * lights[1].falloff[1];\n"
                              "    return key.color * key.falloff[0] + fill + float4(key.position, 0);\n"
                              "}\n",
                              CG_PROFILE_GLSLF);
    SetFloat4(fragment, "key.color", 1.0f, 0.5f, 0.0f, 1.0f);
    // The member is a single float, so only the first of the four numbers counts.
    SetFloat4(fragment, "key.falloff[0]", 0.5f, 0, 0, 0);
    SetFloat4(fragment, "key.position", 0.0f, 0.0f, 0.25f, 0);
    SetFloat4(fragment, "lights[1].color", 0.0f, 1.0f, 1.0f, 1.0f);
    SetFloat4(fragment, "lights[1].falloff[1]", 0.25f, 0, 0, 0);
    // The program does not read lights[0], so this white must leave the pixel alone. If it reached
    // lights[1] instead, red would rise by 0.25.
    SetFloat4(fragment, "lights[0].color", 1.0f, 1.0f, 1.0f, 1.0f);
    Bind(nullptr, fragment);
    DrawQuad();
    ExpectPixel(m_Window, 16, 16, {128, 128, 128, 191});
}

// Draws three times with the same bound program: with the initial values, after some are replaced,
// and with On cleared.
TEST_F(CgGLTest, InitialValuesAndDefaultsHoldUntilTheApplicationSetsAValue)
{
    CGprogram fragment = Load("uniform float4 Tint = float4(0.25, 0.5, 0.75, 1);\n"
                              "uniform float2x2 Mix = { 1, 0, 0, 0.5 };\n"
                              "uniform float Steps[2] = { 0.5, 0.25 };\n"
                              "uniform int Count = 2;\n"
                              "uniform bool On = true;\n"
                              "float4 main(uniform float4 Scale = { 1, 1, 0.5, 1 }) : COLOR\n"
                              "{\n"
                              "    float2 rg = mul(Mix, Tint.rg);\n"
                              "    float b = Tint.b * (Steps[0] + Steps[1]) * Count;\n"
                              "    return On ? float4(rg, b, Tint.a) * Scale : 0;\n"
                              "}\n",
                              CG_PROFILE_GLSLF);
    Bind(nullptr, fragment);
    DrawQuad();
    // Nothing has been set yet. Mix halves green to 0.25, and blue is 0.75 * (0.5 + 0.25) * 2 =
    // 1.125, which Scale halves to 0.5625, or 143. Clamping comes after Scale; clamping earlier
    // would give 0.5.
    ExpectPixel(m_Window, 16, 16, {64, 64, 143, 255}, "the initial values");

    SetFloat4(fragment, "Tint", 1.0f, 1.0f, 0.5f, 0.5f);
    SetFloat4(fragment, "Scale", 0.5f, 1.0f, 1.0f, 1.0f);
    // Steps[0], Mix and Count are not touched and must keep their initial values. Blue becomes 0.5
    // * (0.5 + 0.5) * 2 = 1, while red is 1 * 0.5 and green 1 * 0.5.
    SetFloat4(fragment, "Steps[1]", 0.5f, 0, 0, 0);
    DrawQuad();
    ExpectPixel(m_Window, 16, 16, {128, 128, 255, 128}, "values set by the application");

    // A bool goes through the float setter, with 0 meaning false. The program then returns 0 in
    // all channels, alpha included.
    SetFloat4(fragment, "On", 0, 0, 0, 0);
    DrawQuad();
    ExpectPixel(m_Window, 16, 16, {0, 0, 0, 0}, "a bool set to false");
}

// Position passes through Bones[0] and then Bones[1], so both elements must arrive: a zero matrix
// in either place would collapse the quad.
TEST_F(CgGLTest, UniformMatrixArraysTakeTheMatrixSetter)
{
    CGprogram vertex = Load("uniform float4x4 Bones[2];\n"
                            "void main(float4 p : POSITION, out float4 oP : POSITION, out float4 oC : COLOR0)\n"
                            "{\n"
                            "    oP = mul(Bones[1], mul(Bones[0], p));\n"
                            "    oC = 1;\n"
                            "}\n",
                            CG_PROFILE_GLSLV);
    // The engine's row-vector layout: the translation in elements 12 and 13.
    const float shift[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 0, 0, 1};
    // The program multiplies matrix by column vector, so elements 12 to 14 of the array must end
    // up as the matrix's last column. The 1 in element 12 then moves x from -1..1 to 0..2, and the
    // part beyond 1 is clipped.
    SetMatrix(vertex, "Bones[0]", IDENTITY);
    SetMatrix(vertex, "Bones[1]", shift);
    Bind(vertex, nullptr);
    DrawQuad();
    ExpectPixel(m_Window, 24, 16, {255, 255, 255, 255});
    ExpectPixel(m_Window, 8, 16, {0, 0, 0, 0}, "the second matrix moved the quad to the right half");
}

// The uniform member sits between two varying ones and takes no vertex attribute. It is set under
// the parameter's name, IN, rather than the struct's.
TEST_F(CgGLTest, UniformMembersOfAVaryingStructAreParametersOfTheirOwn)
{
    CGprogram vertex = Load("struct VertexIn\n"
                            "{\n"
                            "    float4 position : POSITION;\n"
                            "    uniform float4 tint;\n"
                            "    float4 color : COLOR0;\n"
                            "};\n"
                            "void main(VertexIn IN, out float4 oP : POSITION, out float4 oC : COLOR0)\n"
                            "{\n"
                            "    oP = IN.position;\n"
                            "    oC = IN.color * IN.tint;\n"
                            "}\n",
                            CG_PROFILE_GLSLV);
    // Only red is reduced, so with a white vertex colour the pixel shows 0.5 as 128 and leaves the
    // other channels at 255.
    SetFloat4(vertex, "IN.tint", 0.5f, 1.0f, 1.0f, 1.0f);
    Bind(vertex, nullptr);
    DrawQuad();
    ExpectPixel(m_Window, 16, 16, {128, 255, 255, 255});
}
