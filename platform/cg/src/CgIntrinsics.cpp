/*
 * Checks calls to Cg library functions and writes them as GLSL. A static table gives each function
 * its GLSL name, argument count, stage and rule; Call looks the entry up, settles stage and
 * argument count, and the rule picks the method that checks the types and builds the text. Methods
 * whose GLSL needs a helper function register it in the shared CHelpers before they return the
 * call. A call from the wrong stage is only noted in CStageRefusals and translation goes on, while
 * wrong arguments fail at once.
 */
#include "CgIntrinsics.h"

#include "CgHelpers.h"
#include "CgLibraryHelpers.h"
#include "CgTokenReader.h"

#include <algorithm>
#include <unordered_map>

namespace Orna::Cg {

// One row of the table below. The first four fields are given in every row; the rest have
// defaults, so a row names only what its rule reads.
struct CIntrinsics::TEntry
{
    // The rule decides which method of CIntrinsics handles the entry; a new rule needs its own
    // case in Call, or it ends up in Geometric.
    enum TRule
    {
        COMPONENTWISE,
        SATURATE,
        HELPER,    // a float helper whose body is Body
        PREDICATE, // a bool helper whose body is Body
        ALL_ANY,
        REDUCE, // float result: dot, length, distance
        SAME,   // result of the arguments' size: normalize, reflect, faceforward
        REFRACT,
        CROSS,
        LIT,
        DST,
        MUL,
        TRANSPOSE,
        DETERMINANT,
        OUTPUTS, // results through out parameters as well: sincos, modf, frexp
        CLIP,
        TEXTURE
    };
    enum TStage
    {
        BOTH,
        VERTEX,
        FRAGMENT
    };
    // How TEXTURE functions pass their coordinates.
    enum TForm
    {
        AS_IS,
        SPLIT_LAST, // the bias and lod forms: the first components, then w as the bias or level
        DIVIDE_CUBE // texCUBEproj: the direction xyz / w
    };

