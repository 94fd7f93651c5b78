// The language beyond expressions: arrays, initial value lists, typedef, struct constructors, prototypes, default
// parameter values, matrix swizzles, matrix and remainder assignment, ?: with vector conditions, bitwise operators,
// half and fixed; each program's result written as a colour and read back from the frame.
#include "CgGLTest.h"

#include <array>
#include <cmath>

using namespace Orna::Tests;

namespace {

// Compiles small fragment programs, draws a quad with them and compares pixels read from the
// window with the colours the language rules give. The table supplies the text before the entry
// function, its body and the result; one test loops over it, so a new language form needs just a
// new row. A second test checks pixels that a program drops, which no returned colour could show.
// Both lean on the fixture for loading, drawing and reading, and bind a program after loading it
// and before drawing.
struct TLanguageCase
{
    // States the rule under test and is printed with failures, because the rows share one test.
    const char* What;
    const char* Prelude; // global code before the entry function
    const char* Body;    // of main(uniform float4 A) : COLOR, where A is (0.25, 0.5, 0.75, 1)
    // Stays within 0 to 1 in each row, since it is compared with a colour of the frame. Bodies
    // with larger or negative results scale or negate them first, as the shift row does when it
    // divides by 32.
    std::array<float, 4> Expected;
};

// Bodies are built so that a wrong rule changes the colour. In the shift row A.x * 8 - 5 gives n =
// -3, so s = -2, l = -24, m = -6 & 7 = 2 and all = -1 >> 5 = -1; then n becomes -12 and, with the
// lowest bit set, -11, so the last component is 1 + 11 = 12. In the array assignment row b[0] is
// cleared after b = a, and a[0] must still add its half. In the default value row the last
// component is 1 + 0.0625, which the frame holds as 1.
const TLanguageCase CASES[] = {
    {"a local array indexed by a loop counter",
     "",
     "float w[4];\n"
     "for (int i = 0; i < 4; i++)\n"
     "    w[i] = A[i] * 0.5;\n"
     "return float4(w[0], w[1], w[2], w[3]);",
     {0.125f, 0.25f, 0.375f, 0.5f}},
    {"a static const array with constructors in its list",
     "static const float3 weights[3] = { float3(0.25, 0, 0), float3(0, 0.5, 0), float3(0, 0, 0.75) };\n",
     "float3 sum = 0;\n"
     "for (int i = 0; i < 3; i++)\n"
     "    sum += weights[i];\n"
     "return float4(sum, 1);",
     {0.25f, 0.5f, 0.75f, 1.0f}},
    {"a list of scalars fills vectors in order, inner braces group",
     "",
     "const float2 offsets[2] = { 0.25, 0.5, 0.75, 1.0 };\n"
     "float2x2 M = { { 0.1, 0.2 }, { 0.3, 0.4 } };\n"
     "return float4(offsets[0] + M[0], offsets[1] - M._21_12);",
     {0.35f, 0.7f, 0.45f, 0.8f}},
    {"an array takes its size from its list and has a length",
     "",
     "float k[] = { 0.1, 0.2, 0.3 };\n"
     "return float4(k[0], k[1], k[2], k.length / 4.0);",
     {0.1f, 0.2f, 0.3f, 0.75f}},
    {"array sizes are constant expressions",
     "static const int TAPS = 2;\n",
     "float w[TAPS * 2 + 1] = { 0.25, 0.25, 0.25, 0.25, 0.5 };\n"
     "float sum = 0;\n"
     "for (int i = 0; i < w.length; i++)\n"
     "    sum += w[i];\n"
     "return float4(sum / 2, w[TAPS * 2], 0, 1);",
     {0.75f, 0.5f, 0.0f, 1.0f}},
    {"arrays as in and out parameters",
     "float sum(float v[3]) { return v[0] + v[1] + v[2]; }\n"
     "void fill(out float v[2], float x) { v[0] = x; v[1] = 2 * x; }\n",
     "float v[3] = { A.x, A.y, A.z };\n"
     "float w[2];\n"
     "fill(w, A.x);\n"
     "return float4(sum(v) / 2, w[0], w[1], 1);",
     {0.75f, 0.25f, 0.5f, 1.0f}},
    {"an array assignment copies the elements",
     "",
     "float4 a[2] = { A, A * 0.5 };\n"
     "float4 b[2];\n"
     "b = a;\n"
     "b[0] = 0;\n"
     "return a[0] * 0.5 + b[1];",
     {0.25f, 0.5f, 0.75f, 1.0f}},
    {"an array member of a struct filled from a nested list",
     "struct Ramp { float4 steps[2]; float scale; };\n",
     "Ramp r = { { A, A.wzyx }, 0.5 };\n"
     "return (r.steps[0] + r.steps[1]) * r.scale;",
     {0.625f, 0.625f, 0.625f, 0.625f}},
    {"struct constructors take one value per member",
     "struct Pair { float2 a; float b; };\n",
     "Pair p = Pair(A.xy, 0.75);\n"
     "return float4(p.a, p.b, 1);",
     {0.25f, 0.5f, 0.75f, 1.0f}},
    {"typedef names a type, an untagged struct and an array type",
     "typedef float4 color;\n"
     "typedef struct { color c; } Paint;\n"
     "typedef float3 Triple[2];\n",
     "Paint p;\n"
     "p.c = A.wzyx;\n"
     "Triple t = { p.c.xyz, A.xyz };\n"
     "return float4(t[0].x, t[1].y, 0, 1);",
     {1.0f, 0.5f, 0.0f, 1.0f}},
    {"a prototype lets a function be called before its definition",
     "float3 shade(float3 c);\n"
     "float3 twice(float3 c) { return shade(c) * 2; }\n"
     "float3 shade(float3 c) { return c * 0.5; }\n",
     "return float4(twice(A.xyz), 1);",
     {0.25f, 0.5f, 0.75f, 1.0f}},
    {"default parameter values fill the arguments a call leaves out",
     "float4 scaled(float4 v, float s = 0.5, float4 offset = float4(0, 0, 0, 0.5)) { return v * s + offset; }\n",
     "return scaled(A) + scaled(A.wzyx, 0.25, 0);",
     {0.375f, 0.4375f, 0.5f, 1.0f}},
    {"matrix swizzles count from 0 after _m and from 1 after _",
     "",
     "float3x3 M = float3x3(0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9);\n"
     "M._m12 = 0.25;\n"
     "return float4(M._m00_m11_m22, M._23);",
     {0.1f, 0.5f, 0.9f, 0.25f}},
    {"*= between matrices multiplies component by component",
     "",
     "float2x2 M = float2x2(0.5, 1, 0.25, 1);\n"
     "float2x2 N = float2x2(0.5, 0.5, 1, 0.75);\n"
     "M *= N;\n"
     "return float4(M[0], M[1]);",
     {0.25f, 0.5f, 0.25f, 0.75f}},
    {"%= keeps the sign of the dividend",
     "",
     "float4 v = A * 3;\n"
     "v %= 1;\n"
     "float x = -1.25;\n"
     "x %= 1;\n"
     "return float4(v.xyz, -x);",
     {0.75f, 0.5f, 0.25f, 0.25f}},
    {"?: with a vector condition selects component by component",
     "",
     "float4 a = (A > 0.6) ? A : 1 - A;\n"
     "float4 b = (A - 0.5) ? 1 : 0;\n"
     "return a * b;",
     {0.75f, 0.0f, 0.75f, 1.0f}},
    {"&&, || and ! on bool vectors work component by component",
     "",
     "bool4 lo = A < 0.6;\n"
     "bool4 hi = A > 0.3;\n"
     "return float4(lo && hi) * 0.5 + float4(lo || !hi) * 0.25 + float4(0, 0, 0, all(lo || hi));",
     {0.25f, 0.75f, 0.0f, 1.0f}},
    {"bitwise operators on ints and int vectors",
     "",
     "int4 i = (int4)(A * 8);\n"
     "int4 r = int4(i.x & 3, i.y | 3, i.z ^ 5, ~i.w);\n"
     "int2 v = i.xy & int2(6, 12);\n"
     "return float4(r.xyz, v.x + v.y) / 16 + float4(0, 0, 0, (r.w + 9) * 0.5);",
     {0.125f, 0.4375f, 0.1875f, 0.375f}},
    {"shifts and masks of negative ints are two's complement",
     "",
     "int n = (int)(A.x * 8) - 5;\n"
     "int s = n >> 1;\n"
     "int l = n << 3;\n"
     "int m = (n - 3) & 7;\n"
     "int all = (n + 2) >> 5;\n"
     "n <<= 2;\n"
     "n |= 1;\n"
     "return float4(-s, -l, m, -all - n) / 32;",
     {2.0f / 32, 24.0f / 32, 2.0f / 32, 12.0f / 32}},
    {"bitwise operators on constants fold to the values they give at run time",
     "",
     "const int K = (-6 & 7) | (1 << 4) ^ (~-8 >> 1);\n"
     "return float4(K / 64.0, 0, 0, 1);",
     {static_cast<float>((-6 & 7) | ((1 << 4) ^ (~-8 >> 1))) / 64.0f, 0.0f, 0.0f, 1.0f}},
    {"half and fixed compute as float",
     "",
     "half4 h = A;\n"
     "fixed f = 0.5x;\n"
     "half c = 1.0h;\n"
     "return h * f * c;",
     {0.125f, 0.25f, 0.375f, 0.5f}},
    {"a static const local array",
     "",
     "static const float k[2] = { 0.5, 0.25 };\n"
     "return float4(k[0], k[1], k[0] + k[1], 1);",
     {0.5f, 0.25f, 0.75f, 1.0f}},
};

} // namespace

