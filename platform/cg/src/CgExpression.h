// TExpr: a translated expression, its Cg type and its GLSL text; and the helpers that build and convert them.
//
// Texts of compound expressions are fully parenthesised, so they can be combined without precedence rules.
#pragma once

#include "CgType.h"

#include <string>
#include <vector>

namespace Orna::Cg {

struct TToken;

struct TExpr
{
    CType Type;
    std::string Text;
    bool Writable = false;
    // A scalar constant whose Value can be written out again in another type: a literal, or a fold of literals.
    bool Literal = false;
    double Value = 0.0;
    // The values of a compile-time constant, component after component (matrices row after row, members and
    // elements in order); empty when the value is only known when the program runs.
    std::vector<double> Constant;
    // Nesting of the expression tree; the compiler bounds it so that no later pass recurses without limit.
    int Depth = 1;

    bool IsConstant() const { return !Constant.empty(); }
};

// The expression of `type` whose text combines operands of the given depths.
TExpr Combine(const CType& type, const std::string& text, int depth);
TExpr LiteralOf(const CType& type, double value);
// A constant of `type` with these values and the given text; a scalar becomes a literal.
TExpr ConstantOf(const CType& type, const std::string& text, std::vector<double> values, int depth);
// The GLSL text of the constant `values` of `type`, a scalar, vector or matrix: "vec3(1.0, 0.5, 0.0)".
std::string ConstantText(const CType& type, const std::vector<double>& values);
// Converts `value` to `type`, or fails with a type mismatch at `at`.
TExpr Convert(const TExpr& value, const CType& type, TConversion conversion, const TToken& at);
// The values of a constant of type `from` as a constant of type `to`; CanConvert must allow it.
std::vector<double> ConvertConstant(const std::vector<double>& values, const CType& from, const CType& to);
// GLSL spelling of a float constant, independent of the locale: always with a "." or an exponent.
std::string FloatText(double value);
// Whether running the GLSL text twice could do more than running it once (assignments, steps, calls of the
// program's own functions and of library functions with out parameters), so it must not be repeated.
bool HasSideEffects(const std::string& text);

} // namespace Orna::Cg
