/*
 * Builds translated expressions, which pair a Cg type with GLSL text, and converts them between
 * types. Known values travel beside the text: a conversion rewrites the text and recomputes the
 * values together, so that later folding works on what the GLSL will compute. Scalar constants are
 * written out afresh as literals, while wider ones keep the text they were built with.
 */
#include "CgExpression.h"

#include "CgTokenReader.h"

#include <charconv>
#include <climits>
#include <cmath>

namespace Orna::Cg {

namespace {

// The value of a constant in a type of base `base`, as the conversion of a value of another base gives it.
double InBase(double value, CType::TBase base)
{
    if (base == CType::BOOL)
        return value != 0.0;
    return base == CType::INT ? std::trunc(value) : value;
}

std::string IntText(double value)
{
    // -2147483648 is no GLSL literal: 2147483648 overflows before the minus applies.
    if (value <= INT_MIN)
        return "(-2147483647 - 1)";
    return std::to_string(static_cast<long long>(value));
}

} // namespace

// The result is neither writable nor constant, whatever the operands were; a caller that wants
// either property must set it again.
TExpr Combine(const CType& type, const std::string& text, int depth)
{
    TExpr result;
    result.Type = type;
    result.Text = text;
    result.Depth = depth + 1;
    return result;
}

TExpr LiteralOf(const CType& type, double value)
{
    TExpr result;
    result.Type = type;
    result.Literal = true;
    result.Value = value;
    result.Constant = {value};
    if (type.Base() == CType::BOOL)
        result.Text = value != 0.0 ? "true" : "false";
    else if (type.Base() == CType::INT)
        result.Text = IntText(value);
    else
        result.Text = FloatText(value);
    return result;
}

TExpr ConstantOf(const CType& type, const std::string& text, std::vector<double> values, int depth)
{
    // A folded scalar drops its text and its depth: 1 + 2 becomes the literal 3 at depth 1,
    // however deep the operands were.
    if (type.Kind() == CType::SCALAR && values.size() == 1)
        return LiteralOf(type, values[0]);
    TExpr result = Combine(type, text, depth);
    result.Constant = std::move(values);
    return result;
}

std::string ConstantText(const CType& type, const std::vector<double>& values)
{
    CType scalar = CType::Scalar(type.Base());
    if (type.Kind() == CType::SCALAR)
        return LiteralOf(scalar, values[0]).Text;
    std::string text = type.GlslName() + "(";
    for (size_t i = 0; i < values.size(); ++i)
        text += (i ? ", " : "") + LiteralOf(scalar, values[i]).Text;
    return text + ")";
}

TExpr Convert(const TExpr& value, const CType& type, TConversion conversion, const TToken& at)
{
    if (!CanConvert(value.Type, type, conversion))
        Fail(at, "type mismatch: cannot convert '" + value.Type.CgName() + "' to '" + type.CgName() + "'");
    // Returning the value itself keeps its text and its Writable flag, so an out argument still
    // names its variable.
    if (value.Type == type)
        return value;
    std::string text = ConvertText(value.Text, value.Type, type);
    if (value.IsConstant())
        return ConstantOf(type, text, ConvertConstant(value.Constant, value.Type, type), value.Depth);
    return Combine(type, text, value.Depth);
}

std::vector<double> ConvertConstant(const std::vector<double>& values, const CType& from, const CType& to)
{
    std::vector<double> result;
    if (to.Kind() == CType::MATRIX)
    {
        for (int row = 0; row < to.Rows(); ++row)
        {
            // The stride is the source's row length: from a 4x4 to a 3x3 matrix, row 1 column 0 is
            // values[4], not values[3].
            for (int column = 0; column < to.Size(); ++column)
                result.push_back(values[static_cast<size_t>(row * from.Size() + column)]);
        }
        return result;
    }
    if (!to.IsSimple())
        return values;
    // A scalar fills every component, so 2.7 becomes 2, 2, 2 in an int3; a longer vector loses its
    // last components.
    for (int i = 0; i < to.Size(); ++i)
        result.push_back(InBase(values[from.Kind() == CType::SCALAR ? 0 : static_cast<size_t>(i)], to.Base()));
    return result;
}

std::string FloatText(double value)
{
    char text[64];
    // Gives the shortest digits that read back as the same float: 0.1 stays "0.1", and 1 gives
    // "1", which needs the ".0" below or GLSL would take it for an int.
    std::to_chars_result written = std::to_chars(text, text + sizeof text, static_cast<float>(value));
    std::string result(text, written.ptr);
    if (result.find_first_of(".e") == std::string::npos)
        result += ".0";
    return result;
}

bool HasSideEffects(const std::string& text)
{
    for (const char* effect : {"=", "++", "--", "fn_", "t_sincos", "t_modf", "t_frexp"})
    {
        // In "((a <= b) == (c = d))" the loop passes the "=" of "<=" and then "==", and stops at
        // the assignment.
        size_t found = text.find(effect);
        // Comparisons contain '=' too, but GLSL writes them as function calls or "==", "<=", ">=", "!=".
        while (effect[0] == '=' && found != std::string::npos &&
               (text.compare(found, 2, "==") == 0 ||
                (found > 0 && std::string("=<>!").find(text[found - 1]) != std::string::npos)))
            found = text.find('=', found + 2);
        if (found != std::string::npos)
            return true;
    }
    return false;
}

} // namespace Orna::Cg
