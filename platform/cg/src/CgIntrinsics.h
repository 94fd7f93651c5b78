// CIntrinsics: the Cg standard library functions the compiler knows, translated to GLSL.
//
// Component-wise functions take scalars and vectors of one size (a scalar argument is widened to it) and compute in
// float. mul keeps Cg's meaning: mul(M, v) treats v as a column vector, mul(v, M) as a row vector. The few functions
// GLSL lacks (fmod with Cg's sign rule, lit) become helper functions that Helpers() writes before the program.
#pragma once

#include "CgExpression.h"

#include <string>
#include <vector>

namespace Orna::Cg {

struct TToken;

class CIntrinsics
{
public:
    static bool Has(const std::string& name);

    // Fails with a type mismatch at `name` when the arguments do not fit.
    TExpr Call(const TToken& name, const std::vector<TExpr>& arguments);
    std::string Helpers() const;

    // One function of the library: its GLSL name and how its arguments are checked.
    struct TEntry;

private:
    TExpr Componentwise(const TEntry& entry, const TToken& name, const std::vector<TExpr>& arguments);
    TExpr Geometric(const TEntry& entry, const TToken& name, const std::vector<TExpr>& arguments);
    TExpr Lit(const TToken& name, const std::vector<TExpr>& arguments);
    TExpr Mul(const TToken& name, const std::vector<TExpr>& arguments);
    TExpr Texture(const TEntry& entry, const TToken& name, const std::vector<TExpr>& arguments);

    bool m_NeedsFmod = false;
    bool m_NeedsLit = false;
};

} // namespace Orna::Cg
