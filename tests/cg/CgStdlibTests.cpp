// The standard library: each function's result written as a colour and read back from the frame.
#include "CgGLTest.h"

#include <array>
#include <cmath>
#include <functional>

using namespace Orna::Tests;

namespace {

using TValue = std::array<float, 4>;

// The uniform A every case reads.
const TValue A = {0.25f, 0.5f, 0.75f, 1.0f};

// Expected value of a function that works component by component: f is applied to the same four
// numbers the program receives in A.
TValue Each(const std::function<float(float)>& f)
{
    return {f(A[0]), f(A[1]), f(A[2]), f(A[3])};
}

// Expected value of a scalar result, which the float4(...) around the expression copies into all
// four channels.
TValue All(float value)
{
    return {value, value, value, value};
}

// The quotient is cut towards zero, so the remainder keeps the sign of x. For x = -0.75 and y =
// 0.4, q is -1.875, ceil gives -1 and the result is -0.35; floor would give -2 and a result of
// 0.05.
float CgFmod(float x, float y)
{
    float q = x / y;
    return x - y * (q < 0 ? std::ceil(q) : std::floor(q));
}

// Halves go up: 1.5 becomes 2, and -0.5 would become 0, where std::round gives -1. For -0.75 the
// result is floor(-0.25) = -1.
float CgRound(float x)
{
    return std::floor(x + 0.5f);
}

// The value frexp gives for x, written as a colour: mantissa * 0.5 + 0.5 + exponent / 32.
float Frexp(float x)
{
    int exponent = 0;
    float mantissa = std::frexp(x, &exponent);
    // The cast keeps the division in floating point; in integers an exponent of -1 would vanish.
    // For 0.25 = 0.5 * 2^-1 the result is 0.25 + 0.5 - 0.03125 = 0.71875, and for 12 = 0.75 * 2^4
    // it is exactly 1.
    return mantissa * 0.5f + 0.5f + static_cast<float>(exponent) / 32;
}

// A row may leave out Prelude, which then defaults to no extra functions. It is needed where a
// function returns results through out parameters, since these cannot be written as one
// expression.
struct TStdlibCase
{
    const char* Expression; // of type float or float4
    TValue Expected;
    const char* Prelude = ""; // functions the expression calls
};

// The unequal weights make exchanged outputs visible, and they keep the sum below 1 for the values
// of A.
const char* const SINCOS = "float4 sc(float4 x) { float4 s, c; sincos(x, s, c); return s * 0.5 + c * 0.25; }\n";
// Both parts carry the sign of x. For -0.75 the whole part is 0 and the fraction -0.75, giving
// 0.125; a split based on floor would give -1 and 0.25, hence 0.375. For 1.5 the result is 0.25 +
// 0.5 + 0.25 = 1.
const char* const MODF =
    "float4 split(float4 x) { float4 whole; float4 f = modf(x, whole); return f * 0.5 + 0.5 + whole * 0.25; }\n";
// Must use the same formula as Frexp above, which computes the expected values on the CPU.
const char* const FREXP =
    "float4 mantissa(float4 x) { float4 e; float4 m = frexp(x, e); return m * 0.5 + 0.5 + e / 32; }\n";

const TStdlibCase CASES[] = {
    {"abs(A - 0.5)", Each([](float a) { return std::fabs(a - 0.5f); })},
    {"sign(A - 0.5) * 0.5 + 0.5", {0.0f, 0.5f, 1.0f, 1.0f}},
    {"pow(A, 2)", Each([](float a) { return a * a; })},
    {"exp(-A)", Each([](float a) { return std::exp(-a); })},
    {"exp2(-A)", Each([](float a) { return std::exp2(-a); })},
    {"log(A + 1)", Each([](float a) { return std::log(a + 1); })},
    {"log2(A + 1)", Each([](float a) { return std::log2(a + 1); })},
    {"sqrt(A)", Each([](float a) { return std::sqrt(a); })},
    {"rsqrt(A + 1)", Each([](float a) { return 1 / std::sqrt(a + 1); })},
    {"sin(A)", Each([](float a) { return std::sin(a); })},
    {"cos(A)", Each([](float a) { return std::cos(a); })},
    {"tan(A * 0.5)", Each([](float a) { return std::tan(a * 0.5f); })},
    {"asin(A * 0.5)", Each([](float a) { return std::asin(a * 0.5f); })},
    {"acos(A) / 2", Each([](float a) { return std::acos(a) / 2; })},
    {"atan(A)", Each([](float a) { return std::atan(a); })},
    {"float4(atan2(A.y, A.w), atan2(A.w, A.y) / 2, atan2(-A.y, -A.w) / -4, 0)",
     {std::atan2(0.5f, 1.0f), std::atan2(1.0f, 0.5f) / 2, std::atan2(-0.5f, -1.0f) / -4, 0}},
    {"frac(A * 3)", Each([](float a) { return a * 3 - std::floor(a * 3); })},
    {"floor(A * 3) / 4", Each([](float a) { return std::floor(a * 3) / 4; })},
    {"ceil(A * 3) / 4", Each([](float a) { return std::ceil(a * 3) / 4; })},
    {"fmod(A * 3 - 1.5, 0.4) + 0.5", Each([](float a) { return CgFmod(a * 3 - 1.5f, 0.4f) + 0.5f; })},
    {"step(0.5, A)", {0.0f, 1.0f, 1.0f, 1.0f}},
    {"smoothstep(0.25, 0.75, A)", {0.0f, 0.5f, 1.0f, 1.0f}},
    {"lerp(A, A.wzyx, 0.25)", {0.4375f, 0.5625f, 0.6875f, 0.8125f}},
    {"saturate(A * 2 - 0.75)", {0.0f, 0.25f, 0.75f, 1.0f}},
    {"clamp(A, 0.3, 0.6)", {0.3f, 0.5f, 0.6f, 0.6f}},
    {"min(A, A.wzyx)", {0.25f, 0.5f, 0.5f, 0.25f}},
    {"max(A, 0.6)", {0.6f, 0.6f, 0.75f, 1.0f}},
    {"dot(A.xyz, float3(1, 0.5, 0.25)) / 2", All(0.34375f)},
    {"float4(cross(float3(1, 0, 0), float3(0, 1, 0)) * 0.5 + 0.25, 1)", {0.25f, 0.25f, 0.75f, 1.0f}},
    {"float4(normalize(float3(3, 0, 4)), 1)", {0.6f, 0.0f, 0.8f, 1.0f}},
    {"length(float3(0.3, 0, 0.4))", All(0.5f)},
    {"distance(A.xy, float2(0.55, 0.9))", All(0.5f)},
    {"float4(reflect(float3(0.5, -0.5, 0), float3(0, 1, 0)) + 0.25, 1)", {0.75f, 0.75f, 0.25f, 1.0f}},
    {"float4(refract(normalize(float3(1, -1, 0)), float3(0, 1, 0), 0.5) * float3(1, -1, 1), 1)",
     // eta * i - (eta * dot(n, i) + sqrt(1 - eta^2 (1 - dot(n, i)^2))) * n, with dot(n, i) = -sqrt(0.5)
     {0.5f * std::sqrt(0.5f), std::sqrt(0.875f), 0.0f, 1.0f}},
    {"lit(A.y, A.z, 2)", {1.0f, 0.5f, 0.5625f, 1.0f}},
    {"lit(-A.y, A.z, 2)", {1.0f, 0.0f, 0.0f, 1.0f}},
    {"dst(A, A.wzyx)", {1.0f, 0.375f, 0.75f, 0.25f}},
    {"dst(A.x * A.x, 1 / A.w)", {1.0f, 0.0625f, 0.0625f, 1.0f}},
    {"sc(A)", Each([](float a) { return std::sin(a) * 0.5f + std::cos(a) * 0.25f; }), SINCOS},
    {"split(A * 3 - 1.5)", {0.125f, 0.5f, 0.875f, 1.0f}, MODF},
    {"mantissa(float4(A.x, A.y * 4, 12, -A.w * 0.75))", {Frexp(0.25f), Frexp(2), Frexp(12), Frexp(-0.75f)}, FREXP},
    {"ldexp(A, float4(-1, 0, -1, -2))", {0.125f, 0.5f, 0.375f, 0.25f}},
    {"float4(transpose(float2x2(A))[0], transpose(float2x2(A))[1])", {0.25f, 0.75f, 0.5f, 1.0f}},
    {"float4(transpose(float2x3(A.xyz, A.wzy))[2], 0, 1)", {0.75f, 0.5f, 0.0f, 1.0f}},
    {"float4(determinant(float2x2(A)) + 0.5, determinant(float3x3(2, 0, 1, 1, 1, 0, 0, 1, 1) * 0.5),"
     " determinant(float4x4(A.x, 0, 0, 0, 1, A.y, 0, 0, 1, 1, A.z, 0, 1, 1, 1, A.w)), 1)",
     {0.375f, 0.375f, 0.09375f, 1.0f}},
    {"degrees(A) / 360", Each([](float a) { return a * 180 / 3.14159265f / 360; })},
    {"radians(A * 36)", Each([](float a) { return a * 36 * 3.14159265f / 180; })},
    {"round(A * 3 - 1.5) * 0.25 + 0.5", Each([](float a) { return CgRound(a * 3 - 1.5f) * 0.25f + 0.5f; })},
    {"trunc(A * 3 - 1.5) * 0.25 + 0.5", Each([](float a) { return std::trunc(a * 3 - 1.5f) * 0.25f + 0.5f; })},
    {"cosh(A) - 1", Each([](float a) { return std::cosh(a) - 1; })},
    {"sinh(A)", Each([](float a) { return std::sinh(a); })},
    {"tanh(A * 2)", Each([](float a) { return std::tanh(a * 2); })},
    {"tanh(float4(-100, 100, 0.5, -0.5)) * 0.5 + 0.5",
     {0.0f, 1.0f, std::tanh(0.5f) * 0.5f + 0.5f, std::tanh(-0.5f) * 0.5f + 0.5f}},
    {"log10(A * 10)", Each([](float a) { return std::log10(a * 10); })},
    {"float4(faceforward(A.xyz, float3(0, 0, 1), float3(0, 0, -1)), 1)", {0.25f, 0.5f, 0.75f, 1.0f}},
    {"float4(-faceforward(A.xyz, float3(0, 0, 1), float3(0, 0, 1)), 1)", {0.25f, 0.5f, 0.75f, 1.0f}},
    {"float4(isnan(0 / (A.x - A.x)), isinf(1 / (A.y - A.y)), isfinite(A.z), isnan(A.w))", {1.0f, 1.0f, 1.0f, 0.0f}},
    {"float4(isinf(0 / (A.x - A.x)), isfinite(1 / (A.y - A.y)), isinf(-1 / (A.z - A.z)), isfinite(A.w))",
     {0.0f, 0.0f, 1.0f, 1.0f}},
    {"float4(isnan(float2(0, 1) / (A.xy - A.xy)), isinf(float2(1, A.z) / float2(A.w - A.w, 1)))",
     {1.0f, 0.0f, 1.0f, 0.0f}},
    {"float4(all(A), any(A - A), all(A.xy > 0.3), any(A.xy > 0.3))", {1.0f, 0.0f, 0.0f, 1.0f}},
    {"ddx(A) + ddy(A) + fwidth(A) + 0.5", All(0.5f)},
};

} // namespace

// Builds one fragment program per case and draws it without a vertex program. The result does not
// depend on the position, so a single pixel is enough to check it.
TEST_F(CgGLTest, StandardLibraryFunctionsGiveTheirValues)
{
    for (const TStdlibCase& c : CASES)
    {
        SCOPED_TRACE(c.Expression);
        // The prelude goes in front of main, so its functions are declared before the expression
        // calls them. The float4(...) wrapper accepts both a scalar and a four-component result.
        std::string source = std::string(c.Prelude) + "float4 main(uniform float4 A) : COLOR\n{\n    return float4(" +
                             c.Expression + ");\n}\n";
        CGprogram fragment = Load(source, CG_PROFILE_GLSLF);
        // Must hold the same numbers as the C++ constant A, from which Each derives the expected
        // values. Some expressions, such as length(float3(0.3, 0, 0.4)), do not read it.
        SetFloat4(fragment, "A", A[0], A[1], A[2], A[3]);
        Bind(nullptr, fragment);
        DrawQuad();
        ExpectPixel(m_Window, 16, 16, ToRGBA(c.Expected));
        // The program is unbound before it is destroyed, so the next case starts with nothing left
        // over from this one.
        Unbind();
        cgDestroyProgram(fragment);
    }
}
