// The compiler without a graphics context: the GLSL it writes, its error messages and its resistance to hostile
// source.
#include "OrnaTestFiles.h"

#include <OrnaCg/Cg.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

using namespace Orna::Tests;

namespace {

// Compiles Cg source to GLSL through a scratch file and checks the result, without a graphics
// context. Compile is the usual path: it writes the source, compiles its main function and returns
// the GLSL or the error listing, leaving the error code in m_Error. That code belongs to the
// latest Compile, so it has to be checked before the next one. Two tables drive the plain cases,
// one with pieces of the expected GLSL and one with exact error messages. The last tests feed in
// extreme and randomly mutated sources, where a refusal must still be a well-formed message.
class CgCompiler : public ::testing::Test
{
protected:
    // GoogleTest builds a new fixture for each test, so no test inherits the context or the error
    // of another. Compile does not destroy the programs it makes; the context is what the fixture
    // releases at the end.
    CgCompiler() : m_Context(cgCreateContext()) {}
    ~CgCompiler() override { cgDestroyContext(m_Context); }

    // The GLSL text, or the listing when the compile fails (with `error` set to the error).
    std::string Compile(const std::string& source, CGprofile profile, const std::string& file = "test.cg")
    {
        // The compiler takes a file name, not text. The same name comes back at the front of error
        // messages, which is why tests that compare listings choose it themselves.
        WriteFile(file, source);
        CGprogram program = cgCreateProgramFromFile(m_Context, CG_SOURCE, file.c_str(), profile, "main", nullptr);
        // Read straight after the compile, before another Cg call can touch the error state.
        m_Error = cgGetError();
        // A null program is the sign of failure. Both texts become a std::string here, so the
        // result no longer depends on the compiler's own buffers.
        return program ? cgGetProgramString(program, CG_COMPILED_PROGRAM) : cgGetLastListing(m_Context);
    }

    // Declared before the context, so the directory exists first and is removed last, after the
    // destructor body has destroyed the context.
    CScratchDirectory m_Scratch;
    CGcontext m_Context;
    // Set by Compile alone. A test that calls cgCreateProgramFromFile directly must look at the
    // returned program instead.
    CGerror m_Error = CG_NO_ERROR;
};

// A program that must compile, with pieces of the GLSL it must produce. The pieces show the naming
// scheme: names from the source get cg in front, functions fn_, structs st_, and uniforms vs_ or
// fs_ by stage, so the same uniform name in two stages stays two names.
struct TAcceptedCase
{
    CGprofile Profile;
    const char* Source;
    // Each text is searched for on its own, so neither their order nor the code between them is
    // checked.
    std::vector<const char*> Glsl; // texts the GLSL must contain
};

// Matrices swap their dimensions' meaning: float3x4 has 3 rows in Cg, mat3x4 has 3 columns in
// GLSL. Rows are therefore kept as columns and products turn round, so mul(A, B) becomes cgB *
// cgA. In the last case 3x4 times 4x2 gives a float3x2, written as mat3x2, and P[2], a row in Cg,
// can stay cgP[2]. Where a semantic and its variable differ in size, the value is cut or filled: a
// float3 position takes vec3(gl_Vertex), and a float2 texture coordinate is written with 0.0 and
// 1.0 added.
const TAcceptedCase ACCEPTED[] = {
    {CG_PROFILE_GLSLV,
     "struct In { float4 p : POSITION; float3 n : NORMAL; float4 c : COLOR; float4 s : COLOR1; float2 t : TEXCOORD3; "
     "};\n"
     "float4 main(In IN, uniform float4x4 ModelViewProj) : POSITION { return mul(ModelViewProj, IN.p); }",
     {"#version 120\n", "uniform mat4 vs_ModelViewProj;",
      "st_In(gl_Vertex, gl_Normal, gl_Color, gl_SecondaryColor, vec2(gl_MultiTexCoord3))",
      "(cgIN.cgp * cgModelViewProj)", "gl_Position = t_result;"}},
    {CG_PROFILE_GLSLV,
     "void main(float3 p : POSITION, float4 n : NORMAL, out float4 o : POSITION, out float3 c : COLOR0,\n"
     "          out float2 t : TEXCOORD2, out float4 s : COLOR1) { o = float4(p, 1); c = n.xyz; t = p.xy; s = n; }",
     {"vec3(gl_Vertex)", "vec4(gl_Normal, 1.0)", "gl_Position = t_arg2;", "gl_FrontColor = vec4(t_arg3, 1.0);",
      "gl_TexCoord[2] = vec4(t_arg4, 0.0, 1.0);", "gl_FrontSecondaryColor = t_arg5;"}},
    {CG_PROFILE_GLSLF,
     "float4 main(float4 c : COLOR0, float4 s : COLOR1, float4 t : TEXCOORD5, uniform sampler2D T) : COLOR\n"
     "{ return tex2D(T, t.xy) * c + s; }",
     {"uniform sampler2D fs_T;", "fn_main(gl_Color, gl_SecondaryColor, gl_TexCoord[5], fs_T)", "texture2D(cgT, cgt.xy)",
      "gl_FragColor = t_result;"}},
    {CG_PROFILE_GLSLF,
     "float4 main(uniform float4 v, uniform float4x4 M) : COLOR\n"
     "{ return lerp(v, mul(v, M), rsqrt(frac(v.x))) + atan2(v.y, v.x) + saturate(v) + fmod(v, 2) + lit(v.x, v.y, 1)"
     " + (v.x < 1 ? 1 : 0) + float4(v.xyz < 1, 0); }",
     {"mix(cgv, (cgM * cgv), vec4(inversesqrt(fract(cgv.x))))", "atan(cgv.y, cgv.x)", "clamp(cgv, 0.0, 1.0)",
      "t_fmod(cgv, vec4(2))", "vec4 t_fmod(vec4 x, vec4 y)", "t_lit(cgv.x, cgv.y, 1.0)", "vec4 t_lit(",
      "lessThan(cgv.xyz, vec3(1))"}},
    {CG_PROFILE_GLSLF,
     "float4 main(uniform float3x4 A, uniform float4x2 B) : COLOR { float3x2 P = mul(A, B); float2x2 Q = (float2x2)B;\n"
     " return float4(P[2], Q[1] * B[0][1]); }",
     {"uniform mat3x4 fs_A;", "uniform mat4x2 fs_B;", "mat3x2 cgP = (cgB * cgA);", "mat2 cgQ = mat2(cgB);", "cgP[2]",
      "cgB[0][1]"}},
};

} // namespace

