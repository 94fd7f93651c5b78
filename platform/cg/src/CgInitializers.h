// CInitializers: the initial values of declared variables, uniforms and default parameters: an expression, or a list
// in braces ("{ float3(1, 0, 0), float3(0, 1, 0) }", "{ 1, 2, 3, 4 }", "{ { 1, 2 }, { 3, 4 } }").
//
// A list is read as Cg reads it: its values, inner braces ignored, fill the components of the variable in order
// (array elements, struct members, matrix rows); a value that is itself of the type of the element or member being
// filled fills it whole. The values must fill the variable exactly; one value never spans two vectors.
#pragma once

#include "CgExpression.h"

#include <vector>

namespace Orna::Cg {

class CExpressions;
class CTokenReader;
struct TToken;

class CInitializers
{
public:
    CInitializers(CTokenReader& reader, CExpressions& expressions);

    // The initial value of `type`, read after the '=' at `at`. An array without a size (ArraySize 0) takes the size
    // its list gives it, which `type` then has.
    TExpr Parse(CType& type, const TToken& at);

private:
    void ParseList(std::vector<TExpr>& values);
    TExpr Build(const CType& type, const std::vector<TExpr>& values, size_t& next, const TToken& at);
    TExpr BuildAggregate(const CType& type, const std::vector<TExpr>& values, size_t& next, const TToken& at);
    TExpr BuildLeaf(const CType& type, const std::vector<TExpr>& values, size_t& next, const TToken& at);

    CTokenReader& m_Reader;
    CExpressions& m_Expressions;
};

} // namespace Orna::Cg
