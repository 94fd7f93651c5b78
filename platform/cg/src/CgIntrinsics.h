// CIntrinsics: the Cg standard library functions the compiler knows, translated to GLSL.
//
// Component-wise functions take scalars and vectors of one size (a scalar argument is widened to it) and compute in
// float. mul keeps Cg's meaning: mul(M, v) treats v as a column vector, mul(v, M) as a row vector. The functions
// GLSL 1.20 lacks (fmod with Cg's sign rule, lit, sincos, round, determinant, isnan, ...) become helper functions
// (see CgLibraryHelpers.h). A function that only one stage has (ddx, clip, the bias forms in fragment programs, the
// lod forms in vertex programs) is refused in the other, but only if the entry function reaches the call: the
// refusal waits in the stage refusals (CStageRefusals) for the translator to decide.
#pragma once

#include "CgExpression.h"
#include "CgLexer.h"

#include <OrnaCg/Cg.h>

#include <string>
#include <vector>

namespace Orna::Cg {

class CHelpers;

// The first use, in the function being translated, of what the program's stage does not have; such a function may
// belong to the other stage of a file that holds both, and is left out when the entry function does not call it.
class CStageRefusals
{
public:
    void Refuse(const TToken& at, const std::string& message);
    // Whether a refusal waits; moves it to `at` and `message` and forgets it.
    bool Take(TToken& at, std::string& message);

private:
    bool m_Refused = false;
    TToken m_At;
    std::string m_Message;
};

class CIntrinsics
{
public:
    CIntrinsics(CGprofile profile, CHelpers& helpers, CStageRefusals& refusals);

    static bool Has(const std::string& name);

    // Fails with a type mismatch at `name` when the arguments do not fit.
    TExpr Call(const TToken& name, const std::vector<TExpr>& arguments);

    // One function of the library: its GLSL name and how its arguments are checked.
    struct TEntry;

private:
    TExpr Componentwise(const TEntry& entry, const TToken& name, const std::vector<TExpr>& arguments);
    TExpr Predicate(const TEntry& entry, const TToken& name, const std::vector<TExpr>& arguments);
    TExpr AllOrAny(const TEntry& entry, const TToken& name, const std::vector<TExpr>& arguments);
    TExpr Geometric(const TEntry& entry, const TToken& name, const std::vector<TExpr>& arguments);
    TExpr WithOutputs(const TEntry& entry, const TToken& name, const std::vector<TExpr>& arguments);
    TExpr Lit(const TToken& name, const std::vector<TExpr>& arguments);
    TExpr Dst(const TToken& name, const std::vector<TExpr>& arguments);
    TExpr Mul(const TToken& name, const std::vector<TExpr>& arguments);
    TExpr MatrixFunction(const TEntry& entry, const TToken& name, const std::vector<TExpr>& arguments);
    TExpr Clip(const TToken& name, const std::vector<TExpr>& arguments);
    TExpr Texture(const TEntry& entry, const TToken& name, const std::vector<TExpr>& arguments);

    CGprofile m_Profile;
    CHelpers& m_Helpers;
    CStageRefusals& m_Refusals;
};

} // namespace Orna::Cg