TEST_F(CgCompiler, AcceptedProgramsBecomeTheExpectedGlsl)
{
    for (const TAcceptedCase& c : ACCEPTED)
    {
        std::string glsl = Compile(c.Source, c.Profile);
        // Ends the test at the first refusal, because glsl then holds the listing and the searches
        // below would report nothing but noise.
        ASSERT_EQ(CG_NO_ERROR, m_Error) << glsl;
        // Position 0, not merely present: GLSL wants the version directive ahead of the rest of
        // the program.
        EXPECT_EQ(0u, glsl.find("#version 120\n"));
        for (const char* expected : c.Glsl)
            EXPECT_NE(std::string::npos, glsl.find(expected)) << expected << " missing in\n" << glsl;
    }
}

namespace {

// A faulty program and the whole listing it must give. Profile comes last and has a default, so a
// row names it just when the fault needs a vertex program.
struct TErrorCase
{
    const char* Source;
    // Compared as a whole, position included. Lines and columns count from 1: in the first row,
    // foo stands after four spaces, "return " and "float4(", which are 18 characters, so it is at
    // column 19.
    const char* Listing;
    CGprofile Profile = CG_PROFILE_GLSLF;
};

// The position is that of the token at which the fault is noticed: a missing ';' is reported at
// the '}' found instead, and a missing '}' one column past the last character. Conversion errors
// point at the '=' or '+=', not at the value. The limit rows go just over the edge: a struct with
// float4x4 m[2048] and one float holds 2048 * 16 + 1 = 32769 values, so two of them make 65538,
// above 65536.
const TErrorCase ERRORS[] = {
    // unknown identifiers
    {"float4 main() : COLOR\n{\n    return float4(foo, 1);\n}\n", "bad.pcg(3,19): error: unknown identifier 'foo'"},
    {"float4 main() : COLOR { return bar(1); }", "bad.pcg(1,32): error: unknown identifier 'bar'"},
    {"flaot4 main() : COLOR { return 1; }", "bad.pcg(1,1): error: unknown identifier 'flaot4'"},
    {"struct S { float a; };\nfloat4 main() : COLOR { S s; return s.b; }",
     "bad.pcg(2,39): error: unknown identifier 'b' in 'S'"},
    {"float4 other() : COLOR { return 1; }", "bad.pcg(1,37): error: unknown identifier 'main': the program has no "
                                             "entry function"},
    // type mismatches
    {"float4 main(float2 uv : TEXCOORD0) : COLOR { float3 x = uv; return 1; }",
     "bad.pcg(1,55): error: type mismatch: cannot convert 'float2' to 'float3'"},
    {"float4 main(uniform float4x4 M) : COLOR { return M; }",
     "bad.pcg(1,43): error: type mismatch: cannot convert 'float4x4' to 'float4'"},
    {"float4 main(uniform float3 a, uniform float4 b) : COLOR { return a + b; }",
     "bad.pcg(1,68): error: type mismatch: operator '+' cannot take 'float3' and 'float4'"},
    {"float4 main(uniform float3x3 M, uniform float4 v) : COLOR { return mul(M, v); }",
     "bad.pcg(1,68): error: type mismatch: 'mul' cannot take 'float3x3' and 'float4'"},
    {"float4 main(uniform sampler2D s) : COLOR { return tex2D(s, 1); }",
     "bad.pcg(1,51): error: type mismatch: 'tex2D' does not take 'int'"},
    {"float4 main() : COLOR { return dot(1, 2, 3); }",
     "bad.pcg(1,32): error: type mismatch: 'dot' takes 2 arguments, not 3"},
    {"float4 main() : COLOR { return float4(1, 2, 3); }",
     "bad.pcg(1,32): error: type mismatch: 'float4' needs 4 components, not 3"},
    {"float4 main() : COLOR { int i = 1; i += 0.5; return 1; }",
     "bad.pcg(1,38): error: type mismatch: cannot convert 'float' to 'int'"},
    {"uniform float4 Tint;\nfloat4 main() : COLOR { Tint = 1; return Tint; }",
     "bad.pcg(2,30): error: the left side of '=' cannot be assigned"},
    // missing semantics
    {"float4 main(float2 uv) : COLOR { return 1; }", "bad.pcg(1,20): error: missing semantic for parameter 'uv'"},
    {"float4 main() { return 1; }", "bad.pcg(1,8): error: missing semantic for the result of 'main'"},
    {"struct In { float4 c : COLOR0; float2 uv; };\nfloat4 main(In i) : COLOR { return i.c; }",
     "bad.pcg(1,39): error: missing semantic for member 'uv' of 'In'"},
    {"void main(float4 c : COLOR0) { }",
     "bad.pcg(1,6): error: missing semantic: no output of 'main' has the COLOR semantic"},
    {"float4 main(float4 p : NORMAL) : COLOR { return p; }",
     "bad.pcg(1,20): error: unsupported semantic 'NORMAL' for a fragment input"},
    // unsupported features
    {"float4 main() : COLOR { float a[3][2]; return 1; }",
     "bad.pcg(1,32): error: unsupported feature: arrays of arrays"},
    {"typedef float Row[2];\nuniform Row M[2];", "bad.pcg(2,14): error: unsupported feature: arrays of arrays"},
    {"uniform sampler2D s[2];", "bad.pcg(1,20): error: unsupported feature: arrays of samplers"},
    {"float4 main() : COLOR { typedef float r; return 1; }",
     "bad.pcg(1,25): error: unsupported feature: 'typedef' inside a function"},
    {"float4 main(uniform int i) : COLOR { switch (i) { } return 1; }",
     "bad.pcg(1,38): error: unsupported feature: 'switch'"},
    {"float4 main() : COLOR { static float x = 1; return x; }",
     "bad.pcg(1,25): error: unsupported feature: 'static' local variables"},
    {"float f(float x) { return x > 0 ? f(x - 1) : 0; }\nfloat4 main() : COLOR { return f(2); }",
     "bad.pcg(1,35): error: unsupported feature: recursive call of 'f'"},
    {"float g(float x);\nfloat f(float x) { return g(x); }\nfloat g(float x) { return f(x); }\n"
     "float4 main() : COLOR { return f(1); }",
     "bad.pcg(2,27): error: unsupported feature: recursive call of 'g'"},
    {"typedef float Three[3];\nThree f() { Three t = { 1, 2, 3 }; return t; }",
     "bad.pcg(2,7): error: unsupported feature: functions that return arrays"},
    {"uniform sampler2DARRAY s;", "bad.pcg(1,9): error: unsupported feature: texture arrays ('sampler2DARRAY')"},
    {"TRIANGLE void main(AttribArray<float3> p : POSITION) { }",
     "bad.pcg(1,1): error: unsupported feature: geometry programs ('TRIANGLE')"},
    {"void main(float4 p : POSITION) { emitVertex(p); }",
     "bad.pcg(1,34): error: unsupported feature: geometry programs ('emitVertex')"},
    {"float4 main() : COLOR { float a[2]; int i = 0; a[i++] %= 2; return a[0]; }",
     "bad.pcg(1,55): error: unsupported feature: '%=' on a target that changes the program's state"},
    {"uniform sampler2D S;\nfloat4 main() : COLOR { return tex2Dlod(S, float4(0, 0, 0, 1)); }",
     "bad.pcg(2,32): error: unsupported feature: 'tex2Dlod' in fragment programs"},
    {"uniform sampler2D S;\nfloat4 main() : POSITION { return tex2Dbias(S, float4(0, 0, 0, 1)); }",
     "bad.pcg(2,35): error: unsupported feature: 'tex2Dbias' in vertex programs", CG_PROFILE_GLSLV},
    {"float4 main(float4 p : POSITION) : POSITION { return ddx(p); }",
     "bad.pcg(1,54): error: unsupported feature: 'ddx' in vertex programs", CG_PROFILE_GLSLV},
    {"float4 main(float4 p : POSITION) : POSITION { clip(p.x); return p; }",
     "bad.pcg(1,47): error: unsupported feature: 'clip' in vertex programs", CG_PROFILE_GLSLV},
    {"float4 main(float4 p : POSITION) : POSITION { discard; }",
     "bad.pcg(1,47): error: unsupported feature: 'discard' in vertex programs", CG_PROFILE_GLSLV},
    {"uniform sampler2D S;\nfloat4 main(float2 uv : TEXCOORD0) : COLOR { return tex2D(S, uv, ddx(uv), ddy(uv)); }",
     "bad.pcg(2,53): error: unsupported feature: 'tex2D' with 4 arguments"},
    // arrays, initial values and defaults
    {"float4 main() : COLOR { float a[2]; return a[2]; }", "bad.pcg(1,45): error: index out of range"},
    {"float4 main(uniform int n) : COLOR { float a[n]; return 1; }",
     "bad.pcg(1,45): error: type mismatch: the size of an array must be a constant int"},
    {"uniform float a[5000];", "bad.pcg(1,16): error: the size of an array must lie between 1 and 4096"},
    {"static float a[0];", "bad.pcg(1,15): error: the size of an array must lie between 1 and 4096"},
    {"struct S { float4x4 m[2048]; float x; };\nuniform S a[2];",
     "bad.pcg(2,11): error: 'a' holds more than 65536 values"},
    {"struct S { float4x4 m[4096]; float x; };", "bad.pcg(1,10): error: the struct holds more than 65536 values"},
    {"uniform float a[4096], b[4096], c[4096], d[4096];",
     "bad.pcg(1,42): error: the program has more than 16384 uniform parameters"},
    {"float4 main() : COLOR { float a[]; return 1; }",
     "bad.pcg(1,31): error: type mismatch: the array 'a' has no size"},
    {"float4 main() : COLOR { float2 v[1] = { 1, 2, 3 }; return 1; }",
     "bad.pcg(1,37): error: type mismatch: too many initial values for 'float2[1]'"},
    {"static const float3 v = { 1, 2 };", "bad.pcg(1,23): error: type mismatch: too few initial values for 'float3'"},
    {"static float2 v[2] = { float3(1, 2, 3), 4 };",
     "bad.pcg(1,20): error: type mismatch: the initial values do not fit the components of 'float2'"},
    {"uniform float k = sin(1.0);",
     "bad.pcg(1,17): error: type mismatch: the initial value of the uniform 'k' must be a constant"},
    {"uniform float u;\nfloat f(float y = u) { return y; }",
     "bad.pcg(2,17): error: type mismatch: a default value must be a constant"},
    {"float f(float v[2] = { 1, 2 }) { return v[0]; }",
     "bad.pcg(1,20): error: unsupported feature: default values of arrays and structs"},
    {"float f(float x);\nfloat4 main() : COLOR { return f(1); }",
     "bad.pcg(2,32): error: the function 'f' is declared but never defined"},
    {"float f(float x);\nint f(float x) { return 1; }", "bad.pcg(2,5): error: redefinition of 'f'"},
    {"void f(out float x);\nvoid f(float x) { }",
     "bad.pcg(2,14): error: redefinition of 'f' with another 'in', 'out' or 'inout'"},
    {"struct S { float a; float b; };\nfloat4 main() : COLOR { S s = S(1); return 1; }",
     "bad.pcg(2,31): error: type mismatch: 'S' needs 2 values, not 1"},
    // state bindings and other semantics
    {"uniform float4x4 M : state.matrix.modelview[1];",
     "bad.pcg(1,18): error: unsupported semantic 'state.matrix.modelview[1]' for the uniform 'M'"},
    {"uniform float4 v : state.matrix.mvp;",
     "bad.pcg(1,16): error: type mismatch: 'state.matrix.mvp' is a 'float4x4', not a 'float4'"},
    {"float4 main() : COLOR { return glstate.matrix.inverse.view[0].x; }",
     "bad.pcg(1,32): error: unsupported feature: the state 'glstate.matrix.inverse.view[0].x'"},
    {"float4 main(float4 c : COLOR0) : COLOR1 { return c; }",
     "bad.pcg(1,8): error: missing semantic: no output of 'main' has the COLOR semantic"},
    {"float4 main(float4 c : COLOR4) : COLOR { return c; }",
     "bad.pcg(1,20): error: unsupported semantic 'COLOR4' for a fragment input"},
    {"uniform float4 v : register(s3);",
     "bad.pcg(1,16): error: unsupported semantic 'register(S3)' for the uniform 'v'"},
    {"uniform sampler2D s : TEXUNIT16;", "bad.pcg(1,19): error: unsupported semantic 'TEXUNIT16' for the uniform 's'"},
    // samplers in structs: only uniforms and in parameters hold them
    {"struct P { sampler2D t; };\nfloat4 main() : COLOR { P p; return 1; }",
     "bad.pcg(2,25): error: type mismatch: a local variable cannot be 'P'"},
    {"struct P { sampler2D t; };\nstatic P g;",
     "bad.pcg(2,10): error: type mismatch: sampler variables must be uniform"},
    {"struct P { sampler2D t; };\nvoid f(out P p) { }",
     "bad.pcg(2,14): error: type mismatch: a parameter cannot be 'out P'"},
    {"struct P { sampler2D t; };\nuniform P ps[2];", "bad.pcg(2,13): error: unsupported feature: arrays of samplers"},
    {"struct P { sampler2D t; };\nfloat4 main(uniform sampler2D s) : COLOR { P(s); return 1; }",
     "bad.pcg(2,44): error: type mismatch: 'P' holds a sampler and has no constructor"},
    {"struct V { float2 uv : TEXCOORD0; uniform sampler2D t; };\nfloat4 main(V IN) : COLOR { return 1; }",
     "bad.pcg(2,15): error: unsupported feature: samplers in varying structs ('IN')"},
    // operators
    {"float4 main(uniform float f) : COLOR { return f & 1; }",
     "bad.pcg(1,49): error: type mismatch: operator '&' cannot take 'float' and 'int'"},
    {"float4 main(uniform float f) : COLOR { return ~f; }",
     "bad.pcg(1,47): error: type mismatch: operator '~' cannot take 'float'"},
    {"float4 main(uniform float2 v) : COLOR { return float4(v > 0 ? float3(1, 1, 1) : 0, 1); }",
     "bad.pcg(1,61): error: type mismatch: operator '?' cannot take 'float3' and 'int'"},
    {"float4 main(uniform float3x3 M) : COLOR { return M._m33; }",
     "bad.pcg(1,52): error: invalid swizzle '._m33' of 'float3x3'"},
    // syntax errors
    {"float4 main() : COLOR { return 1 }", "bad.pcg(1,34): error: syntax error: expected ';' before '}'"},
    {"float4 main() : COLOR { return (1; }", "bad.pcg(1,34): error: syntax error: expected ')' before ';'"},
    {"float4 main() : COLOR { return 1; ", "bad.pcg(1,35): error: syntax error: expected '}' before end of file"},
    {"float4 main() : COLOR { return * 2; }", "bad.pcg(1,32): error: syntax error: unexpected '*'"},
    {"float4 main() : COLOR { break; }", "bad.pcg(1,25): error: syntax error: 'break' outside a loop"},
    // lexical errors and limits
    {"float4 main() : COLOR { /* open", "bad.pcg(1,25): error: unterminated comment"},
    {"float4 main() : COLOR { return 1e999; }", "bad.pcg(1,32): error: numeric literal out of range"},
    {"float4 main() : COLOR { return 4294967296; }", "bad.pcg(1,32): error: numeric literal out of range"},
    {"float4 main() : COLOR { return 1 @ 2; }", "bad.pcg(1,34): error: unexpected character '@'"},
    {"float4 main() : COLOR { return 1; }\x01", "bad.pcg(1,36): error: unexpected character 0x01"},
    // a byte-order mark starts the file and takes no column; elsewhere it is three stray bytes
    {"\xEF\xBB\xBF"
     "float4 main() : COLOR { return foo; }",
     "bad.pcg(1,32): error: unknown identifier 'foo'"},
    {"float4 main() : COLOR { return 1; }\xEF\xBB\xBF", "bad.pcg(1,36): error: unexpected character 0xEF"},
    {"float4 main() : COLOR { return \"x\"; }", "bad.pcg(1,32): error: unsupported feature: strings"},
    {"float4 main() : COLOR { float a = 1; float a = 2; return a; }", "bad.pcg(1,44): error: redefinition of 'a'"},
};

} // namespace

