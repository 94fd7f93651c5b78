/*
 * Writes the GLSL source of helper functions and hands each piece to CHelpers::Require with a key.
 * Some helpers are fixed text; others are assembled for a vector size from the type name and an
 * expression. Where an operation has no vector form in GLSL, ComponentwiseOverload writes a vector
 * version that calls the scalar one for each component. The scalar helper is then required first,
 * because GLSL wants a function declared before it is called. Keys carry the size or type wherever
 * overloads are required separately.
 */
#include "CgLibraryHelpers.h"

#include "CgHelpers.h"
#include "CgType.h"

namespace Orna::Cg {

namespace {

// Indexed by component number, so the helpers built with it handle at most four components.
const char* const COMPONENTS[] = {"x", "y", "z", "w"};

std::string FloatType(int size)
{
    return GlslVector("float", size);
}

// `result` name(`type` a.x, ...) built component by component from the scalar helper of the same name, whose
// arguments `parameters` lists ("x", "out e").
std::string ComponentwiseOverload(const std::string& result, const std::string& name, const std::string& type,
                                  const std::vector<std::string>& parameters, int size, bool returns)
{
    // For t_frexp with size 2 and the parameters "x" and "out e", the signature becomes "vec2 x,
    // out vec2 e" and the body "return vec2(t_frexp(x.x, e.x), t_frexp(x.y, e.y));".
    std::string signature;
    for (size_t i = 0; i < parameters.size(); ++i)
    {
        bool out = parameters[i].compare(0, 4, "out ") == 0;
        std::string parameterName = out ? parameters[i].substr(4) : parameters[i];
        signature += (i ? ", " : "") + std::string(out ? "out " : "") + type + " " + parameterName;
    }
    std::string text = result + " " + name + "(" + signature + ")\n{\n";
    std::string values;
    for (int component = 0; component < size; ++component)
    {
        std::string call = name + "(";
        for (size_t i = 0; i < parameters.size(); ++i)
        {
            // The qualifier belongs to the declaration only, so the call drops it. A single
            // component such as e.x can be assigned to, so it may be passed to an out parameter.
            bool out = parameters[i].compare(0, 4, "out ") == 0;
            call += (i ? ", " : "") + (out ? parameters[i].substr(4) : parameters[i]) + "." + COMPONENTS[component];
        }
        call += ")";
        // With a result, the calls become the arguments of one constructor; without one, each call
        // is a statement of its own.
        if (returns)
            values += (component ? ", " : "") + call;
        else
            text += "    " + call + ";\n";
    }
    if (returns)
        text += "    return " + result + "(" + values + ");\n";
    return text + "}\n";
}

std::string Key(const std::string& name, int size)
{
    // Gives "t_sincos/3" for size 3. The name alone would make all overloads share one key.
    return name + "/" + std::to_string(size);
}

} // namespace

void RequireFmod(CHelpers& helpers)
{
    // Truncation is written as sign times floor of the absolute value. For x = -7 and y = 2, q is
    // -3.5, which truncates to -3, and the result is -7 + 6 = -1; GLSL's mod would give 1. The
    // four overloads share one key and come together.
    helpers.Require("t_fmod",
                    "float t_fmod(float x, float y) { float q = x / y; return x - y * (sign(q) * floor(abs(q))); }\n"
                    "vec2 t_fmod(vec2 x, vec2 y) { vec2 q = x / y; return x - y * (sign(q) * floor(abs(q))); }\n"
                    "vec3 t_fmod(vec3 x, vec3 y) { vec3 q = x / y; return x - y * (sign(q) * floor(abs(q))); }\n"
                    "vec4 t_fmod(vec4 x, vec4 y) { vec4 q = x / y; return x - y * (sign(q) * floor(abs(q))); }\n");
}

void RequireLit(CHelpers& helpers)
{
    // GLSL leaves pow undefined for a negative base, hence the max around h.
    helpers.Require("t_lit", "vec4 t_lit(float n, float h, float m)\n"
                             "{\n"
                             "    return vec4(1.0, max(n, 0.0), n > 0.0 ? pow(max(h, 0.0), m) : 0.0, 1.0);\n"
                             "}\n");
}

void RequireDst(CHelpers& helpers)
{
    helpers.Require("t_dst", "vec4 t_dst(vec4 a, vec4 b) { return vec4(1.0, a.y * b.y, a.z, b.w); }\n");
}

void RequireFloatFunction(CHelpers& helpers, const std::string& name, const std::string& body, int arity, int size)
{
    // The body is pasted unchanged for every size, so it must be valid on vectors as well as on a
    // float. The body "x * y" with arity 2 and size 3 gives a function of vec3 x and vec3 y
    // returning vec3.
    std::string type = FloatType(size);
    std::string parameters = type + " x" + (arity == 2 ? ", " + type + " y" : "");
    helpers.Require(Key(name, size), type + " " + name + "(" + parameters + ") { return " + body + "; }\n");
}

void RequirePredicate(CHelpers& helpers, const std::string& name, const std::string& body, int size)
{
    // The body is compiled for a float alone, since GLSL's relational operators take no vectors.
    // Larger sizes call this version per component, so it is required whatever the size.
    helpers.Require(Key(name, 1), "bool " + name + "(float x) { return " + body + "; }\n");
    if (size > 1)
        helpers.Require(Key(name, size),
                        ComponentwiseOverload(GlslVector("bool", size), name, FloatType(size), {"x"}, size, true));
}

void RequireSincos(CHelpers& helpers, int size)
{
    std::string type = FloatType(size);
    // sin and cos work on vectors by themselves, so no scalar version is needed. x is copied in,
    // so a caller may pass the same variable for x and s.
    helpers.Require(Key("t_sincos", size), "void t_sincos(" + type + " x, out " + type + " s, out " + type +
                                               " c) { s = sin(x); c = cos(x); }\n");
}

void RequireModf(CHelpers& helpers, int size)
{
    std::string type = FloatType(size);
    // The whole part is rounded towards zero, so both parts have the sign of x: -2.75 gives whole
    // = -2 and returns -0.75.
    helpers.Require(Key("t_modf", size), type + " t_modf(" + type + " x, out " + type +
                                             " whole) { whole = sign(x) * floor(abs(x)); return x - whole; }\n");
}

void RequireFrexp(CHelpers& helpers, int size)
{
    // log2 may miss by one at powers of two; the mantissa is moved back into [0.5, 1) then.
    helpers.Require(Key("t_frexp", 1), "float t_frexp(float x, out float e)\n"
                                       "{\n"
                                       "    if (x == 0.0)\n"
                                       "    {\n"
                                       "        e = 0.0;\n"
                                       "        return 0.0;\n"
                                       "    }\n"
                                       "    e = floor(log2(abs(x))) + 1.0;\n"
                                       "    float m = x * exp2(-e);\n"
                                       "    if (abs(m) >= 1.0)\n"
                                       "    {\n"
                                       "        m *= 0.5;\n"
                                       "        e += 1.0;\n"
                                       "    }\n"
                                       "    else if (abs(m) < 0.5)\n"
                                       "    {\n"
                                       "        m *= 2.0;\n"
                                       "        e -= 1.0;\n"
                                       "    }\n"
                                       "    return m;\n"
                                       "}\n");
    if (size > 1)
        helpers.Require(Key("t_frexp", size),
                        ComponentwiseOverload(FloatType(size), "t_frexp", FloatType(size), {"x", "out e"}, size, true));
}

void RequireDeterminant(CHelpers& helpers, int size)
{
    // Ordered by size from 2, so the size must be 2, 3 or 4. The 3x3 case is the triple product of
    // the columns. The 4x4 case multiplies 2x2 minors of the first two columns (b00 to b05) with
    // those of the last two (b06 to b11). A transposed matrix has the same determinant, so it does
    // not matter whether m holds rows or columns.
    static const char* const DETERMINANTS[] = {
        "float t_determinant(mat2 m) { return m[0][0] * m[1][1] - m[0][1] * m[1][0]; }\n",
        "float t_determinant(mat3 m) { return dot(m[0], cross(m[1], m[2])); }\n",
        "float t_determinant(mat4 m)\n"
        "{\n"
        "    float b00 = m[0][0] * m[1][1] - m[0][1] * m[1][0];\n"
        "    float b01 = m[0][0] * m[1][2] - m[0][2] * m[1][0];\n"
        "    float b02 = m[0][0] * m[1][3] - m[0][3] * m[1][0];\n"
        "    float b03 = m[0][1] * m[1][2] - m[0][2] * m[1][1];\n"
        "    float b04 = m[0][1] * m[1][3] - m[0][3] * m[1][1];\n"
        "    float b05 = m[0][2] * m[1][3] - m[0][3] * m[1][2];\n"
        "    float b06 = m[2][0] * m[3][1] - m[2][1] * m[3][0];\n"
        "    float b07 = m[2][0] * m[3][2] - m[2][2] * m[3][0];\n"
        "    float b08 = m[2][0] * m[3][3] - m[2][3] * m[3][0];\n"
        "    float b09 = m[2][1] * m[3][2] - m[2][2] * m[3][1];\n"
        "    float b10 = m[2][1] * m[3][3] - m[2][3] * m[3][1];\n"
        "    float b11 = m[2][2] * m[3][3] - m[2][3] * m[3][2];\n"
        "    return b00 * b11 - b01 * b10 + b02 * b09 + b03 * b08 - b04 * b07 + b05 * b06;\n"
        "}\n"};
    helpers.Require(Key("t_determinant", size), DETERMINANTS[size - 2]);
}

void RequireClip(CHelpers& helpers, int size)
{
    std::string type = FloatType(size);
    // GLSL compares vectors with lessThan, not with the operator, so size 1 needs a test of its
    // own. A component of exactly zero keeps the fragment.
    std::string test = size == 1 ? "x < 0.0" : "any(lessThan(x, " + type + "(0.0)))";
    helpers.Require(Key("t_clip", size), "void t_clip(" + type + " x) { if (" + test + ") discard; }\n");
}

void RequireSelect(CHelpers& helpers, const CType& type)
{
    // The ?: operator of GLSL 1.20 takes a single bool as its condition, so each component gets
    // its own choice: "c.x ? a.x : b.x". The key holds the type's name rather than its size, since
    // vectors of different element types can have the same size.
    std::string glsl = type.GlslName();
    std::string values;
    for (int i = 0; i < type.Size(); ++i)
    {
        std::string c = COMPONENTS[i];
        values += (i ? ", " : "") + std::string("c.") + c + " ? a." + c + " : b." + c;
    }
    helpers.Require("t_select/" + glsl, glsl + " t_select(" + GlslVector("bool", type.Size()) + " c, " + glsl + " a, " +
                                            glsl + " b) { return " + glsl + "(" + values + "); }\n");
}

void RequireBitwise(CHelpers& helpers, const std::string& name, int size)
{
    // Halving that rounds down, whichever way the driver's integer division rounds negative quotients.
    helpers.Require("t_half", "int t_half(int x) { int q = x / 2; if (q * 2 > x) q -= 1; return q; }\n");
    // Bit by bit from the lowest; after 31 halvings a and b are 0 or -1, their sign bits.
    helpers.Require("t_bits",
                    "int t_bits(int a, int b, int op)\n"
                    "{\n"
                    "    int result = 0;\n"
                    "    int bit = 1;\n"
                    "    for (int i = 0; i < 32; ++i)\n"
                    "    {\n"
                    "        int ha = i < 31 ? t_half(a) : 0;\n"
                    "        int hb = i < 31 ? t_half(b) : 0;\n"
                    "        int x = i < 31 ? a - 2 * ha : -a;\n"
                    "        int y = i < 31 ? b - 2 * hb : -b;\n"
                    "        int r = op == 0 ? x * y : op == 1 ? (x + y > 0 ? 1 : 0) : (x + y == 1 ? 1 : 0);\n"
                    "        if (r == 1)\n"
                    "            result += i < 31 ? bit : -2147483647 - 1;\n"
                    "        a = ha;\n"
                    "        b = hb;\n"
                    "        if (i < 30)\n"
                    "            bit *= 2;\n"
                    "    }\n"
                    "    return result;\n"
                    "}\n");
    // The last argument of t_bits picks the operation: 0 is and, 1 is or, 2 is exclusive or. For
    // t_bitand(6, 3) the bit pairs from the lowest are (0,1), (1,1) and (1,0), so only the second
    // adds its 2. The shifts loop at most 32 times, and a count of zero or less leaves a
    // unchanged. t_shr keeps the sign: -5 shifted by 1 is -3, because t_half rounds down.
    static const struct
    {
        const char* Name;
        const char* Body;
    } SCALARS[] = {
        {"t_bitand", "int t_bitand(int a, int b) { return t_bits(a, b, 0); }\n"},
        {"t_bitor", "int t_bitor(int a, int b) { return t_bits(a, b, 1); }\n"},
        {"t_bitxor", "int t_bitxor(int a, int b) { return t_bits(a, b, 2); }\n"},
        {"t_shl", "int t_shl(int a, int b)\n{\n    for (int i = 0; i < 32; ++i)\n    {\n        if (i >= b)\n"
                  "            break;\n        a *= 2;\n    }\n    return a;\n}\n"},
        {"t_shr", "int t_shr(int a, int b)\n{\n    for (int i = 0; i < 32; ++i)\n    {\n        if (i >= b)\n"
                  "            break;\n        a = t_half(a);\n    }\n    return a;\n}\n"},
    };
    for (const auto& scalar : SCALARS)
    {
        if (name == scalar.Name)
            helpers.Require(Key(name, 1), scalar.Body);
    }
    // The overload calls the scalar function required just above, so it has to come after it.
    if (size > 1)
    {
        std::string type = GlslVector("int", size);
        helpers.Require(Key(name, size), ComponentwiseOverload(type, name, type, {"a", "b"}, size, true));
    }
}

std::string RequireMatrixElements(CHelpers& helpers, const CType& matrix,
                                  const std::vector<std::pair<int, int>>& elements)
{
    // The elements (0,0) and (1,2) give the name t_m00_m12 and the values "m[0][0], m[1][2]". The
    // row is the first index, which GLSL takes as the column, so the matrix passed in must hold
    // its rows in GLSL's columns.
    std::string name = "t";
    std::string values;
    for (size_t i = 0; i < elements.size(); ++i)
    {
        std::string row = std::to_string(elements[i].first);
        std::string column = std::to_string(elements[i].second);
        name += "_m" + row + column;
        values += (i ? ", " : "") + std::string("m[") + row + "][" + column + "]";
    }
    std::string type = FloatType(static_cast<int>(elements.size()));
    std::string glsl = matrix.GlslName();
    // The key adds the matrix type, since the same elements of a mat3 and a mat4 need two
    // overloads. The returned name leaves it out, as the call picks the overload by type.
    helpers.Require(name + "/" + glsl,
                    type + " " + name + "(" + glsl + " m) { return " + type + "(" + values + "); }\n");
    return name;
}

} // namespace Orna::Cg
