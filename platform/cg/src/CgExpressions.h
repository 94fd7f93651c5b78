// CExpressions: parses and type-checks Cg expressions, giving their GLSL text.
//
// It follows C's precedence; operands of different types meet as Cg has them meet: int widens to float, a scalar
// to the other operand's vector or matrix. Comparisons of vectors are component-wise, as are * and / between
// matrices (mul is the matrix product) and ?: with a vector condition. Bitwise operators take ints. Operators on
// constants are folded, so that constant expressions can size arrays and give uniforms their initial values. Every
// error stops the compile at the offending token.
#pragma once

#include "CgExpression.h"

#include <deque>
#include <vector>

namespace Orna::Cg {

class CHelpers;
class CIntrinsics;
class CScopes;
class CTokenReader;
struct TFunction;
struct TToken;

class CExpressions
{
public:
    // A call of one of the program's own functions.
    struct TCall
    {
        int Function = 0; // its Id
        int File = 0;
        int Line = 0;
        int Column = 0;
    };

    CExpressions(CTokenReader& reader, CScopes& scopes, CIntrinsics& intrinsics, CHelpers& helpers);

    // An expression, commas included.
    TExpr Parse();
    // An expression without top-level commas: an argument, an initialiser.
    TExpr ParseAssignment();
    // A condition of if, for, while or do as a GLSL bool.
    TExpr ParseCondition();
    // The calls parsed since the last time, which they leave.
    std::vector<TCall> TakeCalls();

private:
    TExpr ParseConditional();
    TExpr ParseBinary(int precedence);
    TExpr ParseUnary();
    TExpr ParsePostfix();
    TExpr ParsePrimary();
    TExpr ParseName();
    // glstate.matrix.mvp, glstate.light[0].diffuse, ...: the state of the fixed pipeline read in an expression.
    TExpr GlState(const TToken& name);
    TExpr ParseCast();
    std::vector<TExpr> ParseArguments();
    TExpr Construct(const TToken& name, const CType& type);
    TExpr ConstructStruct(const TToken& name, const CType& type, const std::vector<TExpr>& arguments);
    TExpr CallFunction(const TToken& name, const std::deque<TFunction>& overloads);
    TExpr Select(const TToken& dot, const TExpr& value);
    TExpr Swizzle(const TToken& name, const TExpr& value);
    TExpr MatrixSwizzle(const TToken& name, const TExpr& value);
    TExpr Index(const TToken& bracket, const TExpr& value);

    TExpr Assign(const TToken& op, const TExpr& target, const TExpr& value);
    TExpr CompoundAssign(const TToken& op, const TExpr& target, const TExpr& value);
    TExpr Binary(const TToken& op, const TExpr& left, const TExpr& right);
    TExpr Arithmetic(const TToken& op, const TExpr& left, const TExpr& right);
    TExpr Bitwise(const TToken& op, const TExpr& left, const TExpr& right);
    TExpr Comparison(const TToken& op, const TExpr& left, const TExpr& right);
    TExpr Logic(const TToken& op, const TExpr& left, const TExpr& right);
    TExpr VectorLogic(const TToken& op, const TExpr& left, const TExpr& right);
    TExpr Negate(const TToken& op, const TExpr& value);
    TExpr Complement(const TToken& op, const TExpr& value);
    TExpr Not(const TToken& op, const TExpr& value);
    TExpr Step(const TToken& op, const TExpr& target, bool prefix);
    TExpr Conditional(const TToken& question, const TExpr& condition, const TExpr& yes, const TExpr& no);
    TExpr VectorSelect(const TToken& question, const TExpr& condition, const TExpr& yes, const TExpr& no);
    TExpr Bounded(TExpr value, const TToken& at) const;

    CTokenReader& m_Reader;
    CScopes& m_Scopes;
    CIntrinsics& m_Intrinsics;
    CHelpers& m_Helpers;
    std::vector<TCall> m_Calls;
};

// A condition of any scalar type as a GLSL bool; vectors fail at `at`.
TExpr ToCondition(const TExpr& value, const TToken& at);

} // namespace Orna::Cg