TEST_F(CgCompiler, ErrorsNameTheFileLineAndColumn)
{
    for (const TErrorCase& c : ERRORS)
    {
        // The name ends in .pcg for vertex rows too; the profile handed over decides the stage,
        // not the extension.
        std::string listing = Compile(c.Source, c.Profile, "bad.pcg");
        // EXPECT rather than ASSERT, so one wrong row does not hide the rows after it, and the
        // source is printed to tell which row it was.
        EXPECT_EQ(CG_COMPILER_ERROR, m_Error) << c.Source;
        EXPECT_EQ(c.Listing, listing) << c.Source;
    }
}

// Compiles one file with three different entry functions, to show that refusal depends on what the
// entry function can reach and not on what the file contains.
TEST_F(CgCompiler, FunctionsTheEntryFunctionDoesNotReachAreLeftOutAndNotRefused)
{
    // Both stages in one file: the fragment stage's functions use what vertex programs lack.
    const std::string pair =
        "float4 shade(float2 uv, sampler2D s) { clip(uv.x); return tex2Dbias(s, float4(uv, 0, 1)); }\n"
        "float4 fragment(float2 uv : TEXCOORD0, uniform sampler2D s) : COLOR\n"
        "{ if (ddx(uv.x) > 1) discard; return shade(uv, s); }\n"
        "float4 scale(float4 p) { return p * 2; }\n"
        "float4 unused(float4 p);\n"
        "float4 vertex(float4 p : POSITION) : POSITION { return scale(p); }\n";
    WriteFile("pair.cg", pair);
    // The entry function is vertex here, so Compile, which asks for main, cannot be used. vertex
    // reaches scale and nothing else; unused is declared without a body, which is an error only
    // once it is called.
    CGprogram program = cgCreateProgramFromFile(m_Context, CG_SOURCE, "pair.cg", CG_PROFILE_GLSLV, "vertex", nullptr);
    ASSERT_NE(nullptr, program) << cgGetLastListing(m_Context);
    std::string glsl = cgGetProgramString(program, CG_COMPILED_PROGRAM);
    EXPECT_NE(std::string::npos, glsl.find("vec4 fn_scale(vec4 cgp)")) << glsl;
    // Covers the unreached functions as well as the helpers and GLSL words that their bodies would
    // bring in, such as dFdx for ddx.
    for (const char* absent : {"fn_shade", "fn_fragment", "fn_unused", "discard", "t_clip", "t_tex2Dbias", "dFdx"})
        EXPECT_EQ(std::string::npos, glsl.find(absent)) << absent << " in\n" << glsl;
    // The same file compiles for the fragment stage, so the functions left out above are valid
    // code and not just ignored errors.
    program = cgCreateProgramFromFile(m_Context, CG_SOURCE, "pair.cg", CG_PROFILE_GLSLF, "fragment", nullptr);
    EXPECT_NE(nullptr, program) << cgGetLastListing(m_Context);
    // Reached from the entry function, the first use is refused wherever it is.
    std::string listing =
        Compile(pair + "float4 main(float4 p : POSITION, uniform sampler2D t) : POSITION { return fragment(p.xy, t); }",
                CG_PROFILE_GLSLV, "pair.cg");
    EXPECT_EQ("pair.cg(1,40): error: unsupported feature: 'clip' in vertex programs", listing);
}

