#include "CgIntrinsics.h"

#include "CgTokenReader.h"

#include <algorithm>

namespace Orna::Cg {

struct CIntrinsics::TEntry
{
    enum TRule
    {
        COMPONENTWISE,
        SATURATE,
        REDUCE, // float result: dot, length, distance
        SAME,   // result of the arguments' size: normalize, reflect, refract
        CROSS,
        LIT,
        MUL,
        TEXTURE
    };

    const char* Name;
    const char* Glsl;
    size_t Arity;
    TRule Rule;
    // TEXTURE: the sampler kind and the coordinate sizes it takes (0 when only one).
    CType::TKind Sampler = CType::VOID;
    int CoordinateSize = 0;
    int OtherCoordinateSize = 0;
};

namespace {

using TEntry = CIntrinsics::TEntry;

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
    {"saturate", "clamp", 1, TEntry::SATURATE},
    {"dot", "dot", 2, TEntry::REDUCE},
    {"length", "length", 1, TEntry::REDUCE},
    {"distance", "distance", 2, TEntry::REDUCE},
    {"normalize", "normalize", 1, TEntry::SAME},
    {"reflect", "reflect", 2, TEntry::SAME},
    {"refract", "refract", 3, TEntry::SAME},
    {"cross", "cross", 2, TEntry::CROSS},
    {"lit", "t_lit", 3, TEntry::LIT},
    {"mul", "", 2, TEntry::MUL},
    {"tex2D", "texture2D", 2, TEntry::TEXTURE, CType::SAMPLER2D, 2},
    {"tex2Dproj", "texture2DProj", 2, TEntry::TEXTURE, CType::SAMPLER2D, 3, 4},
    {"texCUBE", "textureCube", 2, TEntry::TEXTURE, CType::SAMPLERCUBE, 3},
};

const char* const FMOD_HELPERS =
    "float t_fmod(float x, float y) { float q = x / y; return x - y * (sign(q) * floor(abs(q))); }\n"
    "vec2 t_fmod(vec2 x, vec2 y) { vec2 q = x / y; return x - y * (sign(q) * floor(abs(q))); }\n"
    "vec3 t_fmod(vec3 x, vec3 y) { vec3 q = x / y; return x - y * (sign(q) * floor(abs(q))); }\n"
    "vec4 t_fmod(vec4 x, vec4 y) { vec4 q = x / y; return x - y * (sign(q) * floor(abs(q))); }\n";
const char* const LIT_HELPER = "vec4 t_lit(float n, float h, float m)\n"
                               "{\n"
                               "    return vec4(1.0, max(n, 0.0), n > 0.0 ? pow(max(h, 0.0), m) : 0.0, 1.0);\n"
                               "}\n";

const TEntry* Find(const std::string& name)
{
    for (const TEntry& entry : ENTRIES)
    {
        if (name == entry.Name)
            return &entry;
    }
    return nullptr;
}

[[noreturn]] void Mismatch(const TToken& name, const TExpr& argument)
{
    Fail(name, "type mismatch: '" + name.Text + "' does not take '" + argument.Type.CgName() + "'");
}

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
    int size = 1;
    for (const TExpr& argument : arguments)
    {
        if (!argument.Type.IsSimple() || argument.Type.Base() == CType::BOOL)
            Mismatch(name, argument);
        size = std::max(size, argument.Type.Size());
    }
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

// The arguments converted to float vectors of `size`.
std::vector<std::string> FloatArguments(const TToken& name, const std::vector<TExpr>& arguments, int size)
{
    std::vector<std::string> texts;
    for (const TExpr& argument : arguments)
        texts.push_back(Convert(argument, CType::Vector(CType::FLOAT, size), TConversion::IMPLICIT, name).Text);
    return texts;
}

} // namespace

bool CIntrinsics::Has(const std::string& name)
{
    return Find(name) != nullptr;
}

