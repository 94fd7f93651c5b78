// TExpr: a translated expression, its Cg type and its GLSL text; and the helpers that build and convert them.
//
// Texts of compound expressions are fully parenthesised, so they can be combined without precedence rules.
#pragma once

#include "CgType.h"

#include <string>

namespace Orna::Cg {

struct TToken;

struct TExpr
{
    CType Type;
    std::string Text;
    bool Writable = false;
    // A numeric literal, whose Value can be written out again in another type.
    bool Literal = false;
    double Value = 0.0;
    // Nesting of the expression tree; the compiler bounds it so that no later pass recurses without limit.
    int Depth = 1;
};

// The expression of `type` whose text combines operands of the given depths.
TExpr Combine(const CType& type, const std::string& text, int depth);
TExpr LiteralOf(const CType& type, double value);
// Converts `value` to `type`, or fails with a type mismatch at `at`.
TExpr Convert(const TExpr& value, const CType& type, TConversion conversion, const TToken& at);
// GLSL spelling of a float constant, independent of the locale: always with a "." or an exponent.
std::string FloatText(double value);

} // namespace Orna::Cg