TEST_F(CgCompiler, VertexProgramsMustWriteAPosition)
{
    // COLOR0 is a proper vertex output, so what is at fault is the lack of a position. The message
    // points at main, as no single output is to blame.
    std::string listing = Compile("float4 main(float4 c : COLOR0) : COLOR0 { return c; }", CG_PROFILE_GLSLV, "v.vcg");
    EXPECT_EQ("v.vcg(1,8): error: missing semantic: no output of 'main' has the POSITION semantic", listing);
    // Both outputs are written, but one position cannot have two sources. Column 47 is the name b,
    // the second of the two.
    listing = Compile("void main(out float4 a : POSITION, out float4 b : POSITION) { a = b = 1; }", CG_PROFILE_GLSLV,
                      "v.vcg");
    EXPECT_EQ("v.vcg(1,47): error: semantic 'POSITION' is bound twice", listing);
}

// Extreme depth, extreme length and broken text. Much of it is correct by the grammar, such as
// 100000 matched parentheses, and must still be refused: the compiler has to stop at a limit of
// its own before recursion uses up the stack. That the loop gets past Compile is the first thing
// tested.
TEST_F(CgCompiler, HostileSourceGivesErrorsNotCrashes)
{
    // Left open after return, so a source adds its expression and the closing "; }", or leaves
    // them out to end in mid-statement.
    const std::string MAIN = "float4 main() : COLOR { return ";
    const std::vector<std::string> sources = {
        MAIN + std::string(100000, '(') + "1" + std::string(100000, ')') + "; }",
        MAIN + std::string(100000, '-') + "1; }",
        "float4 main() : COLOR " + std::string(100000, '{') + std::string(100000, '}'),
        MAIN +
            [] {
                // A flat sum still makes a deep tree: addition groups to the left, so each further
                // term puts the sum before it one level down, without any bracket to count.
                std::string sum;
                for (int i = 0; i < 100000; ++i)
                    sum += "sin(1)+";
                return sum;
            }() +
            "1; }",
        "float4 main() : COLOR { if (true) ;" +
            [] {
                // Looks like a list, but each else holds the next if as its statement, so the last
                // branch lies 10000 levels deep.
                std::string chain;
                for (int i = 0; i < 10000; ++i)
                    chain += " else if (true) ;";
                return chain;
            }() +
            " return 1; }",
        MAIN + "a ? " +
            [] {
                // No ':' ever follows, so each '?' opens another conditional inside the one before
                // and none of them closes.
                std::string chain;
                for (int i = 0; i < 100000; ++i)
                    chain += "b ? ";
                return chain;
            }() +
            "1; }",
        MAIN + std::string(2000, '9') + "; }",
        MAIN + "1." + std::string(2000, '0') + "1; }",
        "float4 " + std::string(5000, 'x') + "() : COLOR { return 1; }",
        std::string(MAIN.size() / 2, '\0') + MAIN,
        std::string(2 << 20, ' ') + MAIN + "1; }",
        "",
        "float4 main(",
        "struct",
        "struct S {",
        "float4 main() : COLOR { return float4(",
        "\xff\xfe\x80\x81",
        "float4 main() : COLOR { for (;;",
        "static float a[1] = " + std::string(100000, '{') + "1" + std::string(100000, '}') + ";",
        [] {
            // S999 contains S998 and so on down to S0, a nest of 1000 structs around a single
            // float. The limit on the number of values is far away, so the depth itself must be
            // what is refused.
            std::string chain = "struct S0 { float a; };\n";
            for (int i = 1; i < 1000; ++i)
                chain += "struct S" + std::to_string(i) + " { S" + std::to_string(i - 1) + " a; };\n";
            return chain + "uniform S999 deep;\nfloat4 main() : COLOR { return 1; }";
        }(),
        // A cycle of 10000 calls, declared so that finding it walks the whole chain.
        [] {
            const int count = 10000;
            std::string source;
            // Declares the functions ahead of their definitions, because f0 calls f9999, which is
            // defined last.
            for (int i = count - 1; i >= 0; --i)
                source += "float f" + std::to_string(i) + "(float x);\n";
            // Each function calls the one numbered below it, and f0 closes the ring: (0 + 9999) %
            // 10000 = 9999. Adding count - 1 instead of subtracting 1 keeps the remainder from
            // going negative.
            for (int i = 0; i < count; ++i)
                source += "float f" + std::to_string(i) + "(float x) { return f" +
                          std::to_string((i + count - 1) % count) + "(x); }\n";
            return source + "float4 main() : COLOR { return f0(1); }";
        }(),
    };
    for (const std::string& source : sources)
    {
        std::string listing = Compile(source, CG_PROFILE_GLSLF, "hostile.pcg");
        // Prints just the start of the source, as some of them are 100000 characters and more, one
        // over two million.
        EXPECT_EQ(CG_COMPILER_ERROR, m_Error) << source.substr(0, 60);
        // regex_match needs the whole listing to fit, so there must be exactly one message, on one
        // line, with a position and no line break after it.
        EXPECT_TRUE(std::regex_match(listing, std::regex("hostile\\.pcg\\([0-9]+,[0-9]+\\): error: [^\n]+")))
            << listing;
    }
}

