#include "CgExpression.h"

#include "CgTokenReader.h"

#include <charconv>
#include <cmath>

namespace Orna::Cg {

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
    if (type.Base() == CType::BOOL)
        result.Text = value != 0.0 ? "true" : "false";
    else if (type.Base() == CType::INT)
        result.Text = std::to_string(static_cast<long long>(value));
    else
        result.Text = FloatText(value);
    return result;
}

TExpr Convert(const TExpr& value, const CType& type, TConversion conversion, const TToken& at)
{
    if (!CanConvert(value.Type, type, conversion))
        Fail(at, "type mismatch: cannot convert '" + value.Type.CgName() + "' to '" + type.CgName() + "'");
    if (value.Type == type)
        return value;
    if (value.Literal && type.Kind() == CType::SCALAR)
    {
        double converted = type.Base() == CType::INT ? std::trunc(value.Value) : value.Value;
        return LiteralOf(type, converted);
    }
    return Combine(type, ConvertText(value.Text, value.Type, type), value.Depth);
}

std::string FloatText(double value)
{
    char text[64];
    std::to_chars_result written = std::to_chars(text, text + sizeof text, static_cast<float>(value));
    std::string result(text, written.ptr);
    if (result.find_first_of(".e") == std::string::npos)
        result += ".0";
    return result;
}

} // namespace Orna::Cg