TExpr CIntrinsics::Call(const TToken& name, const std::vector<TExpr>& arguments)
{
    const TEntry& entry = *Find(name.Text);
    if (arguments.size() != entry.Arity)
        Fail(name, "type mismatch: '" + name.Text + "' takes " + std::to_string(entry.Arity) + " arguments, not " +
                       std::to_string(arguments.size()));
    switch (entry.Rule)
    {
    case TEntry::COMPONENTWISE:
    case TEntry::SATURATE:
        return Componentwise(entry, name, arguments);
    case TEntry::LIT:
        return Lit(name, arguments);
    case TEntry::MUL:
        return Mul(name, arguments);
    case TEntry::TEXTURE:
        return Texture(entry, name, arguments);
    default:
        return Geometric(entry, name, arguments);
    }
}

std::string CIntrinsics::Helpers() const
{
    return std::string(m_NeedsFmod ? FMOD_HELPERS : "") + (m_NeedsLit ? LIT_HELPER : "");
}

TExpr CIntrinsics::Componentwise(const TEntry& entry, const TToken& name, const std::vector<TExpr>& arguments)
{
    int size = CommonSize(name, arguments);
    std::vector<std::string> texts = FloatArguments(name, arguments, size);
    if (entry.Rule == TEntry::SATURATE)
        texts.insert(texts.end(), {"0.0", "1.0"});
    m_NeedsFmod = m_NeedsFmod || std::string(entry.Glsl) == "t_fmod";
    return Combine(CType::Vector(CType::FLOAT, size), CallText(entry.Glsl, texts), MaxDepth(arguments));
}

TExpr CIntrinsics::Geometric(const TEntry& entry, const TToken& name, const std::vector<TExpr>& arguments)
{
    // refract's last argument is the ratio of indices, a scalar.
    size_t vectors = entry.Arity == 3 ? 2 : entry.Arity;
    std::vector<TExpr> shaped(arguments.begin(), arguments.begin() + vectors);
    int size = CommonSize(name, shaped);
    if (entry.Rule == TEntry::CROSS && size != 3)
        Mismatch(name, arguments[0]);
    std::vector<std::string> texts = FloatArguments(name, shaped, size);
    if (vectors < arguments.size())
    {
        if (arguments[2].Type.Kind() != CType::SCALAR)
            Mismatch(name, arguments[2]);
        texts.push_back(Convert(arguments[2], CType::Scalar(CType::FLOAT), TConversion::IMPLICIT, name).Text);
    }
    CType result = CType::Vector(CType::FLOAT, entry.Rule == TEntry::REDUCE ? 1 : size);
    return Combine(result, CallText(entry.Glsl, texts), MaxDepth(arguments));
}

TExpr CIntrinsics::Lit(const TToken& name, const std::vector<TExpr>& arguments)
{
    for (const TExpr& argument : arguments)
    {
        if (argument.Type.Kind() != CType::SCALAR)
            Mismatch(name, argument);
    }
    m_NeedsLit = true;
    return Combine(CType::Vector(CType::FLOAT, 4), CallText("t_lit", FloatArguments(name, arguments, 1)),
                   MaxDepth(arguments));
}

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
    TExpr b = Convert(arguments[1], right.WithBase(CType::FLOAT), TConversion::IMPLICIT, name);
    return Combine(result, "(" + b.Text + " * " + a.Text + ")", MaxDepth(arguments));
}

TExpr CIntrinsics::Texture(const TEntry& entry, const TToken& name, const std::vector<TExpr>& arguments)
{
    const CType& coordinates = arguments[1].Type;
    if (arguments[0].Type.Kind() != entry.Sampler)
        Mismatch(name, arguments[0]);
    bool sizeFits = coordinates.Size() == entry.CoordinateSize || coordinates.Size() == entry.OtherCoordinateSize;
    if (!coordinates.IsSimple() || coordinates.Kind() == CType::SCALAR || !sizeFits)
        Mismatch(name, arguments[1]);
    std::vector<std::string> texts = {arguments[0].Text};
    texts.push_back(Convert(arguments[1], coordinates.WithBase(CType::FLOAT), TConversion::IMPLICIT, name).Text);
    return Combine(CType::Vector(CType::FLOAT, 4), CallText(entry.Glsl, texts), MaxDepth(arguments));
}

} // namespace Orna::Cg