namespace {

// A small deterministic generator, so that every run mutates the same way.
class CMutator
{
public:
    explicit CMutator(std::uint32_t seed) : m_State(seed) {}

    // Makes one to four random edits on its own copy, so the caller's text stays whole and can be
    // mutated again. The result depends on the text and on how many numbers were drawn before.
    std::string Mutate(std::string text)
    {
        int edits = 1 + static_cast<int>(Next() % 4);
        // An erase can empty a short text. The loop must stop then, since the remainders by
        // text.size() below would divide by zero.
        for (int i = 0; i < edits && !text.empty(); ++i)
        {
            size_t at = Next() % text.size();
            size_t length = 1 + Next() % 8;
            switch (Next() % 4)
            {
            case 0:
                // erase stops at the end of the text, so a length that reaches past it needs no
                // check; substr in the next case does the same.
                text.erase(at, length);
                break;
            case 1:
                // Doubles a piece of one to eight characters somewhere else, which gives repeated
                // or misplaced tokens that are mostly well spelled.
                text.insert(at, text.substr(Next() % text.size(), length));
                break;
            case 2:
                // Takes the full range of byte values, so zero bytes, control characters and bytes
                // above 127 reach the lexer too.
                text[at] = static_cast<char>(Next() % 256);
                break;
            default:
                text.insert(at, 1, "{}()[];,.:?=+-*/<>!&|#\"xyzw0123456789"[Next() % 38]);
                break;
            }
        }
        return text;
    }

private:
    std::uint32_t Next()
    {
        // Unsigned arithmetic wraps modulo 2 to the 32nd by definition, so the sequence is the
        // same on every platform.
        m_State = m_State * 1664525u + 1013904223u;
        // Drops the low eight bits because they repeat soon: with an odd factor and an odd addend
        // the lowest bit just alternates, and a remainder by 4 taken from the raw state would run
        // through the same four values over and over.
        return m_State >> 8;
    }