    const char* Name;
    const char* Glsl;
    size_t Arity;
    // TEXTURE entries read the sampler, coordinate and form fields; HELPER and PREDICATE entries
    // read Body.
    TRule Rule;
    TStage Stage = BOTH;
    const char* Body = nullptr;
    // TEXTURE: the sampler kind and the coordinate sizes it takes (0 when only one).
    CType::TKind Sampler = CType::VOID;
    int CoordinateSize = 0;
    int OtherCoordinateSize = 0;
    TForm Form = AS_IS;
};

namespace {

using TEntry = CIntrinsics::TEntry;

// Infinite and NaN values stand out without their bits (which GLSL 1.20 cannot read): NaN is the one value unequal
// to itself (drivers fold longer comparisons of it away), infinity is beyond the largest float.
const char* const IS_NAN = "x != x";
const char* const IS_INF = "abs(x) > 3.4028235e38";
// Comparisons with NaN are false, so a NaN is neither infinite nor finite under these two tests.
const char* const IS_FINITE = "abs(x) <= 3.4028235e38";

// Rows are filled by position, so the order must match the fields of TEntry. Helpers written in
// GLSL carry the `t_` prefix to keep them apart from GLSL's own functions. In the bodies, x and y
// are the helper's parameters: round gives floor(2.5 + 0.5) = 3 and floor(-2.5 + 0.5) = -2, so
// halves go up, and trunc gives -1 * floor(2.7) = -2 for -2.7. mul has no GLSL name because Mul
// writes an operator.
const TEntry ENTRIES[] = {
    {"abs", "abs", 1, TEntry::COMPONENTWISE},
    {"sign", "sign", 1, TEntry::COMPONENTWISE},
    {"pow", "pow", 2, TEntry::COMPONENTWISE},
    {"exp", "exp", 1, TEntry::COMPONENTWISE},
    {"exp2", "exp2", 1, TEntry::COMPONENTWISE},
    {"log", "log", 1, TEntry::COMPONENTWISE},
    {"log2", "log2", 1, TEntry::COMPONENTWISE},
    {"sqrt", "sqrt", 1, TEntry::COMPONENTWISE},
    {"rsqrt", "inversesqrt", 1, TEntry::COMPONENTWISE},
    {"sin", "sin", 1, TEntry::COMPONENTWISE},
    {"cos", "cos", 1, TEntry::COMPONENTWISE},
    {"tan", "tan", 1, TEntry::COMPONENTWISE},
    {"asin", "asin", 1, TEntry::COMPONENTWISE},
    {"acos", "acos", 1, TEntry::COMPONENTWISE},
    {"atan", "atan", 1, TEntry::COMPONENTWISE},
    {"atan2", "atan", 2, TEntry::COMPONENTWISE},
    {"frac", "fract", 1, TEntry::COMPONENTWISE},
    {"floor", "floor", 1, TEntry::COMPONENTWISE},
    {"ceil", "ceil", 1, TEntry::COMPONENTWISE},
    {"fmod", "t_fmod", 2, TEntry::COMPONENTWISE},
    {"step", "step", 2, TEntry::COMPONENTWISE},
    {"smoothstep", "smoothstep", 3, TEntry::COMPONENTWISE},
    {"lerp", "mix", 3, TEntry::COMPONENTWISE},
    {"clamp", "clamp", 3, TEntry::COMPONENTWISE},
    {"min", "min", 2, TEntry::COMPONENTWISE},
    {"max", "max", 2, TEntry::COMPONENTWISE},
    {"degrees", "degrees", 1, TEntry::COMPONENTWISE},
    {"radians", "radians", 1, TEntry::COMPONENTWISE},
    {"ddx", "dFdx", 1, TEntry::COMPONENTWISE, TEntry::FRAGMENT},
    {"ddy", "dFdy", 1, TEntry::COMPONENTWISE, TEntry::FRAGMENT},
    {"fwidth", "fwidth", 1, TEntry::COMPONENTWISE, TEntry::FRAGMENT},
    {"saturate", "clamp", 1, TEntry::SATURATE},
    {"round", "t_round", 1, TEntry::HELPER, TEntry::BOTH, "floor(x + 0.5)"},
    {"trunc", "t_trunc", 1, TEntry::HELPER, TEntry::BOTH, "sign(x) * floor(abs(x))"},
    {"cosh", "t_cosh", 1, TEntry::HELPER, TEntry::BOTH, "(exp(x) + exp(-x)) * 0.5"},
    {"sinh", "t_sinh", 1, TEntry::HELPER, TEntry::BOTH, "(exp(x) - exp(-x)) * 0.5"},
    // From exp(-2|x|), which cannot overflow.
    {"tanh", "t_tanh", 1, TEntry::HELPER, TEntry::BOTH,
     "sign(x) * (1.0 - exp(-2.0 * abs(x))) / (1.0 + exp(-2.0 * abs(x)))"},
    {"log10", "t_log10", 1, TEntry::HELPER, TEntry::BOTH, "log2(x) * 0.30102999566398120"},
    {"ldexp", "t_ldexp", 2, TEntry::HELPER, TEntry::BOTH, "x * exp2(y)"},
    {"isnan", "t_isnan", 1, TEntry::PREDICATE, TEntry::BOTH, IS_NAN},
    {"isinf", "t_isinf", 1, TEntry::PREDICATE, TEntry::BOTH, IS_INF},
    {"isfinite", "t_isfinite", 1, TEntry::PREDICATE, TEntry::BOTH, IS_FINITE},
    {"all", "all", 1, TEntry::ALL_ANY},
    {"any", "any", 1, TEntry::ALL_ANY},
    {"dot", "dot", 2, TEntry::REDUCE},
    {"length", "length", 1, TEntry::REDUCE},
    {"distance", "distance", 2, TEntry::REDUCE},
    {"normalize", "normalize", 1, TEntry::SAME},
    {"reflect", "reflect", 2, TEntry::SAME},
    {"faceforward", "faceforward", 3, TEntry::SAME},
    {"refract", "refract", 3, TEntry::REFRACT},
    {"cross", "cross", 2, TEntry::CROSS},
    {"lit", "t_lit", 3, TEntry::LIT},
    {"dst", "t_dst", 2, TEntry::DST},
    {"mul", "", 2, TEntry::MUL},
    {"transpose", "transpose", 1, TEntry::TRANSPOSE},
    {"determinant", "t_determinant", 1, TEntry::DETERMINANT},
    {"sincos", "t_sincos", 3, TEntry::OUTPUTS},
    {"modf", "t_modf", 2, TEntry::OUTPUTS},
    {"frexp", "t_frexp", 2, TEntry::OUTPUTS},
    {"clip", "t_clip", 1, TEntry::CLIP, TEntry::FRAGMENT},
    {"tex1D", "texture1D", 2, TEntry::TEXTURE, TEntry::BOTH, nullptr, CType::SAMPLER1D, 1},
    {"tex1Dproj", "texture1DProj", 2, TEntry::TEXTURE, TEntry::BOTH, nullptr, CType::SAMPLER1D, 2, 4},
    {"tex1Dbias", "texture1D", 2, TEntry::TEXTURE, TEntry::FRAGMENT, nullptr, CType::SAMPLER1D, 4, 0,
     TEntry::SPLIT_LAST},
    {"tex1Dlod", "texture1DLod", 2, TEntry::TEXTURE, TEntry::VERTEX, nullptr, CType::SAMPLER1D, 4, 0,
     TEntry::SPLIT_LAST},
    {"tex2D", "texture2D", 2, TEntry::TEXTURE, TEntry::BOTH, nullptr, CType::SAMPLER2D, 2},
    {"tex2Dproj", "texture2DProj", 2, TEntry::TEXTURE, TEntry::BOTH, nullptr, CType::SAMPLER2D, 3, 4},
    {"tex2Dbias", "texture2D", 2, TEntry::TEXTURE, TEntry::FRAGMENT, nullptr, CType::SAMPLER2D, 4, 0,
     TEntry::SPLIT_LAST},
    {"tex2Dlod", "texture2DLod", 2, TEntry::TEXTURE, TEntry::VERTEX, nullptr, CType::SAMPLER2D, 4, 0,
     TEntry::SPLIT_LAST},
    {"tex3D", "texture3D", 2, TEntry::TEXTURE, TEntry::BOTH, nullptr, CType::SAMPLER3D, 3},
    {"tex3Dproj", "texture3DProj", 2, TEntry::TEXTURE, TEntry::BOTH, nullptr, CType::SAMPLER3D, 4},
    {"tex3Dbias", "texture3D", 2, TEntry::TEXTURE, TEntry::FRAGMENT, nullptr, CType::SAMPLER3D, 4, 0,
     TEntry::SPLIT_LAST},
    {"tex3Dlod", "texture3DLod", 2, TEntry::TEXTURE, TEntry::VERTEX, nullptr, CType::SAMPLER3D, 4, 0,
     TEntry::SPLIT_LAST},
    {"texCUBE", "textureCube", 2, TEntry::TEXTURE, TEntry::BOTH, nullptr, CType::SAMPLERCUBE, 3},
    {"texCUBEproj", "textureCube", 2, TEntry::TEXTURE, TEntry::BOTH, nullptr, CType::SAMPLERCUBE, 4, 0,
     TEntry::DIVIDE_CUBE},
    {"texCUBEbias", "textureCube", 2, TEntry::TEXTURE, TEntry::FRAGMENT, nullptr, CType::SAMPLERCUBE, 4, 0,
     TEntry::SPLIT_LAST},
    {"texCUBElod", "textureCubeLod", 2, TEntry::TEXTURE, TEntry::VERTEX, nullptr, CType::SAMPLERCUBE, 4, 0,
     TEntry::SPLIT_LAST},
    {"texRECT", "texture2DRect", 2, TEntry::TEXTURE, TEntry::BOTH, nullptr, CType::SAMPLERRECT, 2},
    {"texRECTproj", "texture2DRectProj", 2, TEntry::TEXTURE, TEntry::BOTH, nullptr, CType::SAMPLERRECT, 3, 4},
};

// Asked about every call the program makes, so the names are looked up in a map built once.
const TEntry* Find(const std::string& name)
{
    // The map points into ENTRIES, which lives as long as the program, so the pointers handed out
    // stay valid.
    static const std::unordered_map<std::string, const TEntry*> entries = [] {
        std::unordered_map<std::string, const TEntry*> byName;
        for (const TEntry& entry : ENTRIES)
            byName.emplace(entry.Name, &entry);
        return byName;
    }();
    auto found = entries.find(name);
    return found == entries.end() ? nullptr : found->second;
}

// The error is placed at the function's name, whichever argument is at fault.
[[noreturn]] void Mismatch(const TToken& name, const TExpr& argument)
{
    Fail(name, "type mismatch: '" + name.Text + "' does not take '" + argument.Type.CgName() + "'");
}

// The depth handed on with a call's result is that of its deepest argument, or 0 without
// arguments.
int MaxDepth(const std::vector<TExpr>& arguments)
{
    int depth = 0;
    for (const TExpr& argument : arguments)
        depth = std::max(depth, argument.Depth);
    return depth;
}

// The size of the widest argument; the others must be scalars or of that size.
int CommonSize(const TToken& name, const std::vector<TExpr>& arguments)
{
    // Starting at 1 makes a call with scalars alone a scalar call. lerp(float3, float3, float)
    // gives 3 and its last argument is widened later.
    int size = 1;
    for (const TExpr& argument : arguments)
    {
        if (!argument.Type.IsSimple() || argument.Type.Base() == CType::BOOL)
            Mismatch(name, argument);
        size = std::max(size, argument.Type.Size());
    }
    // A second pass is needed because the widest size is known only after the first: with float2
    // before float3, the float2 is found wrong only here, being neither 1 nor 3.
    for (const TExpr& argument : arguments)
    {
        if (argument.Type.Size() != 1 && argument.Type.Size() != size)
            Mismatch(name, argument);
    }
    return size;
}

std::string CallText(const char* function, const std::vector<std::string>& arguments)
{
    std::string text = std::string(function) + "(";
    for (size_t i = 0; i < arguments.size(); ++i)
        text += (i ? ", " : "") + arguments[i];
    return text + ")";
}

// Size 1 stands for a plain float here. Widening scalars in the text matters because GLSL lacks
// many mixed forms, such as pow(vec3, float).
std::string FloatText(const TToken& name, const TExpr& argument, int size)
{
    return Convert(argument, CType::Vector(CType::FLOAT, size), TConversion::IMPLICIT, name).Text;
}

// The arguments converted to float vectors of `size`.
std::vector<std::string> FloatArguments(const TToken& name, const std::vector<TExpr>& arguments, int size)
{
    std::vector<std::string> texts;
    for (const TExpr& argument : arguments)
        texts.push_back(FloatText(name, argument, size));
    return texts;
}

// The components that address the texture, which leaves w free for the bias or level.
const char* CoordinateSwizzle(CType::TKind sampler)
{
    if (sampler == CType::SAMPLER1D)
        return "x";
    return sampler == CType::SAMPLER2D || sampler == CType::SAMPLERRECT ? "xy" : "xyz";
}

} // namespace

// Keeps the first refusal until Take collects it; later ones are dropped. If ddx and then clip
// occur in one vertex function, the message names ddx.
void CStageRefusals::Refuse(const TToken& at, const std::string& message)
{
    if (m_Refused)
        return;
    m_Refused = true;
    m_At = at;
    m_Message = message;
}

// When nothing waits, `at` and `message` are left untouched. A refusal not taken before the next
// function is translated would hide that function's own.
bool CStageRefusals::Take(TToken& at, std::string& message)
{
    if (!m_Refused)
        return false;
    m_Refused = false;
    at = m_At;
    message = m_Message;
    return true;
}

CIntrinsics::CIntrinsics(CGprofile profile, CHelpers& helpers, CStageRefusals& refusals)
    : m_Profile(profile), m_Helpers(helpers), m_Refusals(refusals)
{
}

bool CIntrinsics::Has(const std::string& name)
{
    return Find(name) != nullptr;
}

// The name must be one that Has accepts, since the entry found is used without a test. The order
// of the checks matters: stage first, then argument count, then the types in the method chosen by
// the rule.
TExpr CIntrinsics::Call(const TToken& name, const std::vector<TExpr>& arguments)
{
    const TEntry& entry = *Find(name.Text);
    // Any profile other than GLSLV is treated as a fragment profile.
    bool vertex = m_Profile == CG_PROFILE_GLSLV;
    bool otherStage = (entry.Stage == TEntry::VERTEX && !vertex) || (entry.Stage == TEntry::FRAGMENT && vertex);
    // This does not end the call: the function's remaining text is still parsed and checked, and
    // the caller still gets an expression of the right type.
    if (otherStage)
        m_Refusals.Refuse(name, "unsupported feature: '" + name.Text + "' in " + (vertex ? "vertex" : "fragment") +
                                    " programs");
    // Cg has texture overloads with more arguments, so these are reported as unsupported and not
    // as a mistake in the program. tex2D with 4 arguments fails here; tex2D with 1 goes on to the
    // mismatch below. Swapping the two checks would lose the distinction.
    if (entry.Rule == TEntry::TEXTURE && arguments.size() > entry.Arity)
        Fail(name, "unsupported feature: '" + name.Text + "' with " + std::to_string(arguments.size()) + " arguments");
    if (arguments.size() != entry.Arity)
        Fail(name, "type mismatch: '" + name.Text + "' takes " + std::to_string(entry.Arity) + " arguments, not " +
                       std::to_string(arguments.size()));
    // The other stage's texture forms and clip need helpers this stage cannot compile; the call is refused or
    // left out with its function, so its text does not matter.
    if (otherStage && entry.Rule == TEntry::CLIP)
        return Combine(CType::Void(), "", MaxDepth(arguments));
    // The zero vec4 has the type of a texture read, so a swizzle or sum around the call still
    // passes its type checks. No helper is registered on this path.
    if (otherStage && entry.Rule == TEntry::TEXTURE)
        return Combine(CType::Vector(CType::FLOAT, 4), "vec4(0.0)", MaxDepth(arguments));
    switch (entry.Rule)
    {
    case TEntry::COMPONENTWISE:
    case TEntry::SATURATE:
    case TEntry::HELPER:
        return Componentwise(entry, name, arguments);
    case TEntry::PREDICATE:
        return Predicate(entry, name, arguments);
    case TEntry::ALL_ANY:
        return AllOrAny(entry, name, arguments);
    case TEntry::LIT:
        return Lit(name, arguments);
    case TEntry::DST:
        return Dst(name, arguments);
    case TEntry::MUL:
        return Mul(name, arguments);
    case TEntry::TRANSPOSE:
    case TEntry::DETERMINANT:
        return MatrixFunction(entry, name, arguments);
    case TEntry::OUTPUTS:
        return WithOutputs(entry, name, arguments);
    case TEntry::CLIP:
        return Clip(name, arguments);
    case TEntry::TEXTURE:
        return Texture(entry, name, arguments);
    // What remains is REDUCE, SAME, REFRACT and CROSS.
    default:
        return Geometric(entry, name, arguments);
    }
}

// Brings all arguments to one float size, which is also the size of the result, so an int argument
// yields a float result.
TExpr CIntrinsics::Componentwise(const TEntry& entry, const TToken& name, const std::vector<TExpr>& arguments)
{
    int size = CommonSize(name, arguments);
    std::vector<std::string> texts = FloatArguments(name, arguments, size);
    // saturate(x) becomes clamp(x, 0.0, 1.0); the scalar bounds work for each size, as GLSL's
    // clamp accepts them beside a vector.
    if (entry.Rule == TEntry::SATURATE)
        texts.insert(texts.end(), {"0.0", "1.0"});
    // The helper is asked for at the size of this call, so round on a float and on a float3 are
    // separate requests.
    if (entry.Rule == TEntry::HELPER)
        RequireFloatFunction(m_Helpers, entry.Glsl, entry.Body, static_cast<int>(entry.Arity), size);
    // fmod is listed as COMPONENTWISE and has no Body, so its helper is recognised by its GLSL
    // name and requested apart.
    if (std::string(entry.Glsl) == "t_fmod")
        RequireFmod(m_Helpers);
    return Combine(CType::Vector(CType::FLOAT, size), CallText(entry.Glsl, texts), MaxDepth(arguments));
}

// Works like Componentwise, except that the result is a bool vector of the arguments' size, made
// by a helper built from Body.
TExpr CIntrinsics::Predicate(const TEntry& entry, const TToken& name, const std::vector<TExpr>& arguments)
{
    int size = CommonSize(name, arguments);
    RequirePredicate(m_Helpers, entry.Glsl, entry.Body, size);
    return Combine(CType::Vector(CType::BOOL, size), CallText(entry.Glsl, FloatArguments(name, arguments, size)),
                   MaxDepth(arguments));
}

// GLSL's all and any take only bool vectors. A float3 is therefore turned into a bvec3 first, and
// a scalar is simply its own bool, with no call around it.
TExpr CIntrinsics::AllOrAny(const TEntry& entry, const TToken& name, const std::vector<TExpr>& arguments)
{
    const TExpr& argument = arguments[0];
    if (!argument.Type.IsSimple())
        Mismatch(name, argument);
    TExpr bools = Convert(argument, argument.Type.WithBase(CType::BOOL), TConversion::EXPLICIT, name);
    std::string text = argument.Type.Kind() == CType::SCALAR ? bools.Text : CallText(entry.Glsl, {bools.Text});
    return Combine(CType::Scalar(CType::BOOL), text, argument.Depth);
}

TExpr CIntrinsics::Geometric(const TEntry& entry, const TToken& name, const std::vector<TExpr>& arguments)
{
    // refract's last argument is the ratio of indices, a scalar.
    size_t vectors = entry.Rule == TEntry::REFRACT ? 2 : entry.Arity;
    std::vector<TExpr> shaped(arguments.begin(), arguments.begin() + vectors);
    int size = CommonSize(name, shaped);
    // A scalar beside a float3 passes, since the common size is 3 and the scalar is widened; two
    // float2 arguments are refused.
    if (entry.Rule == TEntry::CROSS && size != 3)
        Mismatch(name, arguments[0]);
    std::vector<std::string> texts = FloatArguments(name, shaped, size);
    // True for refract alone, which has 3 arguments and 2 vectors.
    if (vectors < arguments.size())
    {
        if (arguments[2].Type.Kind() != CType::SCALAR)
            Mismatch(name, arguments[2]);
        texts.push_back(FloatText(name, arguments[2], 1));
    }
    // dot, length and distance give a single float whatever the size of their arguments.
    CType result = CType::Vector(CType::FLOAT, entry.Rule == TEntry::REDUCE ? 1 : size);
    return Combine(result, CallText(entry.Glsl, texts), MaxDepth(arguments));
}

// The first argument fixes the size; the rest are results that the helper writes through out
// parameters.
TExpr CIntrinsics::WithOutputs(const TEntry& entry, const TToken& name, const std::vector<TExpr>& arguments)
{
    int size = CommonSize(name, {arguments[0]});
    CType type = CType::Vector(CType::FLOAT, size);
    std::vector<std::string> texts = {FloatText(name, arguments[0], size)};
    for (size_t i = 1; i < arguments.size(); ++i)
    {
        // An output must already have the exact type, because a converted expression is not
        // something GLSL can write to. sincos on a float3 needs two writable float3 variables, and
        // on an int two writable floats.
        if (arguments[i].Type != type || !arguments[i].Writable)
            Fail(name, "argument " + std::to_string(i + 1) + " of '" + name.Text + "' must be a writable '" +
                           type.CgName() + "'");
        texts.push_back(arguments[i].Text);
    }
    // The table has one rule for the three functions, so the GLSL name tells them apart here; a
    // new OUTPUTS entry would be taken for frexp unless it gets a branch of its own.
    std::string glsl = entry.Glsl;
    if (glsl == "t_sincos")
        RequireSincos(m_Helpers, size);
    else if (glsl == "t_modf")
        RequireModf(m_Helpers, size);
    else
        RequireFrexp(m_Helpers, size);
    // sincos hands back everything through its outputs, while modf and frexp also return a value
    // of the argument's type.
    CType result = glsl == "t_sincos" ? CType::Void() : type;
    return Combine(result, CallText(entry.Glsl, texts), MaxDepth(arguments));
}

TExpr CIntrinsics::Lit(const TToken& name, const std::vector<TExpr>& arguments)
{
    // CommonSize would let vectors through, so the scalars are checked here one by one.
    for (const TExpr& argument : arguments)
    {
        if (argument.Type.Kind() != CType::SCALAR || argument.Type.Base() == CType::BOOL)
            Mismatch(name, argument);
    }
    RequireLit(m_Helpers);
    return Combine(CType::Vector(CType::FLOAT, 4), CallText("t_lit", FloatArguments(name, arguments, 1)),
                   MaxDepth(arguments));
}

TExpr CIntrinsics::Dst(const TToken& name, const std::vector<TExpr>& arguments)
{
    // Called for its checks alone; its result is not used, as both arguments are converted to
    // float4 in any case.
    CommonSize(name, arguments);
    RequireDst(m_Helpers);
    return Combine(CType::Vector(CType::FLOAT, 4), CallText("t_dst", FloatArguments(name, arguments, 4)),
                   MaxDepth(arguments));
}

// For a matrix, Size() is the number of columns and Rows() the number of rows. The inner sizes
// must agree: float2x3 by float3x4 gives float2x4, float3x4 by a float4 gives float3, and a float3
// by float3x4 gives float4. Two vectors, or a scalar on either side, match no branch and fail.
TExpr CIntrinsics::Mul(const TToken& name, const std::vector<TExpr>& arguments)
{
    const CType& left = arguments[0].Type;
    const CType& right = arguments[1].Type;
    CType result;
    if (left.Kind() == CType::MATRIX && right.Kind() == CType::MATRIX && left.Size() == right.Rows())
        result = CType::Matrix(left.Rows(), right.Size());
    else if (left.Kind() == CType::MATRIX && right.Kind() == CType::VECTOR && left.Size() == right.Size())
        result = CType::Vector(CType::FLOAT, left.Rows());
    else if (left.Kind() == CType::VECTOR && right.Kind() == CType::MATRIX && left.Size() == right.Rows())
        result = CType::Vector(CType::FLOAT, right.Size());
    else
        Fail(name, "type mismatch: 'mul' cannot take '" + left.CgName() + "' and '" + right.CgName() + "'");
    // GLSL holds each Cg matrix transposed, which turns the product around.
    TExpr a = Convert(arguments[0], left.WithBase(CType::FLOAT), TConversion::IMPLICIT, name);
    // The transpose of A * B is transpose(B) * transpose(A), hence b before a. With a vector, v *
    // M in GLSL reads v as a row, which on the transposed matrix equals Cg's matrix times column.
    // The parentheses keep a swizzle added later on the whole product.
    TExpr b = Convert(arguments[1], right.WithBase(CType::FLOAT), TConversion::IMPLICIT, name);
    return Combine(result, "(" + b.Text + " * " + a.Text + ")", MaxDepth(arguments));
}

TExpr CIntrinsics::MatrixFunction(const TEntry& entry, const TToken& name, const std::vector<TExpr>& arguments)
{
    const CType& type = arguments[0].Type;
    if (type.Kind() != CType::MATRIX)
        Mismatch(name, arguments[0]);
    // Rows and columns change places in the type, so a float2x3 becomes a float3x2. GLSL's own
    // transpose fits despite the turned storage, since both the argument and the result are held
    // transposed.
    if (entry.Rule == TEntry::TRANSPOSE)
        return Combine(CType::Matrix(type.Size(), type.Rows()), CallText("transpose", {arguments[0].Text}),
                       arguments[0].Depth);
    // Only a square matrix has a determinant. It is the same for a matrix and its transpose, so
    // the storage order needs no correction.
    if (type.Rows() != type.Size())
        Mismatch(name, arguments[0]);
    RequireDeterminant(m_Helpers, type.Rows());
    return Combine(CType::Scalar(CType::FLOAT), CallText(entry.Glsl, {arguments[0].Text}), arguments[0].Depth);
}

// Yields no value, so the result is void; the helper is requested for the size of the argument.
TExpr CIntrinsics::Clip(const TToken& name, const std::vector<TExpr>& arguments)
{
    int size = CommonSize(name, arguments);
    RequireClip(m_Helpers, size);
    return Combine(CType::Void(), CallText("t_clip", FloatArguments(name, arguments, size)), MaxDepth(arguments));
}

// Checks the sampler and the coordinates, then either calls the GLSL function directly or goes
// through a small helper named after the Cg function.
TExpr CIntrinsics::Texture(const TEntry& entry, const TToken& name, const std::vector<TExpr>& arguments)
{
    const CType& coordinates = arguments[1].Type;
    if (arguments[0].Type.Kind() != entry.Sampler)
        Mismatch(name, arguments[0]);
    // tex2Dproj takes a float3 or a float4, tex2D only a float2. The 0 that marks a missing second
    // size matches no scalar or vector.
    bool sizeFits = coordinates.Size() == entry.CoordinateSize || coordinates.Size() == entry.OtherCoordinateSize;
    if (!coordinates.IsSimple() || coordinates.Base() == CType::BOOL || !sizeFits)
        Mismatch(name, arguments[1]);
    // Rectangle samplers are not part of GLSL 1.20, so the program has to enable the extension;
    // asking again on later calls adds nothing.
    if (entry.Sampler == CType::SAMPLERRECT)
        m_Helpers.Enable("GL_ARB_texture_rectangle");
    // The size is kept and only the base becomes float. For the projective forms that size also
    // picks GLSL's overload, vec3 or vec4.
    std::string uv = FloatText(name, arguments[1], coordinates.Size());
    if (entry.Form == TEntry::AS_IS)
        return Combine(CType::Vector(CType::FLOAT, 4), CallText(entry.Glsl, {arguments[0].Text, uv}),
                       MaxDepth(arguments));
    // The other forms read the coordinates twice: a helper takes them once.
    std::string helper = std::string("t_") + entry.Name;
    // Reading t.w is possible because the entries with these forms accept only 4 coordinates. GLSL
    // 1.20 has no projective cube lookup, so texCUBEproj divides by w itself.
    std::string reads = entry.Form == TEntry::SPLIT_LAST
                            ? std::string("t.") + CoordinateSwizzle(entry.Sampler) + ", t.w"
                            : "t.xyz / t.w";
    // For tex2Dlod this writes `vec4 t_tex2Dlod(sampler2D s, vec4 t) { return texture2DLod(s,
    // t.xy, t.w); }`, once however many calls use it.
    m_Helpers.Require(helper, "vec4 " + helper + "(" + arguments[0].Type.GlslName() + " s, vec4 t) { return " +
                                  entry.Glsl + "(s, " + reads + "); }\n");
    return Combine(CType::Vector(CType::FLOAT, 4), CallText(helper.c_str(), {arguments[0].Text, uv}),
                   MaxDepth(arguments));
}

} // namespace Orna::Cg
