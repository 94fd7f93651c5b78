/*
 * Turns the initial value written after an '=' into one typed expression. Parse sends a lone
 * expression straight to conversion; a braced list is first flattened by ParseList, then Build
 * walks the target type and takes values from the flat list. All levels of that recursion share
 * the index `next`, so each starts where the last one stopped, and Parse compares it with the
 * list's length at the end. Along with the GLSL constructor text, each level passes up the depth
 * and, if every part is constant, the constant values.
 */
#include "CgInitializers.h"

#include "CgExpressions.h"
#include "CgTokenReader.h"

#include <algorithm>

namespace Orna::Cg {

namespace {

[[noreturn]] void TooFew(const TToken& at, const CType& type)
{
    Fail(at, "type mismatch: too few initial values for '" + type.CgName() + "'");
}

} // namespace

CInitializers::CInitializers(CTokenReader& reader, CExpressions& expressions)
    : m_Reader(reader), m_Expressions(expressions)
{
}

TExpr CInitializers::Parse(CType& type, const TToken& at)
{
    if (!m_Reader.Peek().Is("{"))
    {
        if (type.Kind() == CType::ARRAY && type.ArraySize() == 0)
            Fail(at, "type mismatch: an array without a size needs a list of initial values");
        return Convert(m_Expressions.ParseAssignment(), type, TConversion::IMPLICIT, at);
    }
    std::vector<TExpr> values;
    ParseList(values);
    size_t next = 0;
    TExpr value = Build(type, values, next, at);
    if (next != values.size())
        Fail(at, "type mismatch: too many initial values for '" + value.Type.CgName() + "'");
    // The caller's type changes only once the whole list has fitted: `float a[]` with `{ 1, 2, 3
    // }` comes back as an array of 3.
    type = value.Type;
    return value;
}

void CInitializers::ParseList(std::vector<TExpr>& values)
{
    CTokenReader::CNesting nesting(m_Reader);
    m_Reader.Expect("{");
    // Testing for "}" before each value lets through a trailing comma, as in `{ 1, 2, }`, and an
    // empty list, which Build then rejects as too few values.
    while (!m_Reader.Accept("}"))
    {
        if (m_Reader.Peek().Is("{"))
            ParseList(values);
        else
            values.push_back(m_Expressions.ParseAssignment());
        if (!m_Reader.Peek().Is("}"))
            m_Reader.Expect(",");
    }
}

TExpr CInitializers::Build(const CType& type, const std::vector<TExpr>& values, size_t& next, const TToken& at)
{
    if (next >= values.size())
        TooFew(at, type);
    // This must come before the split into parts, or a struct value could not fill a struct
    // element whole.
    if (values[next].Type == type)
        return values[next++];
    if (type.IsAggregate())
        return BuildAggregate(type, values, next, at);
    return BuildLeaf(type, values, next, at);
}

TExpr CInitializers::BuildAggregate(const CType& type, const std::vector<TExpr>& values, size_t& next, const TToken& at)
{
    std::vector<TExpr> parts;
    if (type.Kind() == CType::ARRAY)
    {
        // An array without a size takes every value that is left.
        for (int i = 0; type.ArraySize() == 0 ? next < values.size() : i < type.ArraySize(); ++i)
        {
            // Checked before the element is built, so `parts` never grows past the limit.
            if (i >= MAX_ARRAY_SIZE)
                Fail(at, "the array has more than " + std::to_string(MAX_ARRAY_SIZE) + " elements");
            parts.push_back(Build(type.Element(), values, next, at));
        }
    }
    else
    {
        for (const TMember& member : type.Definition()->Members)
            parts.push_back(Build(member.Type, values, next, at));
    }
    CType result = type.Kind() == CType::ARRAY ? CType::Array(type.Element(), static_cast<int>(parts.size())) : type;
    if (result.Scalars() > MAX_SCALARS)
        Fail(at, "the array holds more than " + std::to_string(MAX_SCALARS) + " values");
    std::string text = result.GlslName() + "(";
    int depth = 0;
    bool constant = true;
    std::vector<double> constants;
    for (size_t i = 0; i < parts.size(); ++i)
    {
        text += (i ? ", " : "") + parts[i].Text;
        depth = std::max(depth, parts[i].Depth);
        constant = constant && parts[i].IsConstant();
        constants.insert(constants.end(), parts[i].Constant.begin(), parts[i].Constant.end());
    }
    TExpr value = Combine(result, text + ")", depth);
    if (constant)
        value.Constant = constants;
    return value;
}

TExpr CInitializers::BuildLeaf(const CType& type, const std::vector<TExpr>& values, size_t& next, const TToken& at)
{
    if (values[next].Type.Kind() == CType::SCALAR || values[next].Type.Kind() == type.Kind())
    {
        // One value may convert as a whole only if the component counts agree: an int3 fills a
        // float3, but a single 1 is not spread over a float4; it goes to the loop below, which
        // then runs out of values.
        if (CanConvert(values[next].Type, type, TConversion::IMPLICIT) &&
            (values[next].Type.Components() == type.Components()))
            return Convert(values[next++], type, TConversion::IMPLICIT, at);
    }
    std::string text = type.GlslName() + "(";
    int components = 0;
    int depth = 0;
    bool constant = true;
    std::vector<double> constants;
    while (components < type.Components())
    {
        if (next >= values.size())
            TooFew(at, type);
        TExpr value = values[next++];
        // For a float3, `{ float2, float2 }` stops here at the second value, since 2 + 2 > 3.
        if (!value.Type.IsSimple() || components + value.Type.Size() > type.Components())
            Fail(at, "type mismatch: the initial values do not fit the components of '" + type.CgName() + "'");
        // Only the base type changes; the value keeps its own size, which the count below relies
        // on.
        value = Convert(value, value.Type.WithBase(type.Base()), TConversion::EXPLICIT, at);
        text += (components ? ", " : "") + value.Text;
        components += value.Type.Size();
        depth = std::max(depth, value.Depth);
        constant = constant && value.IsConstant();
        constants.insert(constants.end(), value.Constant.begin(), value.Constant.end());
    }
    return constant ? ConstantOf(type, text + ")", constants, depth) : Combine(type, text + ")", depth);
}

} // namespace Orna::Cg