    std::uint32_t m_State;
};

// Collects the files that lie directly in the three folders, without descending into subfolders. A
// folder that does not exist makes directory_iterator throw, so the test fails instead of quietly
// running on fewer files.
std::vector<std::filesystem::path> CorpusFiles()
{
    std::vector<std::filesystem::path> files;
    for (const char* folder : {ORNA_CG_CORPUS, ORNA_CG_EXAMPLES, ORNA_CG_PROGRAMS})
    {
        for (const auto& entry : std::filesystem::directory_iterator(folder))
        {
            if (entry.is_regular_file())
                files.push_back(entry.path());
        }
    }
    // Directory order is unspecified. The mutator carries its state from file to file, so without
    // sorting the same file could get different mutations on another machine.
    std::sort(files.begin(), files.end());
    return files;
}

} // namespace

// Damages real programs slightly, so that many mutants get past the lexer and reach the later
// steps of the compiler. Either outcome is accepted, but it must be complete: GLSL with its
// version line, or a compile error with a proper message.
TEST_F(CgCompiler, MutatedProgramsCompileOrFailWithAMessage)
{
    // One generator with a fixed seed serves the whole run, so a failure can be repeated. Adding a
    // file to a folder shifts the mutations of the files sorted after it.
    CMutator mutator(20240601u);
    const std::regex message("mutant\\.cg\\([0-9]+,[0-9]+\\): error: [^\n]+");
    int failures = 0;
    for (const std::filesystem::path& file : CorpusFiles())
    {
        std::string original = ReadFile(file.string());
        // Anything that does not end in .vcg is compiled as a fragment program.
        CGprofile profile = file.extension() == ".vcg" ? CG_PROFILE_GLSLV : CG_PROFILE_GLSLF;
        for (int i = 0; i < 150; ++i)
        {
            // Starts from the original each time, so damage does not pile up over the 150 rounds.
            std::string result = Compile(mutator.Mutate(original), profile, "mutant.cg");
            if (m_Error == CG_NO_ERROR)
            {
                EXPECT_EQ(0u, result.find("#version 120\n"));
                continue;
            }
            ++failures;
            EXPECT_EQ(CG_COMPILER_ERROR, m_Error);
            EXPECT_TRUE(std::regex_match(result, message)) << result;
        }
    }
    // At least one mutant must have been refused. This also fails when the folders hold no files
    // or the mutator changes nothing that matters, where the loop alone would pass without testing
    // anything.
    EXPECT_GT(failures, 0);
}
