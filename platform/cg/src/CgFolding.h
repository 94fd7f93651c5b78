// Folding of compile-time constants: what an operator gives for constant operands, computed as the program would
// (floats in single precision, ints in 32-bit two's complement). Each function returns the values of the result, or
// nothing when the operands are not both constant or the result is not a finite number of its type (division by
// zero, overflow to infinity): the program then computes it when it runs.
#pragma once

#include "CgExpression.h"

#include <string>
#include <vector>

namespace Orna::Cg {

// + - * / of `left` and `right` whose result has `type` (a scalar operand is widened to it).
std::vector<double> FoldArithmetic(const std::string& op, const TExpr& left, const TExpr& right, const CType& type);
// & | ^ << >> of ints of `type`.
std::vector<double> FoldBitwise(const std::string& op, const TExpr& left, const TExpr& right, const CType& type);
// Unary - and ~.
std::vector<double> FoldUnary(const std::string& op, const TExpr& value);

} // namespace Orna::Cg