TEST_F(CgGLTest, LanguageFormsGiveTheirValues)
{
    for (const TLanguageCase& c : CASES)
    {
        // Lives for one turn of the loop, so a failure in the calls below carries this row's
        // description and not that of an earlier row.
        SCOPED_TRACE(c.What);
        // The prelude stands at global scope ahead of main, so the body can use its types,
        // functions and constants. The body has to return the colour itself, as nothing but the
        // closing brace follows it.
        std::string source = std::string(c.Prelude) + "float4 main(uniform float4 A) : COLOR\n{\n" + c.Body + "\n}\n";
        CGprogram fragment = Load(source, CG_PROFILE_GLSLF);
        // The expected colours are worked out from these values. They arrive as a uniform and not
        // as literals in the source, so the compiler cannot fold expressions on A ahead of the
        // draw.
        SetFloat4(fragment, "A", 0.25f, 0.5f, 0.75f, 1.0f);
        Bind(nullptr, fragment);
        DrawQuad();
        // The colour does not depend on the position, so one pixel inside the quad stands for the
        // rest.
        ExpectPixel(m_Window, 16, 16, ToRGBA(c.Expected));
        // Ends the use of the program before it is destroyed and before the next row binds its
        // own.
        Unbind();
        cgDestroyProgram(fragment);
    }
}

// Pixel centres lie at half coordinates: column 8 has p.x = 8.5, below 16, and is discarded, while
// row 8 has p.y - 16 = -7.5 and is clipped. The 1 in the clip vector is never negative, so the
// test also shows that one negative component is enough to drop a fragment.
TEST_F(CgGLTest, DiscardAndClipDropFragments)
{
    CGprogram fragment = Load("float4 main(float4 p : WPOS) : COLOR\n"
                              "{\n"
                              "    if (p.x < 16)\n"
                              "        discard;\n"
                              "    clip(float2(1, p.y - 16));\n"
                              "    return 1;\n"
                              "}\n",
                              CG_PROFILE_GLSLF);
    Bind(nullptr, fragment);
    DrawQuad();
    ExpectPixel(m_Window, 24, 24, {255, 255, 255, 255}, "kept");
    // Row 24 passes the clip, so the discard alone leaves this pixel at the zeros the frame had
    // before the draw.
    ExpectPixel(m_Window, 8, 24, {0, 0, 0, 0}, "discarded");
    // Column 24 passes the test on p.x, so here just the clip can drop the fragment.
    ExpectPixel(m_Window, 24, 8, {0, 0, 0, 0}, "clipped");
}
